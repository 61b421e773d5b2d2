// The settings window offscreen: opening and closing through the menu command,
// the keys, the orb fields under a German locale, the save road with the AC
// clock, the chart and the ephemeris window, the ephemeris popup over
// temporary data folders (with the start-up check and the birth-data window's
// popup beside it), the colour swatches with a fake picker and the display
// controls; the AC-clock page with its place search (a stand-in and the real
// places window), the fonts page against a group-fate row, the help addresses,
// folders and signature of the page "Sonstiges".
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
#include "db/Datenbank.h"
#include "db/GlyphCodes.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/SqlTableModel.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "places/PlacesFixture.h"
#include "places/ui/OrteFenster.h"
#include "places/ui/PlacesUiInstall.h"
#include "settings/ui/ColourSwatch.h"
#include "settings/ui/Einstellungen.h"
#include "settings/ui/SettingsAcClockPage.h"
#include "settings/ui/SettingsDisplayPage.h"
#include "settings/ui/SettingsFontsPage.h"
#include "settings/ui/SettingsOrbPage.h"
#include "settings/ui/SettingsOtherPage.h"
#include "settings/ui/SettingsUiInstall.h"
#include "support/CellText.h"
#include "support/TestContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace {

// The ephemeris window's stand-in: counts its repaints.
class FakeEphemerisWindow : public AppWindow {
public:
    // Takes the Ephemeride2 slot with an empty title. The constructor hooks displayChanged so a
    // test can check how many display changes reached an open ephemeris window.
    FakeEphemerisWindow()
        : AppWindow(WindowSlot::Ephemeride2, QString())
    {
        resize(200, 200);
        // The lambda runs in this window's context, so the count stops when the window is
        // destroyed. Every displayChanged emission adds one, whichever code emits it.
        connect(&chartEvents(), &ChartEvents::displayChanged, this, [this] { ++repaints; });
    }
    int repaints = 0;
};

// The places window's stand-in: keeps the partner handed in.
class StubPlacesWindow : public AppWindow, public PlacePartnerClient {
    Q_OBJECT
public:
    // Once placeSearch registers it for the OrteFenster slot, the page's "Ort suchen" button opens
    // this window and hands it the page as partner.
    StubPlacesWindow()
        : AppWindow(WindowSlot::OrteFenster, QString())
    {
        resize(200, 200);
    }
    // Only the pointer is kept. The tests then read and write the page's fields through it, as a
    // places window would, and call placeHandedBack themselves.
    void setPlacePartner(PlacePartner* p) override { partner = p; }
    PlacePartner* partner = nullptr;
};

// Receives the addresses handed to the system's URL opener.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Each address arrives as text, in the order the opener received them, so tests can check both
    // how many were opened and which ones.
    QStringList opened;
public slots:
    // Declared as a slot because QDesktopServices::setUrlHandler calls it by the name "open".
    void open(const QUrl& url) { opened << url.toString(); }
};

// Reads the Window role of the central widget's palette, which is where the picked window colour
// is expected to appear. The window passed in must be a QMainWindow with a central widget.
QColor backgroundOf(QWidget* w)
{
    auto* main = qobject_cast<QMainWindow*>(w);
    return main->centralWidget()->palette().color(QPalette::Window);
}

}

// Qt Test runs the private slots in declaration order and calls init and cleanup around each one.
// Each *_data slot supplies the rows for the test of the same name.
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
    void acClockFieldsTyping();
    void acClockOpensWithZoneName();
    void placeSearch_data();
    void placeSearch();
    void realPlacesWindowFillsThisPage();
    void saveRefusesPlace_data();
    void saveRefusesPlace();
    void fontsOpen_data();
    void fontsOpen();
    void glyphLettersReachGroupFate();
    void fontChoiceSurvivesCancel();
    void characterTableSizes();
    void webAddresses();
    void folderRows();
    void signatureAndDatabaseKey();

private:
    // Opens the window through the menu dispatcher, the same route as the menu command. Returns
    // null if the command is not handled.
    Einstellungen* openWindow();
    // Looks the window up in the registry. It is null once the window has closed and its deferred
    // delete has run, which is why tests flush DeferredDelete before checking.
    Einstellungen* settings() { return m_context->windows().find<Einstellungen>(WindowSlot::Einstellungen); }
    // Null if the Horoskop slot yields no Horoskop.
    Horoskop* openChart();
    void installSets(const QStringList& sets);
    QString prefsText() const;
    QString groupFateGlyphs() const;

    // Created once in initTestCase, after the database and menu bar exist, and reset in init
    // before each test. It is destroyed in cleanupTestCase before the database connection is
    // dropped.
    std::unique_ptr<TestContext> m_context;
    // Holds the places database for the whole run. Rows written in one test therefore persist into
    // later ones unless a test restores them.
    QTemporaryDir m_dir;
    // Handed to the context in every init together with the program database.
    FakeEphemerisEngine m_fake;
    // Replaced on each installSets call. The previous folder, and every set file in it, is deleted
    // when the pointer is reassigned.
    std::unique_ptr<QTemporaryDir> m_ephe;
    // Hooks of the window.
    QList<QColor> m_picks; // what the picker answers, first first; empty: cancelled
    // Counts every picker call, including cancelled ones, so a click can be told apart from no
    // click.
    int m_pickerCalls = 0;
    // Counts runs of the runAcUhr hook; in these tests the hook does nothing else.
    int m_clockRuns = 0;
    // When true, the savePrefs hook returns false without writing anything.
    bool m_prefsFail = false;
    QStringList m_folders; // what the folder chooser answers, first first
    // The title of each folder request, in the order the page asked.
    QStringList m_folderTitles;
    // The whole request, kept so tests can check its captions and start folder.
    QList<FileChoice> m_folderChoices;
};

void TestEinstellungen::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so the preferences file and the documents
    // folder are not the user's. It must run before any path is looked up.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    // The program's database: places for the places window, one group-fate
    // row whose glyph text follows the body letters.
    QVERIFY(PlacesFixture::create(Datenbank::DuvirOV(), m_dir));
    // Row 1 of GS holds the glyph text "a,b". These are the first two planet letters shown on the
    // fonts page, and the glyph tests expect them back or rewritten.
    QVERIFY(PlacesFixture::exec(Datenbank::DuvirOV(),
        QStringLiteral("INSERT INTO GS (ID, GSDat, GSHex, GS, GSLand) VALUES (1, '1.1.2000', '0,1', 'a,b', 'DE')")));
    // Builds the menu bar before the context is created; the menu command "AppEinstellungen" is
    // what openWindow dispatches.
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestEinstellungen::init()
{
    // Clears the windows and state of the previous test before the engine, windows, dialogs and
    // hooks are installed again.
    m_context->reset();
    AppContext& ctx = m_context->context();
    m_context->useEngine(&m_fake, &Datenbank::DuvirOV());
    ChartWindow::install(ctx);
    EntryUi::install(ctx);
    PlacesUi::install(ctx);
    // The colour picker answers from m_picks (empty: cancelled), the folder
    // chooser from m_folders.
    ctx.dialogs.colour = [this](QWidget*, const QColor&, const QString&) -> std::optional<QColor> {
        ++m_pickerCalls;
        if (m_picks.isEmpty())
            return std::nullopt;
        return m_picks.takeFirst();
    };
    // Records every request and returns an empty string once m_folders runs out, which the page
    // treats as a cancelled chooser.
    ctx.dialogs.folder = [this](QWidget*, const FileChoice& choice) {
        m_folderChoices << choice;
        m_folderTitles << choice.title;
        return m_folders.isEmpty() ? QString() : m_folders.takeFirst();
    };
    // The clock hook only counts. The save hook either fails on demand or writes through the
    // program's real PrefsSave.
    SettingsUi::Hooks hooks;
    hooks.runAcUhr = [this] { ++m_clockRuns; };
    hooks.savePrefs = [this] { return m_prefsFail ? false : Module1::PrefsSave(); };
    SettingsUi::install(ctx, hooks);
    // Registered after SettingsUi::install so the Ephemeride2 slot opens the counting window
    // defined above.
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [] { return new FakeEphemerisWindow(); });
    m_picks.clear();
    m_pickerCalls = 0;
    m_clockRuns = 0;
    m_prefsFail = false;
    m_folders.clear();
    m_folderTitles.clear();
    m_folderChoices.clear();

    // Start-up values at a fixed date give every test the same starting state, including the orbs
    // 0.3, 7, 6, 3.5, 4, 4, 3.
    applyStartupValues(m1(), QDate(2024, 7, 1));
    // AC-clock table: index 1 place, 2 latitude, 3 longitude, 4 country, 6 zone name. Index 5, the
    // zone text, is empty, which is why the hidden zone field starts empty.
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    // With only DE431 installed, choosing DE431 is kept and any other missing set falls back to
    // it.
    installSets({"DE431"});
    // The German locale makes the orb fields show decimal commas, such as "0,3" and "3,5".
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
    // Stops the AC clock in case a test started it. Then closes all windows and restores the C
    // locale for the next test.
    AcClock::instance().StopAcUhr();
    TestContext::closeWindows();
    QLocale::setDefault(QLocale::c());
}

void TestEinstellungen::cleanupTestCase()
{
    // The engine is detached before the context goes, and the database connection is dropped last.
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
    Datenbank::DuvirOV() = SqlConnection();
}

// Empty "sepl_18.se1" files of the given sets in a fresh ephemeris folder,
// looked up as start-up does.
void TestEinstellungen::installSets(const QStringList& sets)
{
    // A fresh folder each call, so sets from an earlier call vanish. ephemerisLabelRechecks relies
    // on this to remove the data while the window is open.
    m_ephe = std::make_unique<QTemporaryDir>();
    for (const QString& set : sets) {
        QDir(m_ephe->path()).mkpath(set);
        // Only the file's existence matters here; it is created empty.
        QFile f(m_ephe->filePath(set + QStringLiteral("/sepl_18.se1")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m1().paths.PfadEphe = m_ephe->path();
    // Runs the same check as start-up on the current index and stores the index it returns. For
    // example, 3 with no sets installed becomes 0.
    m1().tables.ephIndex = Java::Chk_SweEphe(m1().tables.ephIndex);
}

Einstellungen* TestEinstellungen::openWindow()
{
    // The dispatcher returns false when nothing handles the command; the caller then gets null and
    // its QVERIFY fails.
    if (!MenuDispatcher::instance().dispatch(QStringLiteral("AppEinstellungen")))
        return nullptr;
    return settings();
}

Horoskop* TestEinstellungen::openChart()
{
    return qobject_cast<Horoskop*>(m_context->windows().open(WindowSlot::Horoskop));
}

QString TestEinstellungen::groupFateGlyphs() const
{
    // Returns "?" when the statement is invalid or finds no row, so a comparison against the
    // expected glyphs fails visibly.
    SqlStatement st = Datenbank::DuvirOV().prepare(QStringLiteral("SELECT GS FROM GS WHERE ID = 1"));
    return st.isValid() && st.next() ? st.text(0) : QStringLiteral("?");
}

QString TestEinstellungen::prefsText() const
{
    // An unreadable or missing file reads as an empty string, which contains no key.
    QFile f(PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName)));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestEinstellungen::openKeysAndClose()
{
    // The first opening must register the window in Fenster, set the flag and tick the window's
    // menu action. It must also replace the title template, start on tab 0 and focus the radix
    // planet swatch.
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
    // Typed but not saved; the table value for field 1 stays 7.
    so->setText(QStringLiteral("5"));
    // A second dispatch returns the same object and keeps the unsaved text instead of building a
    // new window.
    QCOMPARE(openWindow(), w);
    QCOMPARE(so->text(), QStringLiteral("5"));

    // Return in an orb field presses nothing.
    w->TabPanel1()->setCurrentIndex(2);
    so->setFocus();
    // Return neither saves nor closes: the window stays open and the orb is still 7. That follows
    // from the next check, that no button is default or auto-default.
    QTest::keyClick(so, Qt::Key_Return);
    QVERIFY(w->isOpen());
    QCOMPARE(m1().tables.orbis.value(1), 7.0);
    for (QPushButton* b : w->findChildren<QPushButton*>())
        QVERIFY(!b->autoDefault() && !b->isDefault());

    // Escape acts as "Abbruch".
    QTest::keyClick(so, Qt::Key_Escape);
    // Escape closes through a deferred delete, so posted deletions are flushed before the registry
    // is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QVERIFY(!m1().windows.isOpen(WindowSlot::Einstellungen));
    QVERIFY(!m1().windows.Flg_Einstellungen);
    QVERIFY(!m_context->windows().action(WindowSlot::Einstellungen)->isChecked());
    QCOMPARE(m1().tables.orbis.value(1), 7.0);
    // Even a cancelled close stores the window's geometry under this preferences key.
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("Einstellungen_LeftTopWidthHeight")));
}

void TestEinstellungen::chartWindowClosesItAsCancel()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    // An unsaved change that closing as cancel must throw away.
    w->orbPage()->field(3)->setText(QStringLiteral("1"));
    // Opening a chart window closes the settings window the same way "Abbruch" does. The orb stays
    // 3.5 and the geometry is still stored.
    QVERIFY(openChart());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QVERIFY(!m1().windows.Flg_Einstellungen);
    QCOMPARE(m1().tables.orbis.value(3), 3.5);
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("Einstellungen_LeftTopWidthHeight")));
}

void TestEinstellungen::orbFieldsShowAndSave_data()
{
    // Each row gives an orb field's index, what is typed into it, and the value expected in the
    // table after "Speichern".
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("orb");
    QTest::newRow("point in OrbSp") << 3 << "2.5" << 2.5;
    QTest::newRow("comma in OrbSo") << 1 << "6,5" << 6.5;
    // An emptied field is saved as 0.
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
    // The seven fields show the start orbs in the German locale. Whole numbers have no decimals
    // and fractions use a comma.
    for (int i = 0; i < 7; ++i)
        shown << w->orbPage()->field(i)->text();
    QCOMPARE(shown, (QStringList {"0,3", "7", "6", "3,5", "4", "4", "3"}));

    QLineEdit* e = w->orbPage()->field(field);
    // Clearing with Select All and Backspace goes through the keyboard, so the field's input rules
    // see every key, as they do for the typed text.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, typed);
    QCOMPARE(e->text(), typed);
    QVERIFY(w->BtnOk_Action());
    // Only the edited field may change; every other orb keeps its start value.
    QVector<double> expected {0.3, 7, 6, 3.5, 4, 4, 3};
    expected[field] = orb;
    QCOMPARE(m1().tables.orbis, expected);
    // The save writes an "Orbis" line with a tab after the key.
    QVERIFY(prefsText().contains(QStringLiteral("Orbis\t")));
}

void TestEinstellungen::orbTypingLimits()
{
    // 12.75 exceeds what field 1 accepts when typed, yet it is shown whole as "12,75".
    m1().tables.orbis[1] = 12.75; // more than may be typed: shown whole
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->orbPage()->field(1)->text(), QStringLiteral("12,75"));
    QLineEdit* sp = w->orbPage()->field(3);
    sp->clear();
    // Field 3 refuses a second whole-number digit: "35" leaves "3".
    QTest::keyClicks(sp, QStringLiteral("35"));
    QCOMPARE(sp->text(), QStringLiteral("3"));
    // After "3", the keys ".55" give "3.5", so field 3 takes one decimal digit and accepts a point
    // as the separator.
    QTest::keyClicks(sp, QStringLiteral(".55"));
    QCOMPARE(sp->text(), QStringLiteral("3.5"));
    QLineEdit* ausl = w->orbPage()->field(0);
    ausl->clear();
    // Field 0 takes two decimal digits: "0,255" leaves "0,25".
    QTest::keyClicks(ausl, QStringLiteral("0,255"));
    QCOMPARE(ausl->text(), QStringLiteral("0,25"));
}

void TestEinstellungen::cancelKeepsOrbs()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    w->orbPage()->field(2)->setText(QStringLiteral("1"));
    // "Abbruch" throws the typed 1 away, and reopening shows the stored 6 again.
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
    // The rows give the AC-clock flag, whether a chart and an ephemeris window are open, and the
    // expected clock runs and display changes. With the clock running the clock is rerun once and
    // no display change is sent, even with both windows open.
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
    // Set after the window opened, so the save reads the flag at the moment "Speichern" runs.
    m1().mode.Flg_ACUhr = clock;
    // Baseline for the chart's redraws; a closed chart counts as zero.
    const int renders = chart ? chart->renderCount() : 0;
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);

    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QCOMPARE(m_clockRuns, clockRuns);
    QCOMPARE(display.count(), displayChanges);
    // The chart redraws exactly as often as displayChanged was emitted.
    if (chart)
        QCOMPARE(chart->renderCount() - renders, displayChanges);
    if (ephemeris)
        QCOMPARE(ephemeris->repaints, displayChanges);
    const QString written = prefsText();
    // The file uses points and tabs whatever the locale: the German "0,3" is stored as 0.3.
    QVERIFY(written.contains(QStringLiteral("Orbis\t0.3\t7\t6\t3.5\t4\t4\t3")));
    // Get returns false if the key is missing, so the next check also proves the flag was written.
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
    // A failed preferences save still counts as saved and closes the window; the only trace is the
    // German message shown once.
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings());
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Die Einstellungen konnten nicht gesichert werden.")});
}

void TestEinstellungen::ephemerisSets_data()
{
    // Popup indices as these rows use them: 0 is Moshier, 1 DE406, 3 DE431. A missing set falls
    // back to an installed DE431, or to Moshier if none is installed, with a message. Moshier
    // needs no files.
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("message");
    QTest::newRow("DE406 with DE431 only") << QStringList {
        "DE431"} << 1 << 3 << "Die Ephemeride DE406 ist nicht installiert. Es wird die DE431 verwendet.";
    QTest::newRow("Moshier with DE431 only") << QStringList {"DE431"} << 0 << 0 << QString();
    QTest::newRow("DE431 with DE422 and DE431") << QStringList {"DE422", "DE431"} << 3 << 3 << QString();
    QTest::newRow("DE431 with none") << QStringList {} << 3 << 0
                                     << "Die Ephemeride DE431 ist nicht installiert. Es wird Moshier verwendet.";
}

void TestEinstellungen::ephemerisSets()
{
    QFETCH(QStringList, sets);
    QFETCH(int, chosen);
    QFETCH(int, used);
    QFETCH(QString, message);
    // Replaces the installed sets for this row. The index is reset to 0 before opening so the
    // popup starts on Moshier.
    installSets(sets);
    m1().tables.ephIndex = 0;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QComboBox* popup = w->displayPage()->PopupEph();
    {
        // Scoped so that only the messages from this popup change are collected and compared.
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
    // Catches the birth-data popup's messages so they don't reach the shared sink; they are not
    // compared here.
    MessageSink::Recorder rec;
    entry->PopupEph()->setCurrentIndex(chosen);
    QCOMPARE(entry->PopupEph()->currentIndex(), used);
    QCOMPARE(entry->newephIndex(), used);
}

void TestEinstellungen::ephemerisLabelRechecks()
{
    installSets({"DE431"});
    // DE431 is installed, so index 3 is kept when the window opens.
    m1().tables.ephIndex = 3;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->displayPage()->PopupEph()->currentIndex(), 3);
    // The data sets are removed while the window is open: a click on
    // "Planetengröße" looks again and moves the choice to Moshier.
    installSets({});
    // installSets({}) already moved the index to 0 through its check. Setting 3 again recreates
    // the stale choice that the click must correct.
    m1().tables.ephIndex = 3;
    // Clicking the label reruns the check against the folder, which is now empty, and moves both
    // the table and the popup to Moshier.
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
    // With no answer queued the picker cancels: the colour stays black, yet the chart is still
    // redrawn exactly once.
    QTest::mouseClick(radix, Qt::LeftButton);
    QCOMPARE(m_pickerCalls, 1);
    QCOMPARE(m1().colors.ColorRadixPls, Rgb(0x000000));
    QCOMPARE(chart->renderCount() - renders, 1);

    // One queued answer, taken by the next click.
    m_picks = {QColor(0x12, 0x34, 0x56)};
    renders = chart->renderCount();
    QTest::mouseClick(radix, Qt::LeftButton);
    QCOMPARE(m1().colors.ColorRadixPls, Rgb(0x123456));
    QCOMPARE(radix->colour(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(chart->renderCount() - renders, 1);

    // The mouse over a swatch gives it the focus.
    ColourSwatch* lp = w->displayPage()->swatch("FarbeLP");
    // The mouse move is followed by a hand-made enter event; the swatch takes the focus when it is
    // entered.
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
    // With neither the chart nor the ephemeris window open, the new colour is stored and no
    // display change is sent.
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
    // The birth-data window's background is taken before the pick; it must stay unchanged.
    const QColor before = backgroundOf(entry);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    m_picks = {QColor(0xCC, 0xFF, 0xCC)};
    // The picked window colour reaches the settings and chart windows at once, but not the
    // birth-data window.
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
    // The colour is applied when picked, and "Abbruch" does not undo it.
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
    // Set before opening: trigger factor 2 shows ticked, frame 3 selects button 3, and
    // house-number size 12 is found in its popup.
    s.display.Flg_PlsFakt = 2;
    s.display.Flg_SetRahmen = 3;
    s.sizes.HsNrnFntSize = 12;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsDisplayPage* page = w->displayPage();
    QVERIFY(page->ChkboxPlsFakt()->isChecked());
    QVERIFY(page->RahmenBtn1(3)->isChecked());
    QCOMPARE(page->HausNrnFntSize()->currentText(), QStringLiteral("12"));
    // The glyph-size popup shows 30, the start value.
    QCOMPARE(page->PopupP_Size()->currentText(), QStringLiteral("30"));

    // A frame layout waits for the next drawing.
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);
    // A frame choice changes the flag at once but sends no display change; it shows only when the
    // chart is next drawn.
    QTest::mouseClick(page->RahmenBtn1(2), Qt::LeftButton);
    QCOMPARE(s.display.Flg_SetRahmen, 2);
    QCOMPARE(display.count(), 0);

    // A glyph size redraws at once, once.
    const int renders = chart->renderCount();
    // Choosing by visible text sets P_Size to 34 and redraws the chart exactly once.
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
    // From the 2 set above, which shows as ticked, one click clears the box to 0 and the next sets
    // 1, never 2.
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
    // 31 and 9 are in neither popup, and frame 5 has no button among 0 to 4, so nothing is shown
    // selected.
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
    // Saving with no selected row leaves all three values as they were instead of writing -1.
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(s.sizes.P_Size, 31);
    QCOMPARE(s.sizes.HsNrnFntSize, 9);
    QCOMPARE(s.display.Flg_SetRahmen, 5);
}

void TestEinstellungen::acClockFieldsTyping()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    w->TabPanel1()->setCurrentWidget(w->acClockPage());
    SettingsAcClockPage* page = w->acClockPage();
    QCOMPARE(page->GebLand()->text(), QStringLiteral("DE"));
    page->GebLand()->clear();
    // The country field takes two characters in upper case: "atx" gives "AT".
    QTest::keyClicks(page->GebLand(), QStringLiteral("atx"));
    QCOMPARE(page->GebLand()->text(), QStringLiteral("AT"));

    QLineEdit* laenge = page->GeoLaenge();
    laenge->clear();
    laenge->setFocus();
    // Typed digits are formatted as degrees, minutes and seconds. The hemisphere letter is
    // upper-cased: "0132438" then "o" give "013.24.38 O".
    QTest::keyClicks(laenge, QStringLiteral("0132438"));
    QTest::keyClicks(laenge, QStringLiteral("o"));
    QCOMPARE(laenge->text(), QStringLiteral("013.24.38 O"));

    // The hidden zone text takes nine characters in upper case; a stored longer
    // one stays whole.
    QVERIFY(page->GebZeitZone()->isHidden());
    QCOMPARE(page->GebZeitZone()->text(), QString());
    // Set directly, the eleven-character text is kept whole.
    page->GebZeitZone()->setText(QStringLiteral("CEST -2,0 x"));
    QCOMPARE(page->GebZeitZone()->text(), QStringLiteral("CEST -2,0 x"));
}

void TestEinstellungen::acClockOpensWithZoneName()
{
    // With the stored zone name empty, the page opens showing "Europe/Berlin".
    m1().tables.Acuhr[6].clear();
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->acClockPage()->GebTZN()->text(), QStringLiteral("Europe/Berlin"));
    // Even "Abbruch" leaves that zone name in the table.
    w->BtnAbbrechen()->click();
    QCOMPARE(m1().tables.Acuhr.value(6), QStringLiteral("Europe/Berlin"));
}

void TestEinstellungen::placeSearch_data()
{
    // Rows: an empty country, a search closed without choosing, and a place handed back.
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("no country") << "" << false;
    QTest::newRow("cancelled") << "DE" << false;
    QTest::newRow("confirmed") << "DE" << true;
}

void TestEinstellungen::placeSearch()
{
    QFETCH(QString, country);
    QFETCH(bool, confirmed);
    // Registered for this test only, so the search opens the window defined above instead of the
    // real places window.
    m_context->windows().registerWindow(WindowSlot::OrteFenster, [] { return new StubPlacesWindow(); });
    // The place of the chart being entered; no outcome of the search may change it.
    m1().entry.Eing[EingField::OrtName] = QStringLiteral("Hamburg");
    Einstellungen* w = openWindow();
    QVERIFY(w);
    w->TabPanel1()->setCurrentWidget(w->acClockPage());
    SettingsAcClockPage* page = w->acClockPage();
    page->GebLand()->setText(country);
    page->GebOrt()->setText(QStringLiteral("Wien"));
    page->BtnOrtSuchen()->click();
    auto* places = m_context->windows().find<StubPlacesWindow>(WindowSlot::OrteFenster);
    // Without a country no window opens, the focus goes to the country field and the latitude is
    // untouched.
    if (country.isEmpty()) {
        QVERIFY(!places);
        QCOMPARE(w->focusWidget(), page->GebLand());
        QCOMPARE(page->GeoBreite()->text(), QStringLiteral("52.31.00 N"));
        QCOMPARE(m1().entry.Eing[EingField::OrtName], QStringLiteral("Hamburg"));
        return;
    }
    QVERIFY(places);
    // The page itself is the partner handed to the places window.
    QCOMPARE(places->partner, static_cast<PlacePartner*>(page));
    // The places window starts from the page's place, without coordinates.
    QCOMPARE(places->partner->placeText(PlacePartner::Field::Ort), QStringLiteral("Wien"));
    QCOMPARE(places->partner->placeText(PlacePartner::Field::Breite), QString());
    if (confirmed) {
        using F = PlacePartner::Field;
        places->partner->setPlaceText(F::Ort, QStringLiteral("Graz"));
        places->partner->setPlaceText(F::Breite, QStringLiteral("47.04.00 N"));
        places->partner->setPlaceText(F::Laenge, QStringLiteral("015.26.00 O"));
        // Given in lower case ("at", "cet -1"); the page shows them upper-cased.
        places->partner->setPlaceText(F::Land, QStringLiteral("at"));
        places->partner->setPlaceText(F::ZoneName, QStringLiteral("Europe/Vienna"));
        places->partner->setPlaceText(F::Zone, QStringLiteral("cet -1"));
        // Without this call the page keeps its own values when the window closes, as the cancelled
        // row shows.
        places->partner->placeHandedBack();
    }
    places->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList shown {page->GebOrt()->text(), page->GeoBreite()->text(), page->GeoLaenge()->text(),
        page->GebLand()->text(), page->GebZeitZone()->text(), page->GebTZN()->text()};
    if (confirmed)
        QCOMPARE(shown, (QStringList {"Graz", "47.04.00 N", "015.26.00 O", "AT", "CET -1", "Europe/Vienna"}));
    else
        QCOMPARE(shown, (QStringList {"Wien", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"}));
    // The chart being worked on keeps its place.
    QCOMPARE(m1().entry.Eing[EingField::OrtName], QStringLiteral("Hamburg"));
}

void TestEinstellungen::realPlacesWindowFillsThisPage()
{
    // The birth-data fields are recorded before the search and compared afterwards. The chosen
    // place must reach only the settings page.
    auto* entry = qobject_cast<GebDaten*>(m_context->windows().open(WindowSlot::GebDaten));
    QVERIFY(entry);
    QStringList birthData;
    for (const QLineEdit* e : entry->findChildren<QLineEdit*>())
        birthData << e->text();
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsAcClockPage* page = w->acClockPage();
    page->GebOrt()->setText(QStringLiteral("Zwickau"));
    page->BtnOrtSuchen()->click();
    auto* places = m_context->windows().find<OrteFenster>(WindowSlot::OrteFenster);
    QVERIFY(places);
    // The places window starts with the page's typed place in its name field.
    QCOMPARE(places->EditOrtName()->text(), QStringLiteral("Zwickau"));
    // The user clicks the place's row, then "Ok".
    QTableView* list = places->OrteListe();
    int row = -1;
    // Searches column 1 of every row for the place; if several match, the last one is used.
    for (int r = 0; r < places->model()->rowCount(); ++r)
        if (cellText(places->model(), r, 1) == QStringLiteral("Zwickau"))
            row = r;
    QVERIFY(row >= 0);
    // Clicks the centre of the cell in the viewport, so the row is selected as a user would select
    // it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(places->model()->index(row, 1)).center());
    QTest::mouseClick(places->BtnOrtOk(), Qt::LeftButton);
    // "Ok" closes the places window through a deferred delete; the flush lets the registry see it
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context->windows().find(WindowSlot::OrteFenster));
    QCOMPARE(page->GebOrt()->text(), QStringLiteral("Zwickau"));
    QCOMPARE(page->GeoBreite()->text(), QStringLiteral("50.43.00 N"));
    QCOMPARE(page->GeoLaenge()->text(), QStringLiteral("012.30.00 O"));
    QCOMPARE(page->GebTZN()->text(), QStringLiteral("Europe/Berlin"));
    QStringList after;
    for (const QLineEdit* e : entry->findChildren<QLineEdit*>())
        after << e->text();
    QCOMPARE(after, birthData);
}

void TestEinstellungen::saveRefusesPlace_data()
{
    // Each row names the line edit by object name, the text put into it and the expected error
    // text. An empty message means the save must succeed.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::newRow("latitude emptied") << "GeoBreite"
                                      << ""
                                      << "Es fehlt die O/W- bzw. N/S-Kennzeichnung.";
    QTest::newRow("longitude out of range") << "GeoLaenge"
                                            << "190.00.00 O"
                                            << "Eingabefehler! Wertebereich überschritten.";
    QTest::newRow("misspelt zone") << "GebTZN"
                                   << "Europe/Berln"
                                   << "Falsche Eingabe!";
    QTest::newRow("other zone") << "GebTZN"
                                << "America/New_York"
                                << "";
}

void TestEinstellungen::saveRefusesPlace()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    // Kept so a refused save can be shown to leave the whole AC-clock table untouched.
    const QStringList acuhr = m1().tables.Acuhr;
    auto* e = w->acClockPage()->findChild<QLineEdit*>(field);
    QVERIFY(e);
    e->setText(text);
    // A second change that a refused save must not store either.
    w->orbPage()->field(1)->setText(QStringLiteral("5"));
    // BtnOk_Action returns false exactly when the place is refused.
    QCOMPARE(w->BtnOk_Action(), message.isEmpty());
    if (message.isEmpty()) {
        QCOMPARE(m1().tables.Acuhr.value(6), text);
        QCOMPARE(m1().tables.orbis.value(1), 5.0);
        return;
    }
    // A refusal keeps the window open on the AC-clock tab and shows the message. It colours the
    // field with ErrColor, focuses it, and writes nothing to the tables or the preferences file.
    QVERIFY(w->isOpen());
    QCOMPARE(w->TabPanel1()->currentWidget(), static_cast<QWidget*>(w->acClockPage()));
    QCOMPARE(w->acClockPage()->err()->text(), message);
    QCOMPARE(e->palette().color(QPalette::Base), QColor::fromRgb(QRgb(m1().colors.ErrColor)));
    QCOMPARE(w->focusWidget(), e);
    QCOMPARE(m1().tables.Acuhr, acuhr);
    QCOMPARE(m1().tables.orbis.value(1), 7.0);
    QVERIFY(!prefsText().contains(QStringLiteral("Orbis")));
}

void TestEinstellungen::fontsOpen_data()
{
    QTest::addColumn<QString>("font");
    // -1 means any row after row 0, which holds the built-in glyph font.
    QTest::addColumn<int>("row"); // -1: a row after the built-in one
    QTest::newRow("built-in glyph font") << "PelvarinNormal" << 0;
    QTest::newRow("installed font") << "DejaVu Serif" << -1;
}

void TestEinstellungen::fontsOpen()
{
    QFETCH(QString, font);
    QFETCH(int, row);
    m1().tables.AstroFont[1] = font;
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsFontsPage* page = w->fontsPage();
    // Opening the window sets Flg_FontChanged.
    QVERIFY(m1().windows.Flg_FontChanged);
    QCOMPARE(page->SchriftMenu()->currentText(), font);
    if (row >= 0)
        QCOMPARE(page->SchriftMenu()->currentIndex(), row);
    else
        QVERIFY(page->SchriftMenu()->currentIndex() > 0);
    // The fields show the glyph tables whatever the glyph font.
    QStringList shown;
    // 12 sign, 12 planet and 4 further glyph fields show the stored tables whatever glyph font is
    // chosen.
    for (int i = 0; i < 12; ++i)
        shown << page->EinTkz(i)->text();
    for (int i = 0; i < 12; ++i)
        shown << page->EinPlz(i)->text();
    for (int i = 0; i < 4; ++i)
        shown << page->EinKon(i)->text();
    QCOMPARE(shown,
        (QStringList {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "a", "b", "c", "d", "e", "f", "g",
            "h", "i", "j", "n", "o", "1", "4", "3", "5"}));
    // The glyph fields use the built-in font only when it is chosen; with any other font they use
    // DejaVu Sans. The character table always uses the chosen font.
    QCOMPARE(page->EinTkz(0)->font().family(), row == 0 ? font : QStringLiteral("DejaVu Sans"));
    QCOMPARE(page->Zeichensatz()->font().family(), font);

    // An untouched "Speichern" keeps the tables and the group-fate glyphs.
    const GlyphTables before = m1().tables;
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(m1().tables.tkz, before.tkz);
    QCOMPARE(m1().tables.plz, before.plz);
    QCOMPARE(m1().tables.konstz, before.konstz);
    QCOMPARE(groupFateGlyphs(), QStringLiteral("a,b"));
}

void TestEinstellungen::glyphLettersReachGroupFate()
{
    m1().tables.AstroFont[1] = QStringLiteral("DejaVu Serif");
    Einstellungen* w = openWindow();
    QVERIFY(w);
    QLineEdit* sun = w->fontsPage()->EinPlz(0);
    sun->selectAll();
    // The planet field keeps one character: "zq" leaves "z".
    QTest::keyClicks(sun, QStringLiteral("zq"));
    QCOMPARE(sun->text(), QStringLiteral("z"));
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(m1().tables.plz.value(0), QStringLiteral("z"));
    // The GS text follows the planet letters: plz[0] was "a" and is now "z", so "a,b" becomes
    // "z,b".
    QCOMPARE(groupFateGlyphs(), QStringLiteral("z,b"));
    // The database lives for the whole run, so the row is put back for later tests.
    QVERIFY(PlacesFixture::exec(Datenbank::DuvirOV(), QStringLiteral("UPDATE GS SET GS = 'a,b' WHERE ID = 1")));
}

void TestEinstellungen::fontChoiceSurvivesCancel()
{
    Horoskop* chart = openChart();
    QVERIFY(chart);
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsFontsPage* page = w->fontsPage();
    page->EinTkz(0)->setText(QStringLiteral("A"));
    const int renders = chart->renderCount();
    // The font applies at once, without "Speichern": the table entry, one chart redraw and the
    // character table all change.
    page->SchriftMenu()->setCurrentIndex(page->SchriftMenu()->findText(QStringLiteral("DejaVu Serif")));
    QCOMPARE(m1().tables.AstroFont.value(1), QStringLiteral("DejaVu Serif"));
    QCOMPARE(chart->renderCount() - renders, 1);
    QCOMPARE(page->Zeichensatz()->font().family(), QStringLiteral("DejaVu Serif"));
    // Another font leaves the fields as they are; the built-in one refills them.
    QCOMPARE(page->EinTkz(0)->text(), QStringLiteral("A"));
    w->BtnAbbrechen()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cancel keeps the font chosen but not the typed glyph; tkz[0] stays "N".
    QCOMPARE(m1().tables.AstroFont.value(1), QStringLiteral("DejaVu Serif"));
    QCOMPARE(m1().tables.tkz.value(0), QStringLiteral("N"));

    // The reset button: the built-in font in row 0, the fields from the tables.
    w = openWindow();
    QVERIFY(w);
    page = w->fontsPage();
    page->EinTkz(0)->setText(QStringLiteral("A"));
    // The reset button selects row 0 and the built-in font and refills the fields from the tables,
    // so "A" becomes "N" again.
    page->BtnPelvarin()->click();
    QCOMPARE(m1().tables.AstroFont.value(1), QStringLiteral("PelvarinNormal"));
    QCOMPARE(page->SchriftMenu()->currentIndex(), 0);
    QCOMPARE(page->EinTkz(0)->text(), QStringLiteral("N"));
}

void TestEinstellungen::characterTableSizes()
{
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsFontsPage* page = w->fontsPage();
    QTextEdit* table = page->Zeichensatz();
    // Position 3 of the character table holds '§'.
    QCOMPARE(table->toPlainText().at(3), QChar(u'§'));
    // The size button starts at 20 and takes no focus, so choosing a size keeps the selection in
    // the table.
    QCOMPARE(page->GroesseMenue()->text(), QStringLiteral("20"));
    QCOMPARE(page->GroesseMenue()->focusPolicy(), Qt::NoFocus);
    const QList<QAction*> rows = page->GroesseMenue()->menu()->actions();
    // Finds a size row by caption. It returns null when no row has that text.
    auto row = [&rows](const QString& text) {
        for (QAction* a : rows)
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    // Without a selection nothing changes size but the caption.
    row(QStringLiteral("12"))->trigger();
    QCOMPARE(page->GroesseMenue()->text(), QStringLiteral("12"));
    QTextCursor probe(table->document());
    probe.setPosition(10);
    QCOMPARE(probe.charFormat().font().pixelSize(), 20);
    // With everything selected, 36 applies throughout, as the sample positions 1, 50 and 200 show.
    table->selectAll();
    row(QStringLiteral("36"))->trigger();
    QCOMPARE(page->GroesseMenue()->text(), QStringLiteral("36"));
    for (int position : {1, 50, 200}) {
        QTextCursor c(table->document());
        c.setPosition(position);
        QCOMPARE(c.charFormat().font().pixelSize(), 36);
    }
}

void TestEinstellungen::webAddresses()
{
    UrlRecorder urls;
    // Static so the guard's lambda can use it without a capture. Every scheme the page's addresses
    // use goes to the recorder instead of the system.
    static const char* const schemes[] = {"http", "https", "file", "ftp", "mailto"};
    for (const char* scheme : schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
    // The handlers go with the recorder, also when a check fails.
    const auto unset = qScopeGuard([] {
        for (const char* scheme : schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    });
    // The stored list has seven entries. The globals take entries 0, 1 and 3, while the
    // summer-time global differs from the empty entry 2.
    m1().paths.Pfade = QStringList {"https://example.org/", "file:Notiz.txt", "", "ftp://example.org/", "", "", ""};
    m1().paths.hilfeOrte = m1().paths.Pfade[0];
    m1().paths.hilfeZeitzonen = m1().paths.Pfade[1];
    m1().paths.hilfeSommerzeiten = QStringLiteral("https://example.org/sommer");
    m1().paths.hilfeLaenderAbk = m1().paths.Pfade[3];
    Einstellungen* w = openWindow();
    QVERIFY(w);
    // The window must be active for the focus moves checked further down.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->TabPanel1()->setCurrentWidget(w->otherPage());
    SettingsOtherPage* page = w->otherPage();
    QCOMPARE(page->WebSommerZeiten()->text(), QString()); // the stored list, not the global

    // Of the three addresses only the https one reaches the opener. The "file:" address is shown
    // in the zone field and kept in its global.
    for (QPushButton* b : {page->BtnOrte(), page->BtnZZ(), page->BtnLand()})
        b->click();
    QCOMPARE(urls.opened, QStringList {QStringLiteral("https://example.org/")});
    QCOMPARE(page->WebZeitZonen()->text(), QStringLiteral("file:Notiz.txt"));
    QCOMPARE(m1().paths.hilfeZeitzonen, QStringLiteral("file:Notiz.txt"));
    // "Sommerzeiten" opens its address and shows it in its field.
    page->BtnSZ()->click();
    QCOMPARE(urls.opened.size(), 2);
    QCOMPARE(page->WebSommerZeiten()->text(), QStringLiteral("https://example.org/sommer"));
    // An empty address opens nothing.
    m1().paths.hilfeOrte.clear();
    page->BtnOrte()->click();
    QCOMPARE(urls.opened.size(), 2);

    // Leaving the places address with more than ten characters moves on to its button.
    page->WebOrte()->setFocus();
    page->WebOrte()->setText(QStringLiteral("https://a.b"));
    page->WebZeitZonen()->setFocus();
    // Lets the focus events from the field change run before the result is checked.
    QCoreApplication::processEvents();
    QCOMPARE(m1().paths.hilfeOrte, QStringLiteral("https://a.b"));
    QCOMPARE(w->focusWidget(), page->BtnOrte());

    // "Speichern": fields into globals and list.
    QVERIFY(w->BtnOk_Action());
    QCOMPARE(m1().paths.Pfade.mid(0, 4),
        (QStringList {"https://a.b", "file:Notiz.txt", "https://example.org/sommer", "ftp://example.org/"}));
    QCOMPARE(m1().paths.hilfeSommerzeiten, QStringLiteral("https://example.org/sommer"));
}

void TestEinstellungen::folderRows()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The database path is shown, but its field and button are disabled.
    m1().paths.PfadDuvirov = QStringLiteral("/daten/DuvirOV.sdb");
    Einstellungen* w = openWindow();
    QVERIFY(w);
    SettingsOtherPage* page = w->otherPage();
    QCOMPARE(page->DbPfad()->text(), QStringLiteral("/daten/DuvirOV.sdb"));
    QVERIFY(!page->DbPfad()->isEnabled());
    QVERIFY(!page->BtnDbPfad()->isEnabled());

    // The chooser answers with a folder below the test documents location.
    m_folders = {documents + QStringLiteral("/- AAF")};
    page->BtnAAFPfad()->click();
    QCOMPARE(m_folderTitles, QStringList {QStringLiteral("AAF-Pfad")});
    // The chooser keeps its accept caption and shows the page's prompt.
    QCOMPARE(m_folderChoices.first().acceptLabel, QStringLiteral("Select"));
    QCOMPARE(m_folderChoices.first().lookInLabel, QStringLiteral("Wo soll das AAF hin?"));
    // The chooser starts at the stored folder name below the documents folder.
    QCOMPARE(m_folderChoices.first().start, QDir(documents).filePath(QStringLiteral("- AAF")));
    // The chosen folder gets a trailing slash, both in the field and in Pfad_AAF.
    QCOMPARE(page->AAFPfad()->text(), documents + QStringLiteral("/- AAF/"));
    QCOMPARE(m1().paths.Pfad_AAF, documents + QStringLiteral("/- AAF/"));
    // A cancelled chooser changes nothing.
    page->BtnBkpPfad()->click();
    QCOMPARE(m_folderTitles.last(), QStringLiteral("Backup-Pfad"));
    QCOMPARE(page->BkupPfad()->text(), m1().paths.PfadAstroBackups);

    // A typed folder is kept as typed when the field is left.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->TabPanel1()->setCurrentWidget(page);
    page->AAFPfad()->setFocus();
    // A typed folder is stored as typed when the field loses focus, with no slash added.
    page->AAFPfad()->setText(QStringLiteral("x/y"));
    page->SignatureFld()->setFocus();
    QCOMPARE(m1().paths.Pfad_AAF, QStringLiteral("x/y"));
}

void TestEinstellungen::signatureAndDatabaseKey()
{
    // A stored database key stays as it is; none is added.
    for (const bool keyStored : {false, true}) {
        // Two passes, one without and one with a stored database key. Each rewrites the file and
        // reloads the preferences before opening the window.
        const QString file = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (keyStored)
            f.write("DatenbankSchluessel\tgeheim\n");
        f.close();
        PreferenceX::ResetPrefs();
        PreferenceX::Prefs();
        Einstellungen* w = openWindow();
        QVERIFY(w);
        // No line edit may show the stored key's value.
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            QVERIFY(!e->text().contains(QStringLiteral("geheim")));
        // A tab in the signature would break the tab-separated file; it is written as a space ("a
        // b").
        w->otherPage()->SignatureFld()->setText(QStringLiteral("a\tb"));
        QVERIFY(w->BtnOk_Action());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!settings());
        const QString written = prefsText();
        QVERIFY(written.contains(QStringLiteral("Signatur\ta b\n")));
        // The key appears in the written file only if it was there before, and then with its value
        // unchanged.
        QCOMPARE(written.contains(QStringLiteral("DatenbankSchluessel")), keyStored);
        if (keyStored)
            QVERIFY(written.contains(QStringLiteral("DatenbankSchluessel\tgeheim\n")));
    }
}

// Creates the application, runs every test slot, and pulls in the moc output for the Q_OBJECT
// classes of this file.
QTEST_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
