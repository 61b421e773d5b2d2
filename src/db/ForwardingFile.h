#pragma once
// The file of an SQLite file layer that wraps another layer: the wrapping
// layer's part first, the wrapped layer's own file right behind it in the same
// allocation (szOsFile = sizeof(the layer's file) + the wrapped szOsFile). A
// layer's file struct starts with a ForwardingFile and fills in only the
// methods it changes over forwardingMethods().

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

struct ForwardingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* forwardedFile(sqlite3_file* f) { return reinterpret_cast<ForwardingFile*>(f)->real; }

// The file methods up to version 3, each handing the call to the wrapped
// file: a file in write-ahead-log mode needs the shared memory of version 2
// (without it SQLite refuses to open the file), and version 3 adds the mapped
// reads. A wrapped file of a lower version answers the newer calls as SQLite
// expects of a layer without them.
inline sqlite3_io_methods forwardingMethods()
{
    sqlite3_io_methods io {};
    io.iVersion = 3;
    io.xClose = [](sqlite3_file* f) { return forwardedFile(f)->pMethods->xClose(forwardedFile(f)); };
    io.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        return forwardedFile(f)->pMethods->xRead(forwardedFile(f), buf, n, off);
    };
    io.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        return forwardedFile(f)->pMethods->xWrite(forwardedFile(f), buf, n, off);
    };
    io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return forwardedFile(f)->pMethods->xTruncate(forwardedFile(f), size);
    };
    io.xSync = [](sqlite3_file* f, int flags) { return forwardedFile(f)->pMethods->xSync(forwardedFile(f), flags); };
    io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return forwardedFile(f)->pMethods->xFileSize(forwardedFile(f), size);
    };
    io.xLock = [](sqlite3_file* f, int lock) { return forwardedFile(f)->pMethods->xLock(forwardedFile(f), lock); };
    io.xUnlock = [](sqlite3_file* f, int lock) { return forwardedFile(f)->pMethods->xUnlock(forwardedFile(f), lock); };
    io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return forwardedFile(f)->pMethods->xCheckReservedLock(forwardedFile(f), out);
    };
    io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return forwardedFile(f)->pMethods->xFileControl(forwardedFile(f), op, arg);
    };
    io.xSectorSize = [](sqlite3_file* f) { return forwardedFile(f)->pMethods->xSectorSize(forwardedFile(f)); };
    io.xDeviceCharacteristics
        = [](sqlite3_file* f) { return forwardedFile(f)->pMethods->xDeviceCharacteristics(forwardedFile(f)); };
    io.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        if (m->iVersion < 2 || !m->xShmMap) {
            *out = nullptr;
            return SQLITE_IOERR_SHMMAP;
        }
        return m->xShmMap(forwardedFile(f), region, size, extend, out);
    };
    io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(forwardedFile(f), offset, n, flags) : SQLITE_IOERR_SHMLOCK;
    };
    io.xShmBarrier = [](sqlite3_file* f) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        if (m->iVersion >= 2 && m->xShmBarrier)
            m->xShmBarrier(forwardedFile(f));
    };
    io.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(forwardedFile(f), deleteFlag) : SQLITE_OK;
    };
    io.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        if (m->iVersion < 3 || !m->xFetch) {
            // No mapping: SQLite reads the page instead.
            *out = nullptr;
            return SQLITE_OK;
        }
        return m->xFetch(forwardedFile(f), offset, n, out);
    };
    io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        const sqlite3_io_methods* m = forwardedFile(f)->pMethods;
        return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(forwardedFile(f), offset, p) : SQLITE_OK;
    };
    return io;
}
