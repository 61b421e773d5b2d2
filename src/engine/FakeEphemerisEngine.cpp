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

bool FakeEphemerisEngine::enqueueFile(const QString& path, int exitCode)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    enqueueOutput(f.readAll(), exitCode);
    return true;
}

ProcessResult FakeEphemerisEngine::run(const QString& program, const QStringList& arguments)
{
    m_calls.append({program, arguments});
    if (!m_replies.isEmpty())
        m_last = m_replies.takeFirst();
    return m_last;
}
