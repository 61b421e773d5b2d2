#include "db/DisplayDatabaseError.h"

#include "core/MessageSink.h"
#include "core/UniversalTime.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlConnection.h"

#include <QDir>

namespace {

// SQLITE_READONLY
constexpr int kReadOnlyCode = 8;
// SQLITE_FULL: SQLite's file layer could not write for lack of space (ENOSPC).
constexpr int kFullCode = 13;

}

namespace Module1 {

QString readOnlyText(const SqlConnection& db)
{
    if (!db.isReadOnly())
        return QString();
    return QStringLiteral("Die Datenbank %1 ist nur zum Lesen geöffnet: die Änderung wurde nicht gespeichert.")
        .arg(QDir::toNativeSeparators(db.fileName()));
}

bool isDiskFull(int sqliteCode)
{
    return (sqliteCode & 0xff) == kFullCode;
}

QString diskFullText(const SqlConnection& db, int sqliteCode)
{
    if (!isDiskFull(sqliteCode))
        return QString();
    return QStringLiteral("Der Datenträger ist voll: die Datenbank %1 kann nicht wachsen, die Änderung wurde nicht "
                          "gespeichert.")
        .arg(QDir::toNativeSeparators(db.fileName()));
}

QString heldText(const SqlConnection& db, int sqliteCode)
{
    if (!Datenbank::heldByOtherProgram(sqliteCode))
        return QString();
    return QStringLiteral("Die Datenbank %1 konnte nicht geändert werden: %2 Die Änderung wurde nicht gespeichert.")
        .arg(QDir::toNativeSeparators(db.fileName()), Datenbank::heldByOtherProgramText());
}

QString readFailureText(const QString& file, int sqliteCode, const QString& message)
{
    if (Datenbank::heldByOtherProgram(sqliteCode)) {
        return QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: %2")
            .arg(QDir::toNativeSeparators(file), Datenbank::heldByOtherProgramText());
    }
    return QStringLiteral("Database Fehler: ") + QString::number(sqliteCode) + QStringLiteral("\n\n") + message;
}

QString readFailureText(const SqlConnection& db)
{
    return readFailureText(db.fileName(), db.errorCode(), db.errorMessage());
}

QString databaseErrorText(const SqlConnection& db)
{
    if (!db.isOpen() && db.errorCode() == 0)
        return QStringLiteral("Database Fehler: keine Datenbank geöffnet.");
    // A database opened for reading only refuses every change with this code
    // (or none left after the rollback that followed).
    if (db.isReadOnly() && (db.errorCode() == kReadOnlyCode || db.errorCode() == 0))
        return readOnlyText(db);
    QString cause = diskFullText(db, db.errorCode());
    if (cause.isEmpty())
        cause = heldText(db, db.errorCode());
    return QStringLiteral("Database Fehler: ") + QString::number(db.errorCode()) + QStringLiteral("\n\n")
        + (cause.isEmpty() ? db.errorMessage() : cause);
}

void DisplayDatabaseError(SqlConnection& db, bool rollback)
{
    // The text before the rollback clears the error; the rollback before the
    // message, which waits for the user: a refused commit holds the file
    // against every reader (the lists' readings of the program among them)
    // until it is rolled back. A rollback outside a transaction would only
    // raise a second error.
    const QString text = databaseErrorText(db);
    if (rollback && db.isOpen() && db.inTransaction())
        db.rollback();
    MessageSink::show(text, MessageSink::Kind::Error);
}

void DisplayDatabaseError(bool rollback)
{
    DisplayDatabaseError(Datenbank::DuvirOV(), rollback);
}

DbSchema::Names FieldNamesToHeaders(SqlConnection& db, const QString& table)
{
    if (!db.isOpen())
        return DbSchema::Names::unread();
    // The table must exist; its stored name then goes into the PRAGMA as a
    // quoted identifier (PRAGMA takes no bound parameters).
    SqlStatement find = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE"));
    if (!find.isValid() || !find.bind(1, table))
        return DbSchema::Names::unread();
    if (!find.next())
        return find.lastStep() == SqlStatement::Step::Error ? DbSchema::Names::unread() : DbSchema::Names();
    QString stored = find.text(0);
    stored.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    SqlStatement st = db.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(stored));
    QStringList names;
    while (st.next())
        names << st.text(1); // cid, name, type, ...
    if (!st.isValid() || st.lastStep() == SqlStatement::Step::Error)
        return DbSchema::Names::unread();
    return DbSchema::Names(names);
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

void installLaenderLookup()
{
    setLmtBisLookup([](const QString& code) { return LaenderLmtBis(Datenbank::DuvirOV(), code); });
}

}
