#pragma once
// The rows of table Orte that the places window lists, adds and deletes. Every
// value goes in as a bound parameter (names such as "L'Aquila" carry quotes).
// Columns in table order: ID, OrtName, OrtBreite, OrtLaenge, Land, Modus (the
// zone text stored with the place), tzName, adm1 .. adm4, geoID.

#include "places/PlaceFields.h"

#include <QString>
#include <QVariantList>

#include <optional>

class SqlConnection;

namespace PlaceRecords {

inline const QString kTable = QStringLiteral("Orte");

// Column widths of the place list in points; 0 hides a column.
inline constexpr int kColumnWidths[] = {0, 210, 85, 90, 35, 0, 150, 30, 85, 85, 85, 85};

// The places of one country: the code compared exactly as given.
QString countryQuery();
QVariantList countryParams(const QString& land);
// The places of every country whose names begin with `name`.
QString nameQuery();
QVariantList nameParams(const QString& name);
// Every place.
QString allQuery();

// The columns a place cannot do without.
inline constexpr int kNameColumn = 1;
inline constexpr int kLatitudeColumn = 2;
inline constexpr int kLongitudeColumn = 3;
// The GeoNames id of a shipped place; empty for one the user added.
inline constexpr int kGeoIdColumn = 11;

// The message for an empty coordinate field.
QString missingLatitude();
QString missingLongitude();

// Why a place cannot be stored: its column and the message of that field
// ("fehlender Ortsname!", missingLatitude() / missingLongitude(), or what the
// coordinate check of the field says: "Eingabefehler! Wertebereich
// überschritten.", "Es fehlt die O/W- bzw. N/S-Kennzeichnung.").
struct Refusal {
    int column;
    QString message;
};

// A cell text the place cannot be charted with: an empty name or coordinate,
// a latitude beyond 90 degrees or a longitude beyond 180, a coordinate that is
// no coordinate. Other columns are taken as they are.
std::optional<QString> refusedCell(int column, const QString& text);
// The first field of a new place that refusedCell refuses, by column.
std::optional<Refusal> refusedPlace(const PlaceFields& fields);

// Stores the fields as a new row (adm1 .. adm4 and geoID empty) in a
// transaction of its own. The new ID; none when the database refused the
// row (the error has been shown and the transaction rolled back).
std::optional<qint64> insertPlace(SqlConnection& db, const PlaceFields& fields);

// Deletes the row with this ID in a transaction of its own. False when the
// database refused (the error has been shown, nothing is deleted).
bool deletePlace(SqlConnection& db, qint64 id);

}
