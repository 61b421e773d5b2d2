/*
 * Wraps one prepared SQLite statement: values are bound into its parameters, step() walks its
 * rows, and the column readers read the current row. The object owns its handle, finalizing it on
 * destruction or when another statement is moved in. A moved-from or default one holds no handle,
 * so binds and steps fail and reads give empty, zero or NULL. step() records its outcome in
 * m_last, which reset() sets back to Done. Column reads mean something only after step() returned
 * Row.
 */
#include "db/SqlStatement.h"

#include <sqlite3.h>

#include <utility>

SqlStatement::~SqlStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_last(other.m_last)
{
}

// The handle held so far is finalized before the other's is taken; overwriting it would leak it.
SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_last = other.m_last;
    }
    return *this;
}

bool SqlStatement::bind(int index, const QVariant& value)
{
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Bool binds as the integer 0 or 1, UInt as a 64-bit integer without loss.
    case QMetaType::Bool:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `bytes` is gone when this returns.
        return m_stmt && sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default:
        // Any other type binds as the text QVariant::toString gives, which is empty for a type it
        // cannot convert.
        return bind(index, value.toString());
    }
}

bool SqlStatement::bind(int index, const QString& value)
{
    if (!m_stmt)
        return false;
    const QByteArray utf8 = value.toUtf8();
    // The byte length is passed, so an embedded NUL does not cut the text; it is copied because
    // `utf8` is local.
    return sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqlStatement::bind(int index, qint64 value)
{
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool SqlStatement::bind(int index, double value)
{
    return m_stmt && sqlite3_bind_double(m_stmt, index, value) == SQLITE_OK;
}

bool SqlStatement::bindNull(int index)
{
    return m_stmt && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

bool SqlStatement::bind(const QString& name, const QVariant& value)
{
    if (!m_stmt)
        return false;
    // Index 0 means no such parameter; the name must carry its prefix character as written in the
    // SQL.
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    return index > 0 && bind(index, value);
}

int SqlStatement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
}

SqlStatement::Step SqlStatement::step()
{
    if (!m_stmt)
        return m_last = Step::Error;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return m_last = Step::Row;
    if (rc == SQLITE_DONE)
        return m_last = Step::Done;
    // Busy, interrupted, constraint and other failures all become Error; the connection's
    // errorCode() tells which.
    return m_last = Step::Error;
}

bool SqlStatement::exec()
{
    Step s;
    // Any rows the statement returns are stepped over and dropped.
    while ((s = step()) == Step::Row) {
    }
    return s == Step::Done;
}

bool SqlStatement::reset()
{
    if (!m_stmt)
        return false;
    // The bindings stay. sqlite3_reset also returns the error of a failed last step, so false can
    // mean the previous step failed.
    m_last = Step::Done;
    return sqlite3_reset(m_stmt) == SQLITE_OK;
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString SqlStatement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

bool SqlStatement::isNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant SqlStatement::value(int column) const
{
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(text(column));
    }
}

QString SqlStatement::text(int column) const
{
    if (!m_stmt)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The length is asked after sqlite3_column_text, so it is the UTF-8 byte count; a NULL column
    // gives a null QString.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArrayView SqlStatement::utf8(int column) const
{
    if (!m_stmt)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // Points into SQLite's memory without a copy.
    return data ? QByteArrayView(data, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

qint64 SqlStatement::int64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double SqlStatement::real(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0.0;
}
