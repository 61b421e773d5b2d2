#pragma once
// The reply texts of the transits engine, in fixed forms whatever the locale.
// Every line ends with a line feed.

#include "transits/engine/TransitSearch.h"
#include "transits/engine/TransitsRequest.h"

#include <string_view>

namespace TransitsReply {

// Julian day (UT) of a date at `hours`; Julian calendar up to 4.10.1582 unless
// the date says otherwise. A day past the month's end rolls on.
double julianDay(const EngineDate& date, double hours);
// Whether a Julian day is written in the Julian calendar (before 15.10.1582).
bool writtenJulian(double jd);

// A moment as the replies write it: its calendar day (Julian before the reform)
// and the time of that day in whole units of 1/unitsPerDay, rounded; a moment
// that rounds up to midnight belongs to the next day.
struct CalendarMoment {
    int year = 0;
    int month = 0;
    int day = 0;
    long long units = 0;
};
CalendarMoment calendarMoment(double jd, long long unitsPerDay);

// "dd.MM.yyyy HH:mm:ss", with ", " between date and time when `comma`;
// rounded to the second; years "-yyyy" and "0000".
std::string dateTimeText(double jd, bool comma);
// Decimal comma, at most 12 decimals, no trailing zeros: "0", "123,456", "-12,5".
std::string numberText(double x);
// Sign and whole degrees right-aligned in `width`, a comma and 8 decimals:
// " 309,85684763". Longitudes are kept in [0, 360).
std::string degreesText(double value, int width, bool longitude);

// `x` with `decimals` decimals and a decimal point ("%.*f" in the C locale).
std::string fixed(double x, int decimals);
// A decimal number with a decimal point, read in the C form; empty when it is
// not one or lies beyond the doubles.
std::optional<double> readDecimal(std::string_view text);

// Line 0 of every reply: the command words, each followed by a blank.
std::string wordsLine(const std::vector<std::string>& words);
// The header lines (without -head): the words, an empty line, the dates, the
// bodies, the reference and an empty line.
std::string header(const TransitsRequest& req, double startJd, std::optional<double> endJd);
// One event line of the -f columns.
std::string eventLine(const TransitsRequest& req, const TransitEvent& e);

}

#ifdef QT_CORE_LIB
#include <QString>

namespace TransitsReply {

inline QString dateTime(double jd, bool comma)
{
    return QString::fromStdString(dateTimeText(jd, comma));
}
inline QString number(double x)
{
    return QString::fromStdString(numberText(x));
}
inline QString degrees(double value, int width, bool longitude)
{
    return QString::fromStdString(degreesText(value, width, longitude));
}

}
#endif
