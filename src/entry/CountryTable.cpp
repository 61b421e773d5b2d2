/*
 * Reads table Laender for the birth-data window and picks a zone rule for a birth date. all() and
 * byName() map rows by column position with readRow and report a failure as an empty optional;
 * failureMessage() then asks the same connection why. CountryZone works on rows already read and
 * compares Julian days built by dayOf.
 */
#include "entry/CountryTable.h"

#include "core/Calendar.h"
#include "core/TextHelpers.h"
#include "db/DbIntegrity.h"
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

namespace {

// The rows of "SELECT * FROM Laender", read by position: the names of the
// columns differ with the version that made the table (the sixth is Raw in a
// file upgraded from an early one).
CountryRow readRow(const SqlStatement& st)
{
    // 0 ID, 1 Land, 2 L_Iso, 3 L_Kfz, 4 Zeitzone, 5 UTC, 6 tzName, 7 LMT_bis; a column the table lacks reads empty.
    const auto at = [&st](int column) { return column < st.columnCount() ? st.text(column) : QString(); };
    // Column 0, the ID, is skipped. A table with fewer columns still gives a row, with its missing
    // trailing fields empty.
    return CountryRow {at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

double dayOf(const QString& date, double hours, bool julian)
{
    return Module1::julianDay(date, hours, julian ? CalendarMode::Julian : CalendarMode::Auto).value_or(0.0);
}

}

std::optional<QList<CountryRow>> CountryTable::all() const
{
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT * FROM Laender ORDER BY ID"));
    if (!st.isValid())
        return std::nullopt;
    QList<CountryRow> rows;
    while (st.next())
        rows.append(readRow(st));
    // A read error after some rows drops all of them, while an empty table gives an empty list.
    if (st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    return rows;
}

std::optional<CountryRow> CountryTable::byName(const QString& name) const
{
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT * FROM Laender WHERE Land = ?1 ORDER BY Land"));
    // A row that does not match and a failed query both give an empty optional.
    if (!st.isValid() || !st.bind(1, name) || !st.next())
        return std::nullopt;
    return readRow(st);
}

QString CountryTable::failureMessage(const QString& otherwise) const
{
    if (Datenbank::heldByOtherProgram(m_db.errorCode()))
        return Module1::readFailureText(m_db);
    return otherwise;
}

QString CountryTable::noTableMessage()
{
    return QStringLiteral(
        "Keine Laender-Tabelle gefunden. In der Datenbanbank bitte aus dem Backup-Ordner importieren.");
}

QString CountryTable::unknownCodeMessage(const QString& code)
{
    return QStringLiteral("Das Land ") + code
        + QStringLiteral(" befindet sich nicht in der Datenbanktabelle 'Laender'. Eventuell dort aktualisieren.");
}

namespace CountryZone {

int rowOfCode(const QList<CountryRow>& rows, const QString& code)
{
    QString c = code;
    // Only trailing blanks are cut, so "DE  " finds "DE"; leading blanks stay.
    while (c.endsWith(u' '))
        c.chop(1);
    for (int i = 0; i < rows.size(); ++i)
        if (TextHelpers::sameText(rows.at(i).iso, c))
            return i;
    return -1;
}

Choice byBirthDate(const QString& date, const QString& lmtBis, bool julian)
{
    const double birth = dayOf(date, 0.0, julian);
    const double lower = dayOf(QStringLiteral("13.12.1901"), 20.76445, false);
    const double upper = dayOf(QStringLiteral("19.01.2038"), 3.23556, false);
    const double lmtStart = dayOf(QStringLiteral("01.01.1800"), 3.23556, false);
    // The birth is taken at 0 hours and each bound at its own hours. A birth on or after the upper
    // bound gives TableZone, and one between the bounds gives Unchanged.
    if (birth >= lower)
        return birth >= upper ? Choice::TableZone : Choice::Unchanged;
    // LMT_bis is read at 0 hours, so a birth on that day itself still counts as LocalMean. An
    // empty or unreadable LMT_bis reads as day 0, below lmtStart, so that row gives LocalTrue.
    const double lmtEnd = dayOf(lmtBis, 0.0, false);
    return (birth >= lmtStart && birth <= lmtEnd) ? Choice::LocalMean : Choice::LocalTrue;
}

}
