#pragma once
// The program's database: one SQLCipher file holding places, countries, time
// zones, the group-fate tables and the stored horoscopes.
//
//   DuvirOV()             the program's one open connection (replaced by a restore)
//   ConnectToDatabase()   opens or creates a file and brings its schema up to date
//                         (SchemaUpgrade.h); TableImport.h, BulkRewrite.h,
//                         HoroskopRecord.h, GlyphCodes.h and Backup.h build on it.
//
// Every value goes into SQL as a bound parameter; table and column names are
// checked against the schema and quoted (DbSchema.h).

#include "db/DbSchema.h"
#include "db/SqlConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace Datenbank {

struct IntegrityReport;

// Module state of the database subsystem (one set for the whole run).
struct State {
    bool DBisOk = false;
    // Row and column of the list cell last clicked for in-place editing.
    qint64 row_clicked = 0;
    qint64 column_clicked = 0;
    // File name of the open database file ("DuvirOV.sdb").
    QString dbName;
    // Schema version of this program; ConnectToDatabase sets it to 20200930.
    qint64 kAppSchemaVersion = 20110901;
    // Schema version of the file being opened, read before the upgrade chain.
    qint64 kDbSchemaVersion = 0;
    // Bytes free on the database's disk when the index of the record numbers
    // last could not be made for lack of space (the user was told then); -1
    // none. Kept in the preferences, so that a full disk is told once.
    qint64 indexRoomNoted = -1;
};
State& state();

// Column widths (pixels) of lists over table Horoskope, one per column, the
// first (ID) empty.
inline constexpr const char* kLBW_Hor
    = ",40,100,100,85,75,100,85,95,40,65,30,85,90,90,90,90,90,90,90,90,90,90,90,90,90,"
      "90,90,90,90,30,150,120,200,25,40";

// The default file key ("Lehrer"): ten characters, one an umlaut. The
// preferences may replace it; every file is created and opened with the key in
// force. Never shown or logged.
QByteArray defaultFileKey();
QByteArray fileKey();
void setFileKey(const QByteArray& key);

// The German text that no database can be made for `file` in its read-only folder.
QString cannotCreateText(const QString& file);

// The program's connection. Closed until the start-up has connected a file.
SqlConnection& DuvirOV();

// Opens the file, or creates it with the nine tables and their default rows
// when it does not exist or holds zero bytes, then runs the upgrade chain on an
// existing file. Returns a closed connection when the file can neither be
// opened nor created; a creation that fails half-way is rolled back, the
// failure reported and the file removed when this call made it. A symbolic
// link is opened through, never created, replaced or removed.
// A file of a newer program version is opened without upgrade steps, a
// read-only file without any change; each is said once. In a folder that takes
// no new file the file is opened for reading only (said once, naming the
// folder) and none is created (said, a closed connection returned).
// A file that is there but does not open as a database (damaged first page,
// cut short) is reported through `damage` like a failed check; one that does
// not open for another reason (locked by another program, a read error) as a
// check that could not be made (IntegrityReport::unchecked).
// An existing file must pass the quick check (DbIntegrity.h) first: a damaged
// one, or one the check could not read, is closed untouched and a closed
// connection returned; what the check found goes into `damage` when given,
// else it is shown. `knownSound` leaves
// the check out for a file whose stamp shows it untouched since it passed.
// The check runs on a thread, with a progress window and "Abbruch" past a
// second; after "Abbruch" the file is closed untouched, `cancelled` set and a
// closed connection returned. A file that did not open is returned closed
// with SQLite's error (errorCode()).
// What the upgrade writes into an older file counts as written since the check.
// Another program that holds the file after the check (an older file it
// holds for writing, too: no upgrade step is tried) is reported as a check
// that could not be made, the file closed as it was.
SqlConnection ConnectToDatabase(
    const QString& file, IntegrityReport* damage = nullptr, bool knownSound = false, bool* cancelled = nullptr);

// True when the file opens with the key and holds the program's tables (a
// file to restore from); false for a file of zero bytes, another key, no
// database or an empty one.
bool holdsDatabaseSchema(const QString& file);
// True when the open connection's file holds the program's tables and their
// columns (DbSchema::holdsProgramSchema): a file of another program, or one
// with only some of the tables, is none of the program's. Not read when its
// schema could not be read (another program's lock, say).
DbSchema::Answer holdsProgramTables(SqlConnection& db);

// Writes the schema version into the first row of Variablen (the table and
// the row are made when missing) and reads it back, in one transaction. A
// higher version already stored is kept. False, with the failure shown, when
// the version could not be stored.
bool writeSchemaVersion(SqlConnection& db, qint64 version);

// True when table Orte of DuvirOV() holds a row; sets state().DBisOk. When
// false, tells the user that data must be imported first and calls
// openTableEditor (when given).
bool CheckDbEmpty(const std::function<void()>& openTableEditor = {});

// Writes value into column of the rows of table that meet condition. The
// condition is SQL text from the program itself (such as "id = 1"), never user
// input. False when the table or column is unknown or the statement failed.
bool SetDatabaseVariable(
    SqlConnection& db, const QString& table, const QString& column, const QVariant& value, const QString& condition);
// The value of column `name` in the first row of Variablen; 0 when there is
// no such table, column or row; nothing when it could not be read.
std::optional<qint64> ReadDatabaseVariable(SqlConnection& db, const QString& name);

// Adds a column, given as "Name Type" (such as "Flags Integer"), to the table.
// Reports a failure to the user.
bool DbAddField(SqlConnection& db, const QString& table, const QString& columnDefinition);

// Doubles every single quote; adds no surrounding quotes.
QString EscapeSQLData(const QString& text);

// Compacts the file, then renumbers the IDs of the table 1, 2, 3 ... in the
// order of the old IDs (a table with one row keeps its ID). The work runs
// aside (ReadAside.h) with "Abbruch", which leaves the table as it was and
// says nothing. The compaction's copy of the file is written into a folder
// with room (TempRoom.h), not held in memory, and the journal beside the file
// needs room too; without room for both the file is not compacted, which is
// said naming the folders before anything is written, and the IDs are
// renumbered. A compaction that fails anyway leaves the file as it was and is
// told with its reason ("Die Datenbank wurde nicht verkleinert: …"); the IDs
// are renumbered all the same. True once the IDs are renumbered; then
// `renumbered`, when given, tells how.
class Renumbering;
bool DBVacuum(SqlConnection& db, const QString& table, Renumbering* renumbered = nullptr);

// How the tidy step numbered a table's rows: the IDs it found took 1, 2, 3 ...
// in their order (a table of one row kept its ID). Held as runs of
// consecutive IDs, a few for a table with few gaps, whatever its size.
class Renumbering {
public:
    // The next ID found, each greater than the one before.
    void append(qint64 oldId);
    // The ID the row of `oldId` has now; nothing for an ID the table did
    // not hold.
    std::optional<qint64> newId(qint64 oldId) const;

private:
    struct Run {
        qint64 first = 0; // the old ID of the run's first row
        qint64 newFirst = 0; // and its new one
        qint64 rows = 0;
    };
    QList<Run> m_runs;
    qint64 m_rows = 0;
};

// Asked inside the transaction of a write by an ID a window remembered:
// whether the row under the ID is still the one the window shows; nothing
// when the read failed.
using RowCheck = std::function<std::optional<bool>(SqlConnection& db, qint64 id)>;

// Writes one edited list cell (and, for the hex code column of GS and GSP, the
// glyph column beside it) into the row with the given ID. Names are checked
// against the schema. On failure the transaction is rolled back, the error is
// reported and false returned. With `stillShown`, a row that is no longer the
// one shown is not written either: rolled back, false, and nothing said (the
// check's caller says it). `stored`, when given, receives the row as it is
// stored after the write (every column's text, ID first; empty when no row has
// the ID), read in the same transaction.
bool UpdateCellValue(SqlConnection& db, const QString& table, qint64 id, const QString& column, const QString& value,
    const QString& secondColumn = QString(), const QString& secondValue = QString(), const RowCheck& stillShown = {},
    QStringList* stored = nullptr);

// "Database Fehler: " (or another prefix), the connection's error code, two
// line feeds and its error message, shown to the user.
void reportDatabaseError(const SqlConnection& db, const QString& prefix = QStringLiteral("Database Fehler: "));
QString databaseErrorText(const SqlConnection& db, const QString& prefix = QStringLiteral("Database Fehler: "));

}
