#include "core/LongWork.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

namespace LongWork {

namespace {

DisplayFactory& factory()
{
    static DisplayFactory f;
    return f;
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

// The threads runOnThread started from this thread that have not been
// waited for yet.
QList<QThread*>& workers()
{
    thread_local QList<QThread*> threads;
    return threads;
}

// Turns the event loop as a wait does, input held back, until `done` is set
// on this thread.
void turnUntil(const bool& done)
{
    ++waitDepth();
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    --waitDepth();
}

}

void setDisplayFactory(DisplayFactory f)
{
    factory() = std::move(f);
}

bool hasDisplayFactory()
{
    return bool(factory());
}

bool waiting()
{
    return waitDepth() > 0;
}

void abortAll()
{
    // A stop may end a wait, which then leaves the list.
    const QList<Wait*> waits = running();
    for (Wait* w : waits) {
        if (running().contains(w))
            w->abort();
    }
    // Nothing the work on a thread uses (the database, the caller's data)
    // goes before it has ended: told to stop, it ends soon; what cannot be
    // stopped (a commit) runs to its end. A thread held in a call that does
    // not come back (a write to a hung disk) may not keep the program from
    // ending: after the grace it ends with the process, and its connection's
    // journal keeps the database whole.
    const QDeadlineTimer grace(kWorkerGraceMs);
    for (QThread* worker : std::as_const(workers()))
        worker->wait(grace);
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
    AbortCallback stop;
    std::unique_ptr<Display> display;
};

Wait::Wait(QString title, QString info)
    : d(std::make_unique<State>())
{
    d->title = std::move(title);
    d->info = std::move(info);
}

Wait::~Wait() = default;

void Wait::onAbort(AbortCallback stop)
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
    // Only the program's own thread has windows.
    if (factory() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        QObject::connect(&showTimer, &QTimer::timeout, [this] {
            if (d->finished || d->aborted)
                return;
            d->display = factory()(d->title, d->info, [this] { abort(); });
            d->shown = d->display != nullptr;
            if (d->display)
                d->display->setProgress(d->value, d->maximum);
        });
        showTimer.start(d->showAfterMs);
    }

    running().append(this);
    QEventLoop loop;
    while (!d->finished && !d->aborted) {
        // Until the progress window shows, input waits in the queue; then the
        // window, being modal, is the only one that takes it.
        QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
        if (!d->display)
            flags |= QEventLoop::ExcludeUserInputEvents;
        loop.processEvents(flags);
    }
    running().removeOne(this);
    showTimer.stop();
    d->display.reset();
    --waitDepth();
    return !d->aborted;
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
    d->aborted = true;
    if (d->stop)
        d->stop();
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
    const AbortCallback& stop, int showAfterMs)
{
    if (!Wait::canTurnEventLoop()) {
        work();
        return true;
    }
    Wait wait(title, info);
    wait.setShowAfterMs(showAfterMs);
    wait.onAbort(stop);
    QThread* worker = QThread::create(work);
    QObject context;
    bool ended = false;
    QObject::connect(worker, &QThread::finished, &context, [&wait, &ended] {
        ended = true;
        wait.finish();
    });
    worker->start();
    workers().append(worker);
    const bool done = wait.exec();
    // The work refers to the caller's data: it has ended before this returns.
    // After "Abbruch" it takes a moment to see its stop; the windows paint
    // meanwhile.
    turnUntil(ended);
    worker->wait();
    workers().removeOne(worker);
    delete worker;
    return done;
}

}
