#include "engine/ProcessRunner.h"

#include "core/LongWork.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace {

// "1 MiB", "64 MiB"; a limit below a MiB in bytes.
QString sizeText(qsizetype bytes)
{
    constexpr qsizetype kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    return QStringLiteral("%1 Bytes").arg(bytes);
}

// Kills the program and every process of its group (it leads its own group).
void killGroup(QProcess& proc)
{
    const qint64 pid = proc.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    proc.kill();
}

// Waits for the program while the event loop turns (windows paint, timers
// fire, input waits); after a second a progress window offers "Abbruch",
// which kills the group at once. Returns false when the time limit ended the
// wait; `cancelled` tells an "Abbruch". With `userEnds` and a progress window
// to offer "Abbruch", no time limit is set.
bool waitTurningEventLoop(QProcess& proc, int timeoutMs, bool userEnds, bool& cancelled)
{
    if (proc.state() == QProcess::NotRunning)
        return true;
    LongWork::Wait wait(QStringLiteral("Berechnung"), QStringLiteral("Die Berechnung läuft."));
    bool limitReached = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        limitReached = true;
        wait.finish();
    });
    const QMetaObject::Connection done = QObject::connect(
        &proc, &QProcess::finished, [&wait] { wait.finish(); });
    wait.onAbort([&proc] {
        killGroup(proc);
        return true;
    });
    // The progress window shows only on the program's own thread.
    const bool userCanEnd = userEnds && LongWork::hasDisplayFactory()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (!userCanEnd)
        limit.start(timeoutMs);
    // The output limit may have ended the program while it was being watched.
    if (proc.state() == QProcess::NotRunning)
        wait.finish();
    cancelled = !wait.exec();
    QObject::disconnect(done);
    if (cancelled) {
        proc.waitForFinished(5000);
        return true;
    }
    return !limitReached || proc.state() == QProcess::NotRunning;
}

}

ProcessResult ProcessRunner::run(const QString& program, const QStringList& arguments, int timeoutMs,
    const QProcessEnvironment& extraEnv, Channels channels, const ProcessLimits& limits)
{
    ProcessResult result;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const QString& key : extraEnv.keys())
        env.insert(key, extraEnv.value(key));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(channels == Channels::Merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
    proc.setInputChannelMode(QProcess::ManagedInputChannel);
    // A group of its own, so that a time-out reaches the engine's children too.
    proc.setChildProcessModifier([] { ::setpgid(0, 0); });

    // Output is taken as it arrives, so that a program printing without end is
    // stopped at the limit instead of filling the memory.
    const qsizetype maxBytes = std::max<qsizetype>(limits.maxOutputBytes, 0);
    qsizetype total = 0;
    auto take = [&](QByteArray& into, const QByteArray& chunk) {
        if (chunk.isEmpty() || result.tooMuchOutput)
            return;
        const qsizetype room = maxBytes - total;
        if (chunk.size() > room) {
            into += chunk.left(room);
            total = maxBytes;
            result.tooMuchOutput = true;
            killGroup(proc);
            return;
        }
        into += chunk;
        total += chunk.size();
    };
    QObject::connect(
        &proc, &QProcess::readyReadStandardOutput, [&] { take(result.output, proc.readAllStandardOutput()); });
    QObject::connect(
        &proc, &QProcess::readyReadStandardError, [&] { take(result.errorOutput, proc.readAllStandardError()); });

    proc.start(program, arguments, QIODevice::ReadOnly);
    if (!proc.waitForStarted(timeoutMs)) {
        result.errorText
            = QStringLiteral("Das Programm %1 konnte nicht gestartet werden: %2").arg(program, proc.errorString());
        return result;
    }
    result.started = true;
    proc.closeWriteChannel();
    const bool finished = LongWork::Wait::canTurnEventLoop()
        ? waitTurningEventLoop(proc, timeoutMs, limits.userEndsRun, result.cancelled)
        : proc.waitForFinished(timeoutMs);
    if (!finished) {
        killGroup(proc);
        proc.waitForFinished(5000);
    }
    take(result.output, proc.readAllStandardOutput());
    // A merged run has no standard error of its own to read (Qt warns when asked).
    if (channels == Channels::Separate)
        take(result.errorOutput, proc.readAllStandardError());

    if (result.tooMuchOutput) {
        if (proc.state() != QProcess::NotRunning) {
            killGroup(proc);
            proc.waitForFinished(5000);
        }
        result.errorText = QStringLiteral("Das Programm %1 hat mehr als %2 ausgegeben und wurde beendet.")
                               .arg(program, sizeText(maxBytes));
        return result;
    }
    if (result.cancelled) {
        // The user ended the run; nothing to tell.
        return result;
    }
    if (!finished) {
        result.timedOut = true;
        result.errorText = QStringLiteral("Das Programm %1 hat nach %2 Sekunden nicht geantwortet und wurde beendet.")
                               .arg(program)
                               .arg(QLocale(QLocale::German, QLocale::Germany).toString(timeoutMs / 1000.0, 'f', 1));
        return result;
    }
    result.crashed = proc.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : proc.exitCode();
    if (result.crashed)
        result.errorText = QStringLiteral("Das Programm %1 ist abgestürzt.").arg(program);
    return result;
}
