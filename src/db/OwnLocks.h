#pragma once
// The locks the program's own connections hold on its database files. SQLite
// tells a connection only that the file is locked, not by whom; so every
// connection of the program opens its files through a file layer of ours
// (installed as the default one) that notes each lock taken and let go of.
// A connection that finds a file locked then knows whether a lock of the
// program's own stands in the way, and which:
//  - a reading of the program (a list read aside, on a thread of its own)
//    holds the file only while it reads a block of rows; a write of the
//    program that meets it asks the readings to step back (writeWaits) and
//    waits only for that;
//  - a reading that meets a write of the program waits for it as long as the
//    write holds the file (a commit holds it for a moment, a tidy of a big
//    table for half a minute); only the reading's stop ends that wait sooner;
//  - work aside that writes (a tidy, a delete of every row, an import's
//    commit, on a thread of its own while the window's thread waits for it
//    and paints) waits, as a reading does, for every lock of the program's
//    own: the readings step back, and the window's connection holds the file
//    only for the moment of a statement (a page of a list painted); its stop
//    ("Abbruch") ends the wait at once;
//  - a lock of another program is told at once, whatever the program does
//    meanwhile.
// The waits are SQLite's busy handler (waitForOwnLock), and none of them
// ends at a time: a wait of the program for itself ends when what it waits for has let go,
// so that the program never takes its own lock for another program's. A
// reading waits holding no lock, the window's thread waits only for readings,
// which step back, and nothing that holds the file waits for work aside: no
// wait closes a circle.

#include <atomic>
#include <functional>

namespace OwnLocks {

// Makes the layer the default one for every file opened from then on;
// the first call does it, later ones return at once.
void install();

// While it lives, marks the work of this thread for the waits of the
// connections it opens or uses (Reading, Writing below); `stop`: when it is
// set (SqlStop, which wakes the waits), a wait of theirs ends at once, and
// so does the statement they run, at its next read of the file (refused as
// interrupted), whatever it does and whenever it began.
class ThreadMark {
protected:
    enum class Kind { Reading, Writing };
    ThreadMark(Kind kind, const std::atomic<bool>& stop);

public:
    ~ThreadMark();
    ThreadMark(const ThreadMark&) = delete;
    ThreadMark& operator=(const ThreadMark&) = delete;

private:
    int& m_depth;
    const std::atomic<bool>* m_outerStop;
};

// While it lives, the connections opened on this thread are readings of
// the program; nothing but the stop ends a reading's wait for the
// program's own writes.
class Reading : public ThreadMark {
public:
    explicit Reading(const std::atomic<bool>& stop)
        : ThreadMark(Kind::Reading, stop)
    {
    }
};
bool onReadingThread();

// While it lives, this thread does work aside that writes, for the window's
// thread (above): a wait of its connections waits for every lock of the
// program's own until it lets go, or the stop. Its connections are no
// readings: no write of the program waits for them.
class Writing : public ThreadMark {
public:
    explicit Writing(const std::atomic<bool>& stop)
        : ThreadMark(Kind::Writing, stop)
    {
    }
};

// SQLite's busy handler of every connection of the program, on the thread
// whose lock just failed: waits while locks of the program's own keep it
// out, until they let go; a reading and work aside that writes for any of
// them, another connection only for readings, which step back. True: try
// again. False: the lock is another program's (told at once), or the wait
// was stopped.
bool waitForOwnLock();

// True when the last lock this thread asked for was refused for a lock of
// the program's own that this connection does not wait for (a write aside,
// as the window's connection meets it): not another program's.
bool refusedByOwnLock();

// True while a write of the program waits for its readings to let go of a
// file. A reading then ends its statement and waits (waitWhileWriteWaits)
// until no write waits any more, or its stop is set.
bool writeWaits();
void waitWhileWriteWaits();

// Wakes every wait, so that it looks at its stop again.
void wake();

// For a stop that comes while its work commits (SqlStop::commit): when that
// work still waits for a lock of the program's own (nothing is written yet),
// runs `take` (which sets the stop) where no wait can decide meanwhile, and
// the wait ends as stopped: true. False when the work waits for nothing: its
// commit is under way.
bool stopWhileWaiting(const std::atomic<bool>& stop, const std::function<void()>& take);

}
