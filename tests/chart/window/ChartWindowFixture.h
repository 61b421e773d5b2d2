#pragma once
// Shared set-up of the chart-window tests: the glyph font, a database with an
// empty group-fate table, the menu bar, a fake engine answering with a
// recorded chart, fresh chart state and preferences for every test, and a
// fixture chart with equal houses (cusp n at (n - 1) x 30 degrees, so the age
// point moves 30 degrees per rhythm period).

#include "app/PreferenceX.h"
#include "app/ui/Menueleiste.h"
#include "chart/render/ChartFonts.h"
#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "core/ChartState.h"
#include "db/SqlConnection.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class ChartWindowFixture {
public:
    bool setUpOnce()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_dir.isValid() || !ChartFonts::loadGlyphFont(VK_RESOURCE_DIR))
            return false;
        if (!m_db.open(m_dir.filePath("test.sdb"), "test-key", true))
            return false;
        if (!m_db.exec("CREATE TABLE GSP (ID INTEGER PRIMARY KEY, GSPGrad TEXT, GSPTKG TEXT, GSPHex TEXT, GSP TEXT, "
                       "GSPText TEXT)"))
            return false;
        Menueleiste1();
        Horoskop::installHooks();
        return true;
    }

    // Fresh state: no chart window, start-up values of 1.7.2024, empty
    // preferences, no companion windows, the fixture chart.
    bool setUp()
    {
        closeChartWindow();
        resetChartState();
        applyStartupValues(m1(), QDate(2024, 7, 1));
        m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
        PreferenceX::ResetPrefs();
        const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
        if (!QDir().mkpath(QFileInfo(prefsFile).absolutePath()))
            return false;
        QFile prefs(prefsFile);
        if (!prefs.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        prefs.close();
        Horoskop::companions() = HoroskopCompanions();
        chartCompanionWindows() = ChartCompanionWindows();
        AcClock::instance().setInterval(AcClock::kIntervalMs);
        AcClock::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
        m_engine = FakeEphemerisEngine();
        if (!m_engine.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")))
            return false;
        ChartServices services = ChartEngine::services();
        services.engine = &m_engine;
        services.db = &m_db;
        ChartEngine::setServices(services);
        setEqualHouseChart();
        return true;
    }

    void tearDown()
    {
        AcClock::instance().StopAcUhr();
        closeChartWindow();
        chartCompanionWindows() = ChartCompanionWindows();
    }

    void tearDownOnce()
    {
        ChartServices services = ChartEngine::services();
        services.engine = nullptr;
        services.db = nullptr;
        ChartEngine::setServices(services);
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

    static Horoskop* openWindow()
    {
        Horoskop* win = Horoskop::instance();
        QCoreApplication::processEvents();
        return win;
    }

    static HoroskopInteraction* interaction(Horoskop* win) { return HoroskopInteraction::of(win); }

    static void closeChartWindow()
    {
        if (Horoskop* win = Horoskop::existing())
            win->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakeEphemerisEngine& engine() { return m_engine; }

private:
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

// A companion window for the tests: registers in its slot while open.
class FakeCompanion : public QWidget {
public:
    explicit FakeCompanion(int slot)
        : m_slot(slot)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        m1().windows.Fenster[size_t(slot)] = this;
        ++opened;
    }
    ~FakeCompanion() override
    {
        if (m1().windows.Fenster[size_t(m_slot)] == this)
            m1().windows.Fenster[size_t(m_slot)] = nullptr;
    }
    static inline int opened = 0;

private:
    int m_slot;
};
