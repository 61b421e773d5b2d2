/*
 * Builds the 35 values of a Horoskope row from the chart state and writes them under a record
 * number inside one transaction, either inserting a row or updating existing ones. Rows read
 * before an edit (namesOfHRecNr, listedNames) are re-read with stillStored just before the update,
 * so a change made in another window stops the save. maxHRecNr finds the highest record number.
 * The format helpers turn cusps and bodies into texts with a decimal comma and at least three
 * integer digits.
 */
#include "db/HoroskopRecord.h"

#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"

#include <QRegularExpression>

#include <cmath>

namespace Datenbank {

namespace {

// Pattern "000.0###..": at least three integer digits, at least one and at most
// `decimals` decimals, trailing zeros beyond the first dropped.
QString formatPattern(double value, int decimals)
{
    // Example -12.5 with 5 decimals: "12.50000" is chopped to "12.5", padded to "012.5", then gets
    // a comma and the sign: "-012,5".
    QString text = QString::number(std::abs(value), 'f', decimals);
    // The loop stops when the point is two places from the end, so one decimal always remains
    // ("0.00000" becomes "0.0").
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2)
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // The point's index is the count of integer digits; max keeps values of four or more digits
    // unpadded.
    text = QString(std::max<qsizetype>(0, 3 - point), QLatin1Char('0')) + text;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // A value that rounds to zero carries no sign.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString field(const QStringList& eing, int index)
{
    // A shorter input list gives empty cells instead of failing.
    return index < eing.size() ? eing.at(index) : QString();
}

}

QString formatCusp(double degrees)
{
    return formatPattern(degrees, 5);
}

QString formatBody(double degrees, const QString& mark)
{
    return formatPattern(degrees, 7) + mark;
}

HoroskopRow makeHoroskopRow(qint64 nr, const QStringList& eing, const std::array<double, 6>& cusps,
    const std::array<double, 11>& bodies, const std::array<QString, 11>& marks, qint64 flags)
{
    HoroskopRow row;
    // Cell i goes into column i + 1 of DbSchema::horoskopeColumns (the one after ID);
    // writeHoroskopRow binds the cells in that order.
    row[0] = QString::number(nr);
    row[1] = field(eing, EingField::VorName);
    row[2] = field(eing, EingField::NachName);
    row[3] = field(eing, EingField::GebDatum);
    row[4] = field(eing, EingField::GebZeit);
    row[5] = field(eing, EingField::OrtName);
    row[6] = field(eing, EingField::OrtBreite);
    row[7] = field(eing, EingField::OrtLaenge);
    row[8] = field(eing, EingField::Land);
    row[9] = field(eing, EingField::ZZ);
    row[10] = field(eing, EingField::SZ);
    row[11] = field(eing, EingField::HTitel);
    // Cells 12 to 17 hold the six cusps, and cells 18 to 28 the eleven bodies, each followed by
    // its mark.
    for (int i = 0; i < 6; ++i)
        row[size_t(12 + i)] = formatCusp(cusps[size_t(i)]);
    for (int i = 0; i < 11; ++i)
        row[size_t(18 + i)] = formatBody(bodies[size_t(i)], marks[size_t(i)]);
    row[29] = field(eing, EingField::Art);
    row[30] = field(eing, EingField::Quelle);
    row[31] = field(eing, EingField::JulDatum);
    row[32] = field(eing, EingField::Kommentar);
    row[33] = QString(QChar(0x00B6));
    row[34] = QString::number(flags);
    return row;
}

bool writeHoroskopRow(
    SqlConnection& db, qint64 nr, const HoroskopRow& row, const std::optional<QList<StoredNames>>& rows)
{
    const QStringList& columns = DbSchema::horoskopeColumns();
    // Every path after this point ends in a commit or a rollback.
    bool ok = db.begin();
    // With a list given, a non-empty list means update by those IDs and an empty one means insert.
    // Without a list, the lookup by number decides.
    bool present = rows && !rows->isEmpty();
    if (ok && !rows) {
        SqlStatement exists = db.prepare(QStringLiteral("SELECT 1 FROM Horoskope WHERE HRecNr = ? LIMIT 1"));
        present = exists.bind(1, nr) && exists.next();
    }
    // The rows read by number are still those under their IDs.
    for (qsizetype i = 0; ok && rows && i < rows->size(); ++i) {
        const std::optional<QStringList> now = stillStored(db, rows->at(i));
        ok = now.has_value();
        if (ok && now->isEmpty()) {
            // The rollback comes before the warning, so the file is not held while the message
            // waits for the user.
            db.rollback();
            MessageSink::show(QStringLiteral("Die Horoskope unter der HorNr %1 wurden inzwischen in einem anderen "
                                             "Fenster geändert. Es wurde nichts gespeichert; bitte noch einmal "
                                             "„Speichern“ wählen.")
                                  .arg(nr),
                MessageSink::Kind::Warning);
            return false;
        }
    }
    if (ok && present) {
        QStringList assignments;
        // Starting at 1 skips ID, so HRecNr is set as well, to nr.
        for (qsizetype k = 1; k < columns.size(); ++k)
            assignments << columns.at(k) + QStringLiteral(" = ?");
        SqlStatement up = db.prepare(
            QStringLiteral("UPDATE Horoskope SET %1 WHERE %2 = ?")
                .arg(assignments.join(QStringLiteral(", ")), rows ? QStringLiteral("ID") : QStringLiteral("HRecNr")));
        // By the IDs read, else by the number.
        QList<qint64> keys;
        for (const StoredNames& r : rows.value_or(QList<StoredNames> {}))
            keys << r.id;
        // With a list, each listed ID gets the same values. Without one, a single run updates
        // every row carrying that number.
        for (const qint64 key : rows ? keys : QList<qint64> {nr}) {
            // Once a step fails, ok stays false and the remaining binds and runs are skipped.
            ok = ok && up.isValid() && up.reset() && up.bind(1, nr);
            for (int k = 1; ok && k < 35; ++k)
                ok = up.bind(k + 1, row[size_t(k)]);
            ok = ok && up.bind(36, key) && up.exec();
        }
    } else if (ok) {
        QStringList names;
        QStringList marks;
        // Every column after ID is named, with 35 parameters in schema order.
        for (qsizetype k = 1; k < columns.size(); ++k) {
            names << columns.at(k);
            marks << QStringLiteral("?");
        }
        SqlStatement ins = db.prepare(QStringLiteral("INSERT INTO Horoskope (%1) VALUES (%2)")
                                          .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        ok = ins.isValid() && ins.bind(1, nr);
        for (int k = 1; ok && k < 35; ++k)
            ok = ins.bind(k + 1, row[size_t(k)]);
        ok = ok && ins.exec();
    }
    ok = ok && db.commit();
    if (!ok) {
        // The cause, before the rollback clears it.
        QString cause = Module1::diskFullText(db, db.errorCode());
        if (cause.isEmpty())
            cause = Module1::heldText(db, db.errorCode());
        db.rollback();
        // The read-only text does not depend on the error code, so it can still be taken after the
        // rollback.
        if (cause.isEmpty())
            cause = Module1::readOnlyText(db);
        MessageSink::show(QStringLiteral("Record konnte nicht geschrieben werden.")
                + (cause.isEmpty() ? QString() : QStringLiteral("\n\n") + cause),
            MessageSink::Kind::Error);
        return false;
    }
    return true;
}

bool SaveHorRecord1(qint64 nr, const std::optional<QList<StoredNames>>& rows)
{
    ChartState& s = m1();
    // The flags are encoded into the state first, so the stored row and the state carry the same
    // value.
    s.entry.HFlags = Module1::HFlags_Encode();
    QStringList eing;
    for (const QString& f : s.entry.Eing)
        eing << f;
    std::array<double, 6> cusps {};
    for (size_t i = 0; i < cusps.size(); ++i)
        cusps[i] = s.chart.Hs[i];
    std::array<double, 11> bodies {};
    std::array<QString, 11> marks;
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i] = s.chart.pl[i];
        marks[i] = s.chart.plr[i];
    }
    const HoroskopRow row = makeHoroskopRow(nr, eing, cusps, bodies, marks, s.entry.HFlags);
    if (!writeHoroskopRow(DuvirOV(), nr, row, rows))
        return false;
    // The backup flag is set only after a successful write.
    s.windows.Flg_DoBkup = true;
    return true;
}

std::optional<qint64> maxHRecNr(SqlConnection& db)
{
    // The highest CAST(HRecNr AS INTEGER): 12.9 counts as 12, a text such as
    // "12a" as its leading number, empty cells and NULL as none. Through the
    // index, never the whole table: the column keeps numbers as numbers,
    // which sort below every text, so the highest number is the last index
    // entry below '' (cutting off fractions keeps the order), and the few
    // texts and blobs, above '', are read one by one. A file without the
    // index (its making was cut short) is read once, row by row; the two
    // halves above would read it twice.
    const QString statement = DbSchema::hasHoroskopeNumberIndex(db)
        ? QStringLiteral(
            "SELECT MAX(n) FROM (SELECT CAST(MAX(HRecNr) AS INTEGER) AS n FROM Horoskope WHERE HRecNr < '' "
            "UNION ALL SELECT MAX(CAST(HRecNr AS INTEGER)) FROM Horoskope WHERE HRecNr > '')")
        : QStringLiteral(
            "SELECT MAX(CAST(HRecNr AS INTEGER)) FROM Horoskope WHERE HRecNr IS NOT NULL AND HRecNr <> ''");
    SqlStatement st = db.prepare(statement);
    if (!st.isValid() || !st.next())
        return std::nullopt;
    // MAX over no rows gives NULL, so an empty table yields 0, and negative numbers also give 0.
    // nullopt means only that prepare or the step failed.
    return st.isNull(0) ? 0 : std::max<qint64>(0, st.int64(0));
}

QString StoredNames::display() const
{
    // Trimming the whole joined text drops the space when one part is empty: " Anna " and "" give
    // "Anna".
    return (vorName.trimmed() + QLatin1Char(' ') + nachName.trimmed()).trimmed();
}

bool StoredNames::samePerson(const QString& otherVorName, const QString& otherNachName) const
{
    // Both names are trimmed and compared without regard to case, so "anna " matches "Anna".
    return vorName.trimmed().compare(otherVorName.trimmed(), Qt::CaseInsensitive) == 0
        && nachName.trimmed().compare(otherNachName.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<QList<StoredNames>> namesOfHRecNr(SqlConnection& db, qint64 nr)
{
    // Ordering by ID keeps the list in the order the later update walks it.
    SqlStatement st = db.prepare(
        QStringLiteral("SELECT VorName, NachName, ID, HRecNr FROM Horoskope WHERE HRecNr = ? ORDER BY ID"));
    if (!st.isValid() || !st.bind(1, nr))
        return std::nullopt;
    QList<StoredNames> names;
    // Stepping by hand tells an error (nullopt) apart from the end of the rows, so no matching row
    // gives an empty list.
    for (;;) {
        const SqlStatement::Step step = st.step();
        if (step == SqlStatement::Step::Error)
            return std::nullopt;
        if (step == SqlStatement::Step::Done)
            return names;
        names.append(StoredNames {st.text(0), st.text(1), st.int64(2), st.text(3)});
    }
}

std::optional<QStringList> stillStored(SqlConnection& db, const StoredNames& shown)
{
    // SELECT * returns the cells in the table's column order, which the indexes below rely on.
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM Horoskope WHERE ID = ?"));
    if (!st.isValid() || !st.bind(1, shown.id))
        return std::nullopt;
    const SqlStatement::Step step = st.step();
    if (step == SqlStatement::Step::Error)
        return std::nullopt;
    QStringList cells;
    // No row under this ID means it was deleted, and the caller gets an empty list.
    if (step == SqlStatement::Step::Done)
        return cells;
    for (int c = 0; c < st.columnCount(); ++c)
        cells << st.text(c);
    // Columns ID, HRecNr, VorName, NachName (DbSchema::horoskopeColumns).
    if (cells.value(1) != shown.hrecnr || cells.value(2) != shown.vorName || cells.value(3) != shown.nachName)
        cells.clear();
    return cells;
}

std::optional<StoredNames> listedNames(const SqlTableModel& list, int row, QString* why)
{
    // A failure of list.cells gives nullopt, with why as list.cells left it.
    const std::optional<QStringList> cells = list.cells(row, why);
    if (!cells)
        return std::nullopt;
    // Columns 1 to 3: HRecNr, VorName, NachName (DbSchema::horoskopeColumns).
    return StoredNames {cells->value(2), cells->value(3), list.id(row), cells->value(1)};
}

}
