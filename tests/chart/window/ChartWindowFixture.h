#pragma once
// Shared set-up of the chart-window tests: the glyph font, a database with an
// empty group-fate table, one application context reset for every test (fresh
// chart state, preferences and window registry, the chart window library
// installed), a fake engine answering with a recorded chart, and a fixture
// chart with equal houses (cusp n at (n - 1) x 30 degrees, so the age point
// moves 30 degrees per rhythm period).
//
// The window's controls are found by their design names (ctl<T>()).
// Stand-in companion windows (FakeCompanion) are registered in their slots by
// addCompanion().

#include "app/PreferenceX.h"
#include "app/ui/AppWindow.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "app/ui/ChartCompanions.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "db/SqlConnection.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// A control of the chart window by its design name (nullptr when missing).
template <class T = QToolButton> T* ctl(const QWidget* win, const char* name)
{
    return win ? win->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A companion window for the tests: a window of its slot that answers what the
// chart window asks of the list, the text window and the trigger dialog
// through the static handlers (empty: nothing).
class FakeCompanion : public AppWindow,
                      public HoroscopeListComparison,
                      public CommentWindow,
                      public TriggerDialogControl {
public:
    explicit FakeCompanion(int slot)
        : AppWindow(slot, QString())
    {
        resize(200, 300);
        ++opened;
    }

    void setComparison(bool on) override
    {
        if (onComparison)
            onComparison(on);
    }
    void TextFensterModus(bool commentMode, qint64 recordNumber) override
    {
        if (onTextFensterModus)
            onTextFensterModus(commentMode, recordNumber);
    }
    void setTriggerPage(int page) override { Q_UNUSED(page); }

    static void resetHandlers()
    {
        onComparison = {};
        onTextFensterModus = {};
    }

    static inline int opened = 0;
    static inline std::function<void(bool)> onComparison;
    static inline std::function<void(bool, qint64)> onTextFensterModus;
};

class ChartWindowFixture {
public:
    bool setUpOnce()
    {
        QStandardPaths::setTestModeEnabled(true);
        createContext();
        if (!m_dir.isValid() || !ChartFonts::loadGlyphFont(VK_RESOURCE_DIR))
            return false;
        if (!m_db.open(m_dir.filePath("test.sdb"), "test-key", true))
            return false;
        if (!m_db.exec("CREATE TABLE GSP (ID INTEGER PRIMARY KEY, GSPGrad TEXT, GSPTKG TEXT, GSPHex TEXT, GSP TEXT, "
                       "GSPText TEXT)"))
            return false;
        return true;
    }

    // Fresh state: no chart window, start-up values of 1.7.2024, empty
    // preferences, no companion windows, the fixture chart.
    bool setUp()
    {
        if (!resetContext(QDate(2024, 7, 1)))
            return false;
        m_engine = FakeEphemerisEngine();
        if (!m_engine.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")))
            return false;
        context().useEngine(&m_engine, &m_db);
        setEqualHouseChart();
        return true;
    }

    void tearDown()
    {
        AcClock::instance().StopAcUhr();
        TestContext::closeWindows();
        FakeCompanion::resetHandlers();
    }

    void tearDownOnce()
    {
        AcClock::instance().StopAcUhr();
        dropContext();
    }

    // The context of a test case, made once before its first test.
    static void createContext() { s_context = std::make_unique<TestContext>(); }
    static void dropContext()
    {
        context().useEngine(nullptr, nullptr);
        s_context.reset();
    }

    // The context of the tests (made by setUpOnce), reset by resetContext().
    static TestContext& context() { return *s_context; }

    // Windows closed, chart state at the start-up values of `today`, an empty
    // preferences file, the window registry fresh with the chart window
    // library installed.
    static bool resetContext(QDate today)
    {
        TestContext& t = context();
        t.reset();
        applyStartupValues(m1(), today);
        m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
        const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
        if (!QDir().mkpath(QFileInfo(prefsFile).absolutePath()))
            return false;
        QFile prefs(prefsFile);
        if (!prefs.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        prefs.close();
        PreferenceX::ResetPrefs();
        ChartWindow::install(t.context());
        AcClock::instance().setInterval(AcClock::kIntervalMs);
        AcClock::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
        FakeCompanion::resetHandlers();
        return true;
    }

    static void setEqualHouseChart()
    {
        ChartState& s = m1();
        EingRecord& e = s.entry.Eing;
        e[EingField::VorName] = QStringLiteral("Erika");
        e[EingField::NachName] = QStringLiteral("Muster");
        e[EingField::GebDatum] = QStringLiteral("01.01.2000");
        e[EingField::GebZeit] = QStringLiteral("12:00:00");
        e[EingField::HTitel] = QStringLiteral("Radix");
        for (int i = 0; i < 12; ++i) {
            s.chart.Hs[size_t(i)] = i * 30.0;
            s.chart.hswidth[size_t(i)] = 30.0;
        }
        s.chart.Hs[12] = 0.0;
        s.chart.hswidth[12] = 30.0;
        s.chart.hswidth[13] = 30.0;
        // Sun in Cancer; the other bodies spread over the circle.
        s.chart.pl = {95.0, 200.0, 125.0, 170.0, 10.0, 100.0, 300.0, 150.0, 119.99, 240.0, 50.0, 230.0};
    }

    // The chart window, made and shown when none is open.
    static Horoskop* openWindow()
    {
        auto* win = qobject_cast<Horoskop*>(context().windows().open(WindowSlot::Horoskop));
        QCoreApplication::processEvents();
        return win;
    }

    // The chart window, or nullptr; never makes one.
    static Horoskop* existingWindow() { return context().windows().find<Horoskop>(WindowSlot::Horoskop); }

    static void closeChartWindow()
    {
        context().windows().close(WindowSlot::Horoskop);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A stand-in window registered in `slot`.
    static void addCompanion(int slot)
    {
        context().windows().registerWindow(slot, [slot] { return new FakeCompanion(slot); });
    }

    // The open window of `slot`, or nullptr.
    static AppWindow* companion(int slot)
    {
        AppWindow* w = context().windows().find(slot);
        return w && w->isOpen() ? w : nullptr;
    }

    FakeEphemerisEngine& engine() { return m_engine; }

private:
    static inline std::unique_ptr<TestContext> s_context;
    FakeEphemerisEngine m_engine;
    SqlConnection m_db;
    QTemporaryDir m_dir;
};

// Base of the chart-window test classes: runs the fixture around the test case
// and around every test. A test file derived from it includes
// "moc_ChartWindowFixture.cpp" once.
class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }

private:
    ChartWindowFixture m_fixture;
};
