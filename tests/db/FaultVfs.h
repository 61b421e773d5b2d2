#pragma once
// A file-system layer for SQLite that stands in for faults the tests cannot
// make without special rights: a full disk (writes beyond a size fail with
// SQLITE_FULL, as the real layer reports ENOSPC) and a database file that can
// only be opened for reading (as the real layer falls back to when the file is
// not writable). It can also slow the reads of a database file, so that a
// check of a small file takes seconds, and counts the reads made on another
// thread than the one that made the layer, the opens of a database file and
// the bytes written to its rollback journal.
// A test can act just before an open (take a lock from another connection as
// another program would between two opens), when a lock was refused, when
// one was granted, when one was let go of, after each read of the file and
// before its journal opens. It
// wraps the default layer and becomes the default for its lifetime; only
// files whose path contains `pathPart` are affected. Close every connection
// opened under it before it ends.

#include "db/ForwardingFile.h"

#include <QString>

#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

class FaultVfs {
public:
    struct Faults {
        QString pathPart; // empty: every file
        qint64 maxFileSize = -1; // bytes a file may reach; -1 no limit
        bool readOnly = false; // the main database file opens read-only
        int readDelayUs = 0; // pause before each read of the main database file
        // Called on the opening thread before each open of the main database
        // file, with SQLite's open flags.
        std::function<void(int flags)> beforeOpen {};
        // Called on the locking thread each time a lock of the main database
        // file was refused, with the level asked for (SQLITE_LOCK_...),
        // before SQLite decides whether to wait and try again.
        std::function<void(int level)> lockRefused {};
        // Called on the locking thread each time a lock of the main database
        // file was granted, with its level, before the connection goes on.
        std::function<void(int level)> lockTaken {};
        // Called on the thread that lets go of a lock of the main database
        // file, with the level it keeps (SQLITE_LOCK_SHARED or _NONE).
        std::function<void(int level)> lockLetGo {};
        // Called on the opening thread before the rollback journal of the
        // main database file opens (the first page a transaction changes).
        std::function<void()> journalOpen {};
        // Called on the reading thread after each read of the main database
        // file, with its result.
        std::function<void(int rc)> readDone {};
    };

    explicit FaultVfs(const Faults& faults)
    {
        sqlite3_initialize();
        m_real = sqlite3_vfs_find(nullptr);
        active() = this;
        m_faults = faults;
        m_owner = std::this_thread::get_id();
        m_vfs = *m_real;
        m_vfs.pNext = nullptr;
        m_vfs.zName = "vk_fault";
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &FaultVfs::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
        active() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Writes refused for lack of space so far.
    int refusedWrites() const { return m_refused; }
    // Reads of the main database file so far, and those made on another thread.
    int reads() const { return m_reads; }
    int readsOffThread() const { return m_readsOffThread; }
    // Opens of the main database file so far.
    int opens() const { return m_opens; }
    // Bytes written to the rollback journal of the main database file so far.
    qint64 journalBytes() const { return m_journalBytes; }

private:
    struct File {
        ForwardingFile forward;
        bool limited;
        bool watched; // the main database file of a matching path
        bool journal; // its rollback journal
    };

    static FaultVfs*& active()
    {
        static FaultVfs* vfs = nullptr;
        return vfs;
    }
    static sqlite3_file* real(sqlite3_file* f) { return forwardedFile(f); }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        FaultVfs* self = active();
        File* f = reinterpret_cast<File*>(file);
        f->forward.real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::memset(f->forward.real, 0, size_t(self->m_real->szOsFile));
        const bool match
            = name && (self->m_faults.pathPart.isEmpty() || QString::fromUtf8(name).contains(self->m_faults.pathPart));
        if (match && (flags & SQLITE_OPEN_MAIN_DB)) {
            ++self->m_opens;
            if (self->m_faults.beforeOpen)
                self->m_faults.beforeOpen(flags);
        }
        if (match && (flags & SQLITE_OPEN_MAIN_JOURNAL) && self->m_faults.journalOpen)
            self->m_faults.journalOpen();
        if (match && self->m_faults.readOnly && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = self->m_real->xOpen(self->m_real, name, f->forward.real, flags, outFlags);
        f->limited = match && self->m_faults.maxFileSize >= 0;
        f->watched = match && (flags & SQLITE_OPEN_MAIN_DB);
        f->journal = match && (flags & SQLITE_OPEN_MAIN_JOURNAL);
        file->pMethods = f->forward.real->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods()
    {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io = forwardingMethods();
            io.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                FaultVfs* self = active();
                if (reinterpret_cast<File*>(f)->watched) {
                    ++self->m_reads;
                    if (std::this_thread::get_id() != self->m_owner)
                        ++self->m_readsOffThread;
                    if (self->m_faults.readDelayUs > 0)
                        QThread::usleep(self->m_faults.readDelayUs);
                }
                const int rc = real(f)->pMethods->xRead(real(f), buf, n, off);
                if (reinterpret_cast<File*>(f)->watched && self->m_faults.readDone)
                    self->m_faults.readDone(rc);
                return rc;
            };
            io.xLock = [](sqlite3_file* f, int level) {
                const int rc = real(f)->pMethods->xLock(real(f), level);
                FaultVfs* self = active();
                if (rc != SQLITE_OK && reinterpret_cast<File*>(f)->watched && self->m_faults.lockRefused)
                    self->m_faults.lockRefused(level);
                if (rc == SQLITE_OK && reinterpret_cast<File*>(f)->watched && self->m_faults.lockTaken)
                    self->m_faults.lockTaken(level);
                return rc;
            };
            io.xUnlock = [](sqlite3_file* f, int level) {
                const int rc = real(f)->pMethods->xUnlock(real(f), level);
                FaultVfs* self = active();
                if (reinterpret_cast<File*>(f)->watched && self->m_faults.lockLetGo)
                    self->m_faults.lockLetGo(level);
                return rc;
            };
            io.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
                FaultVfs* self = active();
                if (reinterpret_cast<File*>(f)->limited && off + n > self->m_faults.maxFileSize) {
                    ++self->m_refused;
                    return SQLITE_FULL;
                }
                const int rc = real(f)->pMethods->xWrite(real(f), buf, n, off);
                if (rc == SQLITE_OK && reinterpret_cast<File*>(f)->journal)
                    self->m_journalBytes += n;
                return rc;
            };
            return io;
        }();
        return m;
    }

    sqlite3_vfs m_vfs {};
    sqlite3_vfs* m_real = nullptr;
    Faults m_faults;
    int m_refused = 0;
    std::thread::id m_owner;
    std::atomic<int> m_reads {0};
    std::atomic<int> m_readsOffThread {0};
    std::atomic<int> m_opens {0};
    std::atomic<qint64> m_journalBytes {0};
};
