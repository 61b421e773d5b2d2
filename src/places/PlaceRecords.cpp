#include "places/PlaceRecords.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"

#include <functional>

namespace PlaceRecords {

namespace {

// Runs `write` in a transaction of its own. A refusal is shown ("Database
// Fehler: ", code and message, read while the statement still stands) and the
// transaction rolled back.
bool inTransaction(SqlConnection& db, const std::function<bool(QString& error)>& write)
{
    if (!db.begin()) {
        Datenbank::reportDatabaseError(db);
        return false;
    }
    QString error;
    if (!write(error) || !db.commit()) {
        if (error.isEmpty())
            error = Datenbank::databaseErrorText(db);
        db.rollback();
        MessageSink::show(error, MessageSink::Kind::Error);
        return false;
    }
    return true;
}

}

QString countryQuery()
{
    return QStringLiteral("SELECT * FROM Orte WHERE Land = ?");
}

QVariantList countryParams(const QString& land)
{
    return {land};
}

QString nameQuery()
{
    return QStringLiteral("SELECT * FROM Orte WHERE OrtName LIKE ?");
}

QVariantList nameParams(const QString& name)
{
    return {name + u'%'};
}

QString allQuery()
{
    return QStringLiteral("SELECT * FROM Orte");
}

std::optional<qint64> insertPlace(SqlConnection& db, const PlaceFields& fields)
{
    qint64 id = 0;
    const bool ok = inTransaction(db, [&](QString& error) {
        SqlStatement st = db.prepare(QStringLiteral(
            "INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) VALUES (?, ?, ?, ?, ?, ?)"));
        bool done = st.isValid();
        int index = 1;
        for (const QString& value :
            {fields.ortName, fields.breite, fields.laenge, fields.land, fields.zz, fields.tzName})
            done = done && st.bind(index++, value);
        done = done && st.exec();
        if (!done)
            error = Datenbank::databaseErrorText(db);
        id = db.lastInsertId();
        return done;
    });
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

bool deletePlace(SqlConnection& db, qint64 id)
{
    return inTransaction(db, [&](QString& error) {
        SqlStatement st = db.prepare(QStringLiteral("DELETE FROM Orte WHERE ID = ?"));
        const bool done = st.isValid() && st.bind(1, id) && st.exec();
        if (!done)
            error = Datenbank::databaseErrorText(db);
        return done;
    });
}

}
