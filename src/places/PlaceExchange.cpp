/*
 * Moves the six place texts between the places window and its partner. handIn copies the partner's
 * texts into PlaceFields, check refuses fields that could make no chart, and handBack writes them
 * back on the partner's road with the zone text worked out anew through Module1. Every present
 * moment is read from the caller's Clock; on the birth-data road the partner's own zone moment
 * goes first when it has one. The header asks for check() before handBack().
 */
#include "places/PlaceExchange.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "entry/EntryZone.h"
#include "places/PlaceRecords.h"

#include <QTimeZone>

#include <cmath>

namespace PlaceExchange {

using Field = PlacePartner::Field;
using Road = PlacePartner::Road;

Clock systemClock()
{
    // The returned clock reads the local date and time anew at each call, not once when it is
    // made.
    return [] { return QDateTime::currentDateTime(); };
}

PlacePartner::Moment momentOf(const QDateTime& local)
{
    // Both texts are zero-padded to fixed width, the form the Module1 zone functions here are
    // given.
    return {local.date().toString(QStringLiteral("dd.MM.yyyy")), local.time().toString(QStringLiteral("HH:mm:ss"))};
}

bool knownZoneName(const QString& tzName)
{
    // Blanks around the name are dropped; an empty name is refused without asking QTimeZone.
    const QByteArray id = tzName.trimmed().toUtf8();
    return !id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id);
}

void handIn(const PlacePartner& partner, PlaceFields& fields, const Clock& clock)
{
    // The five texts both roads share come first; the zone name is copied only on the birth-data
    // road.
    fields.ortName = partner.placeText(Field::Ort);
    fields.breite = partner.placeText(Field::Breite);
    fields.laenge = partner.placeText(Field::Laenge);
    fields.land = partner.placeText(Field::Land);
    fields.zz = partner.placeText(Field::Zone);
    if (partner.placeRoad() == Road::BirthData) {
        fields.tzName = partner.placeText(Field::ZoneName);
        return;
    }
    // The settings keep the zone text of the day the home place was chosen
    // (summer or winter); the field shows its zone name's zone of today, as
    // "Ok" hands it back. Without a zone of today the text stays.
    const QString tzName = partner.placeText(Field::ZoneName);
    // With an empty or unknown zone name, fields.zz keeps the partner's zone text copied above.
    if (!knownZoneName(tzName))
        return;
    const PlacePartner::Moment now = momentOf(clock());
    // The country and coordinates just copied go into the look-up; when it reports no success, the
    // copied zone text stays.
    const Module1::ZoneTextResult today
        = Module1::zoneText(tzName, now.date, now.time, fields.land, fields.laenge, fields.breite, {});
    if (today.ok)
        fields.zz = today.text;
}

namespace {

bool leadingMinus(const QString& coordinate)
{
    // Only a minus as the first non-blank character counts, so "48.08.15 S" passes.
    return coordinate.trimmed().startsWith(u'-');
}

}

std::optional<Refusal> check(const PlaceFields& fields, Road road)
{
    // No chart can be made without coordinates or a zone name; the message
    // line says which is missing.
    if (fields.breite.trimmed().isEmpty() && fields.laenge.trimmed().isEmpty())
        return Refusal {Field::Breite, missingCoordinates(), true};
    // Latitude is checked before longitude, so the refusal lands on the first empty one, with the
    // message PlaceRecords gives for that empty column.
    const struct {
        Field field;
        int column;
        const QString& text;
    } coordinates[] = {{Field::Breite, PlaceRecords::kLatitudeColumn, fields.breite},
        {Field::Laenge, PlaceRecords::kLongitudeColumn, fields.laenge}};
    for (const auto& c : coordinates) {
        if (c.text.trimmed().isEmpty())
            return Refusal {c.field, PlaceRecords::refusedCell(c.column, c.text).value_or(QString()), true};
    }
    // The zone name is checked only after both coordinates, on both roads.
    if (fields.tzName.trimmed().isEmpty())
        return Refusal {Field::ZoneName, missingZoneName(), true};
    if (!knownZoneName(fields.tzName))
        return Refusal {Field::ZoneName, unknownZoneName(fields.tzName), true};
    // The settings road ends its checks here, so negative coordinates and an empty place name pass
    // on it.
    if (road != Road::BirthData)
        return std::nullopt;
    const QString negative = QStringLiteral("geoBreite und geoLänge Dürfen nicht <0 sein!");
    // These refusals leave inLine false, so their message is shown in a box first.
    if (leadingMinus(fields.breite))
        return Refusal {Field::Breite, negative};
    if (leadingMinus(fields.laenge))
        return Refusal {Field::Laenge, negative};
    if (fields.ortName.trimmed().isEmpty())
        return Refusal {Field::Ort, QStringLiteral("fehlender Ortsname!")};
    return std::nullopt;
}

QString missingCoordinates()
{
    return QStringLiteral("Es fehlen geoBreite und geoLänge (z. B. 48.08.15 N und 011.34.32 O).");
}

QString missingZoneName()
{
    return QStringLiteral("Es fehlt der TZName (z. B. Europe/Berlin): mit „?“ aus der Liste wählen.");
}

QString unknownZoneName(const QString& tzName)
{
    return QStringLiteral("Der TZName „%1“ ist unbekannt: mit „?“ aus der Liste wählen.").arg(tzName.trimmed());
}

bool zonesDiffer(const QString& a, const QString& b)
{
    // Different zone words mean different zones, whatever the hours.
    if (!TextHelpers::sameText(EntryZone::zoneWord(a), EntryZone::zoneWord(b)))
        return true;
    bool foundA = false;
    bool foundB = false;
    const double hoursA = TextHelpers::leadingNumber(EntryZone::zoneRest(a), &foundA);
    const double hoursB = TextHelpers::leadingNumber(EntryZone::zoneRest(b), &foundB);
    // One text with hours and one without differ; two without hours and with the same word are
    // equal.
    if (foundA != foundB)
        return true;
    // Zone hours are written with at most four decimals.
    return foundA && std::abs(hoursA - hoursB) > 0.00005;
}

QString zoneQuestion(const QString& newZone, const QString& oldZone)
{
    return QStringLiteral("Neu: ") + newZone + Module1::EOL() + QStringLiteral(" Alt:  ") + oldZone + Module1::EOL()
        + QStringLiteral("Soll der alte Wert stehen bleiben?");
}

QString notInListMessage(const QString& ortName)
{
    const QString name = ortName.trimmed();
    // Without a name the message says "Der Ort" instead of a quoted empty name.
    const QString what = name.isEmpty() ? QStringLiteral("Der Ort") : u'„' + name + u'“';
    return what + QStringLiteral(" steht nicht in der Liste: Breite, Länge und TZName bitte eintragen.");
}

QString landOnLeave(const QString& text)
{
    // "D" becomes "D   " and then "D "; empty text becomes two blanks.
    return (text + QStringLiteral("  ")).left(2);
}

namespace {

QString zoneAt(const PlaceFields& fields, const PlacePartner::Moment& moment)
{
    return Module1::Get_ZZName(fields.tzName, moment.date, moment.time, fields.land, fields.laenge, fields.breite);
}

PlacePartner::Moment partnerMoment(const PlacePartner& partner, const Clock& clock)
{
    // On the settings road, or when the partner gives no moment, the clock's present moment is
    // used.
    if (partner.placeRoad() == Road::BirthData) {
        if (const std::optional<PlacePartner::Moment> m = partner.zoneMoment())
            return *m;
    }
    return momentOf(clock());
}

}

std::optional<QString> zoneForPartner(const PlaceFields& fields, const PlacePartner* partner, const Clock& clock)
{
    // Without a partner the clock is not read.
    if (!partner)
        return std::nullopt;
    return zoneAt(fields, partnerMoment(*partner, clock));
}

void handBack(PlaceFields& fields, PlacePartner& partner, const Clock& clock)
{
    // Place, coordinates and country are written first on both roads.
    partner.setPlaceText(Field::Ort, fields.ortName);
    partner.setPlaceText(Field::Breite, fields.breite);
    partner.setPlaceText(Field::Laenge, fields.laenge);
    partner.setPlaceText(Field::Land, fields.land);
    // The settings road gets the zone of the present moment without a question and without
    // touching the summer hours.
    if (partner.placeRoad() == Road::Settings) {
        partner.setPlaceText(Field::ZoneName, fields.tzName);
        fields.zz = zoneAt(fields, momentOf(clock()));
        partner.setPlaceText(Field::Zone, fields.zz);
        partner.placeHandedBack();
        return;
    }
    fields.zz = zoneAt(fields, partnerMoment(partner, clock));
    partner.setPlaceText(Field::ZoneName, fields.tzName);
    // Summer hours are emptied before the question and reset with true only when the new zone is
    // taken.
    partner.resetSummerHours(false);
    partner.focusPlaceField(Field::Quelle);
    // The old zone is read before anything writes the Zone field.
    const QString oldZone = partner.placeText(Field::Zone);
    // With no old zone there is nothing to keep: the place's zone is taken
    // without a question.
    const bool takeNew = oldZone.trimmed().isEmpty()
        || (zonesDiffer(fields.zz, oldZone)
            && MessageSink::ask(zoneQuestion(fields.zz, oldZone), {QStringLiteral("Neu"), QStringLiteral("Alt")},
                   QString(), {0, 1})
                == 0);
    if (takeNew) {
        partner.setPlaceText(Field::Zone, fields.zz);
        partner.resetSummerHours(true);
    }
    // ErrFlg is cleared whatever the answer; placeHandedBack comes last on both roads.
    m1().windows.ErrFlg = false;
    partner.placeHandedBack();
}

}
