// The longest stall of the window's event loop while an update downloads: a
// loopback server on its own thread sends a big file as fast as the socket
// takes it ("fast") and a smaller one at a fixed rate ("slow"); the update
// client takes the whole attempt (description file, download, MD5 check,
// hand-over) on the main thread, where a 1 ms timer notes the longest gap
// between its ticks, and the longest CPU time the thread spent between two
// ticks: the time the work held the loop, without the time a busy machine gave
// the thread no core. The same timer on an idle loop for 3 s shows what the
// machine's scheduling adds. Idle, fast and slow runs alternate; the medians
// are printed. The window may be held at most 100 ms at a time: a verdict line
// each for the fast and the slow download, the longest CPU time between two
// ticks over all runs; a run whose download did not arrive verified is not
// measured.
// Usage: bench_updatedownload [runs] [MB fast] [MB slow] [MB/s slow]
#include "../BenchVerdict.h"
#include "LoopbackFileServer.h"
#include "RecordingUpdateView.h"
#include "update/VersionCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The longest the work may hold the window's loop, ms.
constexpr double kHoldGoalMs = 100;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// CPU time of the calling thread, ms.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The longest gap between ticks of a 1 ms timer, in wall time and in the
// thread's CPU time.
struct StallMeter {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double lastCpu = 0;
    double longestMs = 0;
    double longestCpuMs = 0;
    QTimer tick;

    StallMeter()
    {
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [this] { note(); });
        clock.start();
        lastCpu = threadCpuMs();
        tick.start(1);
    }
    // True when this gap was the longest so far.
    bool note()
    {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        const double gap = (now - lastTick) / 1e6 - 1.0;
        longestCpuMs = std::max(longestCpuMs, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
        if (gap <= longestMs)
            return false;
        longestMs = gap;
        return true;
    }
};

struct Run {
    double longestStallMs = 0;
    double longestCpuMs = 0;
    double seconds = 0;
    bool verified = false;
    QString where; // the log's last row after the longest stall
    QStringList log;
};

Run download(qint64 size, qint64 bytesPerSecond, const QByteArray& md5Hex)
{
    LoopbackFileServer server(
        {
            {"/Updates/VK3.upd",
                "NAME=Vendrakollo\nVERSION=99\nURL=/dl/update.zip\nCHECKMD5=Ja\nMD5SUM=" + md5Hex + "\n"},
            {"/dl/update.zip", {}, size, bytesPerSecond},
        },
        2, 600000);
    QTemporaryDir temp;
    RecordingUpdateView view;
    versioncheck::Setup setup;
    setup.address = QUrl(QString::fromLatin1(server.base() + "/Updates/VK3.upd"));
    setup.currentVersion = 3.540;
    setup.tempParent = temp.path();
    setup.desktop = temp.filePath(QStringLiteral("Desktop"));
    setup.view = [&view] { return &view; };
    QPointer<versioncheck> attempt = new versioncheck(std::move(setup));

    Run run;
    StallMeter meter;
    QObject::connect(&meter.tick, &QTimer::timeout, [&] {
        if (meter.longestMs > run.longestStallMs) {
            run.longestStallMs = meter.longestMs;
            run.where = view.lastLogRow();
        }
    });
    attempt->checkVer(false);
    while (attempt)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The stall up to the attempt's end counts too.
    if (meter.note())
        run.where = view.lastLogRow();
    run.longestStallMs = meter.longestMs;
    run.longestCpuMs = meter.longestCpuMs;
    run.seconds = meter.clock.nsecsElapsed() / 1e9;
    run.verified = view.log.contains(QStringLiteral("     File ist geprüft!"));
    run.log = view.log;
    return run;
}

// The longest gap of the same timer with nothing else to do, for `ms`.
double idleStall(int ms)
{
    StallMeter meter;
    while (meter.clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return meter.longestMs;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const qint64 fastMb = argc > 2 ? std::max(1, atoi(argv[2])) : 500;
    const qint64 slowMb = argc > 3 ? std::max(1, atoi(argv[3])) : 64;
    const qint64 slowRate = argc > 4 ? std::max(1, atoi(argv[4])) : 16;
    const qint64 fastSize = fastMb << 20;
    const qint64 slowSize = slowMb << 20;
    const QByteArray fastMd5 = LoopbackFileServer::generatedMd5Hex(fastSize);
    const QByteArray slowMd5 = LoopbackFileServer::generatedMd5Hex(slowSize);

    std::vector<double> idle, fastStall, fastCpu, fastSeconds, slowStall, slowCpu, slowSeconds;
    std::vector<BenchVerdict::Figure> fastHolds, slowHolds;
    for (int i = 0; i < runs; ++i) {
        idle.push_back(idleStall(3000));
        const Run fast = download(fastSize, 0, fastMd5);
        const Run slow = download(slowSize, slowRate << 20, slowMd5);
        if (!fast.verified || !slow.verified)
            std::fprintf(stderr, "run %d: a download did not arrive verified: %s\n", i + 1,
                qPrintable((fast.verified ? slow : fast).log.join(QLatin1Char('|'))));
        fastHolds.push_back(fast.verified ? BenchVerdict::Figure(fast.longestCpuMs) : std::nullopt);
        slowHolds.push_back(slow.verified ? BenchVerdict::Figure(slow.longestCpuMs) : std::nullopt);
        fastStall.push_back(fast.longestStallMs);
        fastCpu.push_back(fast.longestCpuMs);
        slowCpu.push_back(slow.longestCpuMs);
        fastSeconds.push_back(fast.seconds);
        slowStall.push_back(slow.longestStallMs);
        slowSeconds.push_back(slow.seconds);
        std::printf("run %d: idle %.1f ms; fast %.1f ms (cpu %.1f, %.1f s) after \"%s\"; "
                    "slow %.1f ms (cpu %.1f, %.1f s) after \"%s\"\n",
            i + 1, idle.back(), fast.longestStallMs, fast.longestCpuMs, fast.seconds, qPrintable(fast.where.trimmed()),
            slow.longestStallMs, slow.longestCpuMs, slow.seconds, qPrintable(slow.where.trimmed()));
    }
    std::printf("\nmedians of %d alternate runs, longest stall of the window's event loop, wall time and the "
                "thread's CPU time in it (at most 100 ms):\n",
        runs);
    std::printf("  idle loop for 3 s (the machine's share):    %7.1f ms\n", median(idle));
    std::printf("  fast, %lld MB as fast as the loopback goes: %7.1f ms  cpu %6.1f ms  (attempt %.1f s)\n", fastMb,
        median(fastStall), median(fastCpu), median(fastSeconds));
    std::printf("  slow, %lld MB at %lld MB/s:                   %7.1f ms  cpu %6.1f ms  (attempt %.1f s)\n", slowMb,
        slowRate, median(slowStall), median(slowCpu), median(slowSeconds));
    const auto worstWall = [](const std::vector<double>& stalls) {
        return "worst wall time " + std::to_string(int(*std::max_element(stalls.begin(), stalls.end()))) + " ms";
    };
    BenchVerdict::Verdict verdict;
    verdict.check("fast download, longest hold (thread CPU)", BenchVerdict::worst(fastHolds), kHoldGoalMs, " ms",
        worstWall(fastStall));
    verdict.check("slow download, longest hold (thread CPU)", BenchVerdict::worst(slowHolds), kHoldGoalMs, " ms",
        worstWall(slowStall));
    verdict.print();
    return verdict.exitCode();
}
