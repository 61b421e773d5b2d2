#include "entry/CountryTable.h"

#include "core/Calendar.h"
#include "core/TextHelpers.h"
#include "db/DbIntegrity.h"
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

namespace {

CountryRow readRow(const SqlStatement& st)
{
    // Columns by position: 0 ID, 1 Land, 2 L_Iso, 3 L_Kfz, 4 Zeitzone, 5 UTC, 6 tzName, 7 LMT_bis.
    return CountryRow {st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6), st.text(7)};
}

double dayOf(const QString& date, double hours, bool julian)
{
    return Module1::julianDay(date, hours, julian ? CalendarMode::Julian : CalendarMode::Auto).value_or(0.0);
}

}

std::optional<QList<CountryRow>> CountryTable::all() const
{
    SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT ID, Land, L_Iso, L_Kfz, Zeitzone, UTC, tzName, LMT_bis FROM Laender ORDER BY ID"));
    if (!st.isValid())
        return std::nullopt;
    QList<CountryRow> rows;
    while (st.next())
        rows.append(readRow(st));
    if (st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    return rows;
}

std::optional<CountryRow> CountryTable::byName(const QString& name) const
{
    SqlStatement st = m_db.prepare(QStringLiteral(
        "SELECT ID, Land, L_Iso, L_Kfz, Zeitzone, UTC, tzName, LMT_bis FROM Laender WHERE Land = ?1 ORDER BY Land"));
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
    if (birth >= lower)
        return birth >= upper ? Choice::TableZone : Choice::Unchanged;
    const double lmtEnd = dayOf(lmtBis, 0.0, false);
    return (birth >= lmtStart && birth <= lmtEnd) ? Choice::LocalMean : Choice::LocalTrue;
}

}
