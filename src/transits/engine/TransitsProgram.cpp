/*
 * Runs one command. execute parses the words and sends eclipse requests to EclipseSearch and
 * transit requests to transits. transits turns the dates into Julian days, runs
 * TransitSearch::find and writes the header and one line per event through TransitsReply. Warnings
 * go to the error text while the exit code stays 0.
 */
#include "transits/engine/TransitsProgram.h"

#include "transits/engine/EclipseSearch.h"
#include "transits/engine/SweEphemeris.h"
#include "transits/engine/TransitSearch.h"
#include "transits/engine/TransitsArguments.h"
#include "transits/engine/TransitsReply.h"

#include <utility>

namespace TransitsProgram {

namespace {

// Found and End give an empty text, so a search that stopped normally prints no warning. none
// chooses between "no event at all" and "no further event".
std::string noEventText(const SearchResult& o, bool none)
{
    const std::string lead = none ? "Warnung: Kein Ereignis gefunden" : "Warnung: Kein weiteres Ereignis gefunden";
    switch (o.reason) {
    case StopReason::Impossible:
        return lead + ": Diese Konstellation kommt nie vor.";
    case StopReason::Bound:
        return lead + " (gesucht über 1000 Jahre).";
    case StopReason::Range:
        return lead + ": Die Ephemeridendaten reichen nicht so weit. " + o.detail;
    case StopReason::Found:
    case StopReason::End:
        break;
    }
    return std::string();
}

ProgramResult transits(const TransitsRequest& req)
{
    ProgramResult result;
    EngineEphemeris eph(req.folder.value_or(std::string()), req.method, req.jplFile);
    // The start and end dates use the same -ut hours.
    double start = TransitsReply::julianDay(*req.start, req.utHours);
    std::optional<double> end;
    if (req.end)
        end = TransitsReply::julianDay(*req.end, req.utHours);
    // An end on the wrong side of the start is taken the other way round.
    if (end && (req.backwards ? *end > start : *end < start))
        std::swap(start, *end);

    SearchSpec spec;
    spec.bodyA = req.bodyA;
    spec.bodyB = req.bodyB;
    spec.x = *req.x;
    spec.speed = req.speed;
    // count is passed as read; parse already refused a count together with an end date.
    const SearchResult found = TransitSearch::find(eph, spec, start, end, req.count, req.backwards);

    if (!req.noHeader)
        result.out = TransitsReply::header(req, start, end);
    for (const TransitEvent& e : found.events)
        result.out += TransitsReply::eventLine(req, e);

    // The ephemeris fallback warning comes before the no-event warning.
    const std::string warning = eph.fallbackWarning();
    if (!warning.empty())
        result.err += warning + '\n';
    const std::string none = noEventText(found, found.events.empty());
    if (!none.empty())
        result.err += none + '\n';
    return result;
}

}

ProgramResult execute(const std::vector<std::string>& words)
{
    const ArgumentsResult args = TransitsArguments::parse(words);
    if (!args.request) {
        ProgramResult result;
        result.exitCode = kArgumentError;
        result.err = args.error + '\n';
        return result;
    }
    if (args.request->kind != TransitsRequest::Kind::Transit)
        return EclipseSearch::run(*args.request);
    return transits(*args.request);
}

}
