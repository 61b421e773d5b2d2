// Times the ephemeris graph of 5,400 days against the bare engine run with the
// same arguments: the run and reading of the reply, the page model, its
// painting at scale 1 into the window's picture, and the whole (run, read,
// model and paint). The bare run and the whole graph alternate, several times;
// medians are printed; then the same again after a list of 1,000,000 stored
// charts (or the count given, 0 for none) was read in the process, as the
// chart list reads it. Goal: the whole graph at most 1.5 times the bare run,
// both times. By default the run has 2,700 steps of two days (-n2701
// -s2), the most rows of the thirteen bodies the engine gives: it stops after
// 36,525 lines, so daily steps over 5,400 days (70,200 lines) are cut short.
// Usage: vk_bench_ephemeris [runs] [days] [steps] [charts]
#include "chart/render/ChartFonts.h"
#include "chart/render/PainterGraphics.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/EngineCommand.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessEphemerisEngine.h"
#include "engine/ProcessRunner.h"
#include "ephemeris/EphemerisPage.h"
#include "ephemeris/EphemerisRun.h"
#include "../db/ListFirst.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// The whole graph against the bare engine run.
constexpr double kWholeGoal = 1.5;

}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const int days = argc > 2 ? std::max(60, atoi(argv[2])) : 5400;
    const int n = argc > 3 ? std::max(2, atoi(argv[3])) : 2700;
    const int charts = argc > 4 ? std::max(0, atoi(argv[4])) : 1000000;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    resetChartState();
    applyStartupValues(m1(), QDate(2021, 3, 7));
    ChartFonts::loadGlyphFont(QStringLiteral(VK_RESOURCE_DIR));

    EnginePaths paths;
    paths.pfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    paths.pfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    const QString arguments
        = EphemerisCalc::arguments(QStringLiteral("07.03.2021"), QStringLiteral("11:00:00"), days, n);
    const QString program = paths.pfadRsc + QStringLiteral("/rev20");
    const QStringList bareArgs = EngineRuns::swetestArguments(arguments, EngineCommand::kDE431, paths);
    ProcessEphemerisEngine engine;

    auto runAndRead = [&] {
        int ephIndex = EngineCommand::kDE431;
        return EphemerisCalc::parseReply(EngineRuns::CallAndGetSwetestResult1(engine, arguments, ephIndex, paths), n);
    };
    // Warm the file cache once.
    ProcessRunner::run(program, bareArgs);
    const EphemerisReply first = runAndRead();
    if (!first.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(first.message));
        return BenchVerdict::Verdict::notMeasured("the engine gave no ephemeris");
    }
    EphemerisPageInput in;
    in.cb = QVector<bool>(12, true);
    in.tkz = m1().tables.tkz;
    in.glyphFont = m1().tables.AstroFont.value(1);
    in.dates = QStringList(25, QStringLiteral("07.03.2021"));

    // The runs alternate with bare ones; the medians of each part, printed
    // under `title`, and the whole graph's ratio to the bare run.
    const auto measure = [&](const char* title) -> BenchVerdict::Figure {
        std::vector<double> bare, run, model, paint, whole;
    
        QElapsedTimer t;
        qsizetype items = 0;
        for (int i = 0; i < runs; ++i) {
            t.start();
            ProcessRunner::run(program, bareArgs);
            bare.push_back(msSince(t));

            QElapsedTimer all;
            all.start();
            t.start();
            const EphemerisReply reply = runAndRead();
            run.push_back(msSince(t));
            if (!reply.ok)
                return std::nullopt;
            in.table = reply.table;
            t.start();
            const EphemerisPage page = EphemerisGraph::buildPage(in, 1.0);
            model.push_back(msSince(t));
            t.start();
            QImage pic = PainterGraphics::newPicture(840, 610);
            {
                PainterGraphics g(&pic);
                EphemerisGraph::paintItems(g, page.items, m1());
            }
            paint.push_back(msSince(t));
            whole.push_back(msSince(all));
            items = page.items.size();
        }
        // The reading of the reply alone, from the text of one run.
        int ephIndex = EngineCommand::kDE431;
        const QString replyText = EngineRuns::CallAndGetSwetestResult1(engine, arguments, ephIndex, paths);
        std::vector<double> read;
        for (int i = 0; i < runs; ++i) {
            t.start();
            EphemerisCalc::parseReply(replyText, n);
            read.push_back(msSince(t));
        }
        const double b = median(bare);
        std::printf("\n%s: ephemeris graph of %d days in %d steps (%s), %lld page items; medians of %d alternate "
                    "runs, %d cores\n",
            title, days, n, qPrintable(bareArgs.filter(QStringLiteral("-n")).join(u' ')),
            static_cast<long long>(items), runs, QThread::idealThreadCount());
        std::printf("bare engine run:        %8.2f ms\n", b);
        std::printf("run and read:           %8.2f ms  ratio %.3f\n", median(run), median(run) / b);
        std::printf("  of which reading:     %8.2f ms\n", median(read));
        std::printf("page model:             %8.2f ms  ratio %.3f\n", median(model), median(model) / b);
        std::printf("paint at scale 1:       %8.2f ms  ratio %.3f\n", median(paint), median(paint) / b);
        std::printf("whole graph:            %8.2f ms  ratio %.3f (at most %.1f)\n", median(whole), median(whole) / b,
            kWholeGoal);
        std::fflush(stdout);
        return b > 0 ? BenchVerdict::Figure(median(whole) / b) : std::nullopt;
    };

    BenchVerdict::Verdict verdict;
    verdict.check("whole graph / bare engine run", measure("alone"), kWholeGoal);
    if (charts > 0) {
        const bool listRead = ListFirst::read(charts);
        const BenchVerdict::Figure after = listRead ? measure("after a list was read") : std::nullopt;
        verdict.check("whole graph / bare engine run, after a list was read", after, kWholeGoal);
    }
    BenchSupport::printMachine();
    verdict.print();
    return verdict.exitCode();
}
