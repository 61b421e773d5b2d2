/*
 * Checks an engine's date and time text against the calendar and rewrites both in the program's
 * zero-padded form. date() and time() each refuse a text that does not match its pattern or whose
 * fields are out of range. moment() yields a moment only when both pass.
 */
#include "derived/EngineMoment.h"

#include "core/Calendar.h"

#include <QRegularExpression>

namespace EngineMomentText {

std::optional<QString> date(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(-?\\d{1,6})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    // Year 0 never passes, but negative years do.
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // The longest month the year may have in either calendar.
    if (day > Module1::DaysOfMonth(month, year, true))
        return std::nullopt;
    return Module1::formatDate(day, month, year);
}

std::optional<QString> time(const QString& text)
{
    // A fraction after "." or "," is matched but not captured, so "12:05:59,9" gives "12:05:59"
    // and is not rounded up.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2}):(\\d{1,2})(?:[.,]\\d*)?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    // The pattern allows no sign, so only upper bounds need checking; "7:5:3" passes as
    // "07:05:03".
    if (h > 23 || min > 59 || s > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(min, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

std::optional<EngineMoment> moment(const QString& dateText, const QString& timeText)
{
    const std::optional<QString> d = date(dateText);
    const std::optional<QString> t = time(timeText);
    // Both texts are parsed first, and either one failing drops the whole moment.
    if (!d || !t)
        return std::nullopt;
    return EngineMoment {*d, *t};
}

}
