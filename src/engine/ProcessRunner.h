#pragma once
// Runs an outside program (the ephemeris engine, the transits engine) to its end
// with an argument list, never through a shell. Standard output and standard
// error are merged, as a shell run would show them, unless the caller asks for
// standard error on its own.
//
// The program runs in a process group of its own: when it does not answer in
// time, or prints more than its output limit (kMaxOutputBytes unless the
// caller sets another), the whole group is killed, so that children it
// started do not stay behind.
//
// On a thread with an event loop (the program's window thread) the wait turns
// that loop through LongWork::Wait: the windows keep painting, input waits,
// and a run longer than a second shows a progress window whose "Abbruch" kills
// the group at once (ProcessResult::cancelled). Elsewhere the wait blocks.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProcessResult {
    bool started = false; // false: the program could not be started at all
    bool timedOut = false; // killed after the time limit
    bool crashed = false; // ended by a signal
    bool tooMuchOutput = false; // killed after more output than ProcessLimits::maxOutputBytes
    bool cancelled = false; // killed at the user's "Abbruch"; errorText stays empty
    int exitCode = -1;
    QByteArray output; // stdout, with stderr merged in unless read separately
    QByteArray errorOutput; // stderr when it was read separately, else empty
    QString errorText; // why it failed to start or finish, in German
    bool ok() const { return started && !timedOut && !crashed && !tooMuchOutput && !cancelled && exitCode == 0; }
};

// What one run may take besides its time.
struct ProcessLimits {
    // Output read from the run, both channels together (1 MiB).
    qsizetype maxOutputBytes = 1024 * 1024;
    // True: while the wait can show its progress window with "Abbruch", the
    // time limit does not apply; the user ends a long run. A wait without that
    // window (a blocking wait, no progress display installed) keeps the limit.
    bool userEndsRun = false;
};

class ProcessRunner {
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    // Output read from one run unless its limits say otherwise (1 MiB).
    static constexpr qsizetype kMaxOutputBytes = ProcessLimits().maxOutputBytes;

    enum class Channels {
        Merged, // stderr into output
        Separate, // stderr into errorOutput
    };

    // The child gets the current environment with LC_ALL=C (plus extraEnv).
    static ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = kDefaultTimeoutMs,
        const QProcessEnvironment& extraEnv = QProcessEnvironment(), Channels channels = Channels::Merged,
        const ProcessLimits& limits = ProcessLimits());
};
