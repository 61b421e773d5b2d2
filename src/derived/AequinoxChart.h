#pragma once
// The equinox or ingress chart: the moment a body reaches a zodiac longitude,
// sought by the transits engine from 1 January of a year. The Sun gives an
// equinox ("Äquinoktium") at any longitude, every other body an ingress.

#include "derived/EngineMoment.h"

#include <QString>

#include <optional>

namespace AequinoxChart {

// The transit search's code of a body row 0..12 of plzt: "0".."9", the mean
// node "m", the true node "t", Lilith (mean apogee) "A"; empty outside.
QString bodyCode(int row);

// A degree as typed: 0 <= d < 360 with "." or "," (blanks around it
// dropped); empty when it is not one.
std::optional<QString> degree(const QString& text);
// A year as typed: a signed whole number other than 0, optionally followed by
// "jul"; the number alone is what the command carries ("1500 jul" gives
// "1500"). An empty text gives the empty text (the radix's year is used).
// Empty optional when it is not a year.
std::optional<QString> year(const QString& text);
// The year of a date text ("12.05.1980" gives "1980", "12.05.1500 jul" gives
// "1500").
QString yearOfDate(const QString& date);

// "  -loc   -p<code>   -lon<degree>   -b01.01.<year>  -ut0   -N1  -fdtp".
QString command(int body, const QString& degree, const QString& year);

// The moment on line 6 of the reply: the date before its first ",", the time
// the first word after it (universal time). Empty when missing or unusable.
std::optional<EngineMoment> readReply(const QString& reply);

}
