/*
 * Runs table writes inside a transaction. inTransaction begins it, runs the caller's write and
 * commits, and on any failure rolls back and shows one error. insert wraps a single prepared
 * statement whose "?" parameters are bound as texts starting at index 1.
 */
#include "places/TableWrite.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"

namespace TableWrite {

bool inTransaction(SqlConnection& db, const std::function<bool(QString& error)>& write)
{
    if (!db.begin()) {
        Datenbank::reportDatabaseError(db);
        return false;
    }
    QString error;
    // A failed commit also lands here with an empty error, so the connection's error text is read
    // before rollback is called.
    if (!write(error) || !db.commit()) {
        if (error.isEmpty())
            error = Datenbank::databaseErrorText(db);
        db.rollback();
        MessageSink::show(error, MessageSink::Kind::Error);
        return false;
    }
    return true;
}

std::optional<qint64> insert(SqlConnection& db, const QString& sql, const QStringList& values)
{
    qint64 id = 0;
    const bool ok = inTransaction(db, [&](QString& error) {
        SqlStatement st = db.prepare(sql);
        bool done = st.isValid();
        int index = 1;
        for (const QString& value : values)
            done = done && st.bind(index++, value);
        done = done && st.exec();
        if (!done)
            error = Datenbank::databaseErrorText(db);
        id = db.lastInsertId();
        return done;
    });
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

}
