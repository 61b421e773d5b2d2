#pragma once
// Rewrites of one column over many rows, with a progress display of their own.

#include <QString>

class SqlConnection;

namespace Datenbank {

// Writes newValue into targetColumn of the rows whose targetColumn holds the
// empty text and whose conditionColumn holds conditionValue (blanks around it
// removed); one transaction. A failed write is reported and ends the loop (rows
// written before it stay written); "Abbruch" rolls every row back. Returns the
// number of rows committed.
int DBChangeAllField11(SqlConnection& db, const QString& table, const QString& conditionColumn,
    const QString& targetColumn, const QString& conditionValue, const QString& newValue);

// Gives every row whose column at columnPosition (counted from 1, ID = 1) reads
// 0 or holds no value the flag value 8 (ephemeris DE406 only). Each changed row
// is committed before the next is handled. columnName is not used: the position
// selects the column. Returns the number of rows changed, -1 when the table
// cannot be read (told: a schema or rows not read as the failed read they are,
// nothing changed).
int ChangeFlagsTo0(SqlConnection& db, const QString& table, const QString& columnName, int columnPosition);

}
