#include "transits/engine/TransitsReply.h"

#include <swephexp.h>

#include <cmath>

namespace TransitsReply {

namespace {

constexpr double kGregorianStart = 2299160.5; // 15.10.1582 0h

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString yearText(int year)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    return year < 0 ? QLatin1Char('-') + digits : digits;
}

bool beforeReform(const EngineDate& d)
{
    return double(d.year) * 10000.0 + d.month * 100.0 + d.day < 15821004.1;
}

}

double julianDay(const EngineDate& date, double hours)
{
    bool julian = beforeReform(date);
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
    double midnight = std::floor(jd + 0.5) - 0.5;
    CalendarMoment c;
    c.units = std::llround((jd - midnight) * double(unitsPerDay));
    if (c.units >= unitsPerDay) {
        midnight += 1.0;
        c.units -= unitsPerDay;
    }
    double hour = 0;
    swe_revjul(midnight + 0.5, writtenJulian(midnight) ? SE_JUL_CAL : SE_GREG_CAL, &c.year, &c.month, &c.day, &hour);
    return c;
}

QString dateTime(double jd, bool comma)
{
    const CalendarMoment c = calendarMoment(jd, 86400);
    const long long seconds = c.units;
    const int h = int(seconds / 3600);
    const int m = int(seconds / 60 % 60);
    const int s = int(seconds % 60);
    return twoDigits(c.day) + u'.' + twoDigits(c.month) + u'.' + yearText(c.year)
        + (comma ? QStringLiteral(", ") : QStringLiteral(" ")) + twoDigits(h) + u':' + twoDigits(m) + u':'
        + twoDigits(s);
}

QString number(double x)
{
    QString text = QString::number(x, 'f', 12); // C form, whatever the locale
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(u'.', u',');
    return text;
}

QString degrees(double value, int width, bool longitude)
{
    constexpr long long kScale = 100000000; // 8 decimals
    long long q = std::llround(std::fabs(value) * double(kScale));
    if (longitude && value >= 0 && q >= 360 * kScale)
        q -= 360 * kScale;
    const bool negative = value < 0 && q != 0;
    const QString whole = (negative ? QStringLiteral("-") : QString()) + QString::number(q / kScale);
    return whole.rightJustified(width, u' ') + u',' + QStringLiteral("%1").arg(q % kScale, 8, 10, QLatin1Char('0'));
}

QString wordsLine(const QStringList& words)
{
    QString text;
    for (const QString& w : words)
        text += w + u' ';
    return text + u'\n';
}

QString header(const TransitsRequest& req, double startJd, std::optional<double> endJd)
{
    QString text = wordsLine(req.words);
    text += u'\n';
    text += QStringLiteral("Starting date:     ") + dateTime(startJd, req.columnsGiven) + QStringLiteral(" UT\n");
    if (endJd)
        text += QStringLiteral("End date:          ") + dateTime(*endJd, req.columnsGiven) + QStringLiteral(" UT\n");
    text += QStringLiteral("Transiting planet: ") + SweEphemeris::bodyName(req.bodyA) + u'\n';
    text += QStringLiteral("Reference point:   ");
    const double x = req.x.value_or(0);
    if (req.speed) {
        text += number(x) + QStringLiteral("°/day in longitudinal direction");
    } else if (req.bodyB >= 0) {
        const double r = std::fmod(x, 360.0);
        text += number(std::fabs(r)) + (r < 0 ? QStringLiteral("° before") : QStringLiteral("° after"))
            + QStringLiteral(" longitudinal position of ") + SweEphemeris::bodyName(req.bodyB);
    } else {
        double r = std::fmod(x, 360.0);
        if (r < 0)
            r += 360.0;
        text += number(r) + QStringLiteral("° longitude");
    }
    text += u'\n';
    text += u'\n';
    return text;
}

QString eventLine(const TransitsRequest& req, const TransitEvent& e)
{
    QStringList columns;
    for (const QChar c : req.columns) {
        if (c == u'n') {
            QString name = SweEphemeris::bodyName(req.bodyA);
            if (req.bodyB >= 0)
                name += QStringLiteral("   - ") + SweEphemeris::bodyName(req.bodyB);
            columns << name;
        } else if (c == u'd') {
            columns << dateTime(e.jd, req.columnsGiven);
        } else if (c == u't') {
            // The time zone stands right behind the date, one blank apart.
            if (req.columns.contains(u'd'))
                columns.last() += QStringLiteral(" UT");
            else
                columns << QStringLiteral("UT");
        } else if (c == u'p') {
            QString p = degrees(e.a, 4, !req.speed);
            if (req.bodyB >= 0)
                p += QStringLiteral("  ") + degrees(e.b, 3, true);
            columns << p;
        }
    }
    return columns.join(QStringLiteral("   ")) + u'\n';
}

}
