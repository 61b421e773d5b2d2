#include "engine/ProcessRunner.h"

#include <QLocale>
#include <QProcess>

ProcessResult ProcessRunner::run(
    const QString& program, const QStringList& arguments, int timeoutMs, const QProcessEnvironment& extraEnv)
{
    ProcessResult result;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const QString& key : extraEnv.keys())
        env.insert(key, extraEnv.value(key));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.setInputChannelMode(QProcess::ManagedInputChannel);
    proc.start(program, arguments, QIODevice::ReadOnly);
    if (!proc.waitForStarted(timeoutMs)) {
        result.errorText
            = QStringLiteral("Das Programm %1 konnte nicht gestartet werden: %2").arg(program, proc.errorString());
        return result;
    }
    result.started = true;
    proc.closeWriteChannel();
    if (!proc.waitForFinished(timeoutMs)) {
        proc.kill();
        proc.waitForFinished(5000);
        result.timedOut = true;
        result.output = proc.readAll();
        result.errorText = QStringLiteral("Das Programm %1 hat nach %2 Sekunden nicht geantwortet und wurde beendet.")
                               .arg(program)
                               .arg(QLocale(QLocale::German, QLocale::Germany).toString(timeoutMs / 1000.0, 'f', 1));
        return result;
    }
    result.output = proc.readAll();
    result.crashed = proc.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : proc.exitCode();
    if (result.crashed)
        result.errorText = QStringLiteral("Das Programm %1 ist abgestürzt.").arg(program);
    return result;
}
