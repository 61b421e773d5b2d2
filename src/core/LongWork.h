#pragma once
// Work the window's thread has to wait for (an outside program, a file read on
// another thread) without freezing the windows. While it waits, the event loop
// keeps turning: windows paint and timers fire, but keyboard and mouse input
// is held back until the wait ends, so nothing can change the chart under the
// work. A wait longer than kShowAfterMs shows a progress window with "Abbruch"
// (made by the window layer through setDisplayFactory); once it shows, input
// goes to it alone (it is application-modal).
//
//     LongWork::Wait wait(QStringLiteral("Transite"), QStringLiteral("Die Transite werden gesucht."));
//     wait.onAbort([&] { stopTheWork(); });
//     connect(worker, &Worker::done, [&] { wait.finish(); });
//     if (!wait.exec()) ... // "Abbruch"
//
// Without a factory (tests of the logic, tools) nothing is shown and the wait
// cannot be cut short. Without an application object exec() does not turn an
// event loop; the caller then waits blocking.
//
// Work on a thread may run on a while after "Abbruch" (a statement that cannot
// be cut short, a file put back as it was): its window stays, saying what the
// work is doing until it has ended (runOnThread). Work that has begun to store
// its change can no longer be stopped: its stop says so, the press is told as
// too late and the wait ends as one not cut short. Several waits in a row
// inside a Chain share one window, which stays between them.

#include <QString>

#include <functional>
#include <memory>

namespace LongWork {

inline constexpr int kShowAfterMs = 1000;

// The progress window of one wait. Its owner calls abortNow() when the user
// chose "Abbruch" (the button, Escape or the close box).
class Display {
public:
    virtual ~Display() = default;
    // A step the work can report, 0..maximum; maximum 0: no known end.
    virtual void setProgress(int value, int maximum) = 0;
    // The window goes on to the next wait of a chain: its title and text,
    // "Abbruch" offered again.
    virtual void setText(const QString& title, const QString& info)
    {
        (void)title;
        (void)info;
    }
    // The work was told to stop and still runs, or can no longer stop: the
    // window says so (`text`: finishingText() unless the work tells more,
    // tooLateText()) and takes no second "Abbruch".
    virtual void setFinishing(const QString& text) { (void)text; }
};

// The line of a window whose work was told to stop and is finishing.
QString finishingText();
// The line of a window whose "Abbruch" came too late: the work is storing its
// change and goes on to its end.
QString tooLateText();

using AbortCallback = std::function<void()>;
// What "Abbruch" does to the work: tells it to stop and returns true, or
// returns false when it comes too late (the work is storing its change).
using StopCallback = std::function<bool()>;
using DisplayFactory
    = std::function<std::unique_ptr<Display>(const QString& title, const QString& info, AbortCallback abortNow)>;
void setDisplayFactory(DisplayFactory factory);
bool hasDisplayFactory();

// For tests: while held, the delay before a progress window does not run out
// by the clock; passDelay() lets the usual delay (kShowAfterMs) pass for every
// wait now running on this thread: a wait whose window was due by then shows
// it, one with a longer delay keeps waiting. A test so orders the window
// against the work it waits for, whatever the load of the machine.
void holdDelay(bool held);
void passDelay();

// True while a Wait of this program is running its loop; timers that would
// start new work (the time step, the AC clock) skip their tick then.
bool waiting();

// Cuts short every wait running on this thread as its "Abbruch" would (an
// outside program's group is killed at once) and returns once the work they
// run on threads of their own (runOnThread) has ended, or after a grace of
// five seconds for a thread held in a call that does not return; for the end
// of the program, before it closes what that work uses.
void abortAll();

// Cuts short every wait running on this thread as abortAll() does, then turns
// the event loop, input held back, until the work they run on threads of
// their own (runOnThread) has returned, however long a step it cannot cut
// short takes (a commit, a rollback): what that work held (a database file)
// is let go. Past kShowAfterMs a window says that the work is finishing. For
// the quit, before it asks about the files that work wrote or reads them.
void abortAllAndWindUp();

// One wait. Not copyable; lives on the waiting thread's stack.
class Wait {
public:
    Wait(QString title, QString info);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // What "Abbruch" does to the work (called at once, inside exec()).
    void onAbort(StopCallback stop);
    // The delay before the window shows (kShowAfterMs); for tests.
    void setShowAfterMs(int ms);
    void setProgress(int value, int maximum);

    // True when this thread can wait in an event loop (an application object
    // exists and the thread has its dispatcher).
    static bool canTurnEventLoop();

    // Turns the event loop until finish() or "Abbruch". Returns false after
    // "Abbruch". Returns at once when finish() came first.
    bool exec();
    // Ends exec(); may be called before it, from a slot of this thread.
    void finish();
    // What "Abbruch" does, without the window: exec() returns false. When the
    // work's stop refuses it (too late) the wait goes on to its end, and its
    // window says so (tooLateText()) with "Abbruch" off.
    void abort();
    bool aborted() const;
    // True once the progress window was shown.
    bool displayShown() const;

    // For work that runs on after "Abbruch" until it sees its stop: exec()
    // then keeps the window for windUp(), which says `finishing` meanwhile.
    void keepWindowAfterAbort(const QString& finishing = finishingText());
    // After exec(): keeps the window, saying what the work does after
    // "Abbruch" (keepWindowAfterAbort), and turns the loop until `ended` is
    // set on this thread, input going to that window alone as in exec()
    // (held back when none shows).
    void windUp(const bool& ended);
    // True when the chain this wait belongs to had "Abbruch" chosen between
    // its waits: this wait ends at once as after "Abbruch", its work not begun.
    bool abortedBeforeStart();

private:
    friend void passDelay();
    struct State;
    std::unique_ptr<State> d;
};

// Keeps one progress window through the waits made on this thread while it
// lives (reading a list and sorting it, a tidy step and the reading after
// it): a window shown by one wait stays up until the next takes it over with
// its own text, and closes when the chain ends. "Abbruch" chosen between two
// waits ends the next one at once. A chain made inside another adds nothing.
// What runs inside a wait's loop (a queued command, a timer) is outside the
// chain: its waits show windows of their own, which close when they end.
class Chain {
public:
    Chain();
    ~Chain();
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

private:
    friend class Wait;
    struct State;
    std::unique_ptr<State> d;
};

// Runs `work` on a thread of its own inside a Wait with this title and text;
// "Abbruch" calls `stop`, which must make the work end soon (or refuse, too
// late). Returns once the work has ended, the loop turning until then also
// after "Abbruch" (the window saying `finishing` at once, until then): false
// after "Abbruch" that the work took. Without an event loop to turn the work
// runs on the calling thread.
bool runOnThread(const QString& title, const QString& info, const std::function<void()>& work,
    const StopCallback& stop = {}, int showAfterMs = kShowAfterMs, const QString& finishing = finishingText());

}
