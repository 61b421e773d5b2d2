/*
 * Backs the zone table window. It builds prefix or full queries on ZeitZonen from the birth data's
 * zone word and sorts a clicked row by its zone word. For local mean or true time rows it replaces
 * the stored hours with hours worked out from the place's longitude. handBack gives the zone text
 * and summer hours to the PlacePartner, and insertZone stores a new row through TableWrite.
 */
#include "places/ZoneTable.h"

#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/LocalTime.h"
#include "core/TextHelpers.h"
#include "places/TableWrite.h"

#include <cmath>

namespace ZoneTable {

namespace {

QString trimmedRight(const QString& text)
{
    // Walks back over trailing whitespace only; an all-blank text gives an empty string.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Hours in [0, 24).
double dayHours(double hours)
{
    // fmod keeps the sign of its argument: -3 stays -3 and is shifted to 21; 27 gives 3.
    const double h = std::fmod(hours, 24.0);
    return h < 0 ? h + 24.0 : h;
}

}

QString zoneWord(const QString& zoneText)
{
    return trimmedRight(zoneText.section(u' ', 0, 0)).toUpper();
}

QString countryCode(const QString& land)
{
    return trimmedRight(land.left(3)).toUpper();
}

QString likeQuery()
{
    return QStringLiteral("SELECT * FROM ZeitZonen WHERE ZeitZone LIKE ?");
}

QVariantList likeParams(const QString& word)
{
    // The word becomes a prefix pattern: "MEZ" gives "MEZ%"; a % or _ inside the word keeps its
    // LIKE meaning.
    return {word + u'%'};
}

QString allQuery()
{
    return QStringLiteral("SELECT * FROM ZeitZonen");
}

QString notFoundMessage(const QString& word, const QString& country)
{
    return QStringLiteral("Die Zeitzone ") + word + QStringLiteral(" für ") + country
        + QStringLiteral(" wurde nicht gefunden!. Abbrechen oder manuell die SZ-Werte vervollständigen.");
}

RowKind rowKind(const QString& zeitZone)
{
    const QString head = zeitZone.left(3).toUpper();
    if (head == QLatin1String("LMT") || head == QLatin1String("MOZ") || head == QLatin1String("WMT"))
        return RowKind::LocalMean;
    if (head == QLatin1String("LAT") || head == QLatin1String("WOZ"))
        return RowKind::LocalTrue;
    return RowKind::Other;
}

Picked pickRow(const ZoneRow& row, const PlacePartner::Moment& birth, const QString& longitude,
    const QString& latitude)
{
    Picked p;
    p.fields = row;
    switch (rowKind(row.zeitZone)) {
    case RowKind::LocalMean: {
        const double hours = Module1::moz(longitude);
        // Birth time plus longitude hours, wrapped into one day: 23.5 hours plus 1.5 gives 25.0,
        // kept as 1.0 before RealToTime.
        p.utZeit = Module1::RealToTime(dayHours(Module1::TimeStrToReal(birth.time) + hours));
        p.fields.zzStd = Module1::localZoneHours(hours);
        p.fields.szStd = QStringLiteral("0");
        break;
    }
    case RowKind::LocalTrue: {
        const double hours
            = Module1::moz(longitude) + Module1::deltaE(birth.date, birth.time, longitude, latitude);
        p.fields.zzStd = Module1::localZoneHours(hours);
        p.fields.szStd = QStringLiteral("0");
        break;
    }
    case RowKind::Other:
        break;
    }
    return p;
}

QString handBackText(const ZoneRow& fields)
{
    return trimmedRight(fields.zeitZone) + u' ' + fields.zzStd;
}

std::optional<qint64> insertZone(SqlConnection& db, const ZoneRow& fields)
{
    return TableWrite::insert(db,
        QStringLiteral("INSERT INTO ZeitZonen (ZeitZone, ZZBeschr, ZZGrenze, ZZStd, SZStd) VALUES (?, ?, ?, ?, ?)"),
        {fields.zeitZone, fields.beschr, fields.grenze, fields.zzStd, fields.szStd});
}

void handBack(const ZoneRow& fields, PlacePartner& partner)
{
    const QString zone = handBackText(fields);
    partner.setPlaceText(PlacePartner::Field::Zone, zone);
    partner.setSummerHours(fields.szStd);
    partner.focusPlaceField(PlacePartner::Field::Zone);
}

}
