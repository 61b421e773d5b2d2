#pragma once
// Thin RAII wrapper over the SQLCipher C API: one open database file, statements
// with bound parameters, transactions. No Qt SQL driver is involved, so the
// binary links SQLCipher alone.

#include "db/OwnLocks.h"
#include "db/SqlStatement.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct sqlite3;

class SqlConnection {
public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    SqlConnection(SqlConnection&& other) noexcept;
    SqlConnection& operator=(SqlConnection&& other) noexcept;

    // Opens (and with create, creates) the file and applies the key. The file is
    // then probed with a read, because a wrong key is only noticed on the first
    // read (error 26, "file is not a database"). On failure the connection stays
    // closed and errorCode()/errorMessage() tell why.
    // The key is a passphrase, from which the file's key is derived with the
    // salt at the start of the file (tens of milliseconds, seconds on a loaded
    // machine): that is done here once per passphrase and salt, before the
    // file is read, and kept in memory, so that no opening holds the file
    // locked while it derives (a write of the program would wait for it).
    bool open(const QString& path, const QByteArray& key, bool create = false);
    // The same for reading only: nothing is ever written to the file (nor a
    // journal made beside it). `vfs`: the name of a registered SQLite file
    // layer to read through; null for the default.
    bool openReadOnly(const QString& path, const QByteArray& key, const char* vfs = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // The file and key this connection was opened with, so that another
    // thread can open a connection of its own to the same file (a connection
    // in memory has no file: path empty). Kept in memory only.
    struct Source {
        QString path;
        QByteArray key;
    };
    Source source() const;
    // Stops the statement running on this connection as soon as it can (it
    // fails with SQLITE_INTERRUPT); may be called from another thread while
    // the connection stays open.
    void interrupt();
    // True when the file could only be opened for reading (no write permission,
    // read-only medium): every change is refused.
    bool isReadOnly() const;
    QString fileName() const { return m_path; }

    // The main file's bytes as they lie on the disk (encrypted), read through
    // the connection's own handle of the file: under a lock the connection
    // holds, no other handle of the process is opened and closed on the file
    // (closing one would let go of every lock the process holds on it).
    // -1 / false when the file cannot be read.
    qint64 fileSizeOnDisk() const;
    bool readFromDisk(qint64 offset, char* data, int size) const;

    // Runs one or more statements without parameters (schema, PRAGMA, BEGIN ...).
    bool exec(const QString& sql);
    // Prepares one statement; check isValid() on the result.
    SqlStatement prepare(const QString& sql);

    bool begin();
    bool commit();
    bool rollback();
    // True while a transaction is open (the connection is not in autocommit mode).
    bool inTransaction() const;

    // Takes the file as a commit takes it and keeps it so through the
    // transactions that follow, until letGoOfFile() (or close()): no other
    // connection, of another program or of the program's own, begins to read
    // or write it meanwhile. False when another program reads or holds the
    // file (or a lock of the program's own stands in the way), the error
    // telling why; nothing is held then. Work aside (ReadAside, an import)
    // runs over this connection while it holds the file.
    bool holdFile();
    void letGoOfFile();
    bool holdsFile() const { return m_holdsFile; }

    // Transactions that changed the file through this connection since it
    // was opened (rows, tables, indexes).
    quint64 writeCount() const { return m_writes ? *m_writes : 0; }

    // What the last check of the file found, with writeCount() and the file's
    // stamp at that moment (DbIntegrity.h sets and reads it). Reset by open().
    struct CheckMark {
        bool done = false;
        bool sound = false;
        quint64 writes = 0;
        QString stamp;
    };
    const CheckMark& checkMark() const { return m_checkMark; }
    void setCheckMark(CheckMark mark) { m_checkMark = std::move(mark); }

    qint64 lastInsertId() const;
    int changes() const;
    int errorCode() const;
    QString errorMessage() const;

    sqlite3* handle() const { return m_db; }

    // Marks the thread of a reading of this program (a list read aside)
    // while it lives: the connections it opens meanwhile are readings
    // (OwnLocks.h). Such a reading holds the file only for a block of rows at
    // a time and steps back (StepBack) when a write of the program meets it;
    // it waits for the program's own writes as long as they hold the file,
    // and fails at once on another program's lock. Any other connection of
    // the program waits only for the readings, until they have stepped back;
    // another program's lock fails at once, also while a reading runs.
    // `stop`: a wait of the reading ends as soon as it is set ("Abbruch", a
    // window closing, the quit).
    using OwnReading = OwnLocks::Reading;
    // Marks the thread of work aside that writes (ReadAside::run, an
    // import's commit) while it lives: its connections wait for every lock
    // of the program's own until it lets go (a reading steps back, the
    // window's connection ends its statement), and fail at once on another
    // program's lock; `stop` ("Abbruch") ends a wait at once.
    using OwnWriting = OwnLocks::Writing;

    // While it lives, a statement of this connection under way on a reading's
    // thread stops (fails with SQLITE_INTERRUPT) as soon as a write of the
    // program waits for the readings; asked() then tells the reading to end
    // its statement, which lets go of the file, call letWritesPass() and
    // read on from where it was. Elsewhere it does nothing.
    class StepBack {
    public:
        explicit StepBack(SqlConnection& db);
        ~StepBack();
        StepBack(const StepBack&) = delete;
        StepBack& operator=(const StepBack&) = delete;
        bool asked() const;
        // Waits until no write of the program waits any more (or the
        // reading is stopped); the statement must have ended.
        void letWritesPass();

    private:
        sqlite3* m_db = nullptr;
        bool m_asked = false;
    };

private:
    void setError(int code, const QString& message);
    bool openWith(const QString& path, const QByteArray& key, int flags, const char* vfs = nullptr);
    // One opening and its probe: null on failure (the error set). With
    // deriveHere the key derived from the passphrase for the file's salt is
    // used where the file has one (`derived` tells).
    sqlite3* openKeyed(
        const QString& path, const QByteArray& key, int flags, const char* vfs, bool deriveHere, bool& derived);

    sqlite3* m_db = nullptr;
    QString m_path;
    QByteArray m_key;
    int m_openErrorCode = 0;
    QString m_openErrorMessage;
    // On the heap: SQLite's commit hook holds its address while the
    // connection object may move.
    std::unique_ptr<quint64> m_writes;
    CheckMark m_checkMark;
    bool m_holdsFile = false;
};

// Opens a transaction on construction and rolls it back on destruction unless
// commit() succeeded.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool isActive() const { return m_active; }
    bool commit();

private:
    SqlConnection& m_db;
    bool m_active = false;
};

// Stops, from another thread, the work a worker thread does on a connection:
// a flag for the worker's own loops, and an interrupt that reaches only a
// statement under way between enter() and leave() (an interrupt with no
// statement running could otherwise hit a later one). On a thread marked
// with the flag (OwnReading, OwnWriting) every statement, also one begun
// later or one that does its work in a single step, ends at its next read of
// the file.
class SqlStop {
public:
    // Called by the worker before its statements; false when stopped already.
    bool enter(SqlConnection& db);
    void leave();
    // From any thread: false when it comes too late, the work committing.
    bool stop();
    // Commits the worker's transaction on `db` unless stopped before; from
    // here on a stop comes too late (while the commit waits for a lock of the
    // program's own it is still taken, and the commit fails), so stopped()
    // answers whether the work's change was cut short. A commit that fails
    // (another program reads, the disk is full) takes a stop again, as
    // during the work: the rollback that follows is the work's.
    bool commit(SqlConnection& db);
    bool stopped() const { return m_stop; }
    const std::atomic<bool>& flag() const { return m_stop; }

private:
    std::mutex m_lock;
    SqlConnection* m_db = nullptr;
    std::atomic<bool> m_stop {false};
    bool m_committing = false;
};
