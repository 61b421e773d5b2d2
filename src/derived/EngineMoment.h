#pragma once
// A moment as the derived charts put it into the entry record: date
// "dd.MM.yyyy" (signed year, at least four digits) and time "hh:mm:ss".

#include <QString>

#include <optional>

struct EngineMoment {
    QString date;
    QString time;
};

namespace EngineMomentText {

// A date as an engine writes it ("4.06.1985", " 15.03.1969", "-0044" years
// allowed) in the program's form "04.06.1985"; empty when it is no calendar
// date (day 1..31 within its month, month 1..12, a year other than 0).
std::optional<QString> date(const QString& text);
// A time "h:mm:ss" with or without a fraction of the second (cut) as
// "hh:mm:ss"; empty when it is none (hours 0..23, minutes and seconds 0..59).
std::optional<QString> time(const QString& text);
// Both; empty when either is not usable.
std::optional<EngineMoment> moment(const QString& dateText, const QString& timeText);

}
