/*
 * Moves a local date and time by a number of hours. It goes through a Julian day number, then back
 * to a calendar date and whole seconds of the day. The unit popup's row numbers tie unitNames() to
 * hoursPerUnit(). The step field's text is read, and its negated value written, through
 * readValue().
 */
#include "derived/TimeStep.h"

#include "core/Calendar.h"
#include "core/Conversions.h"
#include "core/TextHelpers.h"

#include <cmath>

namespace TimeStep {

QStringList unitNames()
{
    return {QStringLiteral("Jahr"), QStringLiteral("Monat"), QStringLiteral("Tag"), QStringLiteral("Std"),
        QStringLiteral("Min"), QStringLiteral("Sek")};
}

double hoursPerUnit(int unitRow)
{
    switch (unitRow) {
    case 0:
        // A step of 2 "Jahr" is 2 × 8760 = 17520 hours, and "Monat" is always 720 hours, so
        // calendar month lengths and leap days play no part.
        return 24.0 * 365.0;
    case 1:
        return 24.0 * 30.0;
    case 2:
        return 24.0;
    case 3:
        return 1.0;
    case 4:
        return 1.0 / 60.0;
    case 5:
        return 1.0 / 3600.0;
    default:
        return 0.0;
    }
}

double readValue(const QString& text)
{
    bool found = false;
    const double v = TextHelpers::leadingNumber(text, &found);
    // A non-finite number counts as no number.
    return found && std::isfinite(v) ? v : 0.0;
}

QString negatedValueText(const QString& text)
{
    const double v = std::trunc(-readValue(text));
    // Far beyond any useful step; keeps the conversion to an integer defined.
    if (std::fabs(v) > 9e15)
        return QStringLiteral("0");
    return QString::number(qint64(v) == 0 ? 0 : qint64(v));
}

std::optional<EngineMoment> step(const QString& date, const QString& time, double hours)
{
    const DateFields f = Module1::parseDateText(date);
    // The calendar is taken from the date as it stands; the stepped date may fall into the other
    // one.
    const bool julian = f.julMark || Module1::isBeforeReform(f.day, f.month, f.year);
    if (f.year == 0 || f.month < 1 || f.month > 12 || f.day < 1 || !std::isfinite(hours))
        return std::nullopt;
    // The time of day in hours plus the step goes into the day number as one sum, so any step size
    // crosses days correctly.
    const double jd = Module1::Mjdate1(f.day, f.month, f.year, julian, Module1::TimeStrToReal(time) + hours);
    // Whole seconds from the start of the Julian day at midnight.
    const double seconds = std::round((jd - 0.5) * 86400.0);
    if (!std::isfinite(seconds) || std::fabs(seconds) > Module1::kMaxJulianDay * 86400.0)
        return std::nullopt;
    // floor rather than trunc keeps the second of the day within 0..86399, even for days before
    // the epoch.
    const double dayStart = std::floor(seconds / 86400.0);
    const qint64 secondOfDay = qint64(seconds - dayStart * 86400.0);
    const std::optional<JdDate> d
        = f.julMark ? Module1::jdToDate(dayStart + 0.5, true) : Module1::jdToDate(dayStart + 0.5);
    if (!d)
        return std::nullopt;
    EngineMoment m;
    m.date = Module1::formatDate(d->day, d->month, d->year, f.julMark);
    m.time = QStringLiteral("%1:%2:%3")
                 .arg(secondOfDay / 3600, 2, 10, QLatin1Char('0'))
                 .arg(secondOfDay / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(secondOfDay % 60, 2, 10, QLatin1Char('0'));
    return m;
}

}
