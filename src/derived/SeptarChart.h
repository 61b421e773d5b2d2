#pragma once
// The Septar chart: the moment the Sun returns to its radix longitude, sought
// by the transits engine from one day before the radix birthday in the year of
// the radix + N - 1 (+ N + 1 for N of 0 or less), N the Septar number.

#include "derived/EngineMoment.h"

#include <QString>

#include <optional>

namespace SeptarChart {

// The Septar number of a text: its leading number ("." or ","); empty when
// there is none or it is 0, which the dialog refuses.
std::optional<double> number(const QString& text);

// The start date of the search ("dd.MM.yyyy", a " jul" mark kept) for a radix
// date and Septar number: the target year (whole part of year + N - 1, or of
// year + N + 1 for N <= 0), the birthday there (29 February becomes 1 March
// in a year without it), one day earlier. Empty when the date cannot be read
// or the target year is 0.
std::optional<QString> startDate(const QString& radixDate, double septarNumber);

// The Sun's radix longitude as the command carries it: German decimals, at
// most seven ("354,9162806", "120", "0,5").
QString longitudeText(double degrees);

// " -loc -p0 -lon" + longitude + " -b" + start date + " -ut0 -head".
QString command(const QString& longitude, const QString& startDate);

// The moment on the reply's first line: its first two blank-separated words,
// date and universal time. Empty when they are not a date and a time.
std::optional<EngineMoment> readReply(const QString& reply);

}
