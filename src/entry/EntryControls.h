#pragma once
// What the classifying controls of the birth-data window do to their texts and
// values: the "v.C" and "jul" toggles, the data type and source rows, the
// chart-kind rows, the ephemeris choice and the date's effect on the summer
// hours. Pure functions; the window applies the results.

#include <QString>
#include <QStringList>

struct EphemerisFiles;

namespace EntryControls {

// "v.C" clicked, `pressed` the state after the click. Pressing puts a "-" in
// front of the year of a complete date; releasing removes the year's first
// character only when it is "-".
struct BcResult {
    QString date;
    bool pressed = false; // the button's state afterwards
    bool flgBC = false;
};
BcResult toggleBC(const QString& date, bool pressed);

// "jul" pressed: the date ends in exactly one " jul"; released: the part in
// front of "jul".
QString julDate(const QString& date, bool pressed);

// Date text of the entry record shown when the window opens; `flgJul` may be
// set by a suffix written without its blank ("12.03.1500jul").
QString openDate(const QString& field3, bool& flgJul);

// Rows of the data type and source popups for entry field 0.
int typRow(const QString& art);
int quelleRow(const QString& art);

// The five chart kinds, and a sixth row for a derived chart's title
// ("10.Septar") when field 16 begins with a number.
QStringList chartKindRows(const QString& htitel);
// Chart kind 0..4 named by a row's text (a derived title by its part after
// the point); 0 for anything else.
int chartKindOfRow(const QString& row);

// Ephemeris chosen in the popup, brought in line with the installed data sets
// (EngineRuns::usableEphemeris); a chosen DE406 or DE422 without its data
// gives the message naming the set used instead.
struct EphChoice {
    int index = 0;
    QString message; // shown when the choice was replaced
};
EphChoice chooseEphemeris(int index, const EphemerisFiles& files);
// The ephemeris that computes (EngineRuns::usableEphemeris).
int effectiveEphemeris(int choice, const EphemerisFiles& files);

// True when the date's year (four characters or more) lies before 1910: the
// summer hours are "0" and the field is disabled.
bool noSummerTime(const QString& date);

}
