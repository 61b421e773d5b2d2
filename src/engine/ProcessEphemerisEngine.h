#pragma once

#include "engine/EphemerisEngine.h"

// Runs the engine as a child process. A run that takes longer than the time
// limit is killed and reported as timed out, so a hung engine cannot freeze the
// program.
class ProcessEphemerisEngine : public EphemerisEngine {
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit ProcessEphemerisEngine(int timeoutMs = kDefaultTimeoutMs)
        : m_timeoutMs(timeoutMs)
    {
    }
    ProcessResult run(
        const QString& program, const QStringList& arguments, const EngineRunOptions& options = {}) override;

    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    int m_timeoutMs;
};
