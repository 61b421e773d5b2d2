// Times two searches of the transits engine against the ephemeris engine
// printing daily positions over the same days, in the same run:
//   - 100 new moons from 1.1.2000 (-N100)
//   - the Mercury stations of the 50 years 2000-2049
// Usage: bench_transits [runs]
#include "engine/ProcessRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const QString kEphe = QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/");

struct Case {
    const char* name;
    QStringList transits;
    QStringList swetest;
};

// Milliseconds of one run; -1 when it failed.
double timedRun(const QString& program, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    const ProcessResult r = ProcessRunner::run(program, args, 600000, {}, ProcessRunner::Channels::Separate);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return r.ok() ? ms : -1;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString transits = QStringLiteral(VK_TRANSITS_PROGRAM);
    const QString swetest = QStringLiteral(VK_RESOURCE_DIR "/rev20");

    // 100 lunations are about 2953 days; 50 years are 18263 days.
    const Case cases[] = {
        {"100 new moons", {"-p0", "-P1", "-lon0", "-b1.1.2000", "-ut0", "-N100", "-fdtp", kEphe},
            {"-b1.1.2000", "-ut0", "-n2953", "-s1", "-p01", "-fPl", "-head", kEphe}},
        {"Mercury stations 2000-2049", {"-p2", "-s", "-lon0", "-b1.1.2000", "-ut0", "-B1.1.2050", "-fdtp", kEphe},
            {"-b1.1.2000", "-ut0", "-n18263", "-s1", "-p2", "-fls", "-head", kEphe}},
    };

    std::printf("runs: %d\n", runs);
    for (const Case& c : cases) {
        // Warm the file cache once for both.
        timedRun(transits, c.transits);
        timedRun(swetest, c.swetest);
        double searchMs = 0;
        double dailyMs = 0;
        // Interleaved, so that both see the same machine load.
        for (int i = 0; i < runs; ++i) {
            const double a = timedRun(transits, c.transits);
            const double b = timedRun(swetest, c.swetest);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "%s: a run failed\n", c.name);
                return 1;
            }
            searchMs += a;
            dailyMs += b;
        }
        searchMs /= runs;
        dailyMs /= runs;
        std::printf("%s:\n  transits search:       %.2f ms\n  swetest daily output:  %.2f ms\n  ratio: %.3f\n", c.name,
            searchMs, dailyMs, searchMs / dailyMs);
    }
    return 0;
}
