#pragma once
// The schema of the program's database file and the checks that keep table and
// column names taken from outside (list headings, file imports, callers) out of
// the SQL text unless they name a real table or column.

#include <QString>
#include <QStringList>

#include <optional>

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

// True when the file holds the program's tables as the program leaves them:
// each table of the schema, beginning with its columns in schema order (names
// compare without regard to letter case; columns after them are allowed). A
// file of an older version (schema_version in Variablen; 0 for a file without
// that table, which is then allowed too) may lack what the upgrade adds to it
// or carry the former names the upgrade renames (see above). Laender may name
// its sixth column Raw in place of UTC at every version: the upgrade of the
// oldest files makes it so and keeps it.
bool holdsProgramSchema(SqlConnection& db);

// "ID" and the 35 further columns of Horoskope, in schema order.
const QStringList& horoskopeColumns();

// The table's name as the schema spells it (names compare without regard to
// letter case), or nothing when there is no such table.
std::optional<QString> tableName(SqlConnection& db, const QString& table);
// Column names of the table in schema order ("ID" first); empty when unknown.
QStringList columnNames(SqlConnection& db, const QString& table);
// The column's name as the schema spells it, or nothing.
std::optional<QString> columnName(SqlConnection& db, const QString& table, const QString& column);
bool hasColumn(SqlConnection& db, const QString& table, const QString& column);

// "name" with embedded quotes doubled, for use as an SQL identifier.
QString quoteIdentifier(const QString& name);

// Number of rows of a checked table; -1 when the table is unknown or unreadable.
qint64 rowCount(SqlConnection& db, const QString& table);

}
