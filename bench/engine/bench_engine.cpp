// Times one whole chart computation (entry record -> chart results, with the
// engine run) against a bare run of the engine with the same arguments.
// Goal: the whole computation at most 1.5 times the bare run (the mean of
// interleaved runs); a computation that failed leaves it not measured.
// Usage: vk_bench_engine [runs]
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/EngineCommand.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessRunner.h"
#include "../BenchVerdict.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double kWholeGoal = 1.5;

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    resetChartState();
    applyStartupValues(m1(), QDate::currentDate());
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    s.tables.ephIndex = 3;
    EingRecord& e = s.entry.Eing;
    e[EingField::GebDatum] = QStringLiteral("01.01.2000");
    e[EingField::GebZeit] = QStringLiteral("12:00:00");
    e[EingField::OrtBreite] = QStringLiteral("52.30.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");

    const QString program = s.paths.PfadRsc + QStringLiteral("/rev20");
    const QStringList args = EngineRuns::swetestArguments(EngineCommand::kBodyLetters
            + EngineCommand::prepareSweCmd(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"),
                e[EingField::OrtLaenge], e[EingField::OrtBreite]),
        s.tables.ephIndex, ChartEngine::paths());

    // Warm the file cache once for both.
    ProcessRunner::run(program, args);
    if (!Module1::ShellAntwort(true))
        return BenchVerdict::Verdict::notMeasured("the chart computation failed");

    // Interleaved, so that both see the same machine load.
    qint64 bareNs = 0;
    qint64 wholeNs = 0;
    QElapsedTimer t;
    bool computed = true;
    for (int i = 0; i < runs; ++i) {
        t.start();
        ProcessRunner::run(program, args);
        bareNs += t.nsecsElapsed();
        t.start();
        computed = Module1::ShellAntwort(true) && computed;
        wholeNs += t.nsecsElapsed();
    }
    const double bare = double(bareNs) / runs / 1e6;
    const double whole = double(wholeNs) / runs / 1e6;

    std::printf("runs: %d\nbare engine run:         %.3f ms\nwhole chart computation: %.3f ms\nratio: %.3f\n", runs,
        bare, whole, whole / bare);
    BenchVerdict::Verdict verdict;
    verdict.check("whole chart computation / bare engine run",
        computed && bare > 0 ? BenchVerdict::Figure(whole / bare) : std::nullopt, kWholeGoal);
    verdict.print();
    return verdict.exitCode();
}
