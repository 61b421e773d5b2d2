// The settings window offscreen: opening and closing through the menu command,
// the keys, the orb fields under a German locale, the save road with the AC
// clock, the chart and the ephemeris window, the ephemeris popup over
// temporary data folders (with the start-up check and the birth-data window's
// popup beside it), the colour swatches with a fake picker and the display
// controls.
#include "app/AppStrings.h"
#include "app/NamedStrings.h"
#include "app/PrefKeys.h"
#include "app/PreferenceX.h"
#include "app/ProgramServices.h"
#include "app/ui/AppWindow.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/SqlConnection.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "settings/ui/ColourSwatch.h"
#include "settings/ui/Einstellungen.h"
#include "settings/ui/SettingsDisplayPage.h"
#include "settings/ui/SettingsOrbPage.h"
#include "settings/ui/SettingsUiInstall.h"
#include "support/TestContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The ephemeris window's stand-in: counts its repaints.
class FakeEphemerisWindow : public AppWindow {
public:
    FakeEphemerisWindow()
        : AppWindow(WindowSlot::Ephemeride2, QString())
    {
        resize(200, 200);
        connect(&chartEvents(), &ChartEvents::displayChanged, this, [this] { ++repaints; });
    }
    int repaints = 0;
};

QColor backgroundOf(QWidget* w)
{
    auto* main = qobject_cast<QMainWindow*>(w);
    return main->centralWidget()->palette().color(QPalette::Window);
}

}

class TestEinstellungen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void openKeysAndClose();
    void chartWindowClosesItAsCancel();
    void orbFieldsShowAndSave_data();
    void orbFieldsShowAndSave();
    void orbTypingLimits();
    void cancelKeepsOrbs();
    void saveRoad_data();
    void saveRoad();
    void failedPrefsSaveStillCloses();
    void ephemerisSets_data();
    void ephemerisSets();
    void ephemerisLabelRechecks();
    void swatchPicks();
    void windowColour();
    void pickedColourSurvivesCancel();
    void displayControls();
    void sizesWithoutRow();

private:
    Einstellungen* openWindow();
    Einstellungen* settings() { return m_context->windows().find<Einstellungen>(WindowSlot::Einstellungen); }
    Horoskop* openChart();
    void installSets(const QStringList& sets);
    QString prefsText() const;

    std::unique_ptr<TestContext> m_context;
    QTemporaryDir m_dir;
    SqlConnection m_db;
    FakeEphemerisEngine m_fake;
    std::unique_ptr<QTemporaryDir> m_ephe;
    // Hooks of the window.
    QList<QColor> m_picks; // what the picker answers, first first; empty: cancelled
    int m_pickerCalls = 0;
    int m_clockRuns = 0;
    bool m_prefsFail = false;
};

void TestEinstellungen::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    QVERIFY(m_db.open(m_dir.filePath("test.sdb"), "test-key", true));
    QVERIFY(m_db.exec("CREATE TABLE GSP (ID INTEGER PRIMARY KEY, GSPGrad TEXT, GSPTKG TEXT, GSPHex TEXT, GSP TEXT, "
                      "GSPText TEXT)"));
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestEinstellungen::init()
{
    m_context->reset();
    AppContext& ctx = m_context->context();
    m_context->useEngine(&m_fake, &m_db);
    ChartWindow::install(ctx);
    EntryUi::install(ctx);
    SettingsUi::Hooks hooks;
    hooks.pickColour = [this](const QColor& start, QWidget*) {
        ++m_pickerCalls;
        return m_picks.isEmpty() ? start : m_picks.takeFirst();
    };
    hooks.runAcUhr = [this] { ++m_clockRuns; };
    hooks.savePrefs = [this] { return m_prefsFail ? false : Module1::PrefsSave(); };
    SettingsUi::install(ctx, hooks);
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [] { return new FakeEphemerisWindow(); });
    m_picks.clear();
    m_pickerCalls = 0;
    m_clockRuns = 0;
    m_prefsFail = false;

    applyStartupValues(m1(), QDate(2024, 7, 1));
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    installSets({"DE431"});
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // An empty preferences file of the run.
    PreferenceX::ResetPrefs();
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    PreferenceX::Prefs();
}

void TestEinstellungen::cleanup()
{
    AcClock::instance().StopAcUhr();
    TestContext::closeWindows();
    QLocale::setDefault(QLocale::c());
}

void TestEinstellungen::cleanupTestCase()
{
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
}

// Empty "sepl_18.se1" files of the given sets in a fresh ephemeris folder,
// looked up as start-up does.
void TestEinstellungen::installSets(const QStringList& sets)
{
    m_ephe = std::make_unique<QTemporaryDir>();
    for (const QString& set : sets) {
        QDir(m_ephe->path()).mkpath(set);
        QFile f(m_ephe->filePath(set + QStringLiteral("/sepl_18.se1")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m1().paths.PfadEphe = m_ephe->path();
    m1().tables.ephIndex = Java::Chk_SweEphe(m1().tables.ephIndex);
}

Einstellungen* TestEinstellungen::openWindow()
{
    if (!MenuDispatcher::instance().dispatch(QStringLiteral("AppEinstellungen")))
        return nullptr;
    return settings();
}

Horoskop* TestEinstellungen::openChart()
{
    return qobject_cast<Horoskop*>(m_context->windows().open(WindowSlot::Horoskop));
}

QString TestEinstellungen::prefsText() const
{
    QFile f(PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName)));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestEinstellungen::openKeysAndClose()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(m1().windows.Fenster[WindowSlot::Einstellungen].data(), w);
    QVERIFY(m1().windows.Flg_Einstellungen);
    QVERIFY(m_context->windows().action(WindowSlot::Einstellungen)->isChecked());
    QCOMPARE(w->windowTitle(), AppStrings::ReplaceAppStrings(QStringLiteral("{AppName}: Einstellungen")));
    QVERIFY(!w->windowTitle().contains(u'{'));
    QCOMPARE(w->TabPanel1()->currentIndex(), 0);
    QCOMPARE(w->focusWidget(), w->displayPage()->swatch("FarbeRadPls"));

    // The menu command again brings the same window with what was typed.
    QLineEdit* so = w->orbPage()->field(1);
    so->setText(QStringLiteral("5"));
    QCOMPARE(openWindow(), w);
    QCOMPARE(so->text(), QStringLiteral("5"));

    // Return in an orb field presses nothing.
    w->TabPanel1()->setCurrentIndex(2);
    so->setFocus();
    QTest::keyClick(so, Qt::Key_Return);
    QVERIFY(w->isOpen());
    QCOMPARE(m1().tables.orbis.value(1), 7.0);
    for (QPushButton* b : w->findChildren<QPushButton*>())
        QVERIFY(!b->autoDefault() && !b->isDefault());

    // Escape acts as "Abbruch".
    QTest::keyClick(so, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QVERIFY(!m1().windows.isOpen(WindowSlot::Einstellungen));
    QVERIFY(!m1().windows.Flg_Einstellungen);
    QVERIFY(!m_context->windows().action(WindowSlot::Einstellungen)->isChecked());
    QCOMPARE(m1().tables.orbis.value(1), 7.0);
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("Einstellungen_LeftTopWidthHeight")));
}

void TestEinstellungen::chartWindowClosesItAsCancel()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    w->orbPage()->field(3)->setText(QStringLiteral("1"));
    QVERIFY(openChart());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QVERIFY(!m1().windows.Flg_Einstellungen);
    QCOMPARE(m1().tables.orbis.value(3), 3.5);
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("Einstellungen_LeftTopWidthHeight")));
}

void TestEinstellungen::orbFieldsShowAndSave_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("orb");
    QTest::newRow("point in OrbSp") << 3 << "2.5" << 2.5;
    QTest::newRow("comma in OrbSo") << 1 << "6,5" << 6.5;
    QTest::newRow("emptied OrbTrSp") << 6 << "" << 0.0;
    QTest::newRow("two decimals in OrbAuslP") << 0 << "0,25" << 0.25;
}

void TestEinstellungen::orbFieldsShowAndSave()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(double, orb);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QStringList shown;
    for (int i = 0; i < 7; ++i)
        shown << w->orbPage()->field(i)->text();
    QCOMPARE(shown, (QStringList {"0,3", "7", "6", "3,5", "4", "4", "3"}));

    QLineEdit* e = w->orbPage()->field(field);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, typed);
    QCOMPARE(e->text(), typed);
    QVERIFY(w->BtnOk_Action());
    QVector<double> expected {0.3, 7, 6, 3.5, 4, 4, 3};
    expected[field] = orb;
    QCOMPARE(m1().tables.orbis, expected);
    QVERIFY(prefsText().contains(QStringLiteral("Orbis\t")));
}

void TestEinstellungen::orbTypingLimits()
{
    m1().tables.orbis[1] = 12.75; // more than may be typed: shown whole
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->orbPage()->field(1)->text(), QStringLiteral("12,75"));
    QLineEdit* sp = w->orbPage()->field(3);
    sp->clear();
    QTest::keyClicks(sp, QStringLiteral("35"));
    QCOMPARE(sp->text(), QStringLiteral("3"));
    QTest::keyClicks(sp, QStringLiteral(".55"));
    QCOMPARE(sp->text(), QStringLiteral("3.5"));
    QLineEdit* ausl = w->orbPage()->field(0);
    ausl->clear();
    QTest::keyClicks(ausl, QStringLiteral("0,255"));
    QCOMPARE(ausl->text(), QStringLiteral("0,25"));
}

void TestEinstellungen::cancelKeepsOrbs()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    w->orbPage()->field(2)->setText(QStringLiteral("1"));
    w->BtnAbbrechen()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QCOMPARE(m1().tables.orbis.value(2), 6.0);
    w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->orbPage()->field(2)->text(), QStringLiteral("6"));
}

void TestEinstellungen::saveRoad_data()
{
    QTest::addColumn<bool>("clock");
    QTest::addColumn<bool>("windowsOpen");
    QTest::addColumn<int>("clockRuns");
    QTest::addColumn<int>("displayChanges");
    QTest::newRow("AC clock running") << true << true << 1 << 0;
    QTest::newRow("chart and ephemeris windows open") << false << true << 0 << 1;
    QTest::newRow("nothing open") << false << false << 0 << 0;
}

void TestEinstellungen::saveRoad()
{
    QFETCH(bool, clock);
    QFETCH(bool, windowsOpen);
    QFETCH(int, clockRuns);
    QFETCH(int, displayChanges);
    Horoskop* chart = nullptr;
    FakeEphemerisWindow* ephemeris = nullptr;
    if (windowsOpen) {
        chart = openChart();
        QVERIFY(chart);
        ephemeris = static_cast<FakeEphemerisWindow*>(m_context->windows().open(WindowSlot::Ephemeride2));
        QVERIFY(ephemeris);
    }
    // The chart window's second trigger-factor view shows ticked.
    m1().display.Flg_PlsFakt = 2;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    m1().mode.Flg_ACUhr = clock;
    const int renders = chart ? chart->renderCount() : 0;
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);

    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QCOMPARE(m_clockRuns, clockRuns);
    QCOMPARE(display.count(), displayChanges);
    if (chart)
        QCOMPARE(chart->renderCount() - renders, displayChanges);
    if (ephemeris)
        QCOMPARE(ephemeris->repaints, displayChanges);
    const QString written = prefsText();
    QVERIFY(written.contains(QStringLiteral("Orbis\t0.3\t7\t6\t3.5\t4\t4\t3")));
    const NamedStrings file(PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName)));
    qint64 plsFakt = -1;
    QVERIFY(file.Get(QStringLiteral("Flg_PlsFakt"), plsFakt));
    QCOMPARE(plsFakt, 1);
}

void TestEinstellungen::failedPrefsSaveStillCloses()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    m_prefsFail = true;
    MessageSink::Recorder rec;
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Die Einstellungen konnten nicht gesichert werden.")});
}

void TestEinstellungen::ephemerisSets_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("message");
    QTest::newRow("DE406 with DE431 only")
        << QStringList {"DE431"} << 1 << 3 << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE431 verwendet.";
    QTest::newRow("Moshier with DE431 only") << QStringList {"DE431"} << 0 << 0 << QString();
    QTest::newRow("DE431 with DE422 and DE431") << QStringList {"DE422", "DE431"} << 3 << 3 << QString();
    QTest::newRow("DE431 with none")
        << QStringList {} << 3 << 0 << "Die Ephemeride DE431 ist nicht installiert. Es wird Moshier verwendet.";
}

void TestEinstellungen::ephemerisSets()
{
    QFETCH(QStringList, sets);
    QFETCH(int, chosen);
    QFETCH(int, used);
    QFETCH(QString, message);
    installSets(sets);
    m1().tables.ephIndex = 0;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QComboBox* popup = w->displayPage()->PopupEph();
    {
        MessageSink::Recorder rec;
        popup->setCurrentIndex(chosen);
        QCOMPARE(popup->currentIndex(), used);
        QCOMPARE(m1().tables.ephIndex, used);
        QCOMPARE(rec.shown, message.isEmpty() ? QStringList() : QStringList {message});
    }

    // Start-up's check gives the same set.
    m1().tables.ephIndex = chosen;
    const StartupServices startup = ProgramServices::startup(m_context->context().locations);
    QVERIFY(startup.checkEphemerisSets);
    startup.checkEphemerisSets();
    QCOMPARE(m1().tables.ephIndex, used);

    // And so does the birth-data window's popup.
    m1().tables.ephIndex = 0;
    auto* entry = qobject_cast<GebDaten*>(m_context->windows().open(WindowSlot::GebDaten));
    QVERIFY(entry);
    MessageSink::Recorder rec;
    entry->PopupEph()->setCurrentIndex(chosen);
    QCOMPARE(entry->PopupEph()->currentIndex(), used);
    QCOMPARE(entry->newephIndex(), used);
}

void TestEinstellungen::ephemerisLabelRechecks()
{
    installSets({"DE431"});
    m1().tables.ephIndex = 3;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->displayPage()->PopupEph()->currentIndex(), 3);
    // The data sets are removed while the window is open: a click on
    // "Planetengröße" looks again and moves the choice to Moshier.
    installSets({});
    m1().tables.ephIndex = 3;
    QTest::mouseClick(w->displayPage()->Label71(), Qt::LeftButton);
    QCOMPARE(m1().tables.ephIndex, 0);
    QCOMPARE(w->displayPage()->PopupEph()->currentIndex(), 0);
}

void TestEinstellungen::swatchPicks()
{
    Horoskop* chart = openChart();
    QVERIFY(chart);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    ColourSwatch* radix = w->displayPage()->swatch("FarbeRadPls");
    QVERIFY(radix);

    // A cancelled picker keeps the colour; the chart is still redrawn, once.
    int renders = chart->renderCount();
    QTest::mouseClick(radix, Qt::LeftButton);
    QCOMPARE(m_pickerCalls, 1);
    QCOMPARE(m1().colors.ColorRadixPls, Rgb(0x000000));
    QCOMPARE(chart->renderCount() - renders, 1);

    m_picks = {QColor(0x12, 0x34, 0x56)};
    renders = chart->renderCount();
    QTest::mouseClick(radix, Qt::LeftButton);
    QCOMPARE(m1().colors.ColorRadixPls, Rgb(0x123456));
    QCOMPARE(radix->colour(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(chart->renderCount() - renders, 1);

    // The mouse over a swatch gives it the focus.
    ColourSwatch* lp = w->displayPage()->swatch("FarbeLP");
    QTest::mouseMove(lp);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), lp->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(lp, &enter);
    QCOMPARE(w->focusWidget(), lp);

    // "EphemKreuz" with the chart and the ephemeris window closed changes
    // only its colour.
    chart->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);
    m_picks = {QColor(0xAB, 0xCD, 0xEF)};
    QTest::mouseClick(w->displayPage()->swatch("FarbeEpheMLines"), Qt::LeftButton);
    QCOMPARE(m1().colors.colorEphe, Rgb(0xABCDEF));
    QCOMPARE(display.count(), 0);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Horoskop));

    // With the ephemeris window open it repaints.
    auto* ephemeris = static_cast<FakeEphemerisWindow*>(m_context->windows().open(WindowSlot::Ephemeride2));
    QTest::mouseClick(w->displayPage()->swatch("FarbeEpheMLines"), Qt::LeftButton);
    QCOMPARE(ephemeris->repaints, 1);
}

void TestEinstellungen::windowColour()
{
    Horoskop* chart = openChart();
    QVERIFY(chart);
    auto* entry = m_context->windows().open(WindowSlot::GebDaten);
    QVERIFY(entry);
    const QColor before = backgroundOf(entry);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    m_picks = {QColor(0xCC, 0xFF, 0xCC)};
    QTest::mouseClick(w->displayPage()->swatch("FarbeFenster"), Qt::LeftButton);
    QCOMPARE(m1().colors.ColorFenster, Rgb(0xCCFFCC));
    QCOMPARE(backgroundOf(w), QColor(0xCC, 0xFF, 0xCC));
    QCOMPARE(backgroundOf(chart), QColor(0xCC, 0xFF, 0xCC));
    QCOMPARE(backgroundOf(entry), before);
}

void TestEinstellungen::pickedColourSurvivesCancel()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    m_picks = {QColor(0xFF, 0x00, 0x80)};
    QTest::mouseClick(w->displayPage()->swatch("FarbeVerbund"), Qt::LeftButton);
    w->BtnAbbrechen()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().colors.ColorVerbund, Rgb(0xFF0080));
    // Quitting writes every preference.
    QVERIFY(Module1::PrefsSave());
    QVERIFY(prefsText().contains(QStringLiteral("ColorVerbund\tFF0080")));
}

void TestEinstellungen::displayControls()
{
    Horoskop* chart = openChart();
    QVERIFY(chart);
    ChartState& s = m1();
    s.display.Flg_PlsFakt = 2;
    s.display.Flg_SetRahmen = 3;
    s.sizes.HsNrnFntSize = 12;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsDisplayPage* page = w->displayPage();
    QVERIFY(page->ChkboxPlsFakt()->isChecked());
    QVERIFY(page->RahmenBtn1(3)->isChecked());
    QCOMPARE(page->HausNrnFntSize()->currentText(), QStringLiteral("12"));
    QCOMPARE(page->PopupP_Size()->currentText(), QStringLiteral("30"));

    // A frame layout waits for the next drawing.
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);
    QTest::mouseClick(page->RahmenBtn1(2), Qt::LeftButton);
    QCOMPARE(s.display.Flg_SetRahmen, 2);
    QCOMPARE(display.count(), 0);

    // A glyph size redraws at once, once.
    const int renders = chart->renderCount();
    page->PopupP_Size()->setCurrentIndex(page->PopupP_Size()->findText(QStringLiteral("34")));
    QCOMPARE(s.sizes.P_Size, 34);
    QCOMPARE(chart->renderCount() - renders, 1);

    // The check boxes set their flags and redraw.
    struct Box {
        QCheckBox* box;
        std::function<bool()> flag;
    };
    const Box boxes[] = {{page->ChkboxSMondKn(), [&s] { return s.display.Flg_sMondKn; }},
        {page->ChkBoxMinKreise(), [&s] { return s.display.Flg_NoMinuteLines; }},
        {page->ChkboxHausNrn(), [&s] { return s.display.flg_HausNrn; }}};
    for (const Box& b : boxes) {
        const bool was = b.flag();
        const int before = display.count();
        b.box->click();
        QCOMPARE(b.flag(), !was);
        QCOMPARE(display.count(), before + 1);
    }
    page->ChkboxPlsFakt()->click();
    QCOMPARE(s.display.Flg_PlsFakt, 0);
    page->ChkboxPlsFakt()->click();
    QCOMPARE(s.display.Flg_PlsFakt, 1);

    // "Speichern" turns a 2 of the chart window into 1.
    s.display.Flg_PlsFakt = 2;
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(s.display.Flg_PlsFakt, 1);
}

void TestEinstellungen::sizesWithoutRow()
{
    ChartState& s = m1();
    s.sizes.P_Size = 31;
    s.sizes.HsNrnFntSize = 9;
    s.display.Flg_SetRahmen = 5;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsDisplayPage* page = w->displayPage();
    QCOMPARE(page->PopupP_Size()->currentIndex(), -1);
    QCOMPARE(page->HausNrnFntSize()->currentIndex(), -1);
    for (int i = 0; i < 5; ++i)
        QVERIFY(!page->RahmenBtn1(i)->isChecked());
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(s.sizes.P_Size, 31);
    QCOMPARE(s.sizes.HsNrnFntSize, 9);
    QCOMPARE(s.display.Flg_SetRahmen, 5);
}

QTEST_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
