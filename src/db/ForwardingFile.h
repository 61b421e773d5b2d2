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

// Version 1 of the file methods (no shared memory, which a file without a
// write-ahead log does not use), each handing the call to the wrapped file.
inline sqlite3_io_methods forwardingMethods()
{
    sqlite3_io_methods io {};
    io.iVersion = 1;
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
    return io;
}
