#pragma once
// Thin RAII wrapper over the SQLCipher C API: one open database file, statements
// with bound parameters, transactions. No Qt SQL driver is involved, so the
// binary links SQLCipher alone.

#include "db/SqlStatement.h"

#include <QByteArray>
#include <QString>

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
    bool open(const QString& path, const QByteArray& key, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // True when the file could only be opened for reading (no write permission,
    // read-only medium): every change is refused.
    bool isReadOnly() const;
    QString fileName() const { return m_path; }

    // Runs one or more statements without parameters (schema, PRAGMA, BEGIN ...).
    bool exec(const QString& sql);
    // Prepares one statement; check isValid() on the result.
    SqlStatement prepare(const QString& sql);

    bool begin();
    bool commit();
    bool rollback();
    // True while a transaction is open (the connection is not in autocommit mode).
    bool inTransaction() const;

    qint64 lastInsertId() const;
    int changes() const;
    int errorCode() const;
    QString errorMessage() const;

    sqlite3* handle() const { return m_db; }

private:
    void setError(int code, const QString& message);

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_openErrorCode = 0;
    QString m_openErrorMessage;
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
