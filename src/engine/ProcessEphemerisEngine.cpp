#include "engine/ProcessEphemerisEngine.h"

ProcessResult ProcessEphemerisEngine::run(const QString& program, const QStringList& arguments)
{
    return ProcessRunner::run(program, arguments, m_timeoutMs);
}
