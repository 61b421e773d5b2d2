#pragma once
// Writing a whole file so that a failure never costs the file already there:
// the content goes into a temporary file in the same folder (a hidden name of
// the program's own, see temporaryNameFor); every write is checked, the file
// flushed to the disk (fsync) and closed (checked too), and only then is it
// renamed over the old file. The new file keeps the old one's permissions and,
// where the system lets the user give it, its group. A path that is a link is
// written at the end of the link, also when no file is there yet; the link
// stays. On any failure the old file stays byte for byte, the temporary file
// is removed and the result says in German what failed ("Der Datenträger ist
// voll." for a full disk or quota). A write also removes the temporary files
// that earlier writes of the same file left behind when they were cut short
// (the program killed, the machine off) and that no running write holds, so
// nothing of the program's own stays beside a file the user chose.
//
// Every writer of a whole file in the program (texts, preferences, AAF files,
// table exports, pictures, print files, database backups) goes through here.
// QSaveFile is not used: its commit can report success after the flush of
// its last block failed for lack of space, leaving an empty file in place.

#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>

#include <sys/types.h>

namespace WholeFile {

struct Result {
    bool ok = true;
    // The system's error number of the failed step; 0 when the content could
    // not be made (the writer's own reason) or nothing failed.
    int error = 0;
    // Why it failed, one or more German sentences; empty on success.
    QString reason;

    explicit operator bool() const { return ok; }
    bool diskFull() const;
};

// Called with the finished temporary file (on the disk and closed) just before
// it takes the place of the file: a writer that checks its copy first, or moves
// the old file elsewhere. A failed result stops the write: the temporary file
// is removed and that result returned.
using BeforeReplace = std::function<Result(const QString& temporary)>;

struct WriteAccess;

// Where the writer of a content puts its bytes.
class Sink {
public:
    // False once anything failed; the writer then stops.
    bool write(const char* data, qint64 size);
    bool write(QByteArrayView bytes) { return write(bytes.data(), bytes.size()); }
    // The content could not be made: the file is not written, `reason` is
    // the result's reason (empty: the write was stopped, nothing to say).
    bool fail(const QString& reason);

private:
    friend struct WriteAccess;
    explicit Sink(int fd)
        : m_fd(fd)
    {
    }
    int m_fd;
    Result m_result;
};

// Writes `bytes` as the whole content of `path`.
Result write(const QString& path, QByteArrayView bytes);
// Writes what `produce` puts into the sink as the whole content of `path`;
// `produce` returns false when it could not make the content (after
// Sink::fail, or when a write failed).
Result write(const QString& path, const std::function<bool(Sink&)>& produce);
Result write(const QString& path, const std::function<bool(Sink&)>& produce, const BeforeReplace& beforeReplace);

// Writes `bytes` as a new file of the program's own under the name `path`
// itself: whatever lies at that name (a link, another file) gives way to it
// and is never written through; nothing of it is kept.
Result writeNew(const QString& path, QByteArrayView bytes);

// Copies the file `source` as the whole content of `destination`, in blocks.
// `cancel`, when set from another thread, stops the copy (failed, without a
// reason; the destination as it was).
Result copy(const QString& source, const QString& destination, const std::atomic<bool>* cancel = nullptr,
    const BeforeReplace& beforeReplace = {});

// A fresh path for the temporary file of a write of `path` (no link
// followed), in the same folder: "." + the file's name + ".vendrakollo-" +
// six letters or digits.
// The file's name is cut (between two characters) where the whole would be
// longer than the folder's longest name, so the temporary name fits whenever
// the file's name does.
QString temporaryNameFor(const QString& path);
// True when `fileName` (a name, no folder) has the form of temporaryNameFor:
// a file of the program's own that a write left behind; also with an ending
// SQLite gives the files beside a database ("-wal", "-shm", "-journal": the
// database layer checks a copy under its temporary name).
bool isOwnTemporaryName(const QString& fileName);

// Removes from `folder` (not its sub-folders) the temporary files of writes
// that were cut short (the program killed, the machine off): files with an own
// temporary name that no running write holds. Returns how many were removed.
int removeLeftovers(const QString& folder);
// Removes the temporary files of the writes under way in this program (on
// other threads), for the end of the desktop session: the program ends before
// they could finish. Their files keep what they held.
void removeTemporariesUnderWay();

// True for the errors of a full disk (ENOSPC) or an exhausted quota (EDQUOT).
bool isDiskFull(int error);
// The German reason for the system's error number `error`: plain German for
// the common ones ("Der Datenträger ist voll.", "In diesen Ordner darf
// nicht geschrieben werden." ...), the system's own text for the rest.
QString reason(int error);

// For tests: the call that writes a block (default ::write); returns the one
// it replaces. A replacement stands for a disk that refuses writes.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
WriteCall setWriteCall(WriteCall call);

}
