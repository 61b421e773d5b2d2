/*
 * Turns EngineRunOptions into a ProcessRunner::run call: the output limit and userEndsRun go into
 * ProcessLimits, the channels follow separateStderr, and no extra environment is passed.
 */
#include "engine/ProcessEphemerisEngine.h"

ProcessResult ProcessEphemerisEngine::run(
    const QString& program, const QStringList& arguments, const EngineRunOptions& options)
{
    ProcessLimits limits;
    // A value of 0 or below keeps the runner's default limit.
    if (options.maxOutputBytes > 0)
        limits.maxOutputBytes = options.maxOutputBytes;
    limits.userEndsRun = options.userEndsRun;
    return ProcessRunner::run(program, arguments, options.timeoutMs > 0 ? options.timeoutMs : m_timeoutMs,
        QProcessEnvironment(),
        options.separateStderr ? ProcessRunner::Channels::Separate : ProcessRunner::Channels::Merged, limits);
}
