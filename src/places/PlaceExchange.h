#pragma once
// What passes between the places window and its partner (entry/PlacePartner.h):
// the hand-in of the partner's place when the window opens, the checks on
// "Ok", the hand-back on the partner's road with the zone worked out anew,
// and the zone of a clicked place row. The present moment comes from a clock
// given by the caller.

#include "entry/PlacePartner.h"
#include "places/PlaceFields.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace PlaceExchange {

using Clock = std::function<QDateTime()>;
// The computer's local date and time.
Clock systemClock();

// The moment texts of a local date and time: "dd.MM.yyyy" and "hh:mm:ss".
PlacePartner::Moment momentOf(const QDateTime& local);

// The partner's fields as the window's: all six from the birth-data window;
// from the settings window all but the time-zone name, which keeps `fields`',
// and the zone is the one the partner's time-zone name has at the present
// moment of `clock` (the partner's zone text when it has none then).
void handIn(const PlacePartner& partner, PlaceFields& fields, const Clock& clock);

// A refusal on "Ok": the field that gets the error colour and the focus, and
// the message. `inLine`: the message belongs in the window's message line,
// where the coordinate checks write theirs; otherwise it is shown in a box
// first.
struct Refusal {
    PlacePartner::Field field;
    QString message;
    bool inLine = false;
};

// True when the time-zone database knows the name ("Europe/Berlin").
bool knownZoneName(const QString& tzName);

// Checks before anything is handed back. Both roads: latitude and longitude
// given, then a known time-zone name; each in the message line, saying what
// is missing (missingCoordinates(), PlaceRecords::missingLatitude() and
// missingLongitude(), missingZoneName(), unknownZoneName()). Birth-data road:
// latitude and longitude without a leading minus ("geoBreite und geoLänge
// Dürfen nicht <0 sein!"), a place name ("fehlender Ortsname!").
std::optional<Refusal> check(const PlaceFields& fields, PlacePartner::Road road);
QString missingCoordinates();
QString missingZoneName();
QString unknownZoneName(const QString& tzName);

// True when two zone texts name different zones: the zone words compared
// without letter case, the hours as numbers ("CET -1,0" equals "cet -1").
bool zonesDiffer(const QString& a, const QString& b);

// The question asked when the zone worked out for the place differs from the
// partner's zone; answered "Neu" (take the new zone) or "Alt". Not asked when
// the partner has no zone: the new one is taken.
QString zoneQuestion(const QString& newZone, const QString& oldZone);

// The message line after a look-up that found no place: the name typed is
// not in the list, its coordinates (and zone name) can be typed.
QString notInListMessage(const QString& ortName);

// The country code field when left: its first two characters, padded with
// blanks to two ("D" -> "D ", "DEU" -> "DE").
QString landOnLeave(const QString& text);

// The zone of a place for the partner's moment (the present moment on the
// settings road or without a moment); none without a partner.
std::optional<QString> zoneForPartner(const PlaceFields& fields, const PlacePartner* partner, const Clock& clock);

// Hands the checked fields back on the partner's road; `fields.zz` becomes
// the zone worked out. Birth-data road: place, coordinates, country, zone
// name; summer hours emptied; focus on the source; the zone question when
// the zones differ, the new zone without a question when the partner had
// none. Settings road: the fields with the zone of the present moment. Call
// check() first.
void handBack(PlaceFields& fields, PlacePartner& partner, const Clock& clock);

}
