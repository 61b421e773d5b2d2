#include "core/LongWork.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace LongWork {

namespace {

DisplayFactory& factory()
{
    static DisplayFactory f;
    return f;
}

bool& delayHeld()
{
    static bool held = false;
    return held;
}

int& waitDepth()
{
    static int depth = 0;
    return depth;
}

// The waits running their loop on this thread, innermost last.
QList<Wait*>& running()
{
    thread_local QList<Wait*> waits;
    return waits;
}

// How long the end of the program waits for work on threads, in ms.
constexpr int kWorkerGraceMs = 5000;

// A thread runOnThread started, and whether its work has ended (set on that
// thread once the work returned, before the thread winds down).
struct Worker {
    QThread* thread = nullptr;
    std::shared_ptr<std::atomic<bool>> ended;
};

// The threads runOnThread started from this thread that have not been
// waited for yet.
QList<Worker>& workers()
{
    thread_local QList<Worker> threads;
    return threads;
}

bool workersEnded()
{
    const QList<Worker>& all = workers();
    return std::all_of(all.begin(), all.end(), [](const Worker& w) { return w.ended->load(); });
}

// Cuts short every wait running on this thread as its "Abbruch" would.
void abortWaits()
{
    // A stop may end a wait, which then leaves the list.
    const QList<Wait*> waits = running();
    for (Wait* w : waits) {
        if (running().contains(w))
            w->abort();
    }
}

// The chain of waits in force on this thread, if any.
Chain*& currentChain()
{
    thread_local Chain* chain = nullptr;
    return chain;
}

bool onWindowThread()
{
    return factory() && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Where a window's "Abbruch" goes: the wait it shows, or its chain between
// two waits. Shared by the window's callback, which may outlive a wait.
using Route = std::shared_ptr<AbortCallback>;

// While a wait turns the event loop, what runs in that loop (a queued command,
// a timer) is another road: its waits do not join the chain of the wait it
// interrupts, so each window belongs to its own wait and closes with it.
class ChainHidden {
public:
    ChainHidden()
        : m_outer(std::exchange(currentChain(), nullptr))
    {
    }
    ~ChainHidden() { currentChain() = m_outer; }
    ChainHidden(const ChainHidden&) = delete;
    ChainHidden& operator=(const ChainHidden&) = delete;

private:
    Chain* m_outer;
};

// Turns the event loop as a wait does until `done` is set on this thread:
// input held back, or with `windowShown` taken by the wait's window alone
// (it is modal), so that a key pressed there ("Beenden") is not lost.
void turnUntil(const bool& done, bool windowShown = false)
{
    ++waitDepth();
    const ChainHidden hidden;
    QEventLoop loop;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!windowShown)
        flags |= QEventLoop::ExcludeUserInputEvents;
    while (!done)
        loop.processEvents(flags);
    --waitDepth();
}

}

QString finishingText()
{
    return QStringLiteral("Wird beendet \u2026 gleich fertig.");
}

QString tooLateText()
{
    return QStringLiteral("Zu spät: Die Änderung wird schon gespeichert.");
}

void setDisplayFactory(DisplayFactory f)
{
    factory() = std::move(f);
}

bool hasDisplayFactory()
{
    return bool(factory());
}

void holdDelay(bool held)
{
    delayHeld() = held;
}

bool waiting()
{
    return waitDepth() > 0;
}

void abortAll()
{
    abortWaits();
    // Nothing the work on a thread uses (the database, the caller's data)
    // goes before it has ended: told to stop, it ends soon; what cannot be
    // stopped (a commit) runs to its end. A thread held in a call that does
    // not come back (a write to a hung disk) may not keep the program from
    // ending: after the grace it ends with the process, and its connection's
    // journal keeps the database whole.
    const QDeadlineTimer grace(kWorkerGraceMs);
    for (const Worker& worker : std::as_const(workers()))
        worker.thread->wait(grace);
}

void abortAllAndWindUp()
{
    abortWaits();
    if (workersEnded())
        return;
    if (!Wait::canTurnEventLoop()) {
        for (const Worker& worker : std::as_const(workers()))
            worker.thread->wait();
        return;
    }
    ++waitDepth();
    {
        const ChainHidden hidden;
        // A window of its own: those of the waits cut short may have gone
        // with the windows the quit closed.
        std::unique_ptr<Display> display;
        QTimer showTimer;
        showTimer.setSingleShot(true);
        if (onWindowThread()) {
            QObject::connect(&showTimer, &QTimer::timeout, [&display] {
                display = factory()(QStringLiteral("Datenbank"), finishingText(), [] {});
                if (display)
                    display->setFinishing(finishingText());
            });
            showTimer.start(kShowAfterMs);
        }
        QEventLoop loop;
        while (!workersEnded())
            loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    --waitDepth();
}

struct Chain::State {
    bool active = false;
    // The window between two waits, and where its "Abbruch" goes.
    std::unique_ptr<Display> display;
    Route route;
    bool abortPending = false;
};

Chain::Chain()
    : d(std::make_unique<State>())
{
    if (!currentChain()) {
        d->active = true;
        currentChain() = this;
    }
}

Chain::~Chain()
{
    if (!d->active)
        return;
    currentChain() = nullptr;
    if (d->route)
        *d->route = nullptr;
    d->display.reset();
}

struct Wait::State {
    QString title;
    QString info;
    int showAfterMs = kShowAfterMs;
    int value = 0;
    int maximum = 0;
    bool finished = false;
    bool aborted = false;
    bool shown = false;
    bool keepAfterAbort = false;
    QString finishing;
    // Until the window shows (or the wait ends).
    bool delayRunning = false;
    StopCallback stop;
    Chain* chain = nullptr;
    std::unique_ptr<Display> display;
    Route route;

    // Shows the window: the chain's, taken over, or a new one.
    void show(Wait* wait)
    {
        // "Abbruch" may come at once, while the window is being made.
        if (chain && chain->d->display) {
            display = std::move(chain->d->display);
            route = std::move(chain->d->route);
            *route = [wait] { wait->abort(); };
            display->setText(title, info);
        } else {
            route = std::make_shared<AbortCallback>([wait] { wait->abort(); });
            display = factory()(title, info, [r = route] {
                if (const AbortCallback call = *r)
                    call();
            });
        }
        if (!display) {
            *route = nullptr;
            return;
        }
        shown = true;
        display->setProgress(value, maximum);
    }

    void delayOver(Wait* wait)
    {
        if (!finished && !aborted)
            show(wait);
    }

    // Closes the window, or leaves it to the chain for its next wait.
    void release()
    {
        if (!display)
            return;
        if (chain) {
            *route = [c = chain] { c->d->abortPending = true; };
            chain->d->display = std::move(display);
            chain->d->route = std::move(route);
            return;
        }
        *route = nullptr;
        display.reset();
    }
};

void passDelay()
{
    // A window shown may run events that end waits of the list.
    const QList<Wait*> waits = running();
    for (Wait* w : waits) {
        if (running().contains(w) && w->d->showAfterMs <= kShowAfterMs && std::exchange(w->d->delayRunning, false))
            w->d->delayOver(w);
    }
}

Wait::Wait(QString title, QString info)
    : d(std::make_unique<State>())
{
    d->title = std::move(title);
    d->info = std::move(info);
    d->chain = currentChain();
}

Wait::~Wait()
{
    d->release();
}

void Wait::onAbort(StopCallback stop)
{
    d->stop = std::move(stop);
}

void Wait::setShowAfterMs(int ms)
{
    d->showAfterMs = ms;
}

void Wait::setProgress(int value, int maximum)
{
    d->value = value;
    d->maximum = maximum;
    if (d->display)
        d->display->setProgress(value, maximum);
}

bool Wait::canTurnEventLoop()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr;
}

bool Wait::exec()
{
    if (d->finished || d->aborted || !canTurnEventLoop())
        return !d->aborted;
    ++waitDepth();

    QTimer showTimer;
    showTimer.setSingleShot(true);
    // Only the program's own thread has windows. A window its chain keeps
    // from the wait before goes on showing at once.
    if (onWindowThread()) {
        if (d->chain && d->chain->d->display) {
            d->show(this);
        } else {
            QObject::connect(&showTimer, &QTimer::timeout, [this] {
                if (std::exchange(d->delayRunning, false))
                    d->delayOver(this);
            });
            d->delayRunning = true;
            if (!delayHeld())
                showTimer.start(d->showAfterMs);
        }
    }

    running().append(this);
    {
        const ChainHidden hidden;
        QEventLoop loop;
        while (!d->finished && !d->aborted) {
            // Until the progress window shows, input waits in the queue; then
            // the window, being modal, is the only one that takes it.
            QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
            if (!d->display)
                flags |= QEventLoop::ExcludeUserInputEvents;
            loop.processEvents(flags);
        }
    }
    running().removeOne(this);
    showTimer.stop();
    d->delayRunning = false;
    if (!d->aborted || !d->keepAfterAbort)
        d->release();
    --waitDepth();
    return !d->aborted;
}

void Wait::keepWindowAfterAbort(const QString& finishing)
{
    d->keepAfterAbort = true;
    d->finishing = finishing;
}

void Wait::windUp(const bool& ended)
{
    if (!ended && d->display) {
        *d->route = nullptr;
        d->display->setFinishing(d->finishing);
    }
    turnUntil(ended, bool(d->display));
    d->release();
}

bool Wait::abortedBeforeStart()
{
    if (!d->chain || !d->chain->d->abortPending)
        return false;
    d->chain->d->abortPending = false;
    d->aborted = true;
    return true;
}

void Wait::finish()
{
    d->finished = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        dispatcher->wakeUp();
}

void Wait::abort()
{
    if (d->aborted || d->finished)
        return;
    if (d->stop && !d->stop()) {
        // Too late: the work stores its change and ends as it would have
        // without the press.
        if (d->display)
            d->display->setFinishing(tooLateText());
        return;
    }
    d->aborted = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        dispatcher->wakeUp();
}

bool Wait::aborted() const
{
    return d->aborted;
}

bool Wait::displayShown() const
{
    return d->shown;
}

bool runOnThread(const QString& title, const QString& info, const std::function<void()>& work,
    const StopCallback& stop, int showAfterMs, const QString& finishing)
{
    if (!Wait::canTurnEventLoop()) {
        work();
        return true;
    }
    Wait wait(title, info);
    wait.setShowAfterMs(showAfterMs);
    wait.onAbort(stop);
    wait.keepWindowAfterAbort(finishing);
    if (wait.abortedBeforeStart())
        return false;
    // Told from the thread as soon as the work has returned (and let go of
    // what it held), for a wait that is not this one's (abortAllAndWindUp).
    const auto workEnded = std::make_shared<std::atomic<bool>>(false);
    QAbstractEventDispatcher* const here = QAbstractEventDispatcher::instance(QThread::currentThread());
    QThread* worker = QThread::create([work, workEnded, here] {
        work();
        workEnded->store(true);
        here->wakeUp();
    });
    QObject context;
    bool ended = false;
    QObject::connect(worker, &QThread::finished, &context, [&wait, &ended] {
        ended = true;
        wait.finish();
    });
    worker->start();
    workers().append(Worker {worker, workEnded});
    const bool done = wait.exec();
    // The work refers to the caller's data: it has ended before this returns.
    // After "Abbruch" it takes a moment to see its stop (or longer, in a step
    // that cannot be cut short); the windows paint meanwhile.
    wait.windUp(ended);
    worker->wait();
    workers().removeIf([worker](const Worker& w) { return w.thread == worker; });
    delete worker;
    return done;
}

}
