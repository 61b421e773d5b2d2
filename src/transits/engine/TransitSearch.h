#pragma once

#include "transits/engine/SweEphemeris.h"

#include <optional>
#include <string>
#include <vector>

// What is sought: the moments at which
//   - body A minus body B in longitude equals x (bodyB >= 0; this direction only),
//   - body A stands on longitude x (bodyB < 0), crossed either way,
//   - body A moves with the speed x in degrees per day (speed; 0: its stations).
struct SearchSpec {
    int bodyA = 0;
    int bodyB = -1;
    double x = 0;
    bool speed = false;
};

struct TransitEvent {
    double jd = 0; // UT
    double a = 0; // longitude of A, or its speed in a speed search
    double b = 0; // longitude of B
};

// Why a search stopped.
enum class StopReason {
    Found, // every event asked for
    End, // the end date was reached
    Impossible, // the constellation never happens; nothing was computed
    Bound, // no event within kMaxSpanDays (or kMaxEvaluations)
    Range, // outside the ephemeris data
};

struct SearchResult {
    std::vector<TransitEvent> events;
    StopReason reason = StopReason::Found;
    long long evaluations = 0; // body computations of the search
    std::string detail; // the library's words for a Range stop
};

namespace TransitSearch {

// A search that finds nothing in this many days after its start (or after
// its last event) ends there: 1000 years.
inline constexpr double kMaxSpanDays = 1000 * 365.25;
// ... or after this many body computations, whichever comes first: about
// 20 s for the erratic osculating apogee, well inside the 60 s the program
// gives a run. Other bodies reach 1000 years long before.
inline constexpr long long kMaxEvaluations = 1500000;
// Found moments are exact to this many days (about 0.1 ms), so that the
// printed position of a body over a degree is the degree to 8 decimals.
inline constexpr double kTimeTolerance = 1e-9;
// After an event the search goes on half a second later (earlier with -r).
inline constexpr double kRestartDays = 0.5 / 86400.0;
// An event within a second of the one before is the same event again: near a
// station the computed speed wavers around zero by more than it changes in
// half a second.
inline constexpr double kSameEventDays = 1.0 / 86400.0;

// True for searches known to find nothing: stations of bodies that never
// turn, and elongations the inner planets never reach.
bool impossible(const SearchSpec& spec);

// The events from `startJd` on: `count` of them, or with `endJd` all up to it.
SearchResult find(EngineEphemeris& eph, const SearchSpec& spec, double startJd, std::optional<double> endJd, int count,
    bool backwards);

}

#ifdef QT_CORE_LIB
#include <QList>
#include <QString>

// The same for Qt callers.
struct SearchOutcome {
    QList<TransitEvent> events;
    StopReason reason = StopReason::Found;
    qint64 evaluations = 0;
    QString detail;
};

namespace TransitSearch {

inline SearchOutcome search(
    SweEphemeris& eph, const SearchSpec& spec, double startJd, std::optional<double> endJd, int count, bool backwards)
{
    const SearchResult r = find(eph.engine(), spec, startJd, endJd, count, backwards);
    SearchOutcome out;
    out.events = QList<TransitEvent>(r.events.begin(), r.events.end());
    out.reason = r.reason;
    out.evaluations = r.evaluations;
    out.detail = QString::fromStdString(r.detail);
    return out;
}

}
#endif
