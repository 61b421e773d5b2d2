#pragma once
// The schema of the program's database file and the checks that keep table and
// column names taken from outside (list headings, file imports, callers) out of
// the SQL text unless they name a real table or column.

#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

class SqlConnection;

namespace DbSchema {

// Schema version written into table Variablen (year, month, day).
constexpr qint64 kCurrentVersion = 20200930;

// The CREATE TABLE statements of a new file, in creation order: users,
// Variablen, Orte, ZeitZonen, GS, GSP, Horoskope, Laender, TimeZones. Other
// parts of the program read rows by column position: the order is binding.
const QStringList& createStatements();

// The index that finds the rows of Horoskope by record number (HRecNr). A new
// file gets it with its tables, an existing one at the upgrade. Older versions
// of the program read and write a file with it as before (SQLite keeps the
// index up to date on every write).
inline constexpr const char* kHoroskopeNumberIndex = "HoroskopeHRecNr";
// "CREATE INDEX IF NOT EXISTS HoroskopeHRecNr ON Horoskope (HRecNr)".
QString horoskopeNumberIndexStatement();
// True when the file holds that index.
bool hasHoroskopeNumberIndex(SqlConnection& db);

// A table of the schema and its column names, in schema order.
struct TableColumns {
    QString table;
    QStringList columns;
};
// The tables of createStatements with their columns, in creation order.
const QList<TableColumns>& tableColumns();
// The last versions whose files lack what the upgrade adds or renames: table
// Laender; column Flags of Horoskope; table TimeZones (or its column UTC) and
// the admin columns of Orte; Laender's columns tzName and LMT_bis, under their
// former names Iso_ab and LMT_ab.
constexpr qint64 kLastWithoutCountries = 20130524;
constexpr qint64 kLastWithoutFlags = 20130719;
constexpr qint64 kLastWithoutZoneNames = 20160614;
constexpr qint64 kLastWithFormerCountryNames = 20170824;

// "ID" and the 35 further columns of Horoskope, in schema order.
const QStringList& horoskopeColumns();

// What a lookup in the schema found: the names as the schema spells them, or
// none (no such table or column), or nothing known because the schema could
// not be read (another program's lock, a read error; the connection's error
// tells which). The last is never an answer about the file's tables: a caller
// tells it as a failed read, and changes nothing it would change for a name
// that is not there. Read one way: `if (!r.read()) …; else if (!r) …`.
template <typename T> class Found {
public:
    // No such name.
    Found() = default;
    explicit Found(T names)
        : m_names(std::move(names))
        , m_found(true)
    {
    }
    // The schema could not be read.
    static Found unread()
    {
        Found f;
        f.m_notRead = true;
        return f;
    }
    explicit operator bool() const { return m_found; }
    const T& operator*() const { return m_names; }
    const T* operator->() const { return &m_names; }
    // False when the schema could not be read (then also no name).
    bool read() const { return !m_notRead; }

private:
    T m_names {};
    bool m_found = false;
    bool m_notRead = false;
};
using Name = Found<QString>;
using Names = Found<QStringList>;
// An answer of yes or no read from the file, read the same way: yes, no, or
// not read.
using Answer = Found<std::monostate>;
inline Answer answer(bool yes)
{
    return yes ? Answer(std::monostate()) : Answer();
}

// True when the file holds the program's tables as the program leaves them:
// each table of the schema, beginning with its columns in schema order (names
// compare without regard to letter case; columns after them are allowed). A
// file of an older version (schema_version in Variablen; 0 for a file without
// that table, which is then allowed too) may lack what the upgrade adds to it
// or carry the former names the upgrade renames (see above). Laender may name
// its sixth column Raw in place of UTC at every version: the upgrade of the
// oldest files makes it so and keeps it. Not read when the schema could not
// be read.
Answer holdsProgramSchema(SqlConnection& db);

// The table's name as the schema spells it (names compare without regard to
// letter case).
Name tableName(SqlConnection& db, const QString& table);
// Column names of the table in schema order ("ID" first).
Names columnNames(SqlConnection& db, const QString& table);
// The column's name as the schema spells it.
Name columnName(SqlConnection& db, const QString& table, const QString& column);
// True when the column is there; false when not or not read (columnName's
// read() tells them apart).
bool hasColumn(SqlConnection& db, const QString& table, const QString& column);

// "name" with embedded quotes doubled, for use as an SQL identifier.
QString quoteIdentifier(const QString& name);

// Number of rows of a checked table; -1 when the table is unknown or unreadable.
qint64 rowCount(SqlConnection& db, const QString& table);

}
