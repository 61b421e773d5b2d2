/*
 * Turns a longitude or a date and time into hour offsets of local mean and local true time: moz
 * scales the degrees by their sign, and deltaE reads the Julian day and negates the Swiss
 * Ephemeris equation of time.
 */
#include "core/LocalTime.h"

#include "core/Conversions.h"
#include "core/TextHelpers.h"

#include <swephexp.h>

#include <cmath>

namespace Module1 {

double moz(QStringView longitude)
{
    // Four minutes per degree, over 60: 15 degrees gives 1 hour.
    const double hours = GradStrToReal(longitude) * 4.0 / 60.0;
    const auto words = longitude.trimmed().split(u' ', Qt::SkipEmptyParts);
    const bool west = words.size() > 1 && TextHelpers::sameText(words[1], u"W");
    return west ? hours : -hours;
}

QString localZoneHours(double hours)
{
    return TextHelpers::formatNumber(hours, u"+0.####");
}

std::optional<double> equationOfTimeHours(double jdUT)
{
    if (!std::isfinite(jdUT))
        return std::nullopt;
    double e = 0.0;
    char serr[AS_MAXCH] = {0};
    // A negative return is the library's error, so no value is given.
    if (swe_time_equ(jdUT, &e, serr) < 0)
        return std::nullopt;
    return e * 24.0; // days -> hours
}

double deltaE(const QString& date, const QString& time, const QString& /*longitude*/, const QString& /*latitude*/)
{
    // The equation of time depends on the moment only, not on the place.
    const auto jd = julianDay(date, TimeStrToReal(time));
    if (!jd)
        return 0.0;
    const auto e = equationOfTimeHours(*jd);
    // Negated because true minus mean must be undone; a failed lookup counts as 0.
    return e ? -*e : 0.0;
}

}
