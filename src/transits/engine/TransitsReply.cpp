/*
 * Formats the transit reply and converts between calendar dates and Julian days through swe_julday
 * and swe_revjul. A date is taken as Julian before the 1582 reform and Gregorian after, unless the
 * request names a calendar. A Julian day is written back in the calendar in force on that day.
 * Numbers get a decimal comma and degrees are rounded to 8 decimals. Reading and printing go
 * through charconv, so the locale has no effect. header and eventLine build the text that
 * TransitsProgram joins into the reply.
 */
#include "transits/engine/TransitsReply.h"

#include "transits/engine/SweEphemeris.h"

#include <swephexp.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace TransitsReply {

namespace {

constexpr double kGregorianStart = 2299160.5; // 15.10.1582 0h

// `n` with at least `width` digits, zeros in front (n >= 0).
std::string padded(long long n, int width)
{
    // Example: padded(7, 2) is "07"; longer numbers are never cut.
    std::string digits = std::to_string(n);
    if (int(digits.size()) < width)
        digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

std::string yearText(int year)
{
    // The sign stays in front of the padding: -5 becomes "-0005".
    const std::string digits = padded(std::llabs(year), 4);
    return year < 0 ? "-" + digits : digits;
}

bool beforeReform(const EngineDate& d)
{
    // Packs the date as yyyymmdd. 4.10.1582 gives 15821004 and counts as before the reform;
    // 15.10.1582 gives 15821015 and does not. Every negative year counts as before.
    return double(d.year) * 10000.0 + d.month * 100.0 + d.day < 15821004.1;
}

}

std::string fixed(double x, int decimals)
{
    char buffer[400];
    // Fixed notation with the given count of decimals and no locale; on failure the caller gets an
    // empty string.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return std::string();
    return std::string(buffer, r.ptr);
}

std::optional<double> readDecimal(std::string_view text)
{
    // from_chars takes a leading '-' but not a '+', so one leading '+' is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used. Infinities and NaN, which from_chars reads from "inf" or "nan",
    // are refused.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double julianDay(const EngineDate& date, double hours)
{
    bool julian = beforeReform(date);
    // A calendar named in the request overrides the choice made from the date.
    if (date.calendar == EngineDate::Calendar::Julian)
        julian = true;
    else if (date.calendar == EngineDate::Calendar::Gregorian)
        julian = false;
    return swe_julday(date.year, date.month, date.day, hours, julian ? SE_JUL_CAL : SE_GREG_CAL);
}

bool writtenJulian(double jd)
{
    return jd < kGregorianStart;
}

CalendarMoment calendarMoment(double jd, long long unitsPerDay)
{
    // Julian days begin at noon, so midnight lies half a day off. Example: jd 2451545.0 gives
    // midnight 2451544.5 and 0.5 × 86400 = 43200 seconds.
    double midnight = std::floor(jd + 0.5) - 0.5;
    CalendarMoment c;
    c.units = std::llround((jd - midnight) * double(unitsPerDay));
    // Rounding can reach a whole day: a moment 0.9999999 of a day past midnight rounds to 86400
    // seconds. It is then written as 0 on the next day.
    if (c.units >= unitsPerDay) {
        midnight += 1.0;
        c.units -= unitsPerDay;
    }
    double hour = 0;
    // Asking for the date at noon keeps swe_revjul away from the day boundary. The calendar
    // follows that day's midnight.
    swe_revjul(midnight + 0.5, writtenJulian(midnight) ? SE_JUL_CAL : SE_GREG_CAL, &c.year, &c.month, &c.day, &hour);
    return c;
}

std::string dateTimeText(double jd, bool comma)
{
    const CalendarMoment c = calendarMoment(jd, 86400);
    const long long seconds = c.units;
    return padded(c.day, 2) + '.' + padded(c.month, 2) + '.' + yearText(c.year) + (comma ? ", " : " ")
        + padded(seconds / 3600, 2) + ':' + padded(seconds / 60 % 60, 2) + ':' + padded(seconds % 60, 2);
}

std::string numberText(double x)
{
    // Twelve decimals, then trailing zeros and the point are trimmed: 12.5 gives "12,5".
    std::string text = fixed(x, 12);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative value prints as "-0" after trimming and is shown as "0".
    if (text == "-0")
        text = "0";
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string degreesText(double value, int width, bool longitude)
{
    constexpr long long kScale = 100000000; // 8 decimals
    // One rounding to whole units of 1e-8 degrees keeps the whole part and the fraction
    // consistent. A longitude of 359.999999999 rounds to 360 and is then shown as 0,00000000.
    long long q = std::llround(std::fabs(value) * double(kScale));
    if (longitude && value >= 0 && q >= 360 * kScale)
        q -= 360 * kScale;
    // A value that rounds to zero gets no minus sign.
    const bool negative = value < 0 && q != 0;
    std::string whole = (negative ? "-" : "") + std::to_string(q / kScale);
    // Blanks pad the whole part, sign included: -0.5 at width 4 gives "  -0,50000000".
    if (int(whole.size()) < width)
        whole.insert(0, size_t(width) - whole.size(), ' ');
    return whole + ',' + padded(q % kScale, 8);
}

std::string wordsLine(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += w + ' ';
    return text + '\n';
}

std::string header(const TransitsRequest& req, double startJd, std::optional<double> endJd)
{
    std::string text = wordsLine(req.words);
    text += '\n';
    text += "Starting date:     " + dateTimeText(startJd, req.columnsGiven) + " UT\n";
    if (endJd)
        text += "End date:          " + dateTimeText(*endJd, req.columnsGiven) + " UT\n";
    text += "Transiting planet: " + EngineEphemeris::bodyName(req.bodyA) + '\n';
    text += "Reference point:   ";
    const double x = req.x.value_or(0);
    if (req.speed) {
        text += numberText(x) + "°/day in longitudinal direction";
    } else if (req.bodyB >= 0) {
        // fmod keeps the sign, so -30 gives "30° before" and 390 gives "30° after".
        const double r = std::fmod(x, 360.0);
        text += numberText(std::fabs(r)) + (r < 0 ? "° before" : "° after") + " longitudinal position of "
            + EngineEphemeris::bodyName(req.bodyB);
    } else {
        double r = std::fmod(x, 360.0);
        // A single longitude is brought into [0, 360): -30 becomes 330.
        if (r < 0)
            r += 360.0;
        text += numberText(r) + "° longitude";
    }
    text += "\n\n";
    return text;
}

std::string eventLine(const TransitsRequest& req, const TransitEvent& e)
{
    std::vector<std::string> columns;
    for (const char c : req.columns) {
        if (c == 'n') {
            std::string name = EngineEphemeris::bodyName(req.bodyA);
            if (req.bodyB >= 0)
                name += "   - " + EngineEphemeris::bodyName(req.bodyB);
            columns.push_back(name);
        } else if (c == 'd') {
            columns.push_back(dateTimeText(e.jd, req.columnsGiven));
        } else if (c == 't') {
            // The time zone stands right behind the date, one blank apart.
            if (req.columns.find('d') != std::string::npos)
                columns.back() += " UT";
            else
                columns.push_back("UT");
        } else if (c == 'p') {
            // A's value is treated as a longitude only outside a speed search, so a speed is never
            // wrapped at 360.
            std::string p = degreesText(e.a, 4, !req.speed);
            if (req.bodyB >= 0)
                p += "  " + degreesText(e.b, 3, true);
            columns.push_back(p);
        }
    }
    std::string line;
    // Columns are joined by three blanks.
    for (size_t i = 0; i < columns.size(); ++i)
        line += (i ? "   " : "") + columns[i];
    return line + '\n';
}

}
