#pragma once
// One engine run of the ephemeris graph: the argument text, the reading of the
// reply into the body-longitude table, the start date and the date texts of
// the graph. Everything here is pure: the chart's entry fields, "now" and the
// engine's reply come in as parameters.
//
// The engine is asked for n + 1 time steps of n steps' width each, so that
// row 0 is the start and row n the end of the period. Each step answers
// 13 lines: Sun to Pluto, mean node (the eleven bodies drawn), true node and
// mean apogee (not read).

#include "core/UniversalTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// epls: longitudes in degrees by body (0..10: Sun..Pluto, mean node) and time
// step (0..n).
struct EphemerisTable {
    QList<QList<double>> epls;
    bool isEmpty() const { return epls.isEmpty() || epls.first().isEmpty(); }
    // The last time-step index n (-1 while empty).
    int lastStep() const { return isEmpty() ? -1 : int(epls.first().size()) - 1; }
    double at(int body, int step) const { return epls.at(body).at(step); }
};

struct EphemerisReply {
    bool ok = false;
    EphemerisTable table;
    QString message; // German, with the engine's own text; empty when ok
};

// The start of the period: a calendar date (Julian up to 4.10.1582) and the
// hours of the day.
struct EphemerisStart {
    int day = 1;
    int month = 1;
    int year = 2000;
    double hours = 12.0;
};

namespace EphemerisCalc {

inline constexpr int kBodies = 11; // lines drawn per step
inline constexpr int kLinesPerStep = 13; // lines the engine answers per step
inline const QString kBodyLetters = QStringLiteral("-p0123456789mtA");
// The periods of the period popup, days.
inline const QList<int> kPeriods = {60, 120, 180, 360, 720, 1440, 3600, 5400};

// Step count of a run at the drawing scale: 360 × scale, truncated.
int stepCount(double scale);

// "dd.MM.yyyy" of the start.
QString startText(const EphemerisStart& start);
// Julian day (UT of the local clock, no zone) of the start; empty when the
// date cannot be read (year 0).
std::optional<double> startJd(const EphemerisStart& start);
// A calendar date of today's date at the given hours (the proleptic
// Gregorian date of QDate is what the calendar reading gives after 1582).
EphemerisStart startOf(int day, int month, int year, double hours);

// The step in days as the engine reads it: 7 significant digits, a point.
QString stepText(int days, int n);

// The engine's arguments for a run of `days` from the start text at the UT
// time text, n steps: " -b<date> -ut<ut> -n<n+1> -s<days/n> -head -fl -p...".
QString arguments(const QString& startText, const QString& ut, int days, int n);

// The UT time of the chart's local time on the start date (the chart's zone
// and summer time); the entry record is only read. Empty with the message in
// `error` when the moment cannot be computed.
std::optional<QString> universalTime(const UTInput& chart, const QString& startText, QString* error = nullptr);

// Reads a reply of n + 1 steps. Only numeric lines count, and there must be
// exactly 13 × (n + 1) of them; any "error:" line of the engine, or an empty
// reply (a failed run), fails the run.
EphemerisReply parseReply(const QString& reply, int n);

// "dd.MM.yyyy" of a Julian day (the calendar follows from the day), or "?".
QString dateOfJd(double jd);
// "Zeitraum: <start> - <start + days>".
QString periodText(double startJd, int days);
// The 25 date labels: the start and every 24th part of the period, the step
// truncated to whole seconds.
QStringList dateLabels(double startJd, int days);

// Reads a typed start date ("dd.MM.yyyy", a year with a minus sign allowed)
// into a start at 12:00; empty when it is no date (wrong length, a day the
// month does not have, year 0). The calendar follows the date (Julian up to
// 4.10.1582).
std::optional<EphemerisStart> readStartDate(const QString& text);

}
