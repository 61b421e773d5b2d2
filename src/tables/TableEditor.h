#pragma once
// The table editor's work on the tables of the database, without widgets:
// which tables it may touch, the order of its list, the live rules while a
// cell is typed in, inserting, deleting and tidying rows, and the export and
// import of table text files.
//
// The tables users and Variablen (letter case ignored) hold the program's own
// data: every operation here refuses them, whatever name a caller passes.
// Table and column names reach SQL only as the schema spells them, quoted;
// every value and ID is a bound parameter.

#include "db/DbSchema.h"
#include "db/SqlTableModel.h"
#include "db/TableImport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlConnection;

namespace TableEditor {

// users and Variablen, letter case ignored.
bool isProtectedTable(const QString& table);
// The table's schema spelling when it exists and is not protected; read()
// false when the schema could not be read (another program's lock, a read error).
DbSchema::Name editableTable(SqlConnection& db, const QString& table);
// The same for a change of the table (a row inserted or deleted, the table
// emptied, tidied or imported into): when the name could not be looked up
// that is told once, in the words of any refused change, instead of being
// taken for a table not there.
DbSchema::Name tableToChange(SqlConnection& db, const QString& table);
// The same for an export, which changes nothing: told as a read refused.
DbSchema::Name tableToRead(SqlConnection& db, const QString& table);
// The tables the table popup offers, in the database's order: every table
// whose name is not part of the text "usersVariablen" (letter case ignored);
// nothing when the schema could not be read.
std::optional<QStringList> popupTables(SqlConnection& db);
// "SELECT * FROM <quoted table>", or none for a table that may not be listed
// (read() as for editableTable).
DbSchema::Name listQuery(SqlConnection& db, const QString& table);
// The same for a table name as the schema spells it (editableTable).
QString listQueryOf(const QString& storedTable);

// The list's column widths for the table: the ID column's ("60" shown, "0"
// hidden) followed by the table's own; empty for a table without a width list.
QList<int> columnWidths(const QString& table, bool showId);

// The order of two rows of the table's list in a column (rows: every cell,
// column 0 the ID): negative, 0 or positive, or nothing when the table has no
// rule for the column.
std::optional<int> compareRows(const QString& table, int column, const QStringList& a, const QStringList& b);
// The list's comparator: compareRows, and the list's own text order where no
// rule decides. Equal keys compare equal.
SqlTableModel::RowComparator rowComparator(const QString& table);
// The cells rowComparator reads when sorting by a column: that column, for
// the GS dates also the country (the list reads only these for a sort).
SqlTableModel::ColumnsRead rowComparatorColumns(const QString& table);
// The rule that orders a column as rowComparator does from that column's cell
// alone (the whole number of an ID or HRecNr, a date, a number, a name), so
// that the list makes each row's key once instead of reading the texts at
// every comparison; nothing for the GS dates, whose order reads the country.
std::optional<SqlTableModel::SortRule> sortRule(const QString& table, int column);
// Gives the list the table's order: the column rules, or for GS the row
// comparator.
void setListOrder(SqlTableModel& model, const QString& table);

enum class LiveRule { None, UpperCase, GlyphColumn };
// What typing in a cell does: upper case, or the glyph column after the code
// column follows the typed codes.
LiveRule liveRule(const QString& table, int column);
// The code column of GS and GSP, or -1.
int codeColumn(const QString& table);
// The digit a glyph button appends (0..9, "A" for 10, "," for 11).
QString glyphButtonText(int index);

// Inserts a row whose column holds one blank, in its own transaction. Returns
// the new row's ID, or nothing after a failure (shown to the user, rolled back)
// or for a protected or unknown table or column (one that cannot be looked
// up is told, tableToChange).
std::optional<qint64> insertRow(SqlConnection& db, const QString& table, const QString& column);

struct DeleteResult {
    QList<qint64> deleted; // the IDs of the rows deleted
    int failed = 0;
    int changed = 0; // no longer the rows shown (stillShown): kept
};
// Deletes the rows with these IDs, each in its own transaction. A refused
// delete is shown (once per row), rolled back and not committed; the next row
// follows. A table whose name cannot be looked up (another program's lock,
// a read error) is told once and nothing is deleted. With `stillShown`, a row
// that is no longer the one shown is kept, without a word (the check's caller
// says it). Nothing for a protected table.
DeleteResult deleteRows(
    SqlConnection& db, const QString& table, const QList<qint64>& ids, const Datenbank::RowCheck& stillShown = {});
// Deletes every row, in one transaction run aside (ReadAside.h) with the
// progress window; the pages freed are overwritten, so that no deleted row
// can be read from the file. "Abbruch" leaves the table as it was (the window
// says so while it is put back); once the commit has begun it comes too late
// (told so) and the table is emptied. A failure is shown.
// False then, after an "Abbruch" taken and for a protected table.
bool deleteAllRows(SqlConnection& db, const QString& table);
// Compacts the file and numbers the table's IDs from 1 (Datenbank::DBVacuum);
// true once renumbered, `renumbered` then telling how. A table that cannot be
// looked up is told (tableToChange).
bool tidyTable(SqlConnection& db, const QString& table, Datenbank::Renumbering* renumbered = nullptr);

// Export of list rows (every cell, column 0 the ID) as a table text file:
// columns 1 .. last joined by TAB, the Exportieren form with a TAB after every
// field. A Horoskope record always carries "¶" as its dummy field.
struct ExportRows {
    QString table;
    QStringList headings; // column names, "ID" first
    SqlTableModel::RowReading rows;
};
// What the export tells its caller, on the caller's thread.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // Rows 0 .. index are written.
    virtual void row(int index) = 0;
    // The writing has ended (before anything is told).
    virtual void ended() { }
};
// Writes the rows into the file as they are read, a block at a time over a
// connection of its own to db's file (ReadAside) while the windows paint;
// the file replaces one there only once every row is written. Refuses a
// protected table. A row that would not read back the same (a TAB or line
// break in a cell, where Horoskope.Kommentar may hold line breaks but no TAB
// or "¶"),
// rows that could not be read (another program's lock: Module1's read
// failure) and a file that could not be written ("Das Textfile kann nicht
// erstellt werden: " + path) are told once; false then, and no file, an
// older one as it was. The quit ends it the same way, without a word.
bool exportToFile(SqlConnection& db, const QString& path, const ExportRows& rows, bool tabAfterEveryField,
    ExportProgress* progress = nullptr);

// Imports a table text file into the table (Datenbank::ImportTxt2Table) and
// sets the database flag from whether Orte holds rows. Refuses a protected
// table (outcome UnknownTable); one that cannot be looked up is told
// (tableToChange) and ends as Failed.
Datenbank::ImportResult importFile(SqlConnection& db, const QString& path, const QString& table);

}
