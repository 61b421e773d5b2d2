/*
 * Converts a date text to a Julian day, adds a number of days and writes the result back as a
 * date, choosing the calendar from the date itself.
 */
#include "triggers/TriggerDates.h"

#include "core/Calendar.h"

namespace TriggerDates {

namespace {

// The year part (characters 7 to 11) begins with a number, a sign allowed.
bool yearWritten(const QString& text)
{
    // mid(6, 5) takes what follows "dd.MM."; for example "01.02.-0044" gives "-0044".
    const QString part = text.mid(6, 5).trimmed();
    qsizetype i = 0;
    if (i < part.size() && (part.at(i) == u'-' || part.at(i) == u'+'))
        ++i;
    return i < part.size() && part.at(i).isDigit();
}

}

QString stepDate(const QString& text, double utHours, double days)
{
    const DateFields f = Module1::parseDateText(text);
    double jd = 0.0;
    // A parsed year of 0 is used only when a number is written there; otherwise jd stays 0.
    if (f.year != 0 || yearWritten(text)) {
        const bool julian = f.julMark || Module1::isBeforeReform(f.day, f.month, f.year);
        jd = Module1::Mjdate1(f.day, f.month, f.year, julian, utHours);
    }
    const std::optional<JdDate> moved = Module1::jdToDate(jd + days);
    // If jdToDate gives no date, the text is returned unchanged.
    if (!moved)
        return text;
    return Module1::formatDate(moved->day, moved->month, moved->year);
}

}
