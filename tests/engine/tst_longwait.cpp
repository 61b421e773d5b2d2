#include "../support/ChildProcess.h"
#include "../support/ProgressWindowLog.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QTest>
#include <atomic>
#include <optional>

// Waiting for an outside program on the window's thread: the event loop turns,
// a wait over a second gets the progress display, whose "Abbruch" kills the
// program's whole group at once. The display here is a recording stand-in for
// the progress window.
class TestLongWait : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void loopTurnsWhileTheProgramRuns();
    void shortRunShowsNoDisplay_data();
    void shortRunShowsNoDisplay();
    void abortKillsTheGroupAtOnce();
    void timeOutIsTheOnlyMessage_data();
    void timeOutIsTheOnlyMessage();
    void searchWithAbbruchHasNoTimeLimit_data();
    void searchWithAbbruchHasNoTimeLimit();
    void abortedRunTellsNothing();
    void waitWithoutWork();
    void workOnAThread_data();
    void workOnAThread();
    void stoppedWorkKeepsItsWindow_data();
    void stoppedWorkKeepsItsWindow();
    void chainKeepsOneWindow_data();
    void chainKeepsOneWindow();
    void waitInsideAChainsLoopHasItsOwnWindow_data();
    void waitInsideAChainsLoopHasItsOwnWindow();

private:
    // Installs a display that records its showing and, with `abortAfterMs`
    // >= 0, presses "Abbruch" that long after it showed.
    void installDisplay(int abortAfterMs);

    QTemporaryDir m_dir;
    int m_shown = 0;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
};

namespace {

class RecordingDisplay : public LongWork::Display {
public:
    void setProgress(int, int) override { }
};

// Calls `then` in the loop of the wait for a program, right after the wait
// took the program's end (its runner's handler of QProcess::finished ran
// first). The process is found through the first event of one of its
// notifiers while a wait runs, that is after the runner connected.
class AtTheRunsEnd : public QObject {
public:
    explicit AtTheRunsEnd(std::function<void()> then)
        : m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_found && event->type() == QEvent::SockAct && LongWork::waiting()) {
            if (auto* process = qobject_cast<QProcess*>(watched->parent())) {
                m_found = true;
                connect(process, &QProcess::finished, this, [this] { m_then(); });
            }
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_found = false;
};

// Waits on a worker thread until `done` holds; the time only keeps a failing
// run from hanging.
void workUntil(const std::function<bool()>& done)
{
    QElapsedTimer failSafe;
    failSafe.start();
    while (!done() && failSafe.elapsed() < 5000)
        QThread::msleep(5);
}

ProcessResult runSleeper(int sleepMs, int limitMs, const QString& childPidFile = QString())
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QString::number(sleepMs));
    if (!childPidFile.isEmpty())
        env.insert(QStringLiteral("VK_FAKE_CHILD_PID_OUT"), childPidFile);
    return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, limitMs, env);
}

// The engine seam on the fake program, sleeping; `limitMs` stands in for the
// engine's own limit (a 60 s search is simulated by a short one).
class Sleeper : public EphemerisEngine {
public:
    int limitMs = 500;
    int sleepMs = 30000;
    ProcessResult run(const QString&, const QStringList& args, const EngineRunOptions& opts = {}) override
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QString::number(sleepMs));
        env.insert(QStringLiteral("VK_FAKE_PRINT_BYTES"), QStringLiteral("150"));
        ProcessLimits limits;
        limits.userEndsRun = opts.userEndsRun;
        return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, limitMs, env,
            opts.separateStderr ? ProcessRunner::Channels::Separate : ProcessRunner::Channels::Merged, limits);
    }
};

// One run of the transits program or the ephemeris engine through the sleeper,
// with the fake program in place of both.
QString callEngine(Sleeper& sleeper, bool transits, const QString& rsc, bool* reported)
{
    EnginePaths paths;
    paths.pfadRsc = rsc;
    paths.transitsProgram = QStringLiteral(VK_FAKE_ENGINE);
    int eph = 0;
    return transits ? EngineRuns::CallAndGetTransitsResult1(sleeper, QStringLiteral(" -p0"), 0, paths, reported)
                    : EngineRuns::CallAndGetSwetestResult1(sleeper, QStringLiteral(" -p0"), eph, paths, reported);
}

}

void TestLongWait::cleanup()
{
    LongWork::holdDelay(false);
    LongWork::setDisplayFactory({});
    m_shown = 0;
    m_shownAt = -1;
}

void TestLongWait::installDisplay(int abortAfterMs)
{
    m_clock.start();
    LongWork::setDisplayFactory(
        [this, abortAfterMs](const QString& title, const QString&, LongWork::AbortCallback abortNow) {
            ++m_shown;
            m_shownAt = m_clock.elapsed();
            [&] { QVERIFY(!title.isEmpty()); }();
            if (abortAfterMs >= 0)
                QTimer::singleShot(abortAfterMs, QCoreApplication::instance(), abortNow);
            return std::make_unique<RecordingDisplay>();
        });
}

void TestLongWait::loopTurnsWhileTheProgramRuns()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        QVERIFY(LongWork::waiting());
    });
    timer.start(20);
    const ProcessResult r = runSleeper(600, 10000);
    timer.stop();
    QVERIFY(r.ok());
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY(!LongWork::waiting());
}

void TestLongWait::shortRunShowsNoDisplay_data()
{
    QTest::addColumn<bool>("delayPassesWhileItRuns");
    QTest::addColumn<int>("shown");
    QTest::newRow("the run ends before the delay") << false << 0;
    QTest::newRow("the delay passes while it runs") << true << 1;
}

// The display comes only once the delay has passed with the program still
// running. The test holds the delay and lets it pass itself inside the wait:
// while the program waits for its gate, or the moment the wait has taken the
// program's end (in the same turn of its loop); and once more after the run.
void TestLongWait::shortRunShowsNoDisplay()
{
    QFETCH(bool, delayPassesWhileItRuns);
    QFETCH(int, shown);
    const QString gate = m_dir.filePath(QStringLiteral("gate"));
    QFile::remove(gate);
    LongWork::holdDelay(true);
    // Its window lets the program end.
    LongWork::setDisplayFactory([this, gate](const QString&, const QString&, LongWork::AbortCallback) {
        ++m_shown;
        QFile open(gate);
        [&] { QVERIFY(open.open(QIODevice::WriteOnly)); }();
        return std::make_unique<RecordingDisplay>();
    });
    bool passedInTheWait = false;
    const auto passDelay = [&passedInTheWait] {
        passedInTheWait = LongWork::waiting();
        LongWork::passDelay();
    };
    QProcessEnvironment env;
    std::optional<AtTheRunsEnd> atTheEnd;
    if (delayPassesWhileItRuns) {
        env.insert(QStringLiteral("VK_FAKE_WAIT_FOR"), gate);
        // Runs in the wait's loop, the program waiting for its gate.
        QTimer::singleShot(0, passDelay);
    } else {
        atTheEnd.emplace(passDelay);
    }
    QVERIFY(ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 10000, env).ok());
    QVERIFY(passedInTheWait);
    LongWork::passDelay();
    QCOMPARE(m_shown, shown);
}

void TestLongWait::abortKillsTheGroupAtOnce()
{
    const QString pidFile = m_dir.filePath(QStringLiteral("child.pid"));
    // "Abbruch" in the window once the engine has started its child.
    qint64 abortedAt = -1;
    QTimer childStarted;
    m_clock.start();
    LongWork::setDisplayFactory([&](const QString&, const QString&, LongWork::AbortCallback abortNow) {
        ++m_shown;
        m_shownAt = m_clock.elapsed();
        connect(&childStarted, &QTimer::timeout, &childStarted, [&, abortNow] {
            if (ChildProcess::idFrom(pidFile) <= 0)
                return;
            childStarted.stop();
            abortedAt = m_clock.elapsed();
            abortNow();
        });
        childStarted.start(10);
        return std::make_unique<RecordingDisplay>();
    });
    const ProcessResult r = runSleeper(30000, 60000, pidFile);
    // The engine and its child sleep for half a minute: the run ends long
    // before, at the abort.
    const qint64 took = m_clock.elapsed() - abortedAt;
    QCOMPARE(m_shown, 1);
    QVERIFY2(m_shownAt >= LongWork::kShowAfterMs - 50, qPrintable(QString::number(m_shownAt)));
    QVERIFY(abortedAt >= 0);
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QVERIFY(r.cancelled);
    QVERIFY(!r.timedOut);
    QVERIFY(!r.ok());
    QVERIFY(r.errorText.isEmpty());
    const qint64 child = ChildProcess::idFrom(pidFile);
    QVERIFY(child > 0);
    QTRY_VERIFY_WITH_TIMEOUT(ChildProcess::gone(child), 2000);
}

void TestLongWait::timeOutIsTheOnlyMessage_data()
{
    QTest::addColumn<bool>("transits");
    QTest::newRow("ephemeris engine") << false;
    QTest::newRow("transits engine") << true;
}

// What the engine printed before it was stopped is not shown: the box says the
// time-out, nothing else.
void TestLongWait::timeOutIsTheOnlyMessage()
{
    QFETCH(bool, transits);
    MessageSink::Recorder rec;
    Sleeper sleeper;
    bool reported = false;
    const QString reply = callEngine(sleeper, transits, m_dir.path(), &reported);
    QVERIFY(reply.isEmpty());
    QVERIFY(reported);
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Das Programm ") + QStringLiteral(VK_FAKE_ENGINE)
            + QStringLiteral(" hat nach 0,5 Sekunden nicht geantwortet und wurde beendet.")});
}

void TestLongWait::searchWithAbbruchHasNoTimeLimit_data()
{
    QTest::addColumn<bool>("transits");
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("transits engine: the user ends it") << true << false;
    QTest::newRow("ephemeris engine keeps its limit") << false << true;
}

// With the progress window there to offer "Abbruch", a transits search runs
// past the limit to its end; the ephemeris engine is still stopped.
void TestLongWait::searchWithAbbruchHasNoTimeLimit()
{
    QFETCH(bool, transits);
    QFETCH(bool, timedOut);
    installDisplay(-1);
    MessageSink::Recorder rec;
    Sleeper sleeper;
    sleeper.limitMs = 300;
    sleeper.sleepMs = 1500;
    bool reported = false;
    const QString reply = callEngine(sleeper, transits, m_dir.path(), &reported);
    QCOMPARE(reported, timedOut);
    QCOMPARE(reply.isEmpty(), timedOut);
    QCOMPARE(rec.shown.size(), timedOut ? 1 : 0);
    if (!timedOut) {
        QCOMPARE(reply.size(), 150);
        QCOMPARE(m_shown, 1);
    }
}

void TestLongWait::abortedRunTellsNothing()
{
    installDisplay(0);
    MessageSink::Recorder rec;
    Sleeper sleeper;
    sleeper.limitMs = 60000;
    EnginePaths paths;
    paths.transitsProgram = QStringLiteral(VK_FAKE_ENGINE);
    bool reported = false;
    QVERIFY(EngineRuns::CallAndGetTransitsResult1(sleeper, QStringLiteral(" -p0"), 0, paths, &reported).isEmpty());
    QVERIFY(reported);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
}

// A wait finished before it began returns at once, without a display.
void TestLongWait::waitWithoutWork()
{
    installDisplay(-1);
    LongWork::Wait wait(QStringLiteral("Test"), QString());
    wait.finish();
    QVERIFY(wait.exec());
    QVERIFY(!wait.displayShown());
    QCOMPARE(m_shown, 0);
}

void TestLongWait::workOnAThread_data()
{
    // How long the work takes unless stopped (ms), when "Abbruch" is pressed
    // after the window showed (-1 never), how many turns of the window's loop
    // the work takes to end once stopped, and the outcome.
    QTest::addColumn<int>("workMs");
    QTest::addColumn<int>("abortAfterMs");
    QTest::addColumn<int>("endingTurns");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("shown");
    QTest::newRow("short work, no window") << 50 << -1 << 0 << true << false;
    QTest::newRow("long work, window, runs to its end") << 1400 << -1 << 0 << true << true;
    QTest::newRow("long work stopped by Abbruch") << 60000 << 50 << 0 << false << true;
    // The loop turns while the work winds up after "Abbruch".
    QTest::newRow("Abbruch, the work ends a while later") << 60000 << 50 << 5 << false << true;
}

void TestLongWait::workOnAThread()
{
    QFETCH(int, workMs);
    QFETCH(int, abortAfterMs);
    QFETCH(int, endingTurns);
    QFETCH(bool, done);
    QFETCH(bool, shown);
    installDisplay(abortAfterMs);
    std::atomic<bool> stop {false};
    std::atomic<bool> ended {false};
    std::atomic<bool> endedAfterTurns {false};
    std::atomic<int> ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Test"), QStringLiteral("Arbeit"),
        [&] {
            QElapsedTimer t;
            t.start();
            while (!stop && t.elapsed() < workMs)
                QThread::msleep(5);
            if (stop && endingTurns > 0) {
                // The time only keeps a failing run from hanging.
                const int seen = ticks;
                QElapsedTimer failSafe;
                failSafe.start();
                while (ticks < seen + endingTurns && failSafe.elapsed() < 5000)
                    QThread::msleep(5);
                endedAfterTurns = ticks >= seen + endingTurns;
            }
            ended = true;
        },
        [&] {
            stop = true;
            return true;
        });
    timer.stop();
    QCOMPARE(finished, done);
    // The work has ended before the call returns, also after "Abbruch".
    QVERIFY(ended);
    QVERIFY(endingTurns == 0 || endedAfterTurns);
    QCOMPARE(m_shown, shown ? 1 : 0);
    // The windows' loop turned meanwhile.
    QVERIFY2(ticks >= workMs / 20 / 4 || !done, qPrintable(QString::number(ticks.load())));
}

void TestLongWait::stoppedWorkKeepsItsWindow_data()
{
    QTest::addColumn<bool>("taken"); // the work takes its stop, or refuses it as too late
    QTest::addColumn<QString>("line"); // what the window says while the work runs on
    QTest::newRow("stop taken") << true << QStringLiteral("Wird beendet \u2026 gleich fertig.");
    QTest::newRow("stop too late") << false << QStringLiteral("Zu spät: Die Änderung wird schon gespeichert.");
}

void TestLongWait::stoppedWorkKeepsItsWindow()
{
    QFETCH(bool, taken);
    QFETCH(QString, line);
    // "Abbruch" in the window; the work runs on after its stop (a step that
    // cannot be cut short), or goes on to its end when the stop came too late
    // (it is storing its change), until the window says so.
    ProgressWindowLog log;
    log.abortOnShow = true;
    log.install();
    std::atomic<bool> stop {false};
    std::atomic<int> stopsAsked {0};
    std::atomic<int> finishingWhileRunning {0};
    std::atomic<int> openWhileRunning {0};
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Test"), QStringLiteral("Arbeit"),
        [&] {
            workUntil([&] { return stop.load() || stopsAsked > 0; });
            workUntil([&] { return log.finishing > 0; });
            finishingWhileRunning = log.finishing.load();
            openWhileRunning = log.open.load();
        },
        [&] {
            ++stopsAsked;
            stop = taken;
            return taken;
        },
        20);
    // Not cut short when the stop was refused: the work's end is its answer.
    QCOMPARE(finished, !taken);
    QCOMPARE(stopsAsked.load(), 1);
    QCOMPARE(log.made.load(), 1);
    // Up while the work ran on, saying what it does; closed once it has ended.
    QCOMPARE(finishingWhileRunning.load(), 1);
    QCOMPARE(log.finishingLine, line);
    QCOMPARE(openWhileRunning.load(), 1);
    QCOMPARE(log.open.load(), 0);
}

void TestLongWait::chainKeepsOneWindow_data()
{
    QTest::addColumn<bool>("abortBetween"); // "Abbruch" chosen between the first two waits
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("ran"); // which of the three works ran
    QTest::newRow("three waits") << false << QStringList {"tidy", "reading", "sorting"}
                                 << QList<bool> {true, true, true};
    QTest::newRow("Abbruch between two waits")
        << true << QStringList {"tidy", "sorting"} << QList<bool> {true, false, true};
}

void TestLongWait::chainKeepsOneWindow()
{
    QFETCH(bool, abortBetween);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, ran);
    ProgressWindowLog log;
    log.install();
    QList<bool> done;
    QList<int> openAtStart;
    {
        LongWork::Chain chain;
        // A chain inside adds nothing.
        LongWork::Chain inner;
        const QStringList infos {"tidy", "reading", "sorting"};
        for (int i = 0; i < infos.size(); ++i) {
            bool worked = false;
            // The first wait lasts until its window shows; the others end at once.
            const bool finished = LongWork::runOnThread(
                QStringLiteral("Test"), infos.at(i),
                [&] {
                    worked = true;
                    openAtStart << log.open.load();
                    if (i == 0)
                        workUntil([&] { return log.made > 0; });
                },
                {}, 20);
            QCOMPARE(finished, worked);
            done << worked;
            if (i == 0 && abortBetween)
                log.abortNow();
        }
        // Between the waits and after them, until the chain ends.
        QCOMPARE(log.open.load(), 1);
    }
    QCOMPARE(done, ran);
    QCOMPARE(log.made.load(), 1);
    QCOMPARE(log.texts, texts);
    // The window stayed up from the first wait on.
    QCOMPARE(openAtStart.mid(1), QList<int>(openAtStart.size() - 1, 1));
    QCOMPARE(log.open.load(), 0);
}

void TestLongWait::waitInsideAChainsLoopHasItsOwnWindow_data()
{
    QTest::addColumn<bool>("readingShown"); // the reading's window is up when the other road comes
    QTest::newRow("within the reading's first second") << false;
    QTest::newRow("while the reading's window is up") << true;
}

void TestLongWait::waitInsideAChainsLoopHasItsOwnWindow()
{
    // A reading in a chain; a command queued meanwhile (the quit's check of
    // the database) runs in the reading's loop and waits long enough to
    // show a window. That window is the command's own: it is gone once the
    // command has returned, and the reading's chain never shows it.
    QFETCH(bool, readingShown);
    ProgressWindowLog log;
    log.install();
    int openAfterCommand = -1;
    int openAfterReading = -1;
    {
        LongWork::Chain chain;
        LongWork::Wait reading(QStringLiteral("Test"), QStringLiteral("reading"));
        reading.setShowAfterMs(readingShown ? 0 : 60000);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (readingShown && log.made == 0)
                return;
            poll.stop();
            LongWork::runOnThread(
                QStringLiteral("Test"), QStringLiteral("check"),
                [&log, before = log.made.load()] { workUntil([&] { return log.made > before; }); }, {}, 0);
            openAfterCommand = log.open;
            reading.finish();
        });
        poll.start(5);
        QVERIFY(reading.exec());
        openAfterReading = log.open;
    }
    QCOMPARE(log.made.load(), readingShown ? 2 : 1);
    QCOMPARE(openAfterCommand, readingShown ? 1 : 0);
    // The reading's own window stays with its chain.
    QCOMPARE(openAfterReading, readingShown ? 1 : 0);
    QCOMPARE(log.open.load(), 0);
}

QTEST_GUILESS_MAIN(TestLongWait)
#include "tst_longwait.moc"
