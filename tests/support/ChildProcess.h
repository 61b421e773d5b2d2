#pragma once
// The child the fake engine leaves behind (VK_FAKE_CHILD_PID_OUT): its id from
// the file the fake wrote, and whether it is gone after the engine's group was
// killed.

#include <QFile>
#include <QString>

#include <cstdio>

#include <signal.h>

namespace ChildProcess {

// A line a test's child program says to the test, at once.
inline void say(const char* line)
{
    fputs(line, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

// The process id written to `pidFile`, once its line is whole; 0 before.
inline qint64 idFrom(const QString& pidFile)
{
    QFile f(pidFile);
    const QByteArray line = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return line.endsWith('\n') ? line.trimmed().toLongLong() : 0;
}

// True once the process is gone (or a zombie waiting for its new parent).
inline bool gone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

}
