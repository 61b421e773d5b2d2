// Saving a chart among many: the save dialog opened (it reads the highest
// stored number) and "Speichern" of a new chart (the question by number, the
// write), on a database of N charts (first argument, default 1,000,000)
// against the same on a database without charts, alternately; a save takes
// milliseconds, so 21 rounds unless the second argument asks for more, and two
// runs agree. The big file starts as an older version left it, without the
// index of the record numbers: its first open (the upgrade that adds the
// index) is timed once. Prints the medians, the ratio of the whole save (the
// median of the rounds' own ratios, goal
// <= 1.5) and the longest single hold of the window on the big file. Then the
// same big file without the index (its making cut short at a start): the
// highest number and the names under the number read aside, 5 saves, the
// longest stall of the window's event loop in each (goal: none over a
// second). A verdict line closes.

#include "BenchSupport.h"
#include "HoroscopeRows.h"
#include "SaveBench.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/SqlConnection.h"
#include "search/ui/SaveHorDialog.h"
#include "support/StallMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

using SaveBench::msSince;

struct Save {
    double openMs = -1; // the dialog made and shown
    double writeMs = -1; // "Speichern"
};

}

int main(int argc, char** argv)
{
    const int charts = BenchSupport::rowCount(argc, argv, 1000000);
    const int rounds = std::max(21, BenchSupport::runs(argc, argv));
    QTemporaryDir home;
    BenchSupport::useHome(home.path());
    QApplication app(argc, argv);
    SaveBench::messagesToStderr();

    const QString emptyFile = home.filePath(QStringLiteral("leer.sdb"));
    const QString bigFile = home.filePath(QStringLiteral("gross.sdb"));
    SqlConnection empty = Datenbank::ConnectToDatabase(emptyFile);
    {
        // As an older version left it: no index of the record numbers.
        SqlConnection db = Datenbank::ConnectToDatabase(bigFile);
        if (!db.isOpen()
            || !db.exec(QStringLiteral("DROP INDEX ") + QLatin1String(DbSchema::kHoroskopeNumberIndex))
            || !addCharts(db, charts))
            return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");
    }
    std::printf("database: %d charts, %.1f MB\n", charts, double(QFileInfo(bigFile).size()) / 1e6);
    BenchSupport::printMachine();

    SqlConnection big;
    {
        QElapsedTimer t;
        t.start();
        big = Datenbank::ConnectToDatabase(bigFile, nullptr, true);
        const double upgrade = msSince(t);
        if (!big.isOpen() || !DbSchema::hasHoroskopeNumberIndex(big))
            return BenchVerdict::Verdict::notMeasured("the first open did not make the index");
        big.close();
        t.restart();
        big = Datenbank::ConnectToDatabase(bigFile, nullptr, true);
        std::printf("first open after the update (index made):   %9.1f ms, once\n", upgrade);
        std::printf("open of the same file with its index:       %9.1f ms\n", msSince(t));
        // What the dialog's first statement cost before: the whole table read.
        t.restart();
        SqlStatement scan = big.prepare(QStringLiteral("SELECT MAX(CAST(HRecNr AS INTEGER)) FROM Horoskope NOT "
                                                       "INDEXED WHERE HRecNr IS NOT NULL AND HRecNr <> ''"));
        if (!scan.next())
            return BenchVerdict::Verdict::notMeasured("the scan of the numbers failed");
        std::printf("highest number by a scan of the table:      %9.1f ms (the dialog's wait before)\n", msSince(t));
    }

    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;
    resetChartState();
    // One save as the user makes it, on the given file in the program's place.
    const auto save = [&](SqlConnection& db) {
        Save result;
        std::swap(Datenbank::DuvirOV(), db);
        SaveBench::setNewChart(QStringLiteral("Muster"));
        QElapsedTimer t;
        t.start();
        // Deletes itself once closed.
        const QPointer<SaveHorDialog> dialog = new SaveHorDialog(ctx);
        dialog->show();
        QCoreApplication::processEvents();
        result.openMs = msSince(t);
        t.restart();
        const bool saved = dialog->BtnSpeichern_Action();
        QCoreApplication::processEvents();
        result.writeMs = msSince(t);
        delete dialog.data();
        std::swap(Datenbank::DuvirOV(), db);
        if (!saved)
            result.writeMs = -1;
        return result;
    };
    // Not measured: the first run of each warms the caches.
    if (save(empty).writeMs < 0 || save(big).writeMs < 0)
        return BenchVerdict::Verdict::notMeasured("a save failed");

    QList<double> emptyOpen, emptyWrite, emptyWhole, bigOpen, bigWrite, bigWhole;
    std::vector<BenchVerdict::Round> wholeRounds;
    // A failed save leaves its round without that side and ends the rounds:
    // the figures are then not measured.
    BenchVerdict::Figure longest = 0.0;
    for (int round = 0; round < rounds; ++round) {
        const Save e = save(empty);
        const Save b = save(big);
        if (e.writeMs < 0 || b.writeMs < 0) {
            std::fprintf(stderr, "round %d: a save failed\n", round + 1);
            BenchVerdict::Round failed;
            if (e.writeMs >= 0)
                failed.theirs = e.openMs + e.writeMs;
            if (b.writeMs >= 0)
                failed.ours = b.openMs + b.writeMs;
            wholeRounds.push_back(failed);
            longest.reset();
            break;
        }
        emptyOpen << e.openMs;
        emptyWrite << e.writeMs;
        emptyWhole << e.openMs + e.writeMs;
        bigOpen << b.openMs;
        bigWrite << b.writeMs;
        bigWhole << b.openMs + b.writeMs;
        wholeRounds.push_back({bigWhole.last(), emptyWhole.last()});
        longest = std::max({*longest, b.openMs, b.writeMs});
    }
    const double whole0 = BenchSupport::medianMs(emptyWhole);
    const double whole1 = BenchSupport::medianMs(bigWhole);
    std::printf("                                    no charts   %9d charts\n", charts);
    std::printf("dialog open (highest number):       %9.1f ms   %9.1f ms\n", BenchSupport::medianMs(emptyOpen),
        BenchSupport::medianMs(bigOpen));
    std::printf("\"Speichern\" of a new chart:         %9.1f ms   %9.1f ms\n", BenchSupport::medianMs(emptyWrite),
        BenchSupport::medianMs(bigWrite));
    std::printf("whole save:                         %9.1f ms   %9.1f ms\n", whole0, whole1);
    std::printf("longest hold of the window (big):   %9s ms (goal well under 1000)\n",
        BenchSupport::figureText(longest, 1).constData());
    std::printf("(medians of %d alternating rounds)\n", rounds);

    // The index's making cut short: the file without it. A failed save
    // leaves the worst stall not measured.
    constexpr int kPlainRounds = 5;
    QList<double> plainOpen, plainWrite, plainStalls;
    std::vector<BenchVerdict::Figure> plainFigures;
    if (!big.exec(QStringLiteral("DROP INDEX ") + QLatin1String(DbSchema::kHoroskopeNumberIndex))) {
        std::fprintf(stderr, "the index was not dropped\n");
        plainFigures.push_back(std::nullopt);
    }
    for (int round = 0; round < kPlainRounds && plainFigures.empty(); ++round) {
        StallMeter meter;
        meter.start();
        const Save b = save(big);
        plainStalls << meter.stop();
        if (b.writeMs < 0) {
            std::fprintf(stderr, "a save without the index failed\n");
            plainFigures.push_back(std::nullopt);
            break;
        }
        plainOpen << b.openMs;
        plainWrite << b.writeMs;
    }
    for (const double stall : plainStalls)
        plainFigures.push_back(stall);
    const BenchVerdict::Figure plainWorst = BenchVerdict::worst(plainFigures);
    std::printf("without the index (%d saves):  dialog open %9.1f ms   \"Speichern\" %9.1f ms   longest stall of the "
                "window's loop: median %.1f ms, worst %s ms\n",
        kPlainRounds, BenchSupport::medianMs(plainOpen), BenchSupport::medianMs(plainWrite),
        BenchSupport::medianMs(plainStalls), BenchSupport::figureText(plainWorst, 1).constData());
    BenchSupport::printMachine();
    BenchVerdict::Verdict verdict;
    verdict.checkRatio("whole save big / empty", wholeRounds, 1.5);
    verdict.check("longest hold of the window (big)", longest, 1000, " ms");
    verdict.check("worst stall without the index", plainWorst, 1000, " ms");
    verdict.print();
    return verdict.exitCode();
}
