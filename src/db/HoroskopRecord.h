#pragma once
// Writing the chart being worked on as one row of table Horoskope under its
// record number (column HRecNr): an existing number is overwritten in place
// (same ID), a new one adds a row.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class SqlConnection;
class SqlTableModel;

namespace Datenbank {

// The values of columns HRecNr .. Flags (35 texts, schema order after ID).
using HoroskopRow = std::array<QString, 35>;

// A cusp: at least three integer digits, one to five decimals, German comma
// ("005,25", "000,0", "123,45679").
QString formatCusp(double degrees);
// A body longitude: three integer digits, one to seven decimals, then its
// motion mark ("017,5R", "000,0 ").
QString formatBody(double degrees, const QString& mark);

// Builds the row from the entry record (23 fields), cusps 1..6, the eleven
// bodies Sun .. node with their motion marks and the chart flag word.
HoroskopRow makeHoroskopRow(qint64 nr, const QStringList& eing, const std::array<double, 6>& cusps,
    const std::array<double, 11>& bodies, const std::array<QString, 11>& marks, qint64 flags);

struct StoredNames;

// Writes the row under record number nr in one transaction: every row with
// that HRecNr is overwritten, else one row is added. `rows`, when given: the
// rows under nr as read just before (namesOfHRecNr), overwritten by ID, none
// meaning a new row; without the index of the record numbers a look-up by
// number reads the whole table. A row whose ID no longer holds nr and the
// names read (another window renumbered or changed the rows meanwhile)
// writes nothing: the transaction is rolled back and the user told so. On
// failure rolls back, shows "Record konnte nicht geschrieben werden." (with
// the cause when the disk is full, another program holds the database locked
// or it is read-only) and returns false.
bool writeHoroskopRow(
    SqlConnection& db, qint64 nr, const HoroskopRow& row, const std::optional<QList<StoredNames>>& rows = std::nullopt);

// Saves the current chart (entry record, cusps, bodies, flag word of the shared
// state) on DuvirOV(): re-encodes HFlags first, sets Flg_DoBkup on success.
// `rows` as for writeHoroskopRow.
bool SaveHorRecord1(qint64 nr, const std::optional<QList<StoredNames>>& rows = std::nullopt);

// The highest record number stored (HRecNr read as a whole number; 0 for an
// empty table or one without numbers); nothing when the select fails.
std::optional<qint64> maxHRecNr(SqlConnection& db);
// First and last name of a stored row, with its ID and its record number
// as stored (the text of HRecNr).
struct StoredNames {
    QString vorName;
    QString nachName;
    qint64 id = 0;
    QString hrecnr;
    // "Erika Muster": both names, blanks trimmed.
    QString display() const;
    // Same person: both names equal, blanks at the ends and letter case aside.
    bool samePerson(const QString& otherVorName, const QString& otherNachName) const;
};
// The names of every row carrying record number nr, in table order; nothing
// when the select fails.
std::optional<QList<StoredNames>> namesOfHRecNr(SqlConnection& db, qint64 nr);

// The row under shown.id as it is now, every column's text (ID first), when
// it still holds the record number and the names a window read before
// (texts as stored, letter case included); an empty list when the ID names
// no row or another one (the rows were renumbered, deleted or edited
// meanwhile); nothing when the read fails. Run inside the transaction that
// then acts on the ID.
std::optional<QStringList> stillStored(SqlConnection& db, const StoredNames& shown);
// The ID, record number and names a list of all columns of Horoskope (column
// 0 the ID) shows in `row`, as stillStored takes them; nothing when the row
// could not be read (another program holds the file), `why` then telling why.
std::optional<StoredNames> listedNames(const SqlTableModel& list, int row, QString* why = nullptr);

}
