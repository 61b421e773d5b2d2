#pragma once
// The date arrows of the trigger dialog: a reference date moved by a number of
// days on the Julian-day scale.

#include <QString>

namespace TriggerDates {

// `text` ("dd.MM.yyyy", a minus before negative years, " jul" for a Julian
// date) at `utHours` (the chart's universal time, hours) moved by `days` and
// written "dd.MM.yyyy" with the year by "-0000". The calendar comes from the
// date itself (Julian up to 4.10.1582 or with " jul", Gregorian after; the
// result Gregorian from 15.10.1582); the chart's calendar flag is not read or
// written. Year 0 and negative years are read back as written. A text whose
// year part is empty or not a number starts from Julian day 0 (noon of
// 1.1.-4712), whatever the time. A day that cannot be written leaves `text`.
QString stepDate(const QString& text, double utHours, double days);

// The steps of the arrows, in days.
inline constexpr double kDay = 1.0;
inline constexpr double kMonth = 30.0;
inline constexpr double kYear = 365.5;

}
