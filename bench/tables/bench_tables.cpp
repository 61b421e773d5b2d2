// The table editor over N stored charts (the first argument; 1,000,000 unless
// given; the second the runs, at least five): opening it on Horoskope (the
// window shown until "Records: n"), "Löschen!" of one record in the middle of
// the table (the delete, the tidy step and the refill) and the import of a
// table text file of 10,000 charts with the refill after it. Printed for each
// are the longest stalls of the window's event loop (median and worst of the
// runs) with a verdict against the goal of no stall over a second, and the
// times beside the sqlcipher shell on the same file: the opening against the
// shell's SELECT * of the table (goal: at most 1.5 times), the tidy step
// (compaction and renumbering, from the delete to the start of the refill)
// against the shell's VACUUM (goal: at most twice), each ratio the median of
// the rounds' own ratios. Ours and the shell's run alternately. A round whose
// act failed, a refill never seen or a missing shell leaves its figure not
// measured, and the bench then fails (BenchVerdict.h).

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "db/ui/ProgressAnzeige1.h"
#include "support/StallMeter.h"
#include "tables/ui/Dateien.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QByteArray kKey = QByteArrayLiteral("bench");
constexpr double kStallGoalMs = 1000;
// The opening against the shell's SELECT *, the tidy step against its VACUUM.
constexpr double kOpenGoal = 1.5;
constexpr double kTidyGoal = 2.0;
constexpr int kImported = 10000;

void waitUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void paint(Dateien* w)
{
    QCoreApplication::processEvents();
    w->list()->viewport()->grab();
}

Dateien* openEditor(AppContext& ctx)
{
    auto* w = new Dateien(ctx);
    w->show();
    waitUntil([w] { return !w->listing(); });
    paint(w);
    return w;
}

void closeEditor(Dateien* w)
{
    w->close();
    delete w;
    QCoreApplication::processEvents();
}

int rowsStored()
{
    SqlStatement st = Datenbank::DuvirOV().prepare(QStringLiteral("SELECT count(*) FROM Horoskope"));
    return st.next() ? int(st.int64(0)) : -1;
}

// A table text file of `count` charts with record numbers from `first` on.
QString importFile(const QString& dir, int first, int count)
{
    const QString path = QDir(dir).filePath(QStringLiteral("Import%1.txt").arg(first));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    for (int i = first; i < first + count; ++i)
        f.write(horoscopeRow(i).join(QLatin1Char('\t')).toUtf8() + "\r\n");
    return path;
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int rows = BenchSupport::rowCount(argc, argv, 1000000);
    const int runs = BenchSupport::runs(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sdb"));
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    // "Löschen" to the question before a delete.
    MessageSink::setAskHandler([](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 0; });
    Datenbank::setFileKey(kKey);
    {
        QElapsedTimer t;
        t.start();
        Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file);
        if (!Datenbank::DuvirOV().isOpen() || !addCharts(Datenbank::DuvirOV(), rows))
            return 1;
        std::printf("%d charts stored in %lld ms\n", rowsStored(), static_cast<long long>(t.elapsed()));
    }
    BenchSupport::printMachine();
    resetChartState();
    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;
    // The progress window of the program (past a second, with "Abbruch").
    ProgressAnzeige1::installAsProgressDisplay();
    if (BenchSupport::shell().isEmpty())
        std::printf("sqlcipher shell not found: our side only, its ratios not measured\n");
    const auto shellMs = [&](const char* sql) { return BenchSupport::shellMs(file, kKey, QByteArray(sql)); };
    BenchVerdict::Verdict verdict;

    // Opening: the list's IDs with the record numbers it sorts by, in one
    // reading, against the shell reading the whole table.
    std::vector<BenchVerdict::Figure> openStalls;
    const BenchSupport::Comparison opening = BenchSupport::compare(
        "open on Horoskope", runs,
        [&] {
            StallMeter stalls;
            stalls.start();
            QElapsedTimer t;
            t.start();
            Dateien* w = openEditor(ctx);
            qint64 ms = t.elapsed();
            openStalls.push_back(stalls.stop());
            if (w->recordsLabel()->text() != QStringLiteral("Records: %1").arg(rowsStored())) {
                std::printf("not listed: %s\n", qPrintable(w->recordsLabel()->text()));
                openStalls.back().reset();
                ms = -1;
            }
            closeEditor(w);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope;"); });
    verdict.checkRatio("open on Horoskope / shell SELECT *", opening.rounds, kOpenGoal);
    verdict.check("open, worst stall", BenchSupport::printStalls("open", openStalls), kStallGoalMs, " ms");

    // "Löschen!" of the record in the middle, against the shell compacting
    // the same file.
    std::vector<BenchVerdict::Figure> deleteStalls;
    std::vector<BenchVerdict::Round> tidyRounds;
    QList<double> refillMs;
    {
        Dateien* w = openEditor(ctx);
        for (int i = 0; i < runs; ++i) {
            const int row = w->model()->rowCount() / 2;
            w->list()->clearSelection();
            w->list()->selectRow(row);
            const int before = rowsStored();
            // The tidy step ends where the refill begins to read.
            QElapsedTimer t;
            qint64 refillAt = -1;
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (refillAt < 0 && w->model()->reading())
                    refillAt = t.elapsed();
            });
            StallMeter stalls;
            stalls.start();
            watch.start();
            t.start();
            w->BtnDelete_Action();
            paint(w);
            const qint64 ms = t.elapsed();
            watch.stop();
            deleteStalls.push_back(stalls.stop());
            BenchVerdict::Round round;
            // A refill never seen leaves the tidy step's end unknown.
            if (refillAt >= 0) {
                round.ours = double(refillAt);
                refillMs << double(ms - refillAt);
            }
            if (rowsStored() != before - 1 || w->model()->rowCount() != before - 1) {
                std::printf("delete not done: %d stored, %d listed\n", rowsStored(), w->model()->rowCount());
                deleteStalls.back().reset();
                round.ours.reset();
            }
            std::printf("  run %d: \"Löschen!\" %lld ms (tidy step %lld ms, refill %lld ms)\n", i + 1,
                static_cast<long long>(ms), static_cast<long long>(refillAt), static_cast<long long>(ms - refillAt));
            const qint64 vacuum = shellMs("VACUUM;");
            if (vacuum >= 0)
                round.theirs = double(vacuum);
            tidyRounds.push_back(round);
            std::printf("  run %d: shell VACUUM %lld ms\n", i + 1, static_cast<long long>(vacuum));
            std::fflush(stdout);
        }
        closeEditor(w);
    }
    verdict.check("delete one record, worst stall", BenchSupport::printStalls("delete one record", deleteStalls), kStallGoalMs, " ms");
    verdict.checkRatio("tidy step / shell VACUUM", tidyRounds, kTidyGoal);
    std::printf("%-26s refill after the delete: median %.0f ms\n", "", BenchSupport::medianMs(refillMs));

    // The import of 10,000 charts with new record numbers, and the refill.
    std::vector<BenchVerdict::Figure> importStalls;
    QList<double> importMs;
    {
        Dateien* w = openEditor(ctx);
        for (int i = 0; i < runs; ++i) {
            const QString text = importFile(dir.path(), rows + 1 + i * kImported, kImported);
            ctx.dialogs.openFile = [text](QWidget*, const FileChoice&) { return text; };
            const int before = rowsStored();
            StallMeter stalls;
            stalls.start();
            QElapsedTimer t;
            t.start();
            w->DatenImport1();
            paint(w);
            importMs << double(t.elapsed());
            importStalls.push_back(stalls.stop());
            if (rowsStored() != before + kImported || w->model()->rowCount() != before + kImported) {
                std::printf("import not done: %d stored, %d listed\n", rowsStored(), w->model()->rowCount());
                importStalls.back().reset();
            }
            QFile::remove(text);
        }
        closeEditor(w);
    }
    std::printf("%-26s ours %8.0f ms (import and refill, median of %d)\n", "import 10,000",
        BenchSupport::medianMs(importMs), runs);
    verdict.check("import 10,000, worst stall", BenchSupport::printStalls("import 10,000", importStalls), kStallGoalMs, " ms");
    BenchSupport::printMachine();
    Datenbank::DuvirOV().close();
    verdict.print();
    return verdict.exitCode();
}
