#pragma once

#include "engine/EphemerisEngine.h"

#include <QByteArray>
#include <QList>

// Answers runs with prepared replies, in order; when the queue is empty the
// last reply is repeated (an engine that always answers the same). Records
// every call for the tests.
class FakeEphemerisEngine : public EphemerisEngine {
public:
    struct Call {
        QString program;
        QStringList arguments;
        EngineRunOptions options;
    };

    void enqueue(const ProcessResult& result) { m_replies.append(result); }
    void enqueueOutput(const QByteArray& output, int exitCode = 0);
    // A reply with standard error of its own; a run that asks for the channels
    // merged gets both in its output.
    void enqueueOutput(const QByteArray& output, const QByteArray& errorOutput, int exitCode);
    // Reads a recorded reply file; false when it cannot be read.
    bool enqueueFile(const QString& path, int exitCode = 0);

    ProcessResult run(
        const QString& program, const QStringList& arguments, const EngineRunOptions& options = {}) override;

    const QList<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    QList<ProcessResult> m_replies;
    ProcessResult m_last;
    QList<Call> m_calls;
};
