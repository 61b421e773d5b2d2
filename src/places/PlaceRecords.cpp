#include "places/PlaceRecords.h"

#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "places/TableWrite.h"

namespace PlaceRecords {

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
    return TableWrite::insert(db,
        QStringLiteral(
            "INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) VALUES (?, ?, ?, ?, ?, ?)"),
        {fields.ortName, fields.breite, fields.laenge, fields.land, fields.zz, fields.tzName});
}

bool deletePlace(SqlConnection& db, qint64 id)
{
    return TableWrite::inTransaction(db, [&](QString& error) {
        SqlStatement st = db.prepare(QStringLiteral("DELETE FROM Orte WHERE ID = ?"));
        const bool done = st.isValid() && st.bind(1, id) && st.exec();
        if (!done)
            error = Datenbank::databaseErrorText(db);
        return done;
    });
}

}
