#pragma once
// Runs of the ephemeris engine ("rev20" in the resource folder) and of the
// transits engine, with the ephemeris options of the chosen data set, and the
// check which data sets are installed. Messages go to MessageSink.

#include "engine/EphemerisEngine.h"

#include <QString>
#include <QStringList>

struct EnginePaths {
    QString pfad; // engine prefix text put first (normally empty)
    QString pfadRsc; // the program's resource folder (plain path)
    QString pfadEphe; // the application-data folder "ephe" (plain path)
    // The transits engine: program and the arguments put before the caller's.
    // Empty until a transits engine is installed.
    QString transitsProgram;
    QStringList transitsLeadingArguments;
};

// Which data sets have their "sepl_18.se1" file below the "ephe" folder.
struct EphemerisFiles {
    bool de406 = false;
    bool de422 = false;
    bool de431 = false;
    // Years (astronomical, -5400 = 5401 BC) the DE431 files present cover
    // without a gap around 1800: planets and Moon ("sepl"/"semo") for every
    // 600 years. firstYear > lastYear while unknown.
    int de431FirstYear = 0;
    int de431LastYear = -1;
};

namespace EngineRuns {

// Time limit of one transits engine run while no progress window can offer
// "Abbruch" (with one, the user ends a long search); the ephemeris engine
// keeps the engine's own (30 s).
inline constexpr int kTransitsTimeoutMs = 60000;
// Output of one transits engine run. Its reply comes whole at the end: the
// new moons of 10,000 years are about 8.6 MB, the Moon over a point for the
// whole DE431 span (30,000 years) about 30 MB. The ephemeris engine keeps the
// runner's 1 MiB.
inline constexpr qsizetype kTransitsMaxOutputBytes = qsizetype(64) * 1024 * 1024;
// What a message shows of an engine's output: the first lines, each cut.
inline constexpr int kShownLines = 20;
inline constexpr int kShownLineLength = 200;

// An engine's output as a message shows it: at most kShownLines lines of at
// most kShownLineLength characters, with a note when something was left out.
QString clipForMessage(const QString& output);

// The argument list of an engine run (the transits engine's too): prefix,
// path option, the caller's text (with " jul" joined), ephemeris option, split
// into words.
QStringList swetestArguments(const QString& arguments, int ephIndex, const EnginePaths& paths);

// Runs the ephemeris engine. Returns its whole output, or the empty text after
// a failed run (exit code other than 0, not started, timed out, more than
// 1 MiB of output), which is reported as "Shell-Fehler code: ..." (or the
// output text) with the output; a time-out is reported by its own text alone,
// a run the user ended with "Abbruch" not at all. A warning of the engine
// ("warning:" or "Warnung") is shown from its first line to the end, switches
// `ephIndex` to Moshier (0) and the output is still returned.
// `failureReported` (optional) is set true after a failed run: the failure has
// been dealt with, the caller adds no message of its own.
QString CallAndGetSwetestResult1(EphemerisEngine& engine, const QString& arguments, int& ephIndex,
    const EnginePaths& paths, bool* failureReported = nullptr);

// The same for the transits engine, which answers on standard output and
// reports on standard error: exit code 0 with "Warnung" on standard error shows
// standard error and returns standard output; any other exit code is reported
// as "Shell-Fehler code: " with the code and standard error, and gives the
// empty text. A warning leaves the ephemeris choice alone. A run may give
// kTransitsMaxOutputBytes; one that gives more is ended and told by
// transitsTooLongText() alone. While the run's progress window offers
// "Abbruch" no time limit ends it; without that window it has
// kTransitsTimeoutMs. Time-out and "Abbruch" as for the ephemeris engine.
QString CallAndGetTransitsResult1(EphemerisEngine& engine, const QString& arguments, int ephIndex,
    const EnginePaths& paths, bool* failureReported = nullptr);

// Told when a transits engine run gave more than kTransitsMaxOutputBytes:
// the limit and the advice to search a shorter span.
QString transitsTooLongText();

// The ephemeris that computes for a choice (0 Moshier .. 3 DE431) with the
// data sets installed: a choice whose set is installed stays (Moshier always);
// DE406 or DE422 without its set takes DE431; DE431 without its set takes
// DE422 when that is installed, else Moshier. A choice outside 0..3 counts as
// DE431.
int usableEphemeris(int choice, const EphemerisFiles& files);
// The name of a choice as the ephemeris popups list it ("Moshier", "DE406",
// "DE422", "DE431"); a choice outside 0..3 is named as DE431.
QString ephemerisName(int choice);
// True when the data set of the choice is installed (Moshier needs none).
bool ephemerisInstalled(int choice, const EphemerisFiles& files);

// Looks up the data files (sets `files`) and returns
// usableEphemeris(current, files).
int Chk_SweEphe(int current, const QString& pfadEphe, EphemerisFiles& files);

// The years covered by the planet and Moon files of a Swiss Ephemeris folder
// (sepl_18.se1: 1800-2399, seplm54.se1: -5400 to -4801), the gap-free run
// around 1800; firstYear > lastYear when that block is missing.
void coveredYears(const QString& folder, int& firstYear, int& lastYear);

}
