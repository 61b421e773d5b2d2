#pragma once
// Shared pieces of the database benchmarks: the row count from the command
// line, the sqlcipher shell run on a file, medians of alternating runs, the
// memory of the process (resident now, peak by getrusage). The verdict of the
// figures against their goals is BenchVerdict's.

#include "../BenchVerdict.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace BenchSupport {

// The first argument as the row count (10000, 100000, 1000000), else `fallback`.
inline int rowCount(int argc, char** argv, int fallback)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 0;
    return n > 0 ? n : fallback;
}

// Alternating runs: at least five, more when asked for with a second argument.
inline int runs(int argc, char** argv)
{
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    return std::max(5, n);
}

inline qint64 median(std::vector<qint64> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// A fresh home for a bench that runs the program's start: HOME and the XDG
// config and data folders inside `home`, and the offscreen platform unless
// the caller chose one (the start registers the glyph font: a GUI
// application, no screen needed).
inline void useHome(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The median of times in ms (the mean of the middle two for an even count).
inline double medianMs(QList<double> v)
{
    if (v.isEmpty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v.at(m) : (v.at(m - 1) + v.at(m)) / 2.0;
}

// Peak resident memory of this process, MB.
inline double peakMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Resident memory of this process now, MB, from its status file
// (`statusFile` only for a test); not measured when it cannot be read.
inline BenchVerdict::Figure residentMb(const QString& statusFile = QStringLiteral("/proc/self/status"))
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const double kb = parts.value(0).toDouble(&ok);
        if (!ok || parts.value(1) != "kB")
            return std::nullopt;
        return kb / 1024.0;
    }
    return std::nullopt;
}

// A figure for a printed line: "-" when not measured.
inline QByteArray figureText(const BenchVerdict::Figure& f, int decimals = 0)
{
    return f ? QByteArray::number(*f, 'f', decimals) : QByteArrayLiteral("-");
}

inline QString shell()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
}

// Milliseconds of the shell keyed with `key` running `script` on the file,
// its output discarded; -1 (not measured) without a shell or when it failed.
inline qint64 shellMs(const QString& file, const QByteArray& key, const QByteArray& script)
{
    if (shell().isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell(), {file});
    if (!p.waitForStarted())
        return -1;
    // A failing statement ends the shell with an error.
    p.write("PRAGMA key = '" + key + "';\n.bail on\n" + script + "\n");
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const qint64 ms = t.elapsed();
    const QByteArray errors = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !errors.trimmed().isEmpty()) {
        std::fprintf(stderr, "sqlcipher: %s\n", errors.constData());
        return -1;
    }
    return ms;
}

// The value a share q (0..1) of the values lies below, interpolated.
inline double quantile(QList<double> v, double q)
{
    if (v.isEmpty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const qsizetype low = qsizetype(at);
    const qsizetype high = std::min(low + 1, v.size() - 1);
    return v.at(low) + (at - double(low)) * (v.at(high) - v.at(low));
}

struct Comparison {
    BenchVerdict::Figure ours; // median, ms
    BenchVerdict::Figure theirs;
    BenchVerdict::Figure ratio; // median of the rounds' own ratios
    std::vector<BenchVerdict::Round> rounds;
};

// Runs ours and the shell's `runs` rounds, each round both back to back, the
// one first that went second in the round before, so that both see the same
// load; prints both medians and the median of the rounds' own ratios with
// their middle half (first to third quartile), which a few disturbed rounds
// do not move. A side returns its milliseconds, or a negative number when it
// was not measured (it failed, or there is no shell); the ratio is then not
// measured.
inline Comparison compare(
    const char* what, int runs, const std::function<qint64()>& ours, const std::function<qint64()>& theirs)
{
    Comparison c;
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        qint64 x = 0;
        qint64 y = 0;
        if (i % 2 == 0) {
            x = ours();
            y = theirs();
        } else {
            y = theirs();
            x = ours();
        }
        BenchVerdict::Round round;
        if (x >= 0) {
            round.ours = double(x);
            a.push_back(double(x));
        }
        if (y >= 0) {
            round.theirs = double(y);
            b.push_back(double(y));
        }
        c.rounds.push_back(round);
    }
    c.ours = BenchVerdict::median(a);
    c.theirs = BenchVerdict::median(b);
    c.ratio = BenchVerdict::pairedRatio(c.rounds);
    if (c.ratio) {
        const std::vector<double> own = BenchVerdict::roundRatios(c.rounds).value_or(std::vector<double>());
        const QList<double> ratios(own.begin(), own.end());
        std::printf("%-26s ours %8s ms   shell %8s ms   ratio %6.2f (middle half %.2f-%.2f)   (%d rounds, "
                    "alternating)\n",
            what, figureText(c.ours).constData(), figureText(c.theirs).constData(), *c.ratio, quantile(ratios, 0.25),
            quantile(ratios, 0.75), runs);
    } else {
        std::printf("%-26s ours %8s ms   shell %8s ms   ratio not measured (%lld of %d rounds with both sides)\n",
            what, figureText(c.ours).constData(), figureText(c.theirs).constData(),
            static_cast<long long>(std::count_if(
                c.rounds.begin(), c.rounds.end(), [](const BenchVerdict::Round& r) { return r.ours && r.theirs; })),
            runs);
    }
    std::fflush(stdout);
    return c;
}

// The medians and worst of the longest stalls of the window's loop in each
// run, ms; returns the worst, not measured when a run's act failed (its
// stall not measured).
inline BenchVerdict::Figure printStalls(const char* what, const std::vector<BenchVerdict::Figure>& stalls)
{
    QList<double> measured;
    for (const BenchVerdict::Figure& s : stalls) {
        if (s)
            measured << *s;
    }
    std::printf("%-26s longest stall of the window's loop: median %.0f ms, worst %.0f ms (%lld of %zu runs)\n", what,
        medianMs(measured), measured.isEmpty() ? 0.0 : *std::max_element(measured.begin(), measured.end()),
        static_cast<long long>(measured.size()), stalls.size());
    std::fflush(stdout);
    return BenchVerdict::worst(stalls);
}

// The machine's load while the figures were taken.
inline void printMachine()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray avg = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
    std::printf("machine: %ld processors, load average %s\n", sysconf(_SC_NPROCESSORS_ONLN), avg.constData());
}

}
