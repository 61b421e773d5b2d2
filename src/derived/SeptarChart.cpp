/*
 * Builds the transits-engine request for a Septar chart and reads its answer. It turns the
 * dialog's Septar number and the radix date into the search start date, and the Sun's longitude
 * into command text. readReply() turns the first line of the engine's reply into a moment. The
 * functions keep no state between calls.
 */
#include "derived/SeptarChart.h"

#include "core/Calendar.h"
#include "core/TextHelpers.h"

#include <QStringList>

#include <cmath>

namespace SeptarChart {

std::optional<double> number(const QString& text)
{
    bool found = false;
    const double n = TextHelpers::leadingNumber(text, &found);
    // Besides 0, an infinite number and one beyond 10000 in size are refused.
    if (!found || n == 0.0 || !std::isfinite(n) || std::fabs(n) > 10000.0)
        return std::nullopt;
    return n;
}

std::optional<QString> startDate(const QString& radixDate, double septarNumber)
{
    const DateFields f = Module1::parseDateText(radixDate);
    if (f.year == 0 || f.month < 1 || f.month > 12 || f.day < 1 || !std::isfinite(septarNumber))
        return std::nullopt;
    // Whether the radix day exists is judged in the radix's own calendar: a " jul" mark or a date
    // before the reform means Julian.
    const bool julianRadix = f.julMark || Module1::isBeforeReform(f.day, f.month, f.year);
    if (f.day > Module1::DaysOfMonth(f.month, f.year, julianRadix))
        return std::nullopt;
    // Worked example: radix 15.03.1969 with N 10 gives trunc(1969 + 9) = 1978 and a start of
    // 14.03.1978. N -2 gives 1968, and N 0.5 gives trunc(1968.5) = 1968.
    const double target = std::trunc(f.year + (septarNumber > 0 ? septarNumber - 1 : septarNumber + 1));
    if (target == 0.0 || std::fabs(target) > 9999.0)
        return std::nullopt;
    int year = int(target);
    int month = f.month;
    int day = f.day;
    // The calendar is judged again for the target year, since the birthday may lie on the other
    // side of the reform.
    const bool julian = f.julMark || Module1::isBeforeReform(day, month, year);
    if (day > Module1::DaysOfMonth(month, year, julian)) {
        // 29 February in a year without it: 1 March.
        day = 1;
        ++month;
    }
    // One day earlier.
    if (--day == 0) {
        if (--month == 0) {
            month = 12;
            if (--year == 0)
                year = -1;
        }
        // The length of the new month is taken in its calendar as of its first day.
        day = Module1::DaysOfMonth(month, year, f.julMark || Module1::isBeforeReform(1, month, year));
    }
    return Module1::formatDate(day, month, year, f.julMark);
}

QString longitudeText(double degrees)
{
    QString s = TextHelpers::formatNumber(degrees, u"##0.#######");
    // A whole number can leave a bare decimal mark after formatting, such as "120,", and that mark
    // is dropped.
    if (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString command(const QString& longitude, const QString& startDate)
{
    return QStringLiteral(" -loc -p0 -lon") + longitude + QStringLiteral(" -b") + startDate
        + QStringLiteral(" -ut0 -head");
}

std::optional<EngineMoment> readReply(const QString& reply)
{
    // Only the first line counts; runs of blanks between the words are skipped.
    const QString first = reply.section(QLatin1Char('\n'), 0, 0);
    const QStringList words = first.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    return EngineMomentText::moment(words[0], words[1]);
}

}
