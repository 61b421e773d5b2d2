#pragma once
// Texts of times, angles, zodiac positions and geographic coordinates, and
// their numbers. Hours and degrees are doubles; north and east are positive.
// The degree mark is "º" (U+00BA); numbers are written with German decimals.
//
// Coordinate text: "48.03.25 N" (latitude, two-digit degrees, N/S) or
// "012.14.16 O" (longitude, three-digit degrees, O = east / W); stored texts
// may carry one or more blanks before the letter.

#include <QString>
#include <QStringView>

namespace Module1 {

// "hh:mm:ss" -> hours; the sign belongs to the hours field only ("-01:30:00" = -0.5).
double TimeStrToReal(QStringView text);
// Hours -> "hh:mm:ss"; negative input gets 24 added once, seconds round and
// carry, hours are not wrapped (23.99999 -> "24:00:00").
QString RealToTime(double hours);

// "dd.mm.ss" (with or without a hemisphere letter) -> degrees, no sign from the letter.
double GradStrToReal(QStringView text);

// Zodiac position texts of a longitude (tkzt from the shared state, or the
// default sign abbreviations when it is not filled):
//   0 15º30'45" Sti   3 15º30'45,0" Sti   4 05h30m45,0s   5 15º30'45"   8 15,5º  Sti
// The position is rounded once, to the last unit shown, and carried into the
// minutes, degrees and sign (29º59'59.5" Wid is 00º00'00" Sti; sidereal time
// wraps at 24h). Any other mode, or a longitude that is not a finite number,
// gives an empty text.
QString RealToGradTK(double longitude, int mode);
// The degree within its sign to a tenth, written with `pattern` ("00.0",
// "#0.0"): rounded once and carried, so 29.96 within a sign is 0.0 of the next.
QString degreeInSignText(double longitude, QStringView pattern);

// Degrees -> coordinate text; kind "B" latitude, "L" longitude, else empty.
QString RealToGeo(double degrees, QStringView kind);
// Coordinate text -> signed degrees: a last letter S or W (either case, after
// any number of blanks) makes it negative.
double GeoToReal(QStringView text);

}
