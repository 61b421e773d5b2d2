#pragma once
// The zone table ZeitZonen as the zone table window uses it: the rows that
// match the birth-data zone, the local mean and true time zones worked out
// for the birth place, new rows, and the zone handed back. Columns in table
// order: ID, ZeitZone (the zone word), ZZBeschr, ZZGrenze, ZZStd (hours to add
// to local time to get UT), SZStd (summer hours).

#include "entry/PlacePartner.h"

#include <QString>
#include <QVariantList>

#include <optional>

class SqlConnection;

namespace ZoneTable {

inline const QString kTable = QStringLiteral("ZeitZonen");
// Column widths of the zone list in points; 0 hides a column.
inline constexpr int kColumnWidths[] = {0, 50, 170, 85, 45, 40};

// The five text columns of a row (or the window's fields under them).
struct ZoneRow {
    QString zeitZone;
    QString beschr;
    QString grenze;
    QString zzStd;
    QString szStd;
};

// The zone word of a zone text: its first piece split at blanks, upper-cased
// ("mez -1" -> "MEZ"; " MEZ" -> "": every row matches).
QString zoneWord(const QString& zoneText);
// The country code of the birth-data field: three characters at most,
// trailing blanks removed, upper-cased.
QString countryCode(const QString& land);

// The rows whose zone word begins with `word`; every row.
QString likeQuery();
QVariantList likeParams(const QString& word);
QString allQuery();

// "Die Zeitzone <word> für <country> wurde nicht gefunden!. ..."
QString notFoundMessage(const QString& word, const QString& country);

enum class RowKind { LocalMean, LocalTrue, Other };
// By the first three letters of the zone word, case ignored: "LMT", "MOZ",
// "WMT" local mean time; "LAT", "WOZ" local true time.
RowKind rowKind(const QString& zeitZone);

// A clicked row as the fields take it. Local mean time: the hours of the
// longitude ("-0,7717", "0" summer hours) and the universal time of the birth
// time; local true time: mean time hours plus the equation of time for the
// birth date, time and place; other rows as they are stored.
struct Picked {
    ZoneRow fields;
    std::optional<QString> utZeit; // local mean time rows: "hh:mm:ss"
};
Picked pickRow(const ZoneRow& row, const PlacePartner::Moment& birth, const QString& longitude,
    const QString& latitude);

// The zone text handed back: the zone word without trailing blanks, one blank,
// the hours as they stand ("MEZ -1").
QString handBackText(const ZoneRow& fields);

// Stores the fields as a new row in a transaction of its own; none when the
// database refused (the error shown, the transaction rolled back).
std::optional<qint64> insertZone(SqlConnection& db, const ZoneRow& fields);

// "Ok": the zone text into the partner's zone field and field 11 of the entry
// record, the summer hours into the partner's, the focus on the zone field.
void handBack(const ZoneRow& fields, PlacePartner& partner);

}
