#pragma once
// The seam between the computations and the outside engine programs: the real
// implementation runs a program (ProcessEphemerisEngine), tests use
// FakeEphemerisEngine with recorded replies.

#include "engine/ProcessRunner.h"

#include <QString>
#include <QStringList>

// How one run is made; the defaults are those of the ephemeris engine.
struct EngineRunOptions {
    bool separateStderr = false; // stderr into ProcessResult::errorOutput instead of the output
    int timeoutMs = 0; // limit of this run; 0: the engine's own
    qsizetype maxOutputBytes = 0; // output this run may give; 0: the runner's (1 MiB)
    // No time limit while the run's progress window offers "Abbruch": the
    // user ends a long run (ProcessLimits::userEndsRun).
    bool userEndsRun = false;
};

class EphemerisEngine {
public:
    virtual ~EphemerisEngine() = default;
    // Runs `program` with `arguments` (no shell) to its end and returns its
    // output and exit code.
    virtual ProcessResult run(
        const QString& program, const QStringList& arguments, const EngineRunOptions& options = {})
        = 0;
};
