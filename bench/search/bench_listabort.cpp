// "Abbruch" of the horoscope list's sort by a column of many distinct names
// (VorName, one per stored horoscope) over N stored horoscopes (the first
// argument: 10000, 100000 or 1000000; 1,000,000 unless given; the runs as the
// second). Two figures:
//  - the German ranking of N distinct names, run to its end, set against the
//    same ranking told to stop at its first question (alternating runs,
//    medians and their ratio);
//  - the sort cut short by "Abbruch" at several moments after its progress
//    window showed: the longest stall of the window's event loop from the
//    click to the sort's return, and the time from "Abbruch" to the return;
//    medians and worst, with the verdict against the one second a window may
//    stand still.

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "ListBench.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "search/ui/SucheHoroskop.h"
#include "support/StallMeter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

const QByteArray kKey = QByteArrayLiteral("bench");

class SilentDisplay : public LongWork::Display {
public:
    void setProgress(int, int) override { }
};

using ListBench::openList;

double worst(const QList<double>& v)
{
    return v.isEmpty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int rows = BenchSupport::rowCount(argc, argv, 1000000);
    const int runs = BenchSupport::runs(argc, argv);

    // The ranking alone, over the names the list sorts.
    std::vector<QString> names;
    names.reserve(size_t(rows));
    for (int i = 1; i <= rows; ++i)
        names.push_back(horoscopeRow(i).at(1));
    BenchSupport::printMachine();
    std::vector<qint64> whole;
    std::vector<qint64> stopped;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const auto ranks = SqlTableModel::germanRanks(names);
        whole.push_back(t.elapsed());
        t.start();
        const auto none = SqlTableModel::germanRanks(names, [] { return true; });
        stopped.push_back(t.elapsed());
        if (!ranks || none)
            std::printf("ranking wrong\n");
    }
    {
        const qint64 x = BenchSupport::median(whole);
        const qint64 y = BenchSupport::median(stopped);
        std::printf("rank %d distinct names: to its end %lld ms, told to stop %lld ms, ratio %.1f (%d runs each,"
                    " alternating)\n",
            rows, static_cast<long long>(x), static_cast<long long>(y), y > 0 ? double(x) / double(y) : double(x),
            runs);
    }
    names.clear();
    names.shrink_to_fit();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sdb"));
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    Datenbank::setFileKey(kKey);
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file);
    if (!Datenbank::DuvirOV().isOpen() || !addCharts(Datenbank::DuvirOV(), rows))
        return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");
    resetChartState();
    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;

    // "Abbruch" pressed this long after the progress window showed, one
    // moment per run, spread over the sort's reading, ranking and ordering.
    LongWork::AbortCallback abortNow;
    LongWork::setDisplayFactory([&](const QString&, const QString&, LongWork::AbortCallback abort) {
        abortNow = std::move(abort);
        return std::make_unique<SilentDisplay>();
    });
    QList<double> stalls;
    QList<double> answers;
    int cut = 0;
    for (int r = 0; r < runs; ++r) {
        auto* list = openList(ctx);
        const int delayMs = 250 * (r % 8);
        QElapsedTimer sinceAbort;
        abortNow = nullptr;
        QTimer press;
        press.setSingleShot(false);
        press.setInterval(5);
        QElapsedTimer shown;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (!abortNow)
                return;
            if (!shown.isValid())
                shown.start();
            if (shown.elapsed() < delayMs)
                return;
            press.stop();
            sinceAbort.start();
            abortNow();
        });
        press.start();
        StallMeter meter;
        meter.start();
        emit list->LB2()->horizontalHeader()->sectionClicked(2);
        stalls << meter.stop();
        press.stop();
        if (sinceAbort.isValid())
            answers << double(sinceAbort.nsecsElapsed()) / 1e6;
        cut += list->model()->cancelled() ? 1 : 0;
        list->close();
        delete list;
        QCoreApplication::processEvents();
    }
    LongWork::setDisplayFactory({});
    Datenbank::DuvirOV().close();
    std::printf("sort by VorName, Abbruch 0 to %.2f s after the progress window: %d of %d cut short\n",
        0.25 * (std::min(runs, 8) - 1), cut, runs);
    std::printf("  longest stall of the window's loop: median %.0f ms, worst %.0f ms\n", BenchSupport::medianMs(stalls),
        worst(stalls));
    std::printf("  from Abbruch to the list answering: median %.0f ms, worst %.0f ms\n",
        BenchSupport::medianMs(answers), worst(answers));
    BenchVerdict::Verdict verdict;
    verdict.check("sort with Abbruch, worst stall", stalls.isEmpty() ? BenchVerdict::Figure() : worst(stalls), 1000,
        " ms");
    verdict.print();
    return verdict.exitCode();
}
