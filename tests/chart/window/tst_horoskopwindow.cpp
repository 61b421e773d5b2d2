// The chart window offscreen: its controls and toolbar rows, the chart of the
// present moment at start-up, the menu commands it answers, the display
// toggles with their preferences, and sizing, scaling and closing.

#include "ChartWindowFixture.h"

#include "app/PrefKeys.h"
#include "app/PreferenceX.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/PrintProducers.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "chart/window/HoroskopGeometry.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlConnection.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"

#include <QTimeZone>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <cmath>

namespace {

// This is the largest difference allowed between a computed scale factor and the expected one,
// because the expected values are fractions that are not exact in binary.
constexpr double kScaleTolerance = 1e-4;

// Recorded reply of the engine for 01.01.2000 11:00 UT at 13.4 E, 52.5 N.
const char* const kReplyFile = VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt";

// This wraps the fixture's close, so the restart test can end its first run the way the fixture
// does.
void closeChartWindow()
{
    ChartWindowFixture::closeChartWindow();
}

}

// Tests the chart window offscreen against a fake ephemeris engine and a temporary database, with
// the preferences reset before each test.
class TestHoroskopWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void scaleRule_data();
    void scaleRule();
    void fitToScreen_data();
    void fitToScreen();

    void startupShowsPresentMomentAtHome();
    void controlsNamedAsInDesign_data();
    void controlsNamedAsInDesign();
    void toolbarRowsInOrder();
    void creatingWhileClockRunsStopsItOnce();

    void toggleChangesFlagRedrawsAndStores_data();
    void toggleChangesFlagRedrawsAndStores();
    void displayActionSharedWithButton_data();
    void displayActionSharedWithButton();
    void minuteCirclesNotStored();
    void aspectLinesDisabledWhileClockRuns();
    void togglesRestoredAtNextStart();
    void housesCommand();

    void menuCommandOpensCompanion_data();
    void menuCommandOpensCompanion();
    void menuCommandsAnsweredByWindow();
    void correctionWhileTransitShown();
    void quitRunsQuitSequence();
    void closeCommandClosesAndResets();
    void pictureExport_data();
    void pictureExport();
    void pictureExportOfLongNames();

    void openingClosesSettingsWindow();
    void infoWindowDockedAndClosed();
    void menuEnablingOfTheChartWindow();
    void resizeRescalesOnceSettled();
    void oversizedStoredPositionKeepsTitleBarOnScreen();
    void grabAtDefaultSize();
    void newChartRedrawsWithoutRaising();

private:
    // The fake engine is rebuilt before each test with exactly one queued reply, the recorded
    // chart of 01.01.2000, and the context is pointed at it and at the test database.
    void useFakeEngine();

    // This engine answers chart requests from replies queued in it, one per computation.
    FakeEphemerisEngine m_engine;
    SqlConnection m_db;
    // The temporary directory holds the test database and is deleted when the test object goes
    // away.
    QTemporaryDir m_dir;
};

// Runs once. It puts Qt's standard paths into test mode, loads the glyph font the chart is drawn
// with, opens the database and builds the shared context.
void TestHoroskopWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    // A database with an empty group-fate table, for the "GP" toggle.
    QVERIFY(m_db.open(m_dir.filePath("test.sdb"), "test-key", true));
    // The group-fate table has its columns but no rows, so switching "GP" on finds nothing to draw
    // and shows no message.
    QVERIFY(m_db.exec("CREATE TABLE GSP (ID INTEGER PRIMARY KEY, GSPGrad TEXT, GSPTKG TEXT, GSPHex TEXT, GSP TEXT, "
                      "GSPText TEXT)"));
    ChartWindowFixture::createContext();
}

void TestHoroskopWindow::useFakeEngine()
{
    // Assigning a fresh engine drops any reply a previous test left queued; if the recorded file
    // cannot be queued, the test stops here.
    m_engine = FakeEphemerisEngine();
    QVERIFY(m_engine.enqueueFile(QString::fromUtf8(kReplyFile)));
    ChartWindowFixture::context().useEngine(&m_engine, &m_db);
}

// Each test starts from an empty preferences file dated 2024-07-01, with the name Erika Muster,
// which the picture export turns into its file name.
void TestHoroskopWindow::init()
{
    // An empty preferences file: every setting at its built-in default.
    QVERIFY(ChartWindowFixture::resetContext(QDate(2024, 7, 1)));
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Erika");
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Muster");
    useFakeEngine();
}

void TestHoroskopWindow::cleanup()
{
    // The clock is stopped before the windows close, so no tick reaches a window that is being
    // torn down.
    AcClock::instance().StopAcUhr();
    TestContext::closeWindows();
}

void TestHoroskopWindow::cleanupTestCase()
{
    ChartWindowFixture::dropContext();
}

void TestHoroskopWindow::scaleRule_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("vmax");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("width");
    // (H - 66) / 624 and the whole part of 916 x scale + 1, worked by hand.
    QTest::newRow("design height 702") << 702 << 3.0 << 636.0 / 624.0 << 934;
    QTest::newRow("1000 high") << 1000 << 3.0 << 934.0 / 624.0 << 1372;
    // The scale of 934/624 = 1.497 is capped by the screen limit 875/690 = 1.268, which gives a
    // width of 916 x 1.268 + 1 = 1162.6, so 1162.
    QTest::newRow("1000 high, screen 875 available") << 1000 << 875.0 / 690.0 << 875.0 / 690.0 << 1162;
    // At the minimum height the scale is 196/624 = 0.314, and 916 x 0.314 + 1 = 288.7 gives 288.
    QTest::newRow("minimum height 262") << 262 << 3.0 << 196.0 / 624.0 << 288;
    QTest::newRow("scale exactly 1 at 690") << 690 << 3.0 << 1.0 << 917;
}

void TestHoroskopWindow::scaleRule()
{
    QFETCH(int, height);
    QFETCH(double, vmax);
    QFETCH(double, scale);
    QFETCH(int, width);
    // The scale must match within the tolerance; the width is then taken from the scale that was
    // actually computed, not from the expected one.
    const double got = HoroskopGeometry::scaleFactor(height, vmax);
    QVERIFY2(std::fabs(got - scale) < kScaleTolerance, qPrintable(QString::number(got)));
    QCOMPARE(HoroskopGeometry::widthForScale(got), width);
}

void TestHoroskopWindow::fitToScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    // The window's width-to-height ratio is 916/690, about 1.3275; every placed width is
    // recomputed from the placed height with it.
    const double w2h = 916.0 / 690.0;
    const QRect screen(0, 25, 1440, 875);
    // Height cut to 875 - 40 = 835, width 835 x 916 / 690 = 1108.5.
    QTest::newRow("taller than the screen") << QRect(100, 50, 2000, 3000) << screen << QRect(100, 50, 1108, 835);
    // Even a stored rectangle that fits gets its width recomputed from the height: int(702 x
    // 1.3275) = 931, not the stored 934.
    QTest::newRow("fits as stored") << QRect(200, 100, 934, 702) << screen << QRect(200, 100, int(702 * w2h), 702);
    QTest::newRow("left of and above the screen")
        << QRect(-500, -300, 934, 702) << screen << QRect(0, 25, int(702 * w2h), 702);
    QTest::newRow("right of and below the screen")
        << QRect(5000, 4000, 934, 702) << screen << QRect(1440 - int(702 * w2h), 25 + 875 - 702, int(702 * w2h), 702);
    QTest::newRow("below the minimum height")
        << QRect(10, 30, 100, 100) << screen << QRect(10, 30, int(262 * w2h), 262);
    // A screen narrower than the window: the left edge and title bar stay on it.
    QTest::newRow("wider than the screen")
        << QRect(300, 40, 3000, 700) << QRect(0, 0, 800, 1000) << QRect(0, 40, int(700 * w2h), 700);
}

void TestHoroskopWindow::fitToScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    // The stored rectangle is passed as four numbers, together with the available area and the
    // window's aspect ratio.
    const auto p = HoroskopGeometry::fitToScreen(
        stored.x(), stored.y(), stored.width(), stored.height(), available, 916.0 / 690.0);
    QCOMPARE(QRect(p.left, p.top, p.width, p.height), placed);
}

void TestHoroskopWindow::startupShowsPresentMomentAtHome()
{
    // The last step of start-up with the real engine: the AC clock computes the
    // chart of the present moment at the home place and makes the chart window.
    ChartServices services = ChartEngine::services();
    // Clearing the engine in the services drops the fake engine that init installed, so this chart
    // is computed from the ephemeris files in the resource folder.
    services.engine = nullptr;
    ChartEngine::setServices(services);
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    m1().tables.ephIndex = 3; // DE431
    MessageSink::Recorder messages;
    QVERIFY(!ChartWindowFixture::existingWindow());

    // The time is taken before the clock runs, so the date the test expects is the date at the
    // moment the chart was requested.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    AcClock::instance().RunACUhr();

    Horoskop* win = ChartWindowFixture::existingWindow();
    QVERIFY(win);
    QVERIFY(win->isVisible());
    QCOMPARE(m1().windows.Fenster[WindowSlot::Horoskop].data(), win);
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::VorName], QStringLiteral("AC-Uhr"));
    // The chart is placed at the home place of the reset preferences.
    QCOMPARE(e[EingField::OrtName], QStringLiteral("Berlin"));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    // Today's date at the home place, and a Sun computed for it: the Sun moves
    // about 1 degree a day, so its longitude lies within a few degrees of the
    // mean longitude 280.46 + 0.9856474 x (JD - 2451545).
    const QDateTime home = before.toTimeZone(QTimeZone("Europe/Berlin"));
    QCOMPARE(e[EingField::GebDatum], home.toString(QStringLiteral("dd.MM.yyyy")));
    // A Unix time in milliseconds becomes a Julian Day by dividing by 86400000 and adding
    // 2440587.5, the Julian Day of 1970-01-01 00:00 UT.
    const double jd = before.toMSecsSinceEpoch() / 86400000.0 + 2440587.5;
    const double meanSun = std::fmod(280.46 + 0.9856474 * (jd - 2451545.0), 360.0);
    double diff = std::fabs(m1().chart.pl[0] - meanSun);
    // The difference is taken the short way round the circle: a Sun at 359 degrees against a mean
    // of 1 degree gives 358, and then 360 - 358 = 2.
    diff = std::min(diff, 360.0 - diff);
    QVERIFY2(diff < 2.5, qPrintable(QString("Sun %1, mean %2").arg(m1().chart.pl[0]).arg(meanSun)));
    QCOMPARE(win->windowTitle(), QStringLiteral("Vendrakollo3: AC-Uhr "));
    QVERIFY(!ctl<HoroskopCanvas>(win, "Canvas1")->backdrop().isNull());

    // The clock shown as running really ticks.
    QVERIFY(ctl<QToolButton>(win, "BBACUhr")->isChecked());
    // AL, RR and LP are disabled while the clock runs, and Timerflag 2 marks that the clock is
    // running.
    QVERIFY(!ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBRR")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBLP")->isEnabled());
    QCOMPARE(m1().mode.Timerflag, 2);
    QVERIFY(AcClock::instance().isRunning());
    const int renders = win->renderCount();
    // The interval is cut to 100 ms so that a tick comes soon; QTRY keeps polling for up to 20 s
    // until the render count grows.
    AcClock::instance().setInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(win->renderCount() > renders, 20000);
}

void TestHoroskopWindow::controlsNamedAsInDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // Caption and tooltip default to empty. The caption is only compared for buttons and labels,
    // so it is left empty for the other kinds of control.
    const auto row = [](const char* name, const char* kind, const char* caption, const char* tooltip = "") {
        QTest::newRow(name) << QString(name) << QString(kind) << QString::fromUtf8(caption)
                            << QString::fromUtf8(tooltip);
    };
    row("Canvas1", "HoroskopCanvas", "");
    row("Grad", "QLineEdit", "");
    row("ACGradLbl", "QLabel", "AC-Grad");
    row("ACUpDown", "UpDownArrows", "");
    row("BBVerbund", "QToolButton", "   Verb");
    row("vbCountZahl", "LinkingLabel", "0");
    row("VbUpDown", "UpDownArrows", "");
    row("BBAnsicht", "QToolButton", "  Darst");
    row("ASzahl", "LinkingLabel", "0");
    row("ASUpDown", "UpDownArrows", "");
    row("RhPopup", "QComboBox", "");
    row("BBEphem", "QToolButton", "Ephe");
    row("BBTransP", "QToolButton", "TrPt");
    row("BBTrans", "QToolButton", "Trans");
    row("BBKorr", "QToolButton", "< >");
    row("BBAequ", "QToolButton", "Äquin.",
        "berechnet zum angezeigten Horoskop das Äquinoktium oder Ingress. '*' zeigt an, daß bereits ein "
        "Äquinoktium/Ingress vorliegt und schaltet bei Klick zwischen diesem und dem Radix um."); // set when it opens
    row("AeqX", "LinkingLabel", "*");
    row("BBPlMC", "QToolButton", "Pl.MC",
        "berechnet zum angezeigten Horoskop den Ingress eines Planeten auf einem Kardinalpunkt. '*' zeigt an, daß "
        "bereits ein Ingress vorliegt und schaltet bei Klick zwischen diesem und dem Radix um."); // set when it opens
    row("PAxX", "LinkingLabel", "*");
    row("BBSuche", "QToolButton", "Laden");
    row("BBInfo", "QToolButton", "Infos");
    row("BBHsVergleich", "QToolButton", "HsVgl");
    row("BBSept", "QToolButton", "Septar",
        "berechnet zum angezeigten Horoskop das 10.Septar. '*' zeigt an, daß bereits ein Septar vorliegt und schaltet "
        "bei Klick zwischen diesem und dem Radix um."); // set when it opens
    row("SeptX", "LinkingLabel", "*");
    row("BBNeu", "QToolButton", "Neu");
    row("BBAusl", "QToolButton", "Ausl");
    row("BBDruck", "QToolButton", "Druck");
    row("BBSichern", "QToolButton", "Sichern");
    row("BBKomm", "QToolButton", "Kom");
    row("kommX", "LinkingLabel", "*");
    row("BBmZ", "QToolButton", "PZ", "setzt die Gradzahl über das Planetensymbol");
    row("BBACUhr", "QToolButton", "AC-Uhr");
    row("BBaL", "QToolButton", "AL", "zeigt vorhandene Aspekte von Akt.Grad zu Planet X");
    row("BBHA", "QToolButton", "HA", "Anzeige des Horoskoptyps");
    row("BBRR", "QToolButton", "RR", "Anzeige des Rhythmusrasters");
    row("BBLP", "QToolButton", "LP", "Anzeige des laufenden Punktes, gemessen vom AC +- Alter."); // set when it opens
    row("LPText", "QLineEdit", "", "Partnersonne im 360º-Kreis");
    row("BBGSP", "QToolButton", "GP", "Anzeige der Gruppenschicksalspunkte");
    row("BBMKr", "QToolButton", "MKr", "Minutenkreise an/aus");
}

void TestHoroskopWindow::controlsNamedAsInDesign()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    Horoskop* win = ChartWindowFixture::openWindow();
    auto* control = win->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // The kind is checked by class name through the meta-object, so a subclass of the named class
    // also passes.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->toolTip(), tooltip);
    // Every button listed must be checkable, because the window uses them as toggles that show
    // their state.
    if (auto* b = qobject_cast<QToolButton*>(control)) {
        QCOMPARE(b->text(), caption);
        QVERIFY(b->isCheckable());
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        QCOMPARE(l->text(), caption);
    }
}

void TestHoroskopWindow::toolbarRowsInOrder()
{
    // Row 1 and row 2 of the chart toolbar, each from left to right.
    const QStringList row1 {"BBSuche", "BBNeu", "BBPlMC", "BBSept", "BBTrans", "BBTransP", "BBDruck", "BBHsVergleich",
        "BBVerbund", "RhPopup", "BBGSP", "BBmZ", "BBaL"};
    const QStringList row2 {"BBAusl", "BBEphem", "BBAequ", "BBKorr", "BBInfo", "BBKomm", "BBSichern", "BBACUhr",
        "BBAnsicht", "BBLP", "BBMKr", "BBHA", "BBRR"};
    Horoskop* win = ChartWindowFixture::openWindow();
    const int canvasTop = ctl<HoroskopCanvas>(win, "Canvas1")->y();
    // Both rows are checked with the same rules: each control is visible, lies strictly to the
    // right of the one before it and ends above the canvas.
    for (const QStringList& row : {row1, row2}) {
        int lastLeft = -1;
        int top = -1;
        for (const QString& name : row) {
            auto* c = win->findChild<QWidget*>(name);
            QVERIFY2(c && c->isVisible(), qPrintable(name));
            QVERIFY2(c->x() > lastLeft, qPrintable(name));
            QVERIFY2(c->geometry().bottom() < canvasTop, qPrintable(name));
            if (top < 0)
                top = c->y();
            QVERIFY2(std::abs(c->y() - top) <= 4, qPrintable(name)); // one row
            lastLeft = c->x();
        }
    }
    // Row 2 must start below the bottom edge of row 1, so that the two rows do not overlap.
    QVERIFY(win->findChild<QWidget*>("BBAusl")->y() > win->findChild<QWidget*>("BBSuche")->geometry().bottom());
}

void TestHoroskopWindow::creatingWhileClockRunsStopsItOnce()
{
    // The search button's open handler stops a running clock while the window
    // is being built; the clock's redraw reaches the window under construction
    // and must neither make a second window nor draw before it is complete.
    m1().mode.Flg_ACUhr = true;
    m1().mode.Timerflag = 2;
    m1().display.flg_AktLine = true;
    Horoskop* win = ChartWindowFixture::openWindow();
    QCOMPARE(ChartWindowFixture::existingWindow(), win);
    // A second open request returns the existing window and does not build another one.
    QCOMPARE(ChartWindowFixture::openWindow(), win);
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBaL")->isEnabled()); // the clock no longer runs when AL opens
    // Exactly one render means the redraw that stopping the clock triggered did not draw the
    // half-built window.
    QCOMPARE(win->renderCount(), 1);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts the top-level widgets that are chart windows; exactly one must exist.
    QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<Horoskop*>(w); }), 1);
}

void TestHoroskopWindow::toggleChangesFlagRedrawsAndStores_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("startsDown");
    // startsDown is the built-in default of each flag; only HA starts switched on.
    QTest::newRow("PZ degree numbers") << "BBmZ"
                                       << "Flg_Pplus" << false;
    QTest::newRow("AL aspect lines") << "BBaL"
                                     << "Flg_AL" << false;
    QTest::newRow("HA chart kind") << "BBHA"
                                   << "Flg_HorArt" << true;
    QTest::newRow("RR rhythm grid") << "BBRR"
                                    << "Flg_RR" << false;
    QTest::newRow("GP group-fate points") << "BBGSP"
                                          << "Flg_GSP" << false;
}

// Maps a preference key to its field in the display options and returns a reference, so the test
// can both read the flag and set it; any key not listed maps to flg_GSP.
static bool& displayFlag(const QString& key)
{
    DisplayOptions& d = m1().display;
    if (key == "Flg_Pplus")
        return d.flg_Pplus;
    if (key == "Flg_AL")
        return d.flg_AktLine;
    if (key == "Flg_HorArt")
        return d.flg_HorArt;
    if (key == "Flg_RR")
        return d.flg_RR;
    return d.flg_GSP;
}

void TestHoroskopWindow::toggleChangesFlagRedrawsAndStores()
{
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(bool, startsDown);
    MessageSink::Recorder messages;
    Horoskop* win = ChartWindowFixture::openWindow();
    auto* b = win->findChild<QToolButton*>(button);
    QVERIFY(b && b->isEnabled());
    QCOMPARE(b->isChecked(), startsDown);
    QCOMPARE(displayFlag(key), startsDown);

    // Two clicks switch the flag away from its default and back again; each click must redraw
    // exactly once and store the new value.
    for (const bool down : {!startsDown, startsDown}) {
        const int renders = win->renderCount();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(b->isChecked(), down);
        QCOMPARE(displayFlag(key), down);
        QCOMPARE(win->renderCount(), renders + 1);
        // The variable starts at the opposite value, so the comparison only passes if Get really
        // read the stored key.
        bool stored = !down;
        QVERIFY(PreferenceX::Prefs().Get(key, stored));
        QCOMPARE(stored, down);
    }
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
}

void TestHoroskopWindow::displayActionSharedWithButton_data()
{
    // Uses the same rows as the button test: button name, preference key and default state.
    toggleChangesFlagRedrawsAndStores_data();
}

void TestHoroskopWindow::displayActionSharedWithButton()
{
    // The display action of a flag (as a menu item would trigger it) and the
    // button show one state; a flag changed elsewhere shows once announced.
    QFETCH(QString, button);
    QFETCH(QString, key);
    QFETCH(bool, startsDown);
    Horoskop* win = ChartWindowFixture::openWindow();
    // The context finds the checkable action under the same key that the preferences use.
    QAction* action = ChartWindowFixture::context().context().action(key);
    QVERIFY(action && action->isCheckable());
    auto* b = win->findChild<QToolButton*>(button);
    QCOMPARE(action->isChecked(), startsDown);

    const int renders = win->renderCount();
    action->trigger();
    QCOMPARE(displayFlag(key), !startsDown);
    QCOMPARE(b->isChecked(), !startsDown);
    QCOMPARE(win->renderCount(), renders + 1);
    bool stored = startsDown;
    QVERIFY(PreferenceX::Prefs().Get(key, stored));
    QCOMPARE(stored, !startsDown);

    // The flag is changed directly, with no action and no button involved; only the displayChanged
    // signal tells the window and the action about it, and then one more redraw follows.
    displayFlag(key) = startsDown;
    emit chartEvents().displayChanged();
    QCOMPARE(action->isChecked(), startsDown);
    QCOMPARE(b->isChecked(), startsDown);
    QCOMPARE(win->renderCount(), renders + 2);
}

void TestHoroskopWindow::minuteCirclesNotStored()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // The button is checked while the circles are hidden, that is while Flg_NoMinuteLines is true.
    QVERIFY(ctl<QToolButton>(win, "BBMKr")->isChecked()); // every run starts with the circles hidden
    const int renders = win->renderCount();
    QTest::mouseClick(ctl<QToolButton>(win, "BBMKr"), Qt::LeftButton);
    QVERIFY(!m1().display.Flg_NoMinuteLines);
    QCOMPARE(win->renderCount(), renders + 1);
    QTest::mouseClick(ctl<QToolButton>(win, "BBMKr"), Qt::LeftButton);
    QVERIFY(m1().display.Flg_NoMinuteLines);
    QCOMPARE(win->renderCount(), renders + 2);
    // Neither click writes a preference, so the next run starts with the circles hidden again.
    QVERIFY(!PreferenceX::Prefs().contains("Flg_NoMinuteLines"));
}

void TestHoroskopWindow::aspectLinesDisabledWhileClockRuns()
{
    // Opened while the clock runs (it is started once the window exists), AL
    // stays released and disabled; the flag keeps its value.
    m1().display.flg_AktLine = true;
    AcClock::instance().RunACUhr();
    Horoskop* win = ChartWindowFixture::existingWindow();
    QVERIFY(win);
    // HA is disabled as well while the clock runs, and becomes enabled again once the clock stops.
    QVERIFY(!ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBHA")->isEnabled());
    QVERIFY(m1().display.flg_AktLine);
    AcClock::instance().StopAcUhr();
    QVERIFY(ctl<QToolButton>(win, "BBHA")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
}

void TestHoroskopWindow::togglesRestoredAtNextStart()
{
    MessageSink::Recorder messages;
    Horoskop* win = ChartWindowFixture::openWindow();
    QTest::mouseClick(ctl<QToolButton>(win, "BBmZ"), Qt::LeftButton); // on
    QTest::mouseClick(ctl<QToolButton>(win, "BBGSP"), Qt::LeftButton); // on
    QTest::mouseClick(ctl<QToolButton>(win, "BBHA"), Qt::LeftButton); // off
    QTest::mouseClick(ctl<QToolButton>(win, "BBMKr"), Qt::LeftButton); // circles shown: not kept
    // menuAction toggles the houses command, which switches the houses off because they start on.
    QVERIFY(win->menuAction("ExtrasShowHSer")); // houses off
    // Ending the run writes the preferences file.
    QVERIFY(PreferenceX::Prefs().Save());
    closeChartWindow();

    // The next run: defaults, then the preferences file.
    resetChartState();
    // The second run starts from the start-up values of the next day; ResetPrefs then drops the
    // preferences held in memory, so PrefsGet has to read them back from the file.
    applyStartupValues(m1(), QDate(2024, 7, 2));
    PreferenceX::ResetPrefs();
    QVERIFY(Module1::PrefsGet());
    const DisplayOptions& d = m1().display;
    QVERIFY(d.flg_Pplus);
    QVERIFY(d.flg_GSP);
    QVERIFY(!d.flg_HorArt);
    QVERIFY(!d.Flg_ShowHSer);
    // The circles were shown when the run ended, yet they are hidden here, because their flag is
    // never stored.
    QVERIFY(d.Flg_NoMinuteLines);
    // RR was never clicked, so it keeps its default, off.
    QVERIFY(!d.flg_RR);

    win = ChartWindowFixture::openWindow();
    QVERIFY(ctl<QToolButton>(win, "BBmZ")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBGSP")->isChecked());
    QVERIFY(!ctl<QToolButton>(win, "BBHA")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBMKr")->isChecked());
    QVERIFY(!ctl<QToolButton>(win, "BBRR")->isChecked());
    QVERIFY(ctl<QLineEdit>(win, "Grad")->isVisible()); // houses hidden: the rotation field shows
}

void TestHoroskopWindow::housesCommand()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    QAction* item = MenuRegistry::instance().action("ExtrasShowHSer");
    QVERIFY(item);
    // The item's text is set to a known value, so the test can see the command rewrite it to "ein"
    // or "aus" to match the new state.
    item->setText(QStringLiteral("Häuser ein/aus"));
    QVERIFY(m1().display.Flg_ShowHSer);
    QVERIFY(!ctl<QLineEdit>(win, "Grad")->isVisible());

    int renders = win->renderCount();
    QVERIFY(MenuDispatcher::instance().dispatch("ExtrasShowHSer", win));
    QVERIFY(!m1().display.Flg_ShowHSer);
    QCOMPARE(item->text(), QStringLiteral("Häuser ein"));
    QCOMPARE(win->renderCount(), renders + 1);
    // With the houses off, the rotation field becomes usable, its arrows show and Timer2 runs.
    QVERIFY(ctl<QLineEdit>(win, "Grad")->isVisible() && ctl<QLineEdit>(win, "Grad")->isEnabled());
    QVERIFY(ctl<UpDownArrows>(win, "ACUpDown")->isVisible());
    QVERIFY(ctl<QTimer>(win, "Timer2")->isActive());
    // The variable starts at true, so it only becomes false if Get really read the stored false.
    bool stored = true;
    QVERIFY(PreferenceX::Prefs().Get("Flg_ShowHSer", stored));
    QVERIFY(!stored);

    renders = win->renderCount();
    // Calling the window's own handler turns the houses back on and sets the text to "aus", with
    // one more redraw.
    QVERIFY(win->menuAction("ExtrasShowHSer"));
    QVERIFY(m1().display.Flg_ShowHSer);
    QCOMPARE(item->text(), QStringLiteral("Häuser aus"));
    QCOMPARE(win->renderCount(), renders + 1);
    QVERIFY(!ctl<QLineEdit>(win, "Grad")->isVisible());
}

void TestHoroskopWindow::menuCommandOpensCompanion_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("redraws");
    // Only printing and saving to file redraw the chart; the other commands just open their
    // window.
    QTest::newRow("Drucken") << "AblageDrucken"
                             << "print" << true;
    QTest::newRow("sichern in Datei") << "AblageSichernInDatei"
                                      << "save" << true;
    QTest::newRow("Septar") << "ExtrasSeptar"
                            << "septar" << false;
    QTest::newRow("Transitpunkte") << "ExtrasTransitpunkte"
                                   << "transitpunkte" << false;
    QTest::newRow("HoroskopDaten") << "ExtrasHoroskopDaten"
                                   << "daten" << false;
    QTest::newRow("AAF sichern") << "AblageAAFsichern"
                                 << "aaf" << false;
    QTest::newRow("Pl auf Achse") << "ExtrasPlMC"
                                  << "pl2mc" << false;
    QTest::newRow("Äquinoktium") << "ExtrasAequ"
                                 << "aequinox" << false;
    QTest::newRow("Korrektur") << "ExtrasKorrektur"
                               << "stepping" << false;
}

void TestHoroskopWindow::menuCommandOpensCompanion()
{
    QFETCH(QString, item);
    QFETCH(QString, opens);
    QFETCH(bool, redraws);
    QStringList opened;
    // Stand-ins for the companion windows, and the application's AAF export.
    const std::pair<int, const char*> windows[] = {{WindowSlot::SaveHorDialog, "save"}, {WindowSlot::Septar, "septar"},
        {WindowSlot::Transitpunkte1, "transitpunkte"}, {WindowSlot::HorDaten, "daten"}, {WindowSlot::Pl2MC, "pl2mc"},
        {WindowSlot::Aequinox, "aequinox"}, {WindowSlot::Stepping1, "stepping"}};
    // Each slot gets a factory that records its name and returns a FakeCompanion; slot and what
    // are copied into the lambda's own captures.
    for (const auto& [slot, what] : windows)
        ChartWindowFixture::context().windows().registerWindow(slot, [&opened, slot = slot, what = what] {
            opened << what;
            return new FakeCompanion(slot);
        });
    // The AAF command is given a handler that records "aab" without writing any file.
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageAAFsichern"), [&opened] {
        opened << "aaf";
        return true;
    });
    // The print path: a stand-in preview in its slot, the print settings
    // reached through the print path's opener.
    ChartWindowFixture::addCompanion(WindowSlot::Vorschau);
    // A4 at 300 dpi, 0.5 inch margins.
    m1().print.DruckseiteW = 2330;
    m1().print.DruckseiteH = 3208;
    // prtscale is 300/72, about 4.17, and the print job composes at that scale.
    m1().sizes.prtscale = 300.0 / 72.0;
    // The job of the chart page, composed as the print path does.
    PrintProducers::setOpener([&opened](PrintJob job) {
        if (job.kind == QLatin1String("myLBs") && job.compose(m1().sizes.prtscale)
            && !job.pictures.PictGross.isEmpty() && !job.pictures.fensterpicture.isNull())
            opened << "print";
        return true;
    });

    Horoskop* win = ChartWindowFixture::openWindow();
    const int renders = win->renderCount();
    QVERIFY(MenuDispatcher::instance().dispatch(item, win));
    // Exactly one window or command must have opened, and it must be the one listed for this item.
    QCOMPARE(opened, QStringList {opens});
    QCOMPARE(win->renderCount(), renders + (redraws ? 1 : 0));
    // The AAF handler and the print opener are cleared so that later tests do not use them.
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageAAFsichern"), {});
    PrintProducers::setOpener({});
}

void TestHoroskopWindow::menuCommandsAnsweredByWindow()
{
    // The 23 items the chart window answers itself; the picture submenu's
    // parent passes its command on.
    Horoskop* win = ChartWindowFixture::openWindow();
    const QStringList expected {"AblageDrucken", "AppQuit", "BearbeitenFensterschließen", "AblageSichernInDatei",
        "AblageSichernAlsBild", "ExtrasAusloesungen", "ExtrasTransite", "ExtrasInfoFenster", "ExtrasKommentar",
        "ExtrasSeptar", "ExtrasTransitpunkte", "ExtrasHoroskopDaten", "ExtrasVerbund", "AblageAAFsichern", "ExtrasPlMC",
        "ExtrasHsVergleich", "ExtrasAequ", "ExtrasKorrektur", "ExtrasShowHSer", "alsBild1fach", "alsBild2fach",
        "alsBild4fach", "alsBild8fach"};
    // Compares the list in order, so the window must register its handlers in exactly this order.
    QCOMPARE(win->menuHandlerNames(), expected);
    for (const QString& name : expected) {
        QVERIFY2(Menueleiste1().action(name), qPrintable(name));
        QVERIFY(win->handlesMenuAction(name));
    }
    // The window handles the parent of the picture submenu, but its handler returns false, so that
    // the command is passed on to the submenu.
    QVERIFY(!win->menuAction("AblageSichernAlsBild"));
    // ExtrasACUhr is not handled by the window, and ExtrasEphemeride is not carried out by it.
    QVERIFY(!win->handlesMenuAction("ExtrasACUhr"));
    QVERIFY(!win->menuAction("ExtrasEphemeride"));
    for (const char* name : {"ExtrasAusloesungen", "ExtrasTransite", "ExtrasInfoFenster", "ExtrasKommentar",
             "ExtrasVerbund", "ExtrasHsVergleich"})
        QVERIFY2(win->menuAction(name), name);
}

void TestHoroskopWindow::correctionWhileTransitShown()
{
    int steps = 0;
    ChartWindowFixture::context().windows().registerWindow(WindowSlot::Stepping1, [&steps] {
        ++steps;
        return new FakeCompanion(WindowSlot::Stepping1);
    });
    Horoskop* win = ChartWindowFixture::openWindow();
    // While transits are shown the correction command opens no stepping window; once they are
    // hidden, it opens exactly one.
    ctl<QToolButton>(win, "BBTrans")->setChecked(true);
    QVERIFY(win->menuAction("ExtrasKorrektur"));
    QCOMPARE(steps, 0);
    ctl<QToolButton>(win, "BBTrans")->setChecked(false);
    QVERIFY(win->menuAction("ExtrasKorrektur"));
    QCOMPARE(steps, 1);
}

void TestHoroskopWindow::quitRunsQuitSequence()
{
    int quits = 0;
    MenuDispatcher& d = MenuDispatcher::instance();
    // The previous quit handler is kept and restored at the end, so that later tests see the real
    // one.
    const auto previous = d.quitHandler;
    d.quitHandler = [&quits] { ++quits; };
    Horoskop* win = ChartWindowFixture::openWindow();
    // The window's handler and the dispatcher both reach the quit handler, each exactly once.
    QVERIFY(win->menuAction("AppQuit"));
    QCOMPARE(quits, 1);
    QVERIFY(d.dispatch("AppQuit", win));
    QCOMPARE(quits, 2);
    d.quitHandler = previous;
}

void TestHoroskopWindow::closeCommandClosesAndResets()
{
    AcClock::instance().RunACUhr();
    Horoskop* win = ChartWindowFixture::existingWindow();
    QVERIFY(win && AcClock::instance().isRunning());
    // View values, the layout and the mode flags are all set away from their start values, so that
    // the test can see the close command reset them.
    win->view().vb = 2;
    win->view().ShowHsOffs = 42;
    win->AScount = 3;
    m1().trigger.Flg_Aktp = true;
    m1().mode.Flg_Trans = true;
    m1().mode.Flg_HsV = true;
    QPointer<Horoskop> guard(win);
    QVERIFY(MenuDispatcher::instance().dispatch("BearbeitenFensterschließen", win));
    // Closing deletes the window later; flushing the deferred deletes makes the guard become null
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QVERIFY(!ChartWindowFixture::existingWindow());
    QVERIFY(!m1().windows.isOpen(WindowSlot::Horoskop));
    QVERIFY(!AcClock::instance().isRunning()); // closing stops the clock
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!m1().mode.Flg_Trans);
    QVERIFY(!m1().mode.Flg_HsV);
    // Closing stores the window's position and size under this key.
    QVERIFY(PreferenceX::Prefs().contains("Horoskop_LeftTopWidthHeight"));

    // The accessor makes a fresh window with the start values.
    win = ChartWindowFixture::openWindow();
    QCOMPARE(win->view().vb, 0);
    QCOMPARE(win->view().ShowHsOffs, 0.0);
    QCOMPARE(win->AScount, 0);
    QCOMPARE(m1().windows.Fenster[WindowSlot::Horoskop].data(), win);
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
}

void TestHoroskopWindow::pictureExport_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("factor");
    // The factor multiplies the canvas size in the exported picture.
    QTest::newRow("1fach") << "alsBild1fach" << 1;
    QTest::newRow("2fach") << "alsBild2fach" << 2;
    QTest::newRow("4fach") << "alsBild4fach" << 4;
}

void TestHoroskopWindow::pictureExport()
{
    QFETCH(QString, item);
    QFETCH(int, factor);
    MessageSink::Recorder messages;
    QVERIFY(QDir().mkpath(PlatformPaths::desktop()));
    // Names typed by the user must not lead out of the Desktop folder.
    m1().entry.Eing[EingField::VorName] = QStringLiteral("../Erika");
    const QString file = QDir(PlatformPaths::desktop()).filePath(QStringLiteral("..-Erika_Muster.PNG"));
    // Removes any file left by an earlier row, so that the image loaded below is the one this row
    // wrote.
    QFile::remove(file);
    Horoskop* win = ChartWindowFixture::openWindow();
    const double scale = m1().sizes.skalFaktor;
    const int renders = win->renderCount();
    QVERIFY(win->menuAction(item));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QImage picture(file);
    QVERIFY2(!picture.isNull(), qPrintable(file));
    // The picture is exactly the canvas size multiplied by the factor.
    QCOMPARE(picture.size(), ctl<HoroskopCanvas>(win, "Canvas1")->size() * factor);
    // The window's scale is put back after the export, and the export adds exactly one render.
    QCOMPARE(m1().sizes.skalFaktor, scale);
    QCOMPARE(win->renderCount(), renders + 1);
    // The wheel is drawn at the export scale: the horizon line reaches the
    // page's left part at the centre row.
    const int y = int(306 * scale * factor);
    // Counts the dark pixels (lightness below 120) in the left half of that row; at least one must
    // be dark.
    int dark = 0;
    for (int x = 0; x < picture.width() / 2; ++x)
        dark += picture.pixelColor(x, y).lightness() < 120;
    QVERIFY(dark > 0);
}

void TestHoroskopWindow::pictureExportOfLongNames()
{
    // 300 and 450 bytes of UTF-8: the names are cut to fit a file name, the ending stays.
    m1().entry.Eing[EingField::VorName] = QString(150, QChar(0x00C4));
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Groß").repeated(90);
    const QDir desktop(PlatformPaths::desktop());
    QVERIFY(QDir().mkpath(desktop.path()));
    // All PNG files are removed from the Desktop first, so the one file found afterwards is this
    // export.
    for (const QString& old : desktop.entryList({QStringLiteral("*.PNG")}, QDir::Files))
        QVERIFY(QFile::remove(desktop.filePath(old)));
    MessageSink::Recorder messages;
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(win->menuAction(QStringLiteral("alsBild1fach")));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    const QStringList files = desktop.entryList({QStringLiteral("*.PNG")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString name = files.first();
    // The name is cut to at most 248 UTF-8 bytes: 60 "Ä" are kept, then "_" and the start of the
    // last name, and the ".PNG" ending stays.
    QVERIFY(name.toUtf8().size() <= 248);
    QVERIFY(name.startsWith(QString(60, QChar(0x00C4)) + QStringLiteral("_GroßGroß")));
    QVERIFY(name.endsWith(QStringLiteral(".PNG")));
    QCOMPARE(QImage(desktop.filePath(name)).size(), ctl<HoroskopCanvas>(win, "Canvas1")->size());
}

void TestHoroskopWindow::openingClosesSettingsWindow()
{
    ChartWindowFixture::addCompanion(WindowSlot::Einstellungen);
    QPointer<QWidget> guard(ChartWindowFixture::context().windows().open(WindowSlot::Einstellungen));
    QVERIFY(guard);
    ChartWindowFixture::openWindow();
    // Opening the chart window closes the settings window; the deferred deletes are flushed so the
    // guard becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

void TestHoroskopWindow::infoWindowDockedAndClosed()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    ChartWindowFixture::addCompanion(WindowSlot::Info);
    QWidget& info = *ChartWindowFixture::context().windows().open(WindowSlot::Info);
    // Flg_Info marks the info window as open, which makes the chart window keep it docked; it is
    // cleared at the end.
    m1().windows.Flg_Info = true;

    win->move(40, 60);
    // The info window is placed 2 pixels to the right of the chart window, at the same top and
    // with the same height; QTRY waits until it has moved.
    QTRY_COMPARE(info.pos(), QPoint(win->x() + win->width() + 2, win->y()));
    QCOMPARE(info.height(), win->height());

    // offset is the difference between the window's height and its design height, so that resizing
    // to 480 + offset gives a design height of 480.
    const int offset = win->height() - win->designHeight();
    win->resize(win->width(), 480 + offset);
    QTRY_COMPARE(info.height(), win->height());
    QCOMPARE(info.pos(), QPoint(win->x() + win->width() + 2, win->y()));

    // Minimizing the chart window hides the docked info window.
    win->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!info.isVisible());
    m1().windows.Flg_Info = false;
}

void TestHoroskopWindow::menuEnablingOfTheChartWindow()
{
    // The file commands and the transit search are enabled while the chart
    // window is in front; they are not enabled by a handler being reachable.
    // The items of windows (new chart, horoscope list, save dialog, print
    // preview, transit search) need their window in the program, the page
    // setup the application's command.
    for (int slot : {WindowSlot::GebDaten, WindowSlot::SucheHoroskop, WindowSlot::SaveHorDialog, WindowSlot::Vorschau,
             WindowSlot::Transitpunkte1})
        ChartWindowFixture::addCompanion(slot);
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageSeitenformat"), [] { return true; });
    Horoskop* win = ChartWindowFixture::openWindow();
    const QStringList items {"AblageNeuesHoroskop", "AblageSucheHoroskop", "AblageSichernInDatei", "AblageSeitenformat",
        "AblageDrucken", "ExtrasTransitpunkte"};
    // The items are disabled first, so only updateMenuItems can turn them on again.
    for (const QString& name : items)
        Menueleiste1().action(name)->setEnabled(false);
    MenuDispatcher::instance().updateMenuItems(win);
    for (const QString& name : items)
        QVERIFY2(Menueleiste1().action(name)->isEnabled(), qPrintable(name));

    // Without them the same items stay disabled.
    for (int slot : {WindowSlot::SaveHorDialog, WindowSlot::Vorschau})
        ChartWindowFixture::context().windows().registerWindow(slot, {});
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageSeitenformat"), {});
    MenuDispatcher::instance().updateMenuItems(win);
    // Without the save dialog, the preview and the page-setup handler, these three items stay
    // disabled.
    for (const char* name : {"AblageSichernInDatei", "AblageSeitenformat", "AblageDrucken"})
        QVERIFY2(!Menueleiste1().action(QLatin1String(name))->isEnabled(), name);
}

void TestHoroskopWindow::resizeRescalesOnceSettled()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    const double vmax = m1().sizes.vmax;
    const int renders = win->renderCount();
    const int offset = win->height() - win->designHeight();
    const int target = 500;
    // Five resizes in a row, each 5 pixels taller and 7 pixels wider, end at a design height of
    // 500.
    for (int hgt = 480; hgt <= target; hgt += 5)
        win->resize(win->width() + 7, hgt + offset);
    QTRY_VERIFY(win->renderCount() > renders);
    // The extra 300 ms let any rescale that is still pending finish before the counts are checked.
    QTest::qWait(300);
    const double scale = HoroskopGeometry::scaleFactor(win->designHeight(), vmax);
    QCOMPARE(win->designHeight(), target);
    QVERIFY(std::fabs(m1().sizes.skalFaktor - scale) < kScaleTolerance);
    // The width follows the scale of the design height, but is never narrower than the window's
    // minimum width.
    QCOMPARE(win->width(), std::max(win->minimumWidth(), HoroskopGeometry::widthForScale(scale)));
    QCOMPARE(ctl<HoroskopCanvas>(win, "Canvas1")->height(), target - HoroskopGeometry::kCanvasMargin);
    // The five resizes cause at most two renders, because the window only rescales once the size
    // has settled.
    QVERIFY2(win->renderCount() - renders <= 2, qPrintable(QString::number(win->renderCount() - renders)));
    // The drawing buffer is kept at the canvas size.
    QCOMPARE(win->buffer.size(), ctl<HoroskopCanvas>(win, "Canvas1")->size());
}

void TestHoroskopWindow::oversizedStoredPositionKeepsTitleBarOnScreen()
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored rectangle starts above and to the left of the screen and is three times as wide
    // and four times as tall as the screen.
    PreferenceX::Prefs().Set("Horoskop_LeftTopWidthHeight",
        QStringList {"-300", "-200", QString::number(avail.width() * 3), QString::number(avail.height() * 4)});
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(win->frameGeometry().top() >= avail.top());
    QVERIFY(win->frameGeometry().left() >= avail.left());
    // The window is cut to the screen height less the bottom gap, and its scale stays within vmax.
    QVERIFY(win->height() <= avail.height() - HoroskopGeometry::kScreenBottomGap);
    const double scale = m1().sizes.skalFaktor;
    QVERIFY(scale <= m1().sizes.vmax + kScaleTolerance);
}

void TestHoroskopWindow::grabAtDefaultSize()
{
    // A picture of the window to look at (the chart of 01.01.2000 from the
    // recorded engine reply), written to the test's working folder.
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    m1().entry.Eing[EingField::GebZeit] = QStringLiteral("12:00:00");
    m1().entry.Eing[EingField::OrtBreite] = QStringLiteral("52.30.00 N");
    m1().entry.Eing[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("MEZ -1");
    MessageSink::Recorder messages;
    // ShellAntwort computes the chart from the entry fields and shows the chart window, which
    // exists afterwards.
    QVERIFY(Module1::ShellAntwort(true));
    Horoskop* win = ChartWindowFixture::existingWindow();
    QVERIFY(win);
    const QImage shot = win->grab().toImage();
    QVERIFY(shot.save(QDir::current().filePath("horoskop-window.png")));
    // Holds if the design height is at most kDesignHeight.
    QCOMPARE(win->designHeight(), std::min(HoroskopGeometry::kDesignHeight, win->designHeight()));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
}

void TestHoroskopWindow::newChartRedrawsWithoutRaising()
{
    // A chart computed while another window is in front (the clock's tick,
    // the entry window's "Berechnen") redraws the chart window but leaves the
    // other window in front.
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    m1().entry.Eing[EingField::GebZeit] = QStringLiteral("12:00:00");
    m1().entry.Eing[EingField::OrtBreite] = QStringLiteral("52.30.00 N");
    m1().entry.Eing[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("MEZ -1");
    Horoskop* win = ChartWindowFixture::openWindow();
    ChartWindowFixture::addCompanion(WindowSlot::GebDaten);
    QWidget* entry = ChartWindowFixture::context().windows().open(WindowSlot::GebDaten);
    // Waits until the entry window is the active window before the chart is computed.
    QTRY_COMPARE(QApplication::activeWindow(), entry);
    const int renders = win->renderCount();
    MessageSink::Recorder messages;
    QVERIFY(Module1::ShellAntwort(true));
    // The new chart redraws the chart window exactly once.
    QCOMPARE(win->renderCount(), renders + 1);
    QCoreApplication::processEvents();
    // Even after pending events have run, the entry window is still in front.
    QCOMPARE(QApplication::activeWindow(), entry);
}

QTEST_MAIN(TestHoroskopWindow)
#include "moc_ChartWindowFixture.cpp"
#include "tst_horoskopwindow.moc"
