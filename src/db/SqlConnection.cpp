#define SQLITE_HAS_CODEC 1
#include "db/SqlConnection.h"

#include "db/OwnLocks.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <utility>
#include <vector>

SqlConnection::~SqlConnection()
{
    close();
}

SqlConnection::SqlConnection(SqlConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_path(std::move(other.m_path))
    , m_key(std::move(other.m_key))
    , m_openErrorCode(other.m_openErrorCode)
    , m_openErrorMessage(std::move(other.m_openErrorMessage))
    , m_writes(std::move(other.m_writes))
    , m_checkMark(std::move(other.m_checkMark))
    , m_holdsFile(std::exchange(other.m_holdsFile, false))
{
}

SqlConnection& SqlConnection::operator=(SqlConnection&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_key = std::move(other.m_key);
        m_openErrorCode = other.m_openErrorCode;
        m_openErrorMessage = std::move(other.m_openErrorMessage);
        m_writes = std::move(other.m_writes);
        m_checkMark = std::move(other.m_checkMark);
        m_holdsFile = std::exchange(other.m_holdsFile, false);
    }
    return *this;
}

namespace {

// SQLite's busy handler: asked again and again while the file is locked;
// nonzero retries, 0 gives up (SQLITE_BUSY).
int waitForOwnLocks(void*, int)
{
    return OwnLocks::waitForOwnLock() ? 1 : 0;
}

// Virtual machine steps between two looks of a reading at a waiting write.
constexpr int kStepBackSteps = 200;

// The main file through the connection's own handle of it; see fileSizeOnDisk().
sqlite3_file* mainFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return nullptr;
    return file;
}

qint64 sizeOnDisk(sqlite3* db)
{
    sqlite3_file* file = mainFile(db);
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return -1;
    return size;
}

bool readOnDisk(sqlite3* db, qint64 offset, char* data, int size)
{
    sqlite3_file* file = mainFile(db);
    // A short read (past the end) is an error here, not zeros.
    return file && size >= 0 && file->pMethods->xRead(file, data, size, offset) == SQLITE_OK;
}

// The value of a PRAGMA that answers with one text; empty when none.
QByteArray pragmaValue(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

// An encrypted file begins with the salt its key is derived with.
constexpr int kSaltBytes = 16;
// The cipher of the library's default, AES with a 256-bit key.
constexpr char kCipher[] = "AES-256-CBC";
constexpr int kKeyBytes = 32;

// The keys derived from a passphrase, by the file's salt and the rounds of
// the derivation (a restored file has a salt of its own). In memory only.
class DerivedKeys {
public:
    QByteArray key(const QByteArray& passphrase, const QByteArray& salt, int rounds)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            for (const Entry& e : m_entries) {
                if (e.salt == salt && e.rounds == rounds && e.passphrase == passphrase)
                    return e.key;
            }
        }
        // Tens of milliseconds: outside the lock, two threads may both derive.
        QByteArray key(kKeyBytes, Qt::Uninitialized);
        if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
                reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), rounds, kKeyBytes,
                reinterpret_cast<unsigned char*>(key.data()))
            != 1)
            return {};
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_entries.size() >= kKept)
            m_entries.erase(m_entries.begin());
        m_entries.push_back({passphrase, salt, rounds, key});
        return key;
    }

private:
    // Files of one run: the program's own, its backups, a restored one.
    static constexpr size_t kKept = 32;
    struct Entry {
        QByteArray passphrase;
        QByteArray salt;
        int rounds;
        QByteArray key;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

DerivedKeys& derivedKeys()
{
    static DerivedKeys keys;
    return keys;
}

// The key text of the library's raw key (x'<hex>') that `passphrase`
// derives for the file of `db`, a connection keyed with the passphrase that
// has not read yet: the salt read through the connection's own handle of
// the file (no lock is taken), the rounds and cipher those the connection
// uses. Empty for a file without a salt yet (new, empty) or another cipher.
QByteArray derivedKeyText(sqlite3* db, const QByteArray& passphrase)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (sizeOnDisk(db) < kSaltBytes || !readOnDisk(db, 0, salt.data(), kSaltBytes))
        return {};
    const int rounds = pragmaValue(db, "PRAGMA kdf_iter;").toInt();
    if (rounds <= 0 || pragmaValue(db, "PRAGMA cipher;").compare(kCipher, Qt::CaseInsensitive) != 0)
        return {};
    const QByteArray key = derivedKeys().key(passphrase, salt, rounds);
    return key.isEmpty() ? QByteArray() : "x'" + key.toHex() + "'";
}

}

SqlConnection::StepBack::StepBack(SqlConnection& db)
    : m_db(OwnLocks::onReadingThread() ? db.handle() : nullptr)
{
    if (!m_db)
        return;
    sqlite3_progress_handler(
        m_db, kStepBackSteps,
        [](void* self) {
            if (!OwnLocks::writeWaits())
                return 0;
            static_cast<StepBack*>(self)->m_asked = true;
            return 1;
        },
        this);
}

SqlConnection::StepBack::~StepBack()
{
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

bool SqlConnection::StepBack::asked() const
{
    return m_db && (m_asked || OwnLocks::writeWaits());
}

void SqlConnection::StepBack::letWritesPass()
{
    m_asked = false;
    OwnLocks::waitWhileWriteWaits();
}

void SqlConnection::setError(int code, const QString& message)
{
    m_openErrorCode = code;
    m_openErrorMessage = message;
}

bool SqlConnection::open(const QString& path, const QByteArray& key, bool create)
{
    return openWith(path, key, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
}

bool SqlConnection::openReadOnly(const QString& path, const QByteArray& key, const char* vfs)
{
    return openWith(path, key, SQLITE_OPEN_READONLY, vfs);
}

bool SqlConnection::openWith(const QString& path, const QByteArray& key, int flags, const char* vfs)
{
    close();
    setError(0, QString());
    m_checkMark = CheckMark {};
    OwnLocks::install();
    bool derived = false;
    sqlite3* db = openKeyed(path, key, flags, vfs, true, derived);
    // Not opened with the key derived here: opened as the library derives it.
    if (!db && derived && (m_openErrorCode & 0xff) == SQLITE_NOTADB)
        db = openKeyed(path, key, flags, vfs, false, derived);
    if (!db)
        return false;
    m_db = db;
    m_path = path;
    m_key = key;
    m_writes = std::make_unique<quint64>(0);
    // Called for each transaction that wrote, before it commits; 0 lets it commit.
    sqlite3_commit_hook(
        m_db,
        [](void* count) {
            ++*static_cast<quint64*>(count);
            return 0;
        },
        m_writes.get());
    return true;
}

sqlite3* SqlConnection::openKeyed(
    const QString& path, const QByteArray& key, int flags, const char* vfs, bool deriveHere, bool& derived)
{
    derived = false;
    sqlite3* db = nullptr;
    const auto failed = [&](int rc) {
        setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return nullptr;
    };
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, vfs);
    if (rc != SQLITE_OK)
        return failed(rc);
    // The probe below reads too: it waits like every later statement.
    sqlite3_busy_handler(db, waitForOwnLocks, nullptr);
    if (!key.isEmpty()) {
        rc = sqlite3_key(db, key.constData(), int(key.size()));
        if (rc != SQLITE_OK)
            return failed(rc);
        // The key derived once for the file's salt: the library then
        // derives nothing when it first reads, under the file's lock.
        const QByteArray derivedKey = deriveHere ? derivedKeyText(db, key) : QByteArray();
        if (!derivedKey.isEmpty()) {
            rc = sqlite3_key(db, derivedKey.constData(), int(derivedKey.size()));
            if (rc != SQLITE_OK)
                return failed(rc);
            derived = true;
        }
    }
    // The key is only checked when the first page is read.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    return db;
}

void SqlConnection::close()
{
    if (m_db) {
        // A statement left unfinished keeps the connection alive past this call.
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_key.clear();
    m_writes.reset();
    m_holdsFile = false;
}

SqlConnection::Source SqlConnection::source() const
{
    // Empty for a database in memory or a temporary one.
    const char* file = m_db ? sqlite3_db_filename(m_db, "main") : nullptr;
    if (!file || !*file)
        return {};
    return {QString::fromUtf8(file), m_key};
}

void SqlConnection::interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

bool SqlConnection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

qint64 SqlConnection::fileSizeOnDisk() const
{
    return sizeOnDisk(m_db);
}

bool SqlConnection::readFromDisk(qint64 offset, char* data, int size) const
{
    return readOnDisk(m_db, offset, data, size);
}

bool SqlConnection::exec(const QString& sql)
{
    if (!m_db)
        return false;
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlStatement SqlConnection::prepare(const QString& sql)
{
    if (!m_db)
        return {};
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return {};
    }
    return SqlStatement(m_db, stmt);
}

bool SqlConnection::begin()
{
    return exec(QStringLiteral("BEGIN TRANSACTION;"));
}

bool SqlConnection::commit()
{
    return exec(QStringLiteral("COMMIT;"));
}

bool SqlConnection::rollback()
{
    return inTransaction() && exec(QStringLiteral("ROLLBACK;"));
}

bool SqlConnection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool SqlConnection::holdFile()
{
    if (!exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return false;
    // In exclusive locking mode the library keeps the exclusive lock past
    // the end of the transaction that took it.
    m_holdsFile = exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    rollback();
    return m_holdsFile;
}

void SqlConnection::letGoOfFile()
{
    if (!m_holdsFile)
        return;
    m_holdsFile = false;
    // Back in normal mode the lock goes at the next read of the file, and
    // with it the journal the exclusive mode kept beside it.
    exec(QStringLiteral("PRAGMA locking_mode = NORMAL; SELECT 1 FROM sqlite_master LIMIT 1;"));
}

qint64 SqlConnection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

int SqlConnection::errorCode() const
{
    return m_db ? sqlite3_errcode(m_db) : m_openErrorCode;
}

QString SqlConnection::errorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_openErrorMessage;
}

SqlTransaction::SqlTransaction(SqlConnection& db)
    : m_db(db)
{
    m_active = m_db.begin();
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        m_db.rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (!m_db.commit())
        return false;
    m_active = false;
    return true;
}

bool SqlStop::enter(SqlConnection& db)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_stop)
        return false;
    m_db = &db;
    return true;
}

void SqlStop::leave()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_db = nullptr;
}

bool SqlStop::stop()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // A commit that still waits for a lock of the program's own has written
    // nothing: it can be stopped.
    if (m_committing)
        return OwnLocks::stopWhileWaiting(m_stop, [this] { m_stop = true; });
    m_stop = true;
    if (m_db)
        m_db->interrupt();
    // A reading waiting for a lock looks at its stop again.
    OwnLocks::wake();
    return true;
}

bool SqlStop::commit(SqlConnection& db)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_stop)
            return false;
        m_committing = true;
    }
    const bool committed = db.commit();
    // A commit that failed stored nothing: the work rolls back, and a stop
    // is taken as before the commit.
    const std::lock_guard<std::mutex> hold(m_lock);
    m_committing = committed;
    return committed;
}
