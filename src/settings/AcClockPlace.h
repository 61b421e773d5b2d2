#pragma once
// The home place of the AC clock as the page "AC-Uhr" edits it: elements 1..6
// of Module1.Acuhr (place, latitude, longitude, country code, zone text,
// time-zone name), and the test of the fields before "Speichern" takes them
// over.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace AcClockPlace {

// The six fields in the order of the elements 1..6.
enum Field { Ort = 0, Breite, Laenge, Land, Zone, ZoneName, kFieldCount };

// The time-zone name an empty element 6 gets when the window opens.
QString defaultZoneName();

// Elements 1..6 of `acuhr` (missing ones empty).
std::array<QString, kFieldCount> fromAcuhr(const QStringList& acuhr);
// `acuhr` with elements 1..6 replaced (the list grown to hold them).
void intoAcuhr(const std::array<QString, kFieldCount>& fields, QStringList& acuhr);

struct Refusal {
    Field field;
    QString message;
};

// Whether the fields can be stored: longitude ("013.24.38 O", also with
// two-digit degrees) and latitude ("48.03.25 N") in their full form with the
// hemisphere letter (one or two blanks before it) and within the ranges of
// the coordinate field checks, the time-zone name one that QTimeZone knows.
// The first field that fails, in the page's tab order (longitude, latitude,
// time-zone name), with its message.
std::optional<Refusal> check(const std::array<QString, kFieldCount>& fields);

}
