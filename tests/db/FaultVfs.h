#pragma once
// A file-system layer for SQLite that stands in for faults the tests cannot
// make without special rights: a full disk (writes beyond a size fail with
// SQLITE_FULL, as the real layer reports ENOSPC) and a database file that can
// only be opened for reading (as the real layer falls back to when the file is
// not writable). It can also slow the reads of a database file, so that a
// check of a small file takes seconds, and counts the reads made on another
// thread than the one that made the layer and the opens of a database file.
// A test can act just before an open (take a lock from another connection as
// another program would between two opens), when a lock was refused, when
// one was granted, when one was let go of, after each read of the file,
// before its journal opens and once it is deleted. It wraps the default layer and becomes the
// default for its lifetime; only files whose path contains `pathPart` are
// affected.
// A file opened through it may outlive it (a connection a failed test leaves
// open, a reading still winding down): what the layer knows lives as long as
// the last of its files, and from its end on its files are the real layer's
// files, with no fault, count or hook. Its end waits for a hook under way,
// so none runs after it; a hook that waits for the test must be let go of
// before then. A test ends the readings it started before the layer ends
// (openFiles() tells when their connections have closed).

#include "db/ForwardingFile.h"
#include "support/CallGate.h"

#include <QString>

#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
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
        // Called on the deleting thread once the rollback journal of the main
        // database file is deleted: a transaction committed (or rolled back).
        std::function<void()> journalDeleted {};
    };

    explicit FaultVfs(const Faults& faults)
        : m_layer(std::make_shared<Layer>())
    {
        sqlite3_initialize();
        Layer& l = *m_layer;
        l.real = sqlite3_vfs_find(nullptr);
        l.faults = faults;
        l.owner = std::this_thread::get_id();
        l.vfs = *l.real;
        l.vfs.pNext = nullptr;
        l.vfs.zName = "vk_fault";
        l.vfs.szOsFile = int(sizeof(File)) + l.real->szOsFile;
        l.vfs.pAppData = &l;
        l.vfs.xOpen = &FaultVfs::open;
        l.vfs.xDelete = &FaultVfs::remove;
        sqlite3_vfs_register(&l.vfs, 1);
    }
    ~FaultVfs()
    {
        sqlite3_vfs_unregister(&m_layer->vfs);
        sqlite3_vfs_register(m_layer->real, 1);
        m_layer->hooks.end();
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Writes refused for lack of space so far.
    int refusedWrites() const { return m_layer->refused; }
    // Reads of the main database file so far, and those made on another thread.
    int reads() const { return m_layer->reads; }
    int readsOffThread() const { return m_layer->readsOffThread; }
    // Opens of the main database file so far.
    int opens() const { return m_layer->opens; }
    // Files opened through the layer and not closed yet, of every path.
    int openFiles() const { return m_layer->openFiles; }

private:
    // What the layer knows, kept by the layer and by each file opened
    // through it; the sqlite3_vfs the connections opened under the layer
    // go on using is part of it.
    struct Layer : std::enable_shared_from_this<Layer> {
        sqlite3_vfs vfs {};
        sqlite3_vfs* real = nullptr;
        Faults faults;
        std::thread::id owner;
        // The hook calls under way; none starts once the layer has ended.
        CallGate hooks;
        std::atomic<int> refused {0};
        std::atomic<int> reads {0};
        std::atomic<int> readsOffThread {0};
        std::atomic<int> opens {0};
        std::atomic<int> openFiles {0};

        template <typename... Args> void call(const std::function<void(Args...)>& hook, Args... args)
        {
            if (!hook || !hooks.enter())
                return;
            hook(args...);
            hooks.leave();
        }
    };
    struct File {
        ForwardingFile forward;
        std::shared_ptr<Layer> layer;
        bool limited = false;
        bool watched = false; // the main database file of a matching path
    };

    static File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return forwardedFile(f); }
    // The layer of a file, while the layer lasts; null after its end.
    static Layer* live(sqlite3_file* f)
    {
        Layer* l = file(f)->layer.get();
        return l->hooks.ended() ? nullptr : l;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags)
    {
        // The layer outlives its end while a connection opened under it is
        // open: each connection keeps its main database file open.
        Layer* l = static_cast<Layer*>(vfs->pAppData);
        sqlite3_file* realFile = reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(out) + 1);
        const bool match = !l->hooks.ended() && name
            && (l->faults.pathPart.isEmpty() || QString::fromUtf8(name).contains(l->faults.pathPart));
        if (match && (flags & SQLITE_OPEN_MAIN_DB)) {
            ++l->opens;
            l->call(l->faults.beforeOpen, flags);
        }
        if (match && (flags & SQLITE_OPEN_MAIN_JOURNAL))
            l->call(l->faults.journalOpen);
        if (match && l->faults.readOnly && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        std::memset(realFile, 0, size_t(l->real->szOsFile));
        const int rc = l->real->xOpen(l->real, name, realFile, flags, outFlags);
        if (!realFile->pMethods) {
            out->pMethods = nullptr;
            return rc;
        }
        // SQLite closes the file (xClose) whenever its methods are set, also
        // after a failed open.
        File* f = new (out) File {{{}, realFile}, l->shared_from_this()};
        ++l->openFiles;
        f->limited = match && l->faults.maxFileSize >= 0;
        f->watched = match && (flags & SQLITE_OPEN_MAIN_DB);
        out->pMethods = &methods();
        return rc;
    }

    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir)
    {
        Layer* l = static_cast<Layer*>(vfs->pAppData);
        const int rc = l->real->xDelete(l->real, name, syncDir);
        const QString path = QString::fromUtf8(name);
        if (rc == SQLITE_OK && !l->hooks.ended() && path.endsWith(QLatin1String("-journal"))
            && (l->faults.pathPart.isEmpty() || path.contains(l->faults.pathPart))) {
            l->call(l->faults.journalDeleted);
        }
        return rc;
    }

    static const sqlite3_io_methods& methods()
    {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io = forwardingMethods();
            io.xClose = [](sqlite3_file* f) {
                const int rc = real(f)->pMethods->xClose(real(f));
                --file(f)->layer->openFiles;
                file(f)->~File();
                return rc;
            };
            io.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                Layer* l = file(f)->watched ? live(f) : nullptr;
                if (l) {
                    ++l->reads;
                    if (std::this_thread::get_id() != l->owner)
                        ++l->readsOffThread;
                    if (l->faults.readDelayUs > 0)
                        QThread::usleep(l->faults.readDelayUs);
                }
                const int rc = real(f)->pMethods->xRead(real(f), buf, n, off);
                if (l)
                    l->call(l->faults.readDone, rc);
                return rc;
            };
            io.xLock = [](sqlite3_file* f, int level) {
                const int rc = real(f)->pMethods->xLock(real(f), level);
                if (Layer* l = file(f)->watched ? live(f) : nullptr)
                    l->call(rc == SQLITE_OK ? l->faults.lockTaken : l->faults.lockRefused, level);
                return rc;
            };
            io.xUnlock = [](sqlite3_file* f, int level) {
                const int rc = real(f)->pMethods->xUnlock(real(f), level);
                if (Layer* l = file(f)->watched ? live(f) : nullptr)
                    l->call(l->faults.lockLetGo, level);
                return rc;
            };
            io.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
                Layer* l = live(f);
                if (l && file(f)->limited && off + n > l->faults.maxFileSize) {
                    ++l->refused;
                    return SQLITE_FULL;
                }
                return real(f)->pMethods->xWrite(real(f), buf, n, off);
            };
            return io;
        }();
        return m;
    }

    std::shared_ptr<Layer> m_layer;
};
