// The settings window's logic without widgets: orb texts both ways, the
// ephemeris popup's choice and message, the display page's rows, the colour
// swatch table against the preference keys, and the order of the save step.
#include "app/NamedStrings.h"
#include "app/PrefKeys.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "settings/AcClockPlace.h"
#include "settings/ColourSwatches.h"
#include "settings/DisplayChoices.h"
#include "settings/FolderText.h"
#include "settings/GlyphFont.h"
#include "settings/OrbFields.h"
#include "settings/SettingsEphemeris.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsSave.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Each private slot runs as one test function. A slot ending in _data fills a row table for the
// slot of the same name without that suffix, and QtTest runs that slot once per row, with QFETCH
// reading the row's columns.
class TestSettingsLogic : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each test starts from resetChartState
    // rather than from the flags, colours or window pointers the previous test set.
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
    void acClockCheck_data();
    void acClockCheck();
    void acuhrFieldsRoundTrip();
    void glyphFieldsAgainstTables();
    void fontRows();
    void characterTable();
    void chosenFolder_data();
    void chosenFolder();
    void escapedFolderReadsPlain();
};

namespace {

// A page that writes its name into a shared log when it stores.
class LoggingPage : public SettingsPage {
public:
    // The log is held by reference, so it must outlive the page. The tests declare the log before
    // the pages, so it is destroyed after them.
    LoggingPage(QString name, QStringList& log, bool refuses = false)
        : m_name(std::move(name))
        , m_log(log)
        , m_refuses(refuses)
    {
    }
    // Asking is logged as the name with a trailing question mark. This lets a test tell the check
    // pass apart from the store pass in one shared log.
    bool canStore() override
    {
        m_log << m_name + QStringLiteral("?");
        return !m_refuses;
    }
    // The chart state is ignored. Only the fact that storing happened, and its position in the
    // log, matter to the tests.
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

// Builds save services that do nothing but log a step name. Only savePrefs can report failure,
// through prefsOk. The other services that return a result return true. The lambdas capture the
// log by reference, so save must run while that log is still in scope.
SettingsSave::Services loggingServices(QStringList& log, bool prefsOk)
{
    SettingsSave::Services s;
    s.updateGlyphColumns = [&log] {
        log << QStringLiteral("glyphs");
        return true;
    };
    // prefsOk is captured by value, so each row's failure flag is fixed when the services are
    // built.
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
    // Each row pairs one orb with its text under a German locale (comma) and a US English locale
    // (point). Whole numbers show no decimals, so 7.0 gives "7", and 1234.5 shows no thousands
    // separator in either locale.
    QTest::newRow("start-up trigger orb") << 0.3 << "0,3"
                                          << "0.3";
    QTest::newRow("whole number") << 7.0 << "7"
                                  << "7";
    QTest::newRow("half") << 3.5 << "3,5"
                          << "3.5";
    QTest::newRow("two decimals") << 0.25 << "0,25"
                                  << "0.25";
    QTest::newRow("beyond what may be typed") << 12.75 << "12,75"
                                              << "12.75";
    QTest::newRow("no group separator") << 1234.5 << "1234,5"
                                        << "1234.5";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
}

void TestSettingsLogic::orbText()
{
    QFETCH(double, orb);
    QFETCH(QString, german);
    QFETCH(QString, english);
    // Both locales are checked against the same orb. This proves that the locale only changes the
    // decimal mark, not the digits.
    QCOMPARE(OrbFields::text(orb, QLocale(QLocale::German, QLocale::Germany)), german);
    QCOMPARE(OrbFields::text(orb, QLocale(QLocale::English, QLocale::UnitedStates)), english);
    // What the field shows reads back as the same orb.
    QCOMPARE(OrbFields::value(german), orb);
    // value takes no locale, so it has to accept both the comma and the point form that text
    // produced.
    QCOMPARE(OrbFields::value(english), orb);
}

void TestSettingsLogic::orbValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("orb");
    // value accepts either mark and a missing digit on either side, so ",5" gives 0.5 and "3,"
    // gives 3. Empty text and text with no number read as 0.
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
    // read always returns seven orbs. An empty field becomes 0, a short list is padded with zeros
    // (one entry gives 1 followed by six zeros), and an eighth field is dropped.
    QCOMPARE(OrbFields::read({"0,3", "7", "6", "3.5", "4", "", "3"}), (QVector<double> {0.3, 7, 6, 3.5, 4, 0, 3}));
    QCOMPARE(OrbFields::read({"1"}), (QVector<double> {1, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(OrbFields::read({"1", "2", "3", "4", "5", "6", "7", "8"}).size(), 7);
}

void TestSettingsLogic::orbTyping_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    // With decimals 1, the pattern allows one digit, an optional comma or point, and one decimal.
    // Partial input such as a lone mark or empty text still passes, so the field can be cleared
    // and retyped.
    QTest::newRow("digit") << 1 << "7" << true;
    QTest::newRow("comma") << 1 << "3,5" << true;
    QTest::newRow("point") << 1 << "3.5" << true;
    QTest::newRow("mark alone") << 1 << "," << true;
    QTest::newRow("empty") << 1 << "" << true;
    QTest::newRow("second digit before the mark") << 1 << "35" << false;
    QTest::newRow("second decimal") << 1 << "3,55" << false;
    // Only the decimals argument widens the fraction. Two decimals admit "0,25" but still refuse a
    // third digit or a doubled mark.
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
    // anchoredPattern makes the expression match the whole text. Without it, "35" would match on
    // its first digit and the refused rows would pass.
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
    // Row is the list entry the user picked and index is the one actually used. When the picked
    // file is missing, the choice falls back to an installed file and the message names both. When
    // nothing changes, the message is a null string.
    QTest::newRow("DE406 with DE431 only")
        << 1 << false << false << true << 3
        << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE431 verwendet.";
    QTest::newRow("DE422 with DE431 only")
        << 2 << false << false << true << 3
        << "Die Ephemeride DE422 ist nicht installiert. Es wird die DE431 verwendet.";
    // Row 0 needs no file, so it is kept with no message whatever is installed.
    QTest::newRow("Moshier with DE431 only") << 0 << false << false << true << 0 << none;
    QTest::newRow("DE431 with DE422 and DE431") << 3 << false << true << true << 3 << none;
    QTest::newRow("DE406 with all") << 1 << true << true << true << 1 << none;
    // With only DE422 present, DE406 falls back to index 2 instead of 3. The fallback depends on
    // which files exist, not on a fixed target.
    QTest::newRow("DE406 with DE422 only")
        << 1 << false << true << false << 2
        << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE422 verwendet.";
    // With no file installed, DE431 falls back to index 0 and the message names Moshier.
    QTest::newRow("DE431 with none") << 3 << false << false << false << 0
                                     << "Die Ephemeride DE431 ist nicht installiert. Es wird Moshier verwendet.";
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
    // The glyph size list holds 24 in row 0 and 34 in row 5. A value not in the list, such as 31,
    // gives row -1 instead of a nearby row.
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
    // The reverse lookup is checked only for found rows, because row -1 has no text to read back.
    if (row >= 0)
        QCOMPARE(DisplayChoices::numberOfRow(rows.at(row)), value);
}

void TestSettingsLogic::frameButtons()
{
    // The chart window reaches the layouts 5 and 6, for which there is no button.
    const QList<int> buttons {DisplayChoices::frameButton(0), DisplayChoices::frameButton(3),
        DisplayChoices::frameButton(4), DisplayChoices::frameButton(5), DisplayChoices::frameButton(6),
        DisplayChoices::frameButton(-1)};
    // Layouts 0, 3 and 4 map to buttons 0, 3 and 4. Layouts 5 and 6, and the invalid -1, all map
    // to -1, meaning no button is selected.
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
        // The expected text is six upper-case hex digits. For i = 10, arg gives "0a", which
        // becomes "10000A", matching the colour 0x10000A.
        QCOMPARE(prefs.Value(QLatin1String(w.key)), QStringLiteral("1000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper());
    }
    // indexOf finds a swatch by its preference key. A colour key that belongs to no swatch gives
    // -1.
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
    // Every row first asks all five pages, in list order, before any page stores. The rows then
    // differ only in the steps after storing.
    const QStringList asked {"display?", "fonts?", "orbs?", "clockPage?", "other?"};
    // The glyphs step appears only in rows where Flg_FontChanged is set, between the fonts and
    // orbs pages. When the clock flag is set, "clock" takes the place of "refresh" even though a
    // chart window is open.
    QTest::newRow("clock running") << true << int(WindowSlot::Horoskop) << true << true
                                   << asked
            + QStringList {"display", "fonts", "glyphs", "orbs", "clockPage", "other", "prefs", "clock", "file"}
                                   << 0;
    QTest::newRow("chart window open") << false << int(WindowSlot::Horoskop) << true << true
                                       << asked
            + QStringList {"display", "fonts", "glyphs", "orbs", "clockPage", "other", "prefs", "refresh", "file"}
                                       << 0;
    QTest::newRow("ephemeris window open")
        << false << int(WindowSlot::Ephemeride2) << false << true
        << asked + QStringList {"display", "fonts", "orbs", "clockPage", "other", "prefs", "refresh", "file"} << 0;
    // With no window registered, the refresh step is left out, but prefs and file still run.
    QTest::newRow("nothing open") << false << 0 << false << true
                                  << asked
            + QStringList {"display", "fonts", "orbs", "clockPage", "other", "prefs", "file"}
                                  << 0;
    // A failed preferences write does not stop the save. The file step still follows, save still
    // returns true, and one message is shown.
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
    // A slot value of 0 means no window. Any other value registers the address of the local
    // QObject, which stays alive until save returns.
    if (openSlot > 0)
        s.windows.Fenster[size_t(openSlot)] = &window;
    QStringList log;
    LoggingPage display("display", log), fonts("fonts", log), orbs("orbs", log), clockPage("clockPage", log),
        other("other", log);
    // Messages shown during save are collected in rec.shown, so the test counts them instead of
    // displaying them.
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
    // The font flag is set so that the absence of "glyphs" in the log shows the refusal also stops
    // the steps that follow storing.
    s.windows.Flg_FontChanged = true;
    QStringList log;
    LoggingPage display("display", log), fonts("fonts", log), orbs("orbs", log), clockPage("clockPage", log, true),
        other("other", log);
    // The fourth page refuses, so the fifth is never asked and save returns false.
    QVERIFY(!SettingsSave::save({&display, &fonts, &orbs, &clockPage, &other}, s, loggingServices(log, true)));
    // Every page before the refusing one was asked; nothing stored, nothing written.
    QCOMPARE(log, (QStringList {"display?", "fonts?", "orbs?", "clockPage?"}));
}

void TestSettingsLogic::acClockCheck_data()
{
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("zoneName");
    QTest::addColumn<int>("field"); // -1: accepted
    QTest::addColumn<QString>("message");
    // Three messages cover all refusals. An empty, short or letterless coordinate gets the
    // missing-letter message, a value out of range gets the range message, and a bad zone name
    // gets the wrong-input message.
    const QString letter = QStringLiteral("Es fehlt die O/W- bzw. N/S-Kennzeichnung.");
    const QString range = QStringLiteral("Eingabefehler! Wertebereich überschritten.");
    const QString wrong = QStringLiteral("Falsche Eingabe!");
    QTest::newRow("typed place") << "013.24.38 O"
                                 << "52.41.28 N"
                                 << "Europe/Berlin" << -1 << QString();
    // The start-up home place: two-digit degrees and two blanks before the letter.
    QTest::newRow("start-up place") << "12.14.16  O"
                                    << "48.03.25  N"
                                    << "Europe/Berlin" << -1 << QString();
    // West longitudes and south latitudes are accepted like east and north ones, each with its own
    // zone name.
    QTest::newRow("west and south") << "074.00.23 W"
                                    << "33.52.00 S"
                                    << "America/New_York" << -1 << QString();
    QTest::newRow("latitude emptied") << "013.24.38 O"
                                      << ""
                                      << "Europe/Berlin" << int(AcClockPlace::Breite) << letter;
    QTest::newRow("longitude without letter") << "013.24.38"
                                              << "52.41.28 N"
                                              << "Europe/Berlin" << int(AcClockPlace::Laenge) << letter;
    QTest::newRow("latitude short") << "013.24.38 O"
                                    << "52.41 N"
                                    << "Europe/Berlin" << int(AcClockPlace::Breite) << letter;
    // Range checks cover the whole value and its parts. Latitude 91, minutes of 60 and longitude
    // 180 are each refused, and the refusal names the field that holds the value.
    QTest::newRow("latitude beyond the pole") << "013.24.38 O"
                                              << "91.00.00 N"
                                              << "Europe/Berlin" << int(AcClockPlace::Breite) << range;
    QTest::newRow("minutes of 60") << "013.60.00 O"
                                   << "52.41.28 N"
                                   << "Europe/Berlin" << int(AcClockPlace::Laenge) << range;
    QTest::newRow("longitude 180") << "180.00.00 O"
                                   << "52.41.28 N"
                                   << "Europe/Berlin" << int(AcClockPlace::Laenge) << range;
    // A zone name that is not recognised is refused just like an empty one, and the refusal points
    // at the zone field.
    QTest::newRow("misspelt zone") << "013.24.38 O"
                                   << "52.41.28 N"
                                   << "Europe/Berln" << int(AcClockPlace::ZoneName) << wrong;
    QTest::newRow("empty zone") << "013.24.38 O"
                                << "52.41.28 N"
                                << "" << int(AcClockPlace::ZoneName) << wrong;
}

void TestSettingsLogic::acClockCheck()
{
    QFETCH(QString, laenge);
    QFETCH(QString, breite);
    QFETCH(QString, zoneName);
    QFETCH(int, field);
    QFETCH(QString, message);
    std::array<QString, AcClockPlace::kFieldCount> fields;
    // Place name and country are fixed to valid texts, so any refusal comes from the latitude,
    // longitude or zone column of the row.
    fields[AcClockPlace::Ort] = QStringLiteral("Berlin");
    fields[AcClockPlace::Breite] = breite;
    fields[AcClockPlace::Laenge] = laenge;
    fields[AcClockPlace::Land] = QStringLiteral("DE");
    fields[AcClockPlace::ZoneName] = zoneName;
    const auto refusal = AcClockPlace::check(fields);
    // An empty optional means the fields were accepted. In that case the data row holds field -1
    // and a null message, which are not compared.
    QCOMPARE(refusal.has_value(), field >= 0);
    if (refusal) {
        QCOMPARE(int(refusal->field), field);
        QCOMPARE(refusal->message, message);
    }
}

void TestSettingsLogic::acuhrFieldsRoundTrip()
{
    // In this list, element 6 holds the zone name, element 0 is left alone, and element 7 stands
    // past the place fields.
    QStringList acuhr {"Geschehen", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "CEST -2", "Europe/Berlin", "x"};
    auto fields = AcClockPlace::fromAcuhr(acuhr);
    QCOMPARE(fields[AcClockPlace::ZoneName], QStringLiteral("Europe/Berlin"));
    fields[AcClockPlace::Ort] = QStringLiteral("Wien");
    AcClockPlace::intoAcuhr(fields, acuhr);
    // Element 0 and those from 7 up are not the page's.
    QCOMPARE(
        acuhr, (QStringList {"Geschehen", "Wien", "52.31.00 N", "013.24.00 O", "DE", "CEST -2", "Europe/Berlin", "x"}));
    QStringList shortList {"Geschehen"};
    // Writing into a one-element list grows it to exactly seven elements, so the zone name lands
    // at index 6.
    AcClockPlace::intoAcuhr(fields, shortList);
    QCOMPARE(shortList.size(), 7);
    QCOMPARE(shortList.at(6), QStringLiteral("Europe/Berlin"));
}

void TestSettingsLogic::glyphFieldsAgainstTables()
{
    // Start-up values fill the glyph tables, so the expected letters are those defaults for the
    // given date.
    applyStartupValues(m1(), QDate(2024, 7, 1));
    GlyphTables& t = m1().tables;
    // The field texts come in a fixed order of 28 entries: 12 zodiac fields, then 12 planet fields
    // starting at index 12, then 4 aspect fields.
    const QStringList texts = GlyphFont::fieldTexts(t);
    QCOMPARE(texts.mid(0, 12), (QStringList {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y"}));
    QCOMPARE(texts.mid(12, 12), (QStringList {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "n", "o"}));
    QCOMPARE(texts.mid(24), (QStringList {"1", "4", "3", "5"}));

    QStringList edited = texts;
    edited[12] = QStringLiteral("z"); // the Sun
    edited[11] = QStringLiteral("Yy"); // Pisces may hold more
    edited[27] = QString(); // an emptied aspect field
    const QString lilith = t.plz.value(12);
    const QString konst0 = t.konstz.value(0);
    // The edits cover a one-letter change, a two-letter entry and an emptied field. Reading back
    // right after storing must return exactly the edited list.
    GlyphFont::storeFieldTexts(edited, t);
    QCOMPARE(GlyphFont::fieldTexts(t), edited);
    // Planet entry 12 and konstz entry 0 have no field on the page, so storing must leave them
    // unchanged.
    QCOMPARE(t.plz.value(12), lilith);
    QCOMPARE(t.konstz.value(0), konst0);
}

void TestSettingsLogic::fontRows()
{
    // The built-in font is put in front of the installed list, and its installed entry keeps its
    // own place. Three names therefore give four rows, with "DejaVu Serif" in row 3.
    const QStringList rows = GlyphFont::fontRows({"DejaVu Sans", "PelvarinNormal", "DejaVu Serif"});
    QCOMPARE(rows.first(), QStringLiteral("PelvarinNormal"));
    // The built-in font is found in row 0, before the installed one.
    QCOMPARE(GlyphFont::rowOf(rows, QStringLiteral("pelvarinnormal")), 0);
    QCOMPARE(GlyphFont::rowOf(rows, QStringLiteral("DejaVu Serif")), 3);
    // A font not in the list gives -1.
    QCOMPARE(GlyphFont::rowOf(rows, QStringLiteral("Nirgends")), -1);
}

void TestSettingsLogic::characterTable()
{
    const QString t = GlyphFont::characterTable();
    // The expected length is 225. That is 65 characters and a newline, then 30 more, then 128
    // upper characters and a closing newline.
    QCOMPARE(t.size(), 65 + 1 + 30 + 128 + 1);
    QCOMPARE(t.at(3), QChar(u'§'));
    QCOMPARE(t.at(65), QChar(u'\n'));
    QCOMPARE(t.mid(64, 3), QStringLiteral("`\na"));
    // Mac Roman 0x80, 0xDB and 0xF0 stand after the 96 characters up to 0x7E.
    const int upper = 65 + 1 + 30;
    QCOMPARE(t.at(upper), QChar(u'Ä'));
    QCOMPARE(t.at(upper + 0x5B), QChar(u'€'));
    // One upper code is kept as a private-use character (U+F8FF) instead of being dropped, which
    // keeps every later index in place.
    QCOMPARE(t.at(upper + 0x70), QChar(char16_t(0xF8FF)));
    QCOMPARE(t.at(upper + 0x7F), QChar(u'ˇ'));
    QVERIFY(t.endsWith(QLatin1Char('\n')));
}

void TestSettingsLogic::chosenFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    // chosen adds a trailing slash only when the path lacks one. Blanks and backslashes in the
    // name are kept as typed, with no shell escaping added.
    QTest::newRow("blank in the name") << "/home/a/Documents/- AAF"
                                       << "/home/a/Documents/- AAF/";
    QTest::newRow("ending in a slash") << "/home/a/Backups/"
                                       << "/home/a/Backups/";
    QTest::newRow("backslash kept") << "/home/a/x\\ y"
                                    << "/home/a/x\\ y/";
}

void TestSettingsLogic::chosenFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    QCOMPARE(FolderText::chosen(path), stored);
}

void TestSettingsLogic::escapedFolderReadsPlain()
{
    // A folder stored shell-escaped by an earlier version reads as the folder.
    NamedStrings prefs;
    // Both stored values carry a backslash before each blank. Reading must drop it, while the
    // trailing slash stays.
    prefs.Set(QStringLiteral("PfadAAF"), QStringLiteral("/home/a/Documents/-\\ AAF/"));
    prefs.Set(QStringLiteral("PfadBackup"), QStringLiteral("/home/a/Vendrakollo\\ Doks/Backups/"));
    PrefKeys::read(prefs, m1());
    QCOMPARE(m1().paths.Pfad_AAF, QStringLiteral("/home/a/Documents/- AAF/"));
    QCOMPARE(m1().paths.PfadAstroBackups, QStringLiteral("/home/a/Vendrakollo Doks/Backups/"));
}

// QTEST_GUILESS_MAIN starts the tests under a QCoreApplication, so no window system is needed and
// none of these tests create widgets.
QTEST_GUILESS_MAIN(TestSettingsLogic)
#include "tst_settingslogic.moc"
