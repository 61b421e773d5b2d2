/*
 * Supplies the time-zone name window with its countries sorted by name, the query and parameter
 * for one country's zone names and the empty-table message. zoneNameClicked passes a clicked name
 * through ZoneNamePartner into the places window.
 */
#include "places/ZoneNames.h"

#include "core/ChartState.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"

#include <algorithm>

namespace ZoneNames {

std::optional<QList<CountryRow>> countriesByName(SqlConnection& db)
{
    std::optional<QList<CountryRow>> rows = CountryTable(db).all();
    // stable_sort keeps countries with equal names in the order the table returned them; a failed
    // read passes on as none.
    if (rows)
        std::stable_sort(rows->begin(), rows->end(),
            [](const CountryRow& a, const CountryRow& b) { return a.land < b.land; });
    return rows;
}

QString zoneNamesQuery()
{
    return QStringLiteral("SELECT * FROM TimeZones WHERE CountryCode = ? ORDER BY CountryCode");
}

QVariantList zoneNamesParams(const QString& code)
{
    QString c = code;
    // Only trailing whitespace goes: "DE  " becomes "DE", and a leading blank stays.
    while (!c.isEmpty() && c.back().isSpace())
        c.chop(1);
    return {c};
}

QString noCountryRowMessage()
{
    return QStringLiteral("Die Tabelle 'Laender' ist leer oder existiert nicht.") + Module1::EOL()
        + QStringLiteral("Bitte in 'Datenbank' kontrollieren und eventuell importieren.");
}

bool zoneNameClicked(ZoneNamePartner& partner, const QString& name, const QString& code,
    const PlaceExchange::Clock& clock)
{
    const PlacePartner::Moment now = PlaceExchange::momentOf(clock());
    partner.setZoneNameField(name);
    partner.setZoneCountry(code);
    if (!partner.hasPlaceRows()) {
        partner.focusNewPlace();
        return true;
    }
    partner.setZoneField(Module1::Get_ZZName(
        name, now.date, now.time, partner.zoneCountry(), partner.zoneLongitude(), partner.zoneLatitude()));
    // The row's name after the write replaces the clicked one, so a refused write shows the stored
    // name.
    if (const std::optional<QString> stored = partner.storeZoneName(name))
        partner.setZoneNameField(*stored);
    return false;
}

}
