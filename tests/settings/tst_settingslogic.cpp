// The settings window's logic without widgets: orb texts both ways, the
// ephemeris popup's choice and message, the display page's rows, the colour
// swatch table against the preference keys, and the order of the save step.
#include "app/NamedStrings.h"
#include "app/PrefKeys.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "settings/ColourSwatches.h"
#include "settings/DisplayChoices.h"
#include "settings/OrbFields.h"
#include "settings/SettingsEphemeris.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsSave.h"

#include <QObject>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

class TestSettingsLogic : public QObject {
    Q_OBJECT
private slots:
    void init();
    void orbText_data();
    void orbText();
    void orbValue_data();
    void orbValue();
    void orbsReadAlwaysSeven();
    void orbTyping_data();
    void orbTyping();
    void ephemerisChoice_data();
    void ephemerisChoice();
    void sizeRows_data();
    void sizeRows();
    void frameButtons();
    void swatchKeysAreTheStoredKeys();
    void saveOrder_data();
    void saveOrder();
    void refusedPageChangesNothing();
};

namespace {

// A page that writes its name into a shared log when it stores.
class LoggingPage : public SettingsPage {
public:
    LoggingPage(QString name, QStringList& log, bool refuses = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_refuses(refuses)
    {
    }
    bool canStore() override
    {
        m_log << m_name + QStringLiteral("?");
        return !m_refuses;
    }
    void store(ChartState& state) override
    {
        Q_UNUSED(state);
        m_log << m_name;
    }

private:
    QString m_name;
    QStringList& m_log;
    bool m_refuses;
};

SettingsSave::Services loggingServices(QStringList& log, bool prefsOk)
{
    SettingsSave::Services s;
    s.updateGlyphColumns = [&log] {
        log << QStringLiteral("glyphs");
        return true;
    };
    s.savePrefs = [&log, prefsOk] {
        log << QStringLiteral("prefs");
        return prefsOk;
    };
    s.runAcUhr = [&log] { log << QStringLiteral("clock"); };
    s.refreshWindows = [&log] { log << QStringLiteral("refresh"); };
    s.saveFile = [&log] {
        log << QStringLiteral("file");
        return true;
    };
    return s;
}

}

void TestSettingsLogic::init()
{
    resetChartState();
}

void TestSettingsLogic::orbText_data()
{
    QTest::addColumn<double>("orb");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    QTest::newRow("start-up trigger orb") << 0.3 << "0,3" << "0.3";
    QTest::newRow("whole number") << 7.0 << "7" << "7";
    QTest::newRow("half") << 3.5 << "3,5" << "3.5";
    QTest::newRow("two decimals") << 0.25 << "0,25" << "0.25";
    QTest::newRow("beyond what may be typed") << 12.75 << "12,75" << "12.75";
    QTest::newRow("no group separator") << 1234.5 << "1234,5" << "1234.5";
    QTest::newRow("zero") << 0.0 << "0" << "0";
}

void TestSettingsLogic::orbText()
{
    QFETCH(double, orb);
    QFETCH(QString, german);
    QFETCH(QString, english);
    QCOMPARE(OrbFields::text(orb, QLocale(QLocale::German, QLocale::Germany)), german);
    QCOMPARE(OrbFields::text(orb, QLocale(QLocale::English, QLocale::UnitedStates)), english);
    // What the field shows reads back as the same orb.
    QCOMPARE(OrbFields::value(german), orb);
    QCOMPARE(OrbFields::value(english), orb);
}

void TestSettingsLogic::orbValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("orb");
    QTest::newRow("point") << "2.5" << 2.5;
    QTest::newRow("comma") << "2,5" << 2.5;
    QTest::newRow("mark first") << ",5" << 0.5;
    QTest::newRow("mark last") << "3," << 3.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "x" << 0.0;
}

void TestSettingsLogic::orbValue()
{
    QFETCH(QString, text);
    QFETCH(double, orb);
    QCOMPARE(OrbFields::value(text), orb);
}

void TestSettingsLogic::orbsReadAlwaysSeven()
{
    QCOMPARE(OrbFields::read({"0,3", "7", "6", "3.5", "4", "", "3"}), (QVector<double> {0.3, 7, 6, 3.5, 4, 0, 3}));
    QCOMPARE(OrbFields::read({"1"}), (QVector<double> {1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(OrbFields::read({"1", "2", "3", "4", "5", "6", "7", "8"}).size(), 7);
}

void TestSettingsLogic::orbTyping_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("digit") << 1 << "7" << true;
    QTest::newRow("comma") << 1 << "3,5" << true;
    QTest::newRow("point") << 1 << "3.5" << true;
    QTest::newRow("mark alone") << 1 << "," << true;
    QTest::newRow("empty") << 1 << "" << true;
    QTest::newRow("second digit before the mark") << 1 << "35" << false;
    QTest::newRow("second decimal") << 1 << "3,55" << false;
    QTest::newRow("second decimal of the trigger orb") << 2 << "0,25" << true;
    QTest::newRow("third decimal of the trigger orb") << 2 << "0,255" << false;
    QTest::newRow("two marks") << 2 << "0,,2" << false;
    QTest::newRow("letter") << 1 << "a" << false;
    QTest::newRow("minus") << 1 << "-1" << false;
}

void TestSettingsLogic::orbTyping()
{
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(bool, allowed);
    const QRegularExpression re(QRegularExpression::anchoredPattern(OrbFields::typingPattern(decimals)));
    QVERIFY(re.isValid());
    QCOMPARE(re.match(text).hasMatch(), allowed);
}

void TestSettingsLogic::ephemerisChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("de406");
    QTest::addColumn<bool>("de422");
    QTest::addColumn<bool>("de431");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    const QString none;
    QTest::newRow("DE406 with DE431 only")
        << 1 << false << false << true << 3
        << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE431 verwendet.";
    QTest::newRow("DE422 with DE431 only")
        << 2 << false << false << true << 3
        << "Die Ephemeride DE422 ist nicht installiert. Es wird die DE431 verwendet.";
    QTest::newRow("Moshier with DE431 only") << 0 << false << false << true << 0 << none;
    QTest::newRow("DE431 with DE422 and DE431") << 3 << false << true << true << 3 << none;
    QTest::newRow("DE406 with all") << 1 << true << true << true << 1 << none;
    QTest::newRow("DE406 with DE422 only")
        << 1 << false << true << false << 2
        << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE422 verwendet.";
    QTest::newRow("DE431 with none")
        << 3 << false << false << false << 0 << "Die Ephemeride DE431 ist nicht installiert. Es wird Moshier verwendet.";
}

void TestSettingsLogic::ephemerisChoice()
{
    QFETCH(int, row);
    QFETCH(bool, de406);
    QFETCH(bool, de422);
    QFETCH(bool, de431);
    QFETCH(int, index);
    QFETCH(QString, message);
    EphemerisFiles files;
    files.de406 = de406;
    files.de422 = de422;
    files.de431 = de431;
    const SettingsEphemeris::Choice c = SettingsEphemeris::choose(row, files);
    QCOMPARE(c.index, index);
    QCOMPARE(c.message, message);
}

void TestSettingsLogic::sizeRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("glyph size 34") << DisplayChoices::glyphSizeRows() << 34 << 5;
    QTest::newRow("glyph size 24") << DisplayChoices::glyphSizeRows() << 24 << 0;
    QTest::newRow("glyph size from a hand-edited file") << DisplayChoices::glyphSizeRows() << 31 << -1;
    QTest::newRow("house numbers 12") << DisplayChoices::houseNumberSizeRows() << 12 << 2;
    QTest::newRow("house numbers 9") << DisplayChoices::houseNumberSizeRows() << 9 << -1;
}

void TestSettingsLogic::sizeRows()
{
    QFETCH(QStringList, rows);
    QFETCH(int, value);
    QFETCH(int, row);
    QCOMPARE(DisplayChoices::rowOfNumber(rows, value), row);
    if (row >= 0)
        QCOMPARE(DisplayChoices::numberOfRow(rows.at(row)), value);
}

void TestSettingsLogic::frameButtons()
{
    // The chart window reaches the layouts 5 and 6, for which there is no button.
    const QList<int> buttons {DisplayChoices::frameButton(0), DisplayChoices::frameButton(3),
        DisplayChoices::frameButton(4), DisplayChoices::frameButton(5), DisplayChoices::frameButton(6),
        DisplayChoices::frameButton(-1)};
    QCOMPARE(buttons, (QList<int> {0, 3, 4, -1, -1, -1}));
    QCOMPARE(DisplayChoices::frameCaptions().at(3), QStringLiteral("nur Horoskop"));
}

void TestSettingsLogic::swatchKeysAreTheStoredKeys()
{
    // Each swatch's colour reaches the preferences under the key of its row.
    ChartState& s = m1();
    const auto& table = ColourSwatches::swatches();
    for (int i = 0; i < ColourSwatches::kCount; ++i)
        s.colors.*(table[size_t(i)].colour) = Rgb(0x100000 + i);
    NamedStrings prefs;
    PrefKeys::store(prefs, s);
    for (int i = 0; i < ColourSwatches::kCount; ++i) {
        const ColourSwatches::Swatch& w = table[size_t(i)];
        QCOMPARE(prefs.Value(QLatin1String(w.key)), QStringLiteral("1000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper());
    }
    QCOMPARE(ColourSwatches::indexOf("FarbeRadPls"), 9);
    QCOMPARE(ColourSwatches::indexOf("FarbeTextfeld1"), -1);
}

void TestSettingsLogic::saveOrder_data()
{
    QTest::addColumn<bool>("clock");
    QTest::addColumn<int>("openSlot"); // 0: no window open
    QTest::addColumn<bool>("fontChanged");
    QTest::addColumn<bool>("prefsOk");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("messages");
    const QStringList asked {"display?", "fonts?", "orbs?", "clockPage?", "other?"};
    QTest::newRow("clock running")
        << true << int(WindowSlot::Horoskop) << true << true
        << asked + QStringList {"display", "fonts", "glyphs", "orbs", "clockPage", "other", "prefs", "clock", "file"}
        << 0;
    QTest::newRow("chart window open")
        << false << int(WindowSlot::Horoskop) << true << true
        << asked + QStringList {"display", "fonts", "glyphs", "orbs", "clockPage", "other", "prefs", "refresh", "file"}
        << 0;
    QTest::newRow("ephemeris window open")
        << false << int(WindowSlot::Ephemeride2) << false << true
        << asked + QStringList {"display", "fonts", "orbs", "clockPage", "other", "prefs", "refresh", "file"} << 0;
    QTest::newRow("nothing open")
        << false << 0 << false << true
        << asked + QStringList {"display", "fonts", "orbs", "clockPage", "other", "prefs", "file"} << 0;
    QTest::newRow("preferences not written")
        << false << 0 << false << false
        << asked + QStringList {"display", "fonts", "orbs", "clockPage", "other", "prefs", "file"} << 1;
}

void TestSettingsLogic::saveOrder()
{
    QFETCH(bool, clock);
    QFETCH(int, openSlot);
    QFETCH(bool, fontChanged);
    QFETCH(bool, prefsOk);
    QFETCH(QStringList, steps);
    QFETCH(int, messages);
    ChartState& s = m1();
    s.mode.Flg_ACUhr = clock;
    s.windows.Flg_FontChanged = fontChanged;
    QObject window;
    if (openSlot > 0)
        s.windows.Fenster[size_t(openSlot)] = &window;
    QStringList log;
    LoggingPage display("display", log), fonts("fonts", log), orbs("orbs", log), clockPage("clockPage", log),
        other("other", log);
    MessageSink::Recorder rec;
    QVERIFY(SettingsSave::save({&display, &fonts, &orbs, &clockPage, &other}, s, loggingServices(log, prefsOk)));
    QCOMPARE(log, steps);
    QCOMPARE(rec.shown.size(), messages);
    if (messages > 0)
        QCOMPARE(rec.shown.first(), QStringLiteral("Die Einstellungen konnten nicht gesichert werden."));
}

void TestSettingsLogic::refusedPageChangesNothing()
{
    ChartState& s = m1();
    s.windows.Flg_FontChanged = true;
    QStringList log;
    LoggingPage display("display", log), fonts("fonts", log), orbs("orbs", log), clockPage("clockPage", log, true),
        other("other", log);
    QVERIFY(!SettingsSave::save({&display, &fonts, &orbs, &clockPage, &other}, s, loggingServices(log, true)));
    // Every page before the refusing one was asked; nothing stored, nothing written.
    QCOMPARE(log, (QStringList {"display?", "fonts?", "orbs?", "clockPage?"}));
}

QTEST_GUILESS_MAIN(TestSettingsLogic)
#include "tst_settingslogic.moc"
