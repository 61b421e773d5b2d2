#pragma once
// Shared routines of the chart state that work on the database connection:
// the report of a failed statement, the column headings of a table and the
// country's end of local mean time.

#include "db/DbSchema.h"

#include <QString>
#include <QStringList>

class SqlConnection;

namespace Module1 {

// The text of the connection's last failure:
// "Database Fehler: <code>\n\n<message>".
// For a database opened for reading only: the German text that a change was
// not saved, naming the file; empty for any other connection.
QString readOnlyText(const SqlConnection& db);
// True for SQLite's result code of a full disk (SQLITE_FULL, also extended).
bool isDiskFull(int sqliteCode);
// For the result code of a full disk: the German text that the database file
// of `db` could not grow and the change was not saved; empty for any other.
QString diskFullText(const SqlConnection& db, int sqliteCode);
// For the result code of a database another program holds locked: the German
// text that the database of `db` is in use by that program and the change was
// not saved; empty for any other.
QString heldText(const SqlConnection& db, int sqliteCode);
// The German text that a read of the database `file` failed: for a lock of
// another program that it is in use by that program
// (Datenbank::heldByOtherProgramText), else "Database Fehler: <code>\n\n<message>".
QString readFailureText(const QString& file, int sqliteCode, const QString& message);
// The same for the last failure of `db`.
QString readFailureText(const SqlConnection& db);
// For a full disk the message part is diskFullText(), for a lock heldText().
QString databaseErrorText(const SqlConnection& db);

// Shows the last failure through MessageSink and, when `rollback` is true and
// a transaction is open, rolls it back first (no rollback outside a
// transaction, which would only raise a second error): the file is let go of
// before the message waits for the user. Without an open connection the text
// says that there is no database.
void DisplayDatabaseError(SqlConnection& db, bool rollback = true);
// The same on the program's connection Datenbank::DuvirOV().
void DisplayDatabaseError(bool rollback);

// Column names of a table (or view) in column order, none for an unknown
// table, not read when the schema could not be read (another program's lock,
// a connection not open); the list windows set their column count and
// headings from it. The name is looked up in the schema with a bound
// parameter; only a stored table name reaches the PRAGMA.
DbSchema::Names FieldNamesToHeaders(SqlConnection& db, const QString& table);

// LMT_bis of the first `Laender` row (by Land) of a country code, empty when
// there is none or the select fails. The code is a bound parameter.
QString LaenderLmtBis(SqlConnection& db, const QString& countryCode);
// Lets the zone query (core/UniversalTime.h) read LMT_bis from the program's
// connection; start-up calls it once.
void installLaenderLookup();

}
