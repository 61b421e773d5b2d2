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
//  - a reading that meets a write of the program waits for it (a commit
//    holds the file for a moment);
//  - a lock of another program is told at once, whatever the program does
//    meanwhile.
// The waits are SQLite's busy handler (waitForOwnLock) and end at a time,
// not after a number of tries.

#include <atomic>
#include <chrono>

namespace OwnLocks {

// Makes the layer the default one for every file opened from then on;
// the first call does it, later ones return at once.
void install();

// Longest wait of a connection for locks of the program's own: a reading
// for a write (a commit holds the file for a moment), any other connection
// for the readings to step back (the window's thread waits there). Past it
// the lock is told as any other.
constexpr std::chrono::milliseconds kOwnLockWait {1000};

// While it lives, the connections opened on this thread are readings of
// the program. `stop`: when it is set (SqlStop, which wakes the waits), a
// wait of theirs ends at once.
class Reading {
public:
    explicit Reading(const std::atomic<bool>* stop = nullptr);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    const std::atomic<bool>* m_outerStop;
};
bool onReadingThread();

// SQLite's busy handler of every connection of the program, on the thread
// whose lock just failed: waits, until `deadline` at most, while locks of
// the program's own keep it out (a reading waits for any of them, another
// connection only for readings, which step back). True: try again. False:
// the lock is another program's (at once), or the wait ran out or was
// stopped.
bool waitForOwnLock(std::chrono::steady_clock::time_point deadline);

// True while a write of the program waits for its readings to let go of a
// file. A reading then ends its statement and waits (waitWhileWriteWaits).
bool writeWaits();
void waitWhileWriteWaits();

// Wakes every wait, so that it looks at its stop again.
void wake();

}
