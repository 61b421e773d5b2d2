#pragma once
// The reply texts of the transits engine, in fixed forms whatever the locale.
// Every line ends with a line feed.

#include "transits/engine/TransitSearch.h"
#include "transits/engine/TransitsRequest.h"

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
QString dateTime(double jd, bool comma);
// Decimal comma, at most 12 decimals, no trailing zeros: "0", "123,456", "-12,5".
QString number(double x);
// Sign and whole degrees right-aligned in `width`, a comma and 8 decimals:
// " 309,85684763". Longitudes are kept in [0, 360).
QString degrees(double value, int width, bool longitude);

// Line 0 of every reply: the command words, each followed by a blank.
QString wordsLine(const QStringList& words);
// The header lines (without -head): the words, an empty line, the dates, the
// bodies, the reference and an empty line.
QString header(const TransitsRequest& req, double startJd, std::optional<double> endJd);
// One event line of the -f columns.
QString eventLine(const TransitsRequest& req, const TransitEvent& e);

}
