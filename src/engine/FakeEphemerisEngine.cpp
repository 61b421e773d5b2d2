/*
 * Answers engine runs from a queue of prepared replies and records each call. run takes the next
 * queued reply, keeps it as the last one and returns a copy, so once the queue is empty the
 * previous reply comes back again. Before any reply is queued, run returns a default
 * ProcessResult, which is not started and has exit code -1.
 */
#include "engine/FakeEphemerisEngine.h"

#include <QFile>

void FakeEphemerisEngine::enqueueOutput(const QByteArray& output, int exitCode)
{
    ProcessResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.output = output;
    m_replies.append(r);
}

void FakeEphemerisEngine::enqueueOutput(const QByteArray& output, const QByteArray& errorOutput, int exitCode)
{
    ProcessResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.output = output;
    r.errorOutput = errorOutput;
    m_replies.append(r);
}

// Queues nothing and returns false when the file cannot be opened.
bool FakeEphemerisEngine::enqueueFile(const QString& path, int exitCode)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    enqueueOutput(f.readAll(), exitCode);
    return true;
}

ProcessResult FakeEphemerisEngine::run(
    const QString& program, const QStringList& arguments, const EngineRunOptions& options)
{
    // The call is recorded before a reply is chosen, so calls answered by a repeated reply are
    // counted too.
    m_calls.append({program, arguments, options});
    if (!m_replies.isEmpty())
        m_last = m_replies.takeFirst();
    ProcessResult r = m_last;
    // Only the returned copy is merged: with output "a" and error "b", a run without
    // separateStderr gets "ab". m_last keeps the two channels apart for later runs that ask for
    // them separately.
    if (!options.separateStderr && !r.errorOutput.isEmpty()) {
        r.output += r.errorOutput;
        r.errorOutput.clear();
    }
    return r;
}
