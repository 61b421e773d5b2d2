#pragma once
// Shared pieces of the database benchmarks: the row count from the command
// line, the sqlcipher shell run on a file, medians of alternating runs, and
// the memory of the process (resident now, peak by getrusage).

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

// Resident memory of this process now, MB.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline QString shell()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
}

// Milliseconds of the shell keyed with `key` running `script` on the file,
// its output discarded.
inline qint64 shellMs(const QString& file, const QByteArray& key, const QByteArray& script)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell(), {file});
    p.waitForStarted();
    p.write("PRAGMA key = '" + key + "';\n" + script + "\n");
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const qint64 ms = t.elapsed();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "sqlcipher: %s\n", p.readAllStandardError().constData());
    return ms;
}

// Runs ours and the shell's alternately `runs` times and prints both
// medians and their ratio.
inline void compare(const char* what, int runs, const std::function<qint64()>& ours,
    const std::function<qint64()>& theirs)
{
    std::vector<qint64> a;
    std::vector<qint64> b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(ours());
        b.push_back(theirs());
    }
    const qint64 x = median(a);
    const qint64 y = median(b);
    std::printf("%-26s ours %8lld ms   shell %8lld ms   ratio %6.2f   (%d runs each, alternating)\n", what,
        static_cast<long long>(x), static_cast<long long>(y), y > 0 ? double(x) / double(y) : 0.0, runs);
    std::fflush(stdout);
}

// The machine's load while the figures were taken.
inline void printMachine()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray avg = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
    std::printf("machine: %ld processors, load average %s\n", sysconf(_SC_NPROCESSORS_ONLN), avg.constData());
}

}
