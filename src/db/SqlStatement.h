#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement, finalized on destruction. Parameters are numbered from 1
// as in SQLite; columns from 0.
class SqlStatement {
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;

    bool isValid() const { return m_stmt != nullptr; }

    bool bind(int index, const QVariant& value);
    bool bind(int index, const QString& value);
    bool bind(int index, const char* value) { return bind(index, QString::fromUtf8(value)); }
    bool bind(int index, qint64 value);
    bool bind(int index, int value) { return bind(index, qint64(value)); }
    bool bind(int index, double value);
    bool bindNull(int index);
    // Binds by name (":name", "@name" or "$name"); false when the name is unknown.
    bool bind(const QString& name, const QVariant& value);
    int parameterCount() const;

    Step step();
    // Steps to the next row; false when done or on error (see lastStep()).
    bool next() { return step() == Step::Row; }
    // Runs a statement that returns no rows; true when it completed.
    bool exec();
    Step lastStep() const { return m_last; }
    bool reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QVariant value(int column) const;
    QString text(int column) const;
    // The same as SQLite gives it, UTF-8; valid until the next step.
    QByteArrayView utf8(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    Step m_last = Step::Done;
};
