#define SQLITE_HAS_CODEC 1
#include "db/OwnLocks.h"

#include "db/ForwardingFile.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace OwnLocks {

namespace {

// One open file of a connection. Only the main database files are followed
// (journals are never locked); one file is known by its device and inode, as
// the locks of the system are.
struct Handle {
    ForwardingFile forward;
    bool followed;
    dev_t device;
    ino_t inode;
    // SQLITE_LOCK_NONE .. SQLITE_LOCK_EXCLUSIVE, as last granted.
    int level;
    // Asked for the exclusive lock and did not get it yet: it may hold the
    // pending lock, which keeps every new reader out.
    bool triedExclusive;
    // Opened on a reading thread (Reading).
    bool reading;
    // A write that waits for the readings to step back.
    bool waitsForReadings;
};

// What keeps a lock out among the program's own handles of the same file.
struct InTheWay {
    bool readings = false;
    bool others = false;
    bool any() const { return readings || others; }
};

// Every lock change of a followed file happens under `mutex`, the file
// layer's own call included: what the list says is what the locks are.
struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Handle*> handles;
    // The stops of the works now waiting for a lock (listStop below).
    std::vector<const std::atomic<bool>*> waitingStops;
    int writesWaiting = 0;
    std::atomic<int> writesWaitingNow {0};
};

Registry& registry()
{
    static Registry r;
    return r;
}

sqlite3_vfs* wrapped = nullptr;

thread_local int readingDepth = 0;
thread_local int writingDepth = 0;
// The stop of this thread's waits (Reading, Writing).
thread_local const std::atomic<bool>* waitStop = nullptr;

// The last lock of this thread that failed, for the busy handler SQLite
// calls right after it.
struct Failed {
    Handle* handle = nullptr;
    int level = SQLITE_LOCK_NONE;
    InTheWay own;
};
thread_local Failed lastFailed;
// Whether the last lock this thread asked for was refused for a lock of the
// program's own (refusedByOwnLock).
thread_local bool lastRefusedByOwn = false;

// The stop this thread has among the waiting ones: its work waits for a
// lock from the moment the lock is refused until the busy handler decides.
// SQLite does not always call the handler (a transaction that has read and
// asks for the reserved lock fails at once): the work then goes on without
// a wait, and the stop is taken off at the thread's next lock, unlock or
// close of a followed file, or at the end of its mark. Both under the
// registry's mutex.
thread_local const std::atomic<bool>* listedStop = nullptr;

void listStop(Registry& r)
{
    if (!waitStop || listedStop)
        return;
    r.waitingStops.push_back(waitStop);
    listedStop = waitStop;
}

void unlistStop(Registry& r)
{
    if (!listedStop)
        return;
    r.waitingStops.erase(std::find(r.waitingStops.begin(), r.waitingStops.end(), listedStop));
    listedStop = nullptr;
}

// Waiting while the busy handler decides (its owner holds the registry's
// mutex). Listed again when an unlock came between: SQLite lets go of the
// file before it calls the handler for the first lock of a write.
struct WaitDecided {
    Registry& r;
    explicit WaitDecided(Registry& registry)
        : r(registry)
    {
        listStop(r);
    }
    ~WaitDecided() { unlistStop(r); }
};

bool stopped()
{
    return waitStop && waitStop->load();
}

// The program's own locks on h's file that keep h from `level`: a reader
// is kept out by a pending or exclusive lock, a writer's reserved lock by
// another reserved one, the exclusive lock by any other.
InTheWay inTheWay(const Handle& h, int level)
{
    InTheWay found;
    for (const Handle* o : registry().handles) {
        if (o == &h || o->device != h.device || o->inode != h.inode)
            continue;
        bool blocks = false;
        switch (level) {
        case SQLITE_LOCK_SHARED:
            blocks = o->level >= SQLITE_LOCK_PENDING || o->triedExclusive;
            break;
        case SQLITE_LOCK_RESERVED:
            blocks = o->level >= SQLITE_LOCK_RESERVED;
            break;
        default:
            blocks = o->level >= SQLITE_LOCK_SHARED;
            break;
        }
        if (blocks)
            (o->reading ? found.readings : found.others) = true;
    }
    return found;
}

void setWaitsForReadings(Handle& h, bool waits)
{
    Registry& r = registry();
    if (h.waitsForReadings == waits)
        return;
    h.waitsForReadings = waits;
    r.writesWaiting += waits ? 1 : -1;
    r.writesWaitingNow = r.writesWaiting;
    r.changed.notify_all();
}

Handle* handleOf(sqlite3_file* f)
{
    return reinterpret_cast<Handle*>(f);
}

int lock(sqlite3_file* f, int level)
{
    Handle* h = handleOf(f);
    sqlite3_file* real = forwardedFile(f);
    if (!h->followed)
        return real->pMethods->xLock(real, level);
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.mutex);
    lastFailed = {};
    lastRefusedByOwn = false;
    unlistStop(r);
    const int rc = real->pMethods->xLock(real, level);
    if (rc == SQLITE_OK) {
        h->level = std::max(h->level, level);
        if (level == SQLITE_LOCK_EXCLUSIVE) {
            h->triedExclusive = false;
            setWaitsForReadings(*h, false);
        }
    } else if ((rc & 0xff) == SQLITE_BUSY) {
        if (level == SQLITE_LOCK_EXCLUSIVE)
            h->triedExclusive = true;
        const InTheWay own = inTheWay(*h, level);
        // The readings see it at once, before anyone else learns of the
        // pending lock this write may hold now.
        setWaitsForReadings(*h, level == SQLITE_LOCK_EXCLUSIVE && !h->reading && own.readings);
        lastFailed = {h, level, own};
        // Until its busy handler has decided, the work waits for the lock.
        listStop(r);
    }
    return rc;
}

int unlock(sqlite3_file* f, int level)
{
    Handle* h = handleOf(f);
    sqlite3_file* real = forwardedFile(f);
    if (!h->followed)
        return real->pMethods->xUnlock(real, level);
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.mutex);
    unlistStop(r);
    const int rc = real->pMethods->xUnlock(real, level);
    h->level = std::min(h->level, level);
    if (level < SQLITE_LOCK_EXCLUSIVE) {
        h->triedExclusive = false;
        setWaitsForReadings(*h, false);
    }
    r.changed.notify_all();
    return rc;
}

int close(sqlite3_file* f)
{
    Handle* h = handleOf(f);
    sqlite3_file* real = forwardedFile(f);
    if (!h->followed)
        return real->pMethods->xClose(real);
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.mutex);
    unlistStop(r);
    // Closing lets go of every lock.
    const int rc = real->pMethods->xClose(real);
    setWaitsForReadings(*h, false);
    r.handles.erase(std::remove(r.handles.begin(), r.handles.end(), h), r.handles.end());
    if (lastFailed.handle == h)
        lastFailed = {};
    r.changed.notify_all();
    return rc;
}

// A read of the file by work that was told to stop is refused with
// SQLite's answer to an interrupt. An interrupt is looked at only between
// the steps of a statement, and some statements do all their work in one
// step (a delete of every row frees the table's pages in one, a compaction
// copies its result back in one), and one begun after the stop does not see
// it at all: each ends at its next page read instead, and its transaction is
// rolled back as after an interrupt. The rollback reads the journal, not the
// file.
int read(sqlite3_file* f, void* data, int size, sqlite3_int64 offset)
{
    sqlite3_file* real = forwardedFile(f);
    if (handleOf(f)->followed && stopped())
        return SQLITE_INTERRUPT;
    return real->pMethods->xRead(real, data, size, offset);
}

const sqlite3_io_methods& methods()
{
    static const sqlite3_io_methods m = [] {
        sqlite3_io_methods io = forwardingMethods();
        io.xRead = &read;
        io.xLock = &lock;
        io.xUnlock = &unlock;
        io.xClose = &close;
        return io;
    }();
    return m;
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    Handle* h = handleOf(file);
    h->forward.real = reinterpret_cast<sqlite3_file*>(h + 1);
    std::memset(h->forward.real, 0, size_t(wrapped->szOsFile));
    h->followed = false;
    h->level = SQLITE_LOCK_NONE;
    h->triedExclusive = false;
    h->reading = readingDepth > 0;
    h->waitsForReadings = false;
    const int rc = wrapped->xOpen(wrapped, name, h->forward.real, flags, outFlags);
    file->pMethods = h->forward.real->pMethods ? &methods() : nullptr;
    struct stat status { };
    if (rc == SQLITE_OK && file->pMethods && name && (flags & SQLITE_OPEN_MAIN_DB) && ::stat(name, &status) == 0) {
        h->device = status.st_dev;
        h->inode = status.st_ino;
        Registry& r = registry();
        const std::lock_guard<std::mutex> hold(r.mutex);
        h->followed = true;
        r.handles.push_back(h);
    }
    return rc;
}

}

void install()
{
    static const bool done = [] {
        if (sqlite3_initialize() != SQLITE_OK)
            return false;
        wrapped = sqlite3_vfs_find(nullptr);
        if (!wrapped)
            return false;
        static sqlite3_vfs layer = *wrapped;
        layer.pNext = nullptr;
        layer.zName = "vk_own_locks";
        layer.szOsFile = int(sizeof(Handle)) + wrapped->szOsFile;
        layer.xOpen = &open;
        return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    }();
    (void)done;
}

namespace {

// Before main: every layer put over the default one later (the check's,
// a test's) wraps this one.
[[maybe_unused]] const bool installedAtStart = (install(), true);

}

ThreadMark::ThreadMark(Kind kind, const std::atomic<bool>& stop)
    : m_depth(kind == Kind::Reading ? readingDepth : writingDepth)
    , m_outerStop(waitStop)
{
    ++m_depth;
    waitStop = &stop;
}

ThreadMark::~ThreadMark()
{
    if (listedStop) {
        Registry& r = registry();
        const std::lock_guard<std::mutex> hold(r.mutex);
        unlistStop(r);
    }
    --m_depth;
    waitStop = m_outerStop;
}

bool onReadingThread()
{
    return readingDepth > 0;
}

bool waitForOwnLock()
{
    const Failed failed = std::exchange(lastFailed, {});
    Handle* h = failed.handle;
    // Not a lock of ours that failed (a file of another layer, shared
    // memory of a file in write-ahead-log mode): nothing to wait for.
    if (!h)
        return false;
    Registry& r = registry();
    std::unique_lock<std::mutex> hold(r.mutex);
    const WaitDecided decided(r);
    // Closed since (a connection without a busy handler failed last).
    if (std::find(r.handles.begin(), r.handles.end(), h) == r.handles.end())
        return false;
    // A reading and work aside that writes wait for every lock of the
    // program, anything else (the window's thread) only for the readings
    // (they let go within a step of theirs), as long as they hold the file.
    const bool waitsForAll = h->reading || writingDepth > 0;
    const auto waits = [&](const InTheWay& own) { return waitsForAll ? own.any() : own.readings; };
    // Nothing of ours that it waits for was in the way when the lock failed:
    // another program's, or one of ours it does not wait for.
    if (!waits(failed.own)) {
        lastRefusedByOwn = failed.own.any();
        return false;
    }
    const auto free = [&] { return !waits(inTheWay(*h, failed.level)); };
    r.changed.wait(hold, [&] { return free() || stopped(); });
    const bool again = free() && !stopped();
    if (!again)
        setWaitsForReadings(*h, false);
    return again;
}

bool refusedByOwnLock()
{
    return lastRefusedByOwn;
}

bool writeWaits()
{
    return registry().writesWaitingNow.load() > 0;
}

void waitWhileWriteWaits()
{
    Registry& r = registry();
    std::unique_lock<std::mutex> hold(r.mutex);
    r.changed.wait(hold, [&] { return r.writesWaiting == 0 || stopped(); });
}

bool stopWhileWaiting(const std::atomic<bool>& stop, const std::function<void()>& take)
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.mutex);
    if (std::find(r.waitingStops.begin(), r.waitingStops.end(), &stop) == r.waitingStops.end())
        return false;
    take();
    r.changed.notify_all();
    return true;
}

void wake()
{
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.mutex);
    r.changed.notify_all();
}

}
