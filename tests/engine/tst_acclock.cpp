/*
 * Tests AcClock, which fills the shared chart entry with the present moment at the home place
 * stored in m1().tables.Acuhr, runs the ephemeris engine for it, and repeats this on a QTimer
 * until it is stopped. A RecordingView logs, in order, each request the clock makes of the chart
 * window. A FakeEphemerisEngine, installed through ChartEngine::setServices, answers the engine
 * runs and counts them. init rebuilds the shared state before every test, so each test starts from
 * a fresh m1() and a fake with one queued chart output; cleanup removes the engine again.
 */
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"

#include <QFile>
#include <QTest>

// Records what the clock asks of the chart window.
class RecordingView : public AcClockView {
public:
    // Each view call appends one entry, so tests compare the exact order of calls as a list, with
    // booleans written as 1 or 0 after the label.
    QStringList log;
    // Runs inside ensureChartWindow, so a test can act at the moment the chart window is created.
    std::function<void()> onEnsure;
    void ensureChartWindow() override
    {
        log << "ensure";
        if (onEnsure)
            onEnsure();
    }
    void setAcButtonPressed(bool p) override { log << QStringLiteral("ac %1").arg(p); }
    void setAspectButtonEnabled(bool e) override { log << QStringLiteral("aL %1").arg(e); }
    void setRRButtonEnabled(bool e) override { log << QStringLiteral("RR %1").arg(e); }
    void setRunningPointButtonEnabled(bool e) override { log << QStringLiteral("LP %1").arg(e); }
    void enableAllButtons() override { log << "enableAll"; }
    void clearMenuCheck() override { log << "menu"; }
    void closeCommentWindow() override { log << "closeComment"; }
    void closeTriggerDialog() override { log << "closeTrigger"; }
    void redraw() override { log << "redraw"; }
};

class TestAcClock : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void presentMomentAtHomePlace_data();
    void presentMomentAtHomePlace();
    void startSetsWindowAndTimer();
    void windowStoppingClockOnCreationStillTicks();
    void ticksRenewChart();
    void stopKeepsLastChart();
    void noSecondRunWhileOneIsGoing();
    void failedRunStopsClock_data();
    void failedRunStopsClock();

private:
    // Reassigned in place in init and in failedRunStopsClock, so the pointer handed to
    // ChartEngine::setServices keeps pointing at the current fake.
    FakeEphemerisEngine m_engine;
    RecordingView m_view;
    // Plain objects put into the window slots, so the clock finds a comment window and a trigger
    // dialog open.
    QObject m_comment;
    QObject m_trigger;
};

void TestAcClock::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2024, 7, 1));
    // The home place: the test expects index 1 as the place name and index 4 as the country, and
    // its local times match the time zone at index 6.
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    m_engine = FakeEphemerisEngine();
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One chart output is queued per test; failedRunStopsClock builds its own queue.
    m_engine.enqueueOutput(f.readAll());
    m_view = RecordingView();
    ChartServices services;
    services.engine = &m_engine;
    ChartEngine::setServices(services);
}

void TestAcClock::cleanup()
{
    // Leaves no engine installed once the test has ended.
    ChartEngine::setServices(ChartServices());
}

void TestAcClock::presentMomentAtHomePlace_data()
{
    QTest::addColumn<QDateTime>("nowUtc");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("engineDate");
    // Berlin is at UTC+2 in July, so 10:00:05 UTC is entered as 12:00:05 on the same day, and the
    // engine gets that date after -b.
    QTest::newRow("summer") << QDateTime(QDate(2024, 7, 1), QTime(10, 0, 5), Qt::UTC) << "01.07.2024"
                            << "12:00:05"
                            << "-b01.07.2024";
    // At UTC+1, 23:30 UTC on 31 December is 00:30 on 1 January 2025 locally, yet the engine
    // argument keeps 31.12.2024, the UTC date rather than the local one.
    QTest::newRow("winter, next local day") << QDateTime(QDate(2024, 12, 31), QTime(23, 30, 0), Qt::UTC) << "01.01.2025"
                                            << "00:30:00"
                                            << "-b31.12.2024";
}

void TestAcClock::presentMomentAtHomePlace()
{
    QFETCH(QDateTime, nowUtc);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, engineDate);
    MessageSink::Recorder rec;
    // A Julian chart before must not make today Julian; summer hours of the
    // chart before must not shift the moment.
    m1().entry.Flg_Jul = true;
    m1().entry.Flg_BC = true;
    m1().entry.Eing[EingField::SZ] = QStringLiteral("1");
    AcClock clock;
    clock.setView(&m_view);
    // The injected clock function fixes the present moment, so every expected field can be
    // compared exactly.
    clock.setClock([nowUtc] { return nowUtc; });
    clock.RunACUhr();
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::GebDatum], date);
    QCOMPARE(e[EingField::GebZeit], time);
    QCOMPARE(e[EingField::VorName], QStringLiteral("AC-Uhr"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("AC-Uhr"));
    QCOMPARE(e[EingField::OrtName], QStringLiteral("Berlin"));
    QCOMPARE(e[EingField::Land], QStringLiteral("DE"));
    // The summer-time field is emptied and UTZeit carries the UTC time of day, so no offset from
    // the previous chart survives.
    QCOMPARE(e[EingField::SZ], QString());
    QCOMPARE(e[EingField::UTZeit], nowUtc.time().toString(QStringLiteral("hh:mm:ss")));
    QVERIFY(!m1().entry.Flg_Jul);
    QVERIFY(!m1().entry.Flg_BC);
    QCOMPARE(m_engine.calls().size(), 1);
    QVERIFY(m_engine.calls().first().arguments.contains(engineDate));
    // On failure the message lists every box that was shown, so an empty list proves the start
    // showed none.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
}

void TestAcClock::startSetsWindowAndTimer()
{
    MessageSink::Recorder rec;
    m1().windows.Fenster[WindowSlot::Kommentar] = &m_comment;
    m1().windows.Fenster[WindowSlot::Ausloesungen] = &m_trigger;
    m1().mode.Flg_Komment = true;
    AcClock clock;
    clock.setView(&m_view);
    clock.RunACUhr();
    QVERIFY(clock.isRunning());
    // The first call starts a 4000 ms timer, sets Flg_ACUhr and Timerflag 2, and clears the
    // comment flag.
    QCOMPARE(clock.timer().interval(), 4000);
    QVERIFY(m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 2);
    QVERIFY(!m1().mode.Flg_Komment);
    // The comment window closes before the record number is cleared.
    QCOMPARE(m_view.log, (QStringList {"ensure", "closeComment", "ac 1", "aL 0", "RR 0", "LP 0", "closeTrigger"}));
    // A second call (a tick) renews the chart only.
    m_view.log.clear();
    // The clock is already running, so this call acts as a tick: the view is left alone and only
    // the engine runs again.
    clock.RunACUhr();
    QVERIFY(m_view.log.isEmpty());
    QCOMPARE(m_engine.calls().size(), 2);
}

void TestAcClock::windowStoppingClockOnCreationStillTicks()
{
    MessageSink::Recorder rec;
    AcClock clock;
    clock.setView(&m_view);
    // Making the chart window stops the clock (as its search button does).
    m_view.onEnsure = [&clock] { clock.StopAcUhr(); };
    clock.RunACUhr();
    // The clock still runs after the stop from window creation, so starting has to set its running
    // state after ensureChartWindow, or that stop would leave it off.
    QVERIFY(clock.isRunning());
    QVERIFY(m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 2);
}

void TestAcClock::ticksRenewChart()
{
    MessageSink::Recorder rec;
    AcClock clock;
    clock.setView(&m_view);
    // With a 20 ms interval, QTRY runs the event loop for up to 5000 ms until three engine runs
    // have happened, which takes at least two ticks after the start.
    clock.setInterval(20);
    clock.RunACUhr();
    QTRY_VERIFY_WITH_TIMEOUT(m_engine.calls().size() >= 3, 5000);
    // Stops the timer before the clock goes out of scope.
    clock.StopAcUhr();
}

void TestAcClock::stopKeepsLastChart()
{
    MessageSink::Recorder rec;
    AcClock clock;
    clock.setView(&m_view);
    clock.RunACUhr();
    const auto pl = m1().chart.pl;
    const EingRecord e = m1().entry.Eing;
    m_view.log.clear();
    clock.StopAcUhr();
    QVERIFY(!clock.isRunning());
    QVERIFY(!m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 0);
    // Stopping enables the buttons, releases the AC button, clears the menu check and redraws, in
    // this order.
    QCOMPARE(m_view.log, (QStringList {"enableAll", "ac 0", "aL 0", "LP 1", "menu", "redraw"}));
    // The bodies and entry of the last run stay as they were, so the last chart remains shown.
    QCOMPARE(m1().chart.pl, pl);
    QCOMPARE(m1().entry.Eing, e);
    // Stopping a stopped clock does the same again.
    m_view.log.clear();
    clock.StopAcUhr();
    // Six entries again: stopping does not check whether the clock was running.
    QCOMPARE(m_view.log.size(), 6);
}

// An engine whose wait lets a tick of the clock through, as a run that waits
// with the event loop going would.
class TickingEngine : public EphemerisEngine {
public:
    FakeEphemerisEngine inner;
    std::function<void()> duringRun;
    // Calls the hook first, so a test can act while a run is in progress, then answers from the
    // inner fake.
    ProcessResult run(const QString& program, const QStringList& arguments, const EngineRunOptions& options) override
    {
        if (duringRun)
            duringRun();
        return inner.run(program, arguments, options);
    }
};

void TestAcClock::noSecondRunWhileOneIsGoing()
{
    MessageSink::Recorder rec;
    AcClock clock;
    clock.setView(&m_view);
    TickingEngine engine;
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    engine.inner.enqueueOutput(f.readAll());
    int ticks = 0;
    // The hook runs inside the engine call; the nested RunACUhr is a timer tick arriving during
    // the wait.
    engine.duringRun = [&] {
        ++ticks;
        QVERIFY(clock.isComputing());
        clock.RunACUhr(); // the tick during the wait
    };
    ChartServices services;
    services.engine = &engine;
    ChartEngine::setServices(services);
    clock.RunACUhr();
    // One hook call and one engine call prove the nested RunACUhr returned without a run; a second
    // run would have called the hook again.
    QCOMPARE(ticks, 1);
    QCOMPARE(engine.inner.calls().size(), 1);
    QVERIFY(!clock.isComputing());
    QVERIFY(clock.isRunning());
    clock.StopAcUhr();
}

void TestAcClock::failedRunStopsClock_data()
{
    QTest::addColumn<bool>("firstRunFails");
    QTest::addColumn<int>("runs");
    // With a good output queued first, the hung result answers the first tick, so two engine calls
    // occur; without it, the start itself times out after one call.
    QTest::newRow("engine times out on a tick") << false << 2;
    QTest::newRow("engine times out on the first run") << true << 1;
}

// An engine that stops answering costs one wait and one box, the time-out's
// own: the clock stops itself; no later tick calls the engine again.
void TestAcClock::failedRunStopsClock()
{
    QFETCH(bool, firstRunFails);
    QFETCH(int, runs);
    ProcessResult hung;
    hung.started = true;
    hung.timedOut = true;
    hung.errorText = QStringLiteral("Das Ephemeridenprogramm hat nicht rechtzeitig geantwortet.");
    // Rebuilds the queue so the hung result comes first or second, as the data row asks.
    m_engine = FakeEphemerisEngine();
    if (!firstRunFails) {
        QFile f(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_engine.enqueueOutput(f.readAll());
    }
    m_engine.enqueue(hung);

    MessageSink::Recorder rec;
    AcClock clock;
    clock.setView(&m_view);
    clock.setInterval(20);
    clock.RunACUhr();
    // Waits until the clock has stopped itself after the time-out.
    QTRY_VERIFY_WITH_TIMEOUT(!clock.isRunning(), 5000);
    QTest::qWait(100); // several intervals: no tick follows
    QCOMPARE(m_engine.calls().size(), runs);
    QVERIFY(!m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(m_view.log.contains(QStringLiteral("ac 0")));
    // Exactly one box is shown, with the time-out's own text; the clock adds none.
    QCOMPARE(rec.shown, QStringList {hung.errorText});
}

QTEST_GUILESS_MAIN(TestAcClock)
#include "tst_acclock.moc"
