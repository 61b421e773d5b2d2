#pragma once
// Offsets of the zones that no clock keeps: local mean time of a longitude and
// local true (apparent) time through the equation of time.

#include "core/Calendar.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Module1 {

// Local mean time offset in hours, the hours to add to local mean time to get
// UT: 4 minutes per degree, west ("W" as the second word) positive, else negative.
double moz(QStringView longitude);

// The hours of a local mean or true time zone as zone texts carry them: sign,
// at most four decimals, a German comma and the leading zero ("-0,7717",
// "+1,2", "+0"). Texts written without the zero ("-,7717") read the same.
QString localZoneHours(double hours);

// Equation of time in hours (local true minus local mean time) at a UT Julian
// day, from the Swiss Ephemeris; empty when the library reports an error.
std::optional<double> equationOfTimeHours(double jdUT);

// The correction to add to local true time to get local mean time, in hours
// (the negated equation of time), for a date text (" jul" honoured) and a time
// text read as UT, as the engine run of the program does. 0 when the date
// cannot be read.
double deltaE(const QString& date, const QString& time, const QString& longitude, const QString& latitude);

}
