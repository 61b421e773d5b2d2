#pragma once
// The chart of the moment a body stands on an angle of the radix place: the
// ephemeris engine's rise and set search (AC, DC) or meridian transit search
// (MC, IC) from the radix date on, and the reading of its reply.

#include "derived/EngineMoment.h"

#include <QString>

#include <optional>

namespace BodyOnAngle {

enum Angle { AC = 0, MC = 1, DC = 2, IC = 3 };

// "AC", "MC", "DC", "IC"; empty outside 0..3.
QString angleName(int angle);

// Body rows 0..11 (Sun..Pluto, the node, the opposite node); only 0..9 are
// searched, the node rows keep the radix moment.
inline bool searched(int body)
{
    return body >= 0 && body <= 9;
}
// The Sun on MC or IC stands there at 12:00:00 or 00:00:00 local true time.
inline bool sunOnMeridian(int body, int angle)
{
    return body == 0 && (angle == MC || angle == IC);
}

// A coordinate in degrees as the engine reads it: decimal point, at most seven
// decimals, no trailing zeros ("-58.38", "16.3666667", "0").
QString engineNumber(double degrees);

// A date text "dd.MM.yyyy" (its " jul" mark dropped) in the engine's own form
// for the calendar given: "01.03.1500jul" Julian, "15.06.1990" Gregorian. The
// calendar word is part of the date's word: a separate "jul" is not read as
// the date's calendar. Empty when the date cannot be read.
std::optional<QString> engineDate(const QString& date, bool julian);

// The engine arguments of the search from engineDate() on, longitude and
// latitude in signed degrees (east and north positive). The engine answers in
// the calendar of the date it was given.
QString command(int body, int angle, const QString& engineDate, double longitude, double latitude);

// The event in the reply: the lines split at "," and trimmed; AC takes the
// "rise" date and time, DC the "set" ones, MC "mtransit", IC "itransit", each
// from the first line that has a date there ("-" is none). Empty when no line
// has a usable one.
std::optional<EngineMoment> readReply(const QString& reply, int angle);

}
