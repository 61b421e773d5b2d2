/*
 * Holds the SQL texts and bound parameters for reading table Orte, the refusal messages for a
 * place's name and coordinates, and the writes that add or delete a place. Values go in through
 * "?" placeholders. Coordinate refusals reuse the field's own lost-focus check, so the message
 * matches what the field itself shows when it is left.
 */
#include "places/PlaceRecords.h"

#include "core/FieldChecks.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "entry/BirthAcceptance.h"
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
    // The appended "%" makes LIKE match names that begin with the text.
    return {name + u'%'};
}

QString allQuery()
{
    return QStringLiteral("SELECT * FROM Orte");
}

QString missingLatitude()
{
    return QStringLiteral("Es fehlt die geoBreite (z. B. 48.08.15 N).");
}

QString missingLongitude()
{
    return QStringLiteral("Es fehlt die geoLänge (z. B. 011.34.32 O).");
}

namespace {

std::optional<QString> refusedCoordinate(const QString& text, GeoKind kind)
{
    const bool longitude = kind == GeoKind::Longitude;
    // Left empty the field would be padded to "00.00.00" and asked for its
    // hemisphere letter; the coordinate is missing altogether.
    if (text.trimmed().isEmpty())
        return longitude ? missingLongitude() : missingLatitude();
    // A coordinate for which canonicalCoordinate gives a non-empty text is accepted.
    if (!BirthAcceptance::canonicalCoordinate(text, longitude).isEmpty())
        return std::nullopt;
    // The message the field itself gives when it is left with this text.
    FieldModel field;
    field.text = text;
    bool errFlg = false;
    Module1::chkGeoLostFocus(field, kind, errFlg);
    if (field.look == FieldLook::Error && !field.label.isEmpty())
        return field.label;
    // The range message is the fallback when the check shows no error label.
    return FieldMessages::range();
}

}

std::optional<QString> refusedCell(int column, const QString& text)
{
    switch (column) {
    // Only a blank name is refused; any other text passes.
    case kNameColumn:
        if (text.trimmed().isEmpty())
            return QStringLiteral("fehlender Ortsname!");
        return std::nullopt;
    case kLatitudeColumn:
        return refusedCoordinate(text, GeoKind::Latitude);
    case kLongitudeColumn:
        return refusedCoordinate(text, GeoKind::Longitude);
    // Columns other than name and coordinates are never refused.
    default:
        return std::nullopt;
    }
}

std::optional<Refusal> refusedPlace(const PlaceFields& fields)
{
    // Name, then latitude, then longitude: the first refusal found is returned.
    const std::pair<int, const QString*> checked[]
        = {{kNameColumn, &fields.ortName}, {kLatitudeColumn, &fields.breite}, {kLongitudeColumn, &fields.laenge}};
    for (const auto& [column, text] : checked) {
        if (std::optional<QString> message = refusedCell(column, *text))
            return Refusal {column, *message};
    }
    return std::nullopt;
}

std::optional<qint64> insertPlace(SqlConnection& db, const PlaceFields& fields)
{
    // The zone text zz is stored in column Modus; the result is TableWrite::insert's optional.
    return TableWrite::insert(db,
        QStringLiteral(
            "INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) VALUES (?, ?, ?, ?, ?, ?)"),
        {fields.ortName, fields.breite, fields.laenge, fields.land, fields.zz, fields.tzName});
}

bool deletePlace(SqlConnection& db, qint64 id)
{
    // On failure the database's error text is handed to inTransaction through error.
    return TableWrite::inTransaction(db, [&](QString& error) {
        SqlStatement st = db.prepare(QStringLiteral("DELETE FROM Orte WHERE ID = ?"));
        // When the statement cannot be prepared, bind and exec are skipped and the delete counts
        // as failed.
        const bool done = st.isValid() && st.bind(1, id) && st.exec();
        if (!done)
            error = Datenbank::databaseErrorText(db);
        return done;
    });
}

}
