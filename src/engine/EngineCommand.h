#pragma once
// The argument text of the ephemeris and transits engines. The text is built as
// one line of blank-separated options (as it is shown and logged) and turned
// into an argument list by splitArguments, which splits it the way a shell
// would but runs nothing: no variables, globs or commands are expanded.

#include <QString>
#include <QStringList>

#include <optional>

namespace EngineCommand {

// Ephemeris choices (Module1.ephIndex).
enum EphemerisChoice { kMoshier = 0, kDE406 = 1, kDE422 = 2, kDE431 = 3 };

// The bodies of a chart run: Sun to Pluto, mean and true node, mean and
// osculating apogee, Earth, nutation, obliquity, delta T.
inline const QString kBodyLetters = QStringLiteral(" -p0123456789mtABCnoq ");

// Splits at unquoted blanks, tabs and line feeds; a backslash keeps the next
// character, single quotes keep everything up to the closing quote, double
// quotes keep everything but \" and \\.
QStringList splitArguments(const QString& text);

// Writes a path so that splitArguments gives it back as one word.
QString shellEscape(const QString& path);

// "-b01.03.1500 jul" -> "-b01.03.1500jul": the first " jul" joins its date.
QString joinJul(const QString& arguments);

// Engine prefix and ephemeris path option in front of the arguments.
QString SetEphPath(const QString& arguments, int choice, const QString& pfad, const QString& pfadEphe);
// Ephemeris option at the end.
QString SetEphCmd(const QString& arguments, int choice);

// The moment, place and house-system part of a chart run. Longitude and latitude
// are coordinate texts ("013.24.00 O", "52.31.00 N").
QString prepareSweCmd(const QString& date, const QString& ut, const QString& longitude, const QString& latitude);

// The UT moment of a Julian day as the engine's date and time: the date
// "dd.MM.yyyy" in the calendar the engine reads for that day (Julian before
// 15.10.1582), the time "hh:mm:ss" with up to four decimals of a second
// ("11:06:21.4667"). Empty when the day cannot be written as a date.
struct EngineMoment {
    QString date;
    QString time;
};
std::optional<EngineMoment> engineMoment(double jd);

// Placidus fails near the polar circles; from 66.59 degrees of latitude (either
// hemisphere) the chart uses Porphyry.
bool usesPorphyry(const QString& latitude);
// "Placidus" or "Porphyrius".
QString HsSysSelect(const QString& latitude);
// "äquatorial" for " -i2048", else empty.
QString setCalcMannorStr(const QString& option);

}
