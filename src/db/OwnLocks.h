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
// The waits are SQLite's busy handler (waitForOwnLock): a write's for the
// readings ends when they let go, never refused for them; a reading's ends
// at a time, not after a number of tries.

#include <atomic>
#include <chrono>

namespace OwnLocks {

// Makes the layer the default one for every file opened from then on;
// the first call does it, later ones return at once.
void install();

// Longest wait of a reading for the program's own writes (a commit holds
// the file for a moment); past it the reading fails. A write waits for the
// readings until they have stepped back, which takes them a step of a
// statement (the opening of a reading derives no key under its lock).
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
// whose lock just failed: waits while locks of the program's own keep it
// out; a reading for any of them until `deadline` at most, another
// connection only for readings, until they step back. True: try again.
// False: the lock is another program's (at once), or a reading's wait ran
// out or was stopped.
bool waitForOwnLock(std::chrono::steady_clock::time_point deadline);

// True while a write of the program waits for its readings to let go of a
// file. A reading then ends its statement and waits (waitWhileWriteWaits).
bool writeWaits();
void waitWhileWriteWaits();

// Wakes every wait, so that it looks at its stop again.
void wake();

}
