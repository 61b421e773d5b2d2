#include "transits/engine/TransitsProgram.h"

#include "transits/engine/EclipseSearch.h"
#include "transits/engine/SweEphemeris.h"
#include "transits/engine/TransitSearch.h"
#include "transits/engine/TransitsArguments.h"
#include "transits/engine/TransitsReply.h"

namespace TransitsProgram {

namespace {

QString noEventText(const SearchOutcome& o, bool none)
{
    const QString lead = none ? QStringLiteral("Warnung: Kein Ereignis gefunden")
                              : QStringLiteral("Warnung: Kein weiteres Ereignis gefunden");
    switch (o.reason) {
    case StopReason::Impossible:
        return lead + QStringLiteral(": Diese Konstellation kommt nie vor.");
    case StopReason::Bound:
        return lead + QStringLiteral(" (gesucht über 1000 Jahre).");
    case StopReason::Range:
        return lead + QStringLiteral(": Die Ephemeridendaten reichen nicht so weit. ") + o.detail;
    case StopReason::Found:
    case StopReason::End:
        break;
    }
    return QString();
}

ProgramOutput transits(const TransitsRequest& req)
{
    ProgramOutput result;
    SweEphemeris eph(req.folder.value_or(QString()), req.method, req.jplFile);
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
    const SearchOutcome found = TransitSearch::search(eph, spec, start, end, req.count, req.backwards);

    QString reply;
    if (!req.noHeader)
        reply = TransitsReply::header(req, start, end);
    for (const TransitEvent& e : found.events)
        reply += TransitsReply::eventLine(req, e);
    result.out = reply.toUtf8();

    QStringList notes;
    const QString warning = eph.fallbackWarning();
    if (!warning.isEmpty())
        notes << warning;
    const QString none = noEventText(found, found.events.isEmpty());
    if (!none.isEmpty())
        notes << none;
    for (const QString& n : notes)
        result.err += n.toUtf8() + '\n';
    return result;
}

}

ProgramOutput run(const QStringList& words)
{
    const ArgumentsResult args = TransitsArguments::parse(words);
    if (!args.request) {
        ProgramOutput result;
        result.exitCode = kArgumentError;
        result.err = args.error.toUtf8() + '\n';
        return result;
    }
    if (args.request->kind != TransitsRequest::Kind::Transit)
        return EclipseSearch::run(*args.request);
    return transits(*args.request);
}

}
