// Times one ephemeris run of a year in daily steps (n 365: run and reading of
// the reply) and the graph page of that run (model and painting at scale 1),
// each against a bare run of the engine with the same arguments, interleaved
// so that all three see the same machine load.
// Usage: vk_bench_ephemeris [runs]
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

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    resetChartState();
    applyStartupValues(m1(), QDate(2021, 3, 7));
    ChartFonts::loadGlyphFont(QStringLiteral(VK_RESOURCE_DIR));

    EnginePaths paths;
    paths.pfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    paths.pfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    const int n = 365;
    const QString arguments
        = EphemerisCalc::arguments(QStringLiteral("07.03.2021"), QStringLiteral("11:00:00"), 365, n); // -s1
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
        return 1;
    }
    EphemerisPageInput in;
    in.table = first.table;
    in.cb = QVector<bool>(12, true);
    in.tkz = m1().tables.tkz;
    in.glyphFont = m1().tables.AstroFont.value(1);
    in.dates = QStringList(25, QStringLiteral("07.03.2021"));

    qint64 bareNs = 0, runNs = 0, pageNs = 0;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        ProcessRunner::run(program, bareArgs);
        bareNs += t.nsecsElapsed();
        t.start();
        runAndRead();
        runNs += t.nsecsElapsed();
        t.start();
        QImage pic = PainterGraphics::newPicture(840, 610);
        {
            PainterGraphics g(&pic);
            EphemerisGraph::paintItems(g, EphemerisGraph::buildPage(in, 1.0).items, m1());
        }
        pageNs += t.nsecsElapsed();
    }
    const double bare = double(bareNs) / runs / 1e6;
    const double run = double(runNs) / runs / 1e6;
    const double page = double(pageNs) / runs / 1e6;
    std::printf("runs: %d\nbare engine run (n 366, s 1): %.3f ms\nrun and read:                 %.3f ms  ratio %.3f\n"
                "model and paint at s 1:       %.3f ms  ratio %.3f\n",
        runs, bare, run, run / bare, page, page / bare);
    return 0;
}
