#pragma once
// Runs an outside program (the ephemeris engine, the transits engine) to its end
// with an argument list, never through a shell. Standard output and standard
// error are merged, as a shell run would show them.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProcessResult {
    bool started = false; // false: the program could not be started at all
    bool timedOut = false; // killed after the time limit
    bool crashed = false; // ended by a signal
    int exitCode = -1;
    QByteArray output; // stdout and stderr merged
    QString errorText; // why it failed to start or finish, in German
    bool ok() const { return started && !timedOut && !crashed && exitCode == 0; }
};

class ProcessRunner {
public:
    static constexpr int kDefaultTimeoutMs = 60000;

    // The child gets the current environment with LC_ALL=C (plus extraEnv).
    static ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = kDefaultTimeoutMs,
        const QProcessEnvironment& extraEnv = QProcessEnvironment());
};
