#pragma once
// The seam between the computations and the outside engine programs: the real
// implementation runs a program (ProcessEphemerisEngine), tests use
// FakeEphemerisEngine with recorded replies.

#include "engine/ProcessRunner.h"

#include <QString>
#include <QStringList>

class EphemerisEngine {
public:
    virtual ~EphemerisEngine() = default;
    // Runs `program` with `arguments` (no shell) to its end and returns its merged
    // output and exit code.
    virtual ProcessResult run(const QString& program, const QStringList& arguments) = 0;
};
