#pragma once
// Moving a chart's local date and time by a step: the arithmetic behind the
// time-step dialog, without the dialog.

#include "derived/EngineMoment.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace TimeStep {

// Rows of the unit popup: "Jahr", "Monat", "Tag", "Std", "Min", "Sek".
QStringList unitNames();
// Hours of one unit: a year of 365 days, a month of 30 days, a day, an hour,
// a minute, a second; 0 outside 0..5.
double hoursPerUnit(int unitRow);

// The value of the step field: the number at its start, "." or "," as the
// decimal mark ("1,5" is 1.5); 0 for text without a number.
double readValue(const QString& text);
// The value with its sign changed and cut towards zero, as the field shows it
// ("2,7" gives "-2", "-3" gives "3", text without a number "0").
QString negatedValueText(const QString& text);

// Date (field 3, a " jul" mark honoured) and time (field 4) moved by `hours`
// (any sign). A date marked " jul" is stepped and written in the Julian
// calendar and keeps its mark; any other date is read Julian up to 4.10.1582
// and written in the calendar of the new day. The time is rounded to whole
// seconds, so a step below half a second leaves it. Empty when the date
// cannot be read or the moment cannot be written.
std::optional<EngineMoment> step(const QString& date, const QString& time, double hours);

}
