#pragma once
// The zone names of table TimeZones as the time-zone name window offers them
// for the place the places window works on: the countries in name order, the
// zone names of one country, the window height for their count, and what a
// click on a zone name does to the places window (its partner).

#include "entry/CountryTable.h"
#include "places/PlaceExchange.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class QObject;
class SqlConnection;

// The places window as the time-zone name window sees it.
class ZoneNamePartner {
public:
    virtual ~ZoneNamePartner() = default;
    virtual QString zoneCountry() const = 0; // EditLand
    virtual void setZoneCountry(const QString& code) = 0;
    virtual QString zoneLongitude() const = 0; // EditOrtLaenge
    virtual QString zoneLatitude() const = 0; // EditOrtBreite
    virtual void setZoneNameField(const QString& name) = 0; // EditTZName
    virtual void setZoneField(const QString& zone) = 0; // EditZZ
    // True when the places list holds rows.
    virtual bool hasPlaceRows() const = 0;
    // Stores the name in the selected place row (by its ID) and its list
    // cell; the name the row holds afterwards (the stored one when the
    // database refused), none without a selected row or when the row cannot
    // be read.
    virtual std::optional<QString> storeZoneName(const QString& name) = 0;
    // The focus on "Neu".
    virtual void focusNewPlace() = 0;
    virtual QObject* zonePartnerObject() = 0;
};

namespace ZoneNames {

inline const QString kTable = QStringLiteral("TimeZones");
// Column widths of the zone-name list in points (ID hidden).
inline constexpr int kColumnWidths[] = {0, 35, 200, 50};

// Height of the window for that many zone names: 13 points a row and 106.
constexpr int windowHeight(int rows)
{
    return 13 * rows + 106;
}

// The countries of Laender ordered by name; none when the table cannot be read.
std::optional<QList<CountryRow>> countriesByName(SqlConnection& db);

// The zone names of a country (code without trailing blanks).
QString zoneNamesQuery();
QVariantList zoneNamesParams(const QString& code);

// "Die Tabelle 'Laender' ist leer oder existiert nicht." and the advice.
QString noCountryRowMessage();

// A click on a zone name (`code` its country code): the name and the code go
// into the places window; without places listed the focus goes to "Neu" and
// true is returned (the click is consumed). Otherwise the place's zone of the
// present moment goes into its zone field and the name is stored with the
// selected place, the name field showing what the row then holds.
bool zoneNameClicked(ZoneNamePartner& partner, const QString& name, const QString& code,
    const PlaceExchange::Clock& clock);

}
