#include "db/DisplayDatabaseError.h"

#include "core/MessageSink.h"
#include "db/SqlConnection.h"

namespace Module1 {

QString databaseErrorText(const SqlConnection& db)
{
    if (!db.isOpen() && db.errorCode() == 0)
        return QStringLiteral("Database Fehler: keine Datenbank geöffnet.");
    return QStringLiteral("Database Fehler: ") + QString::number(db.errorCode()) + QStringLiteral("\n\n")
        + db.errorMessage();
}

void DisplayDatabaseError(SqlConnection& db, bool rollback)
{
    MessageSink::show(databaseErrorText(db), MessageSink::Kind::Error);
    // A rollback outside a transaction would only raise a second error.
    if (rollback && db.isOpen() && db.inTransaction())
        db.rollback();
}

QStringList FieldNamesToHeaders(SqlConnection& db, const QString& table)
{
    QStringList names;
    if (!db.isOpen())
        return names;
    SqlStatement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    if (!st.isValid() || !st.bind(1, table))
        return names;
    while (st.next())
        names << st.text(0);
    return names;
}

QString LaenderLmtBis(SqlConnection& db, const QString& countryCode)
{
    if (!db.isOpen())
        return QString();
    SqlStatement st = db.prepare(QStringLiteral("SELECT LMT_bis FROM Laender WHERE L_Iso = ?1 ORDER BY Land"));
    if (!st.isValid() || !st.bind(1, countryCode))
        return QString();
    if (!st.next())
        return QString();
    return st.text(0);
}

}
