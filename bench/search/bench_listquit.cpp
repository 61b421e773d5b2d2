// The end of a run that wrote to a database of N charts (the first argument,
// 300,000 unless given) with the horoscope list open, every row listed,
// against the same with the list closed. Each round: the file opened as the
// start leaves it, one chart saved (so the end checks the file), the list
// opened or not; timed from the list's close to the database closed with its
// check, as the quit leaves it. Both sides run back to back, the side first
// that went second before; rounds default to 5 (the second argument asks for
// more). Prints each round, the medians and a verdict on the median of the
// rounds' own ratios (goal: at most 1.2), and the check of the file alone.

#include "../db/SaveBench.h"
#include "ListBench.h"
#include "db/Backup.h"
#include "db/DbIntegrity.h"
#include "db/SqlTableModel.h"
#include "search/ui/SaveHorDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kGoal = 1.2;

using SaveBench::msSince;

}

int main(int argc, char** argv)
{
    const int charts = BenchSupport::rowCount(argc, argv, 300000);
    const int rounds = BenchSupport::runs(argc, argv);
    QTemporaryDir home;
    BenchSupport::useHome(home.path());
    QApplication app(argc, argv);
    SaveBench::messagesToStderr();

    const QString file = home.filePath(QStringLiteral("gross.sdb"));
    if (!ListBench::makeDatabase(file, charts))
        return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");

    AppContext ctx;
    WindowRegistry windows;
    ListBench::installWindows(ctx, windows);

    int stored = charts;
    int saved = 0;
    // One run up to the quit: the file opened as a start after a clean end
    // leaves it, one chart saved, the list opened and read through when asked.
    const auto runUpToQuit = [&](bool withList) -> QPointer<SucheHoroskop> {
        Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file, nullptr, true);
        if (!Datenbank::DuvirOV().isOpen())
            return nullptr;
        ++saved;
        SaveBench::setNewChart(QStringLiteral("Muster %1").arg(saved), saved);
        auto* dialog = qobject_cast<SaveHorDialog*>(windows.open(WindowSlot::SaveHorDialog));
        if (!dialog)
            return nullptr;
        const QPointer<SaveHorDialog> open = dialog;
        const bool ok = dialog->BtnSpeichern_Action();
        if (open)
            delete open.data();
        if (!ok)
            return nullptr;
        ++stored;
        if (!withList)
            return nullptr;
        auto* list = qobject_cast<SucheHoroskop*>(windows.open(WindowSlot::SucheHoroskop));
        if (!list)
            return nullptr;
        const QString records = QStringLiteral("Records: %1").arg(stored);
        while (list->AnzahlRecs()->text() != records || list->model()->reading() || list->model()->refreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return list;
    };
    // The quit's part from the windows' close to the database closed and
    // checked; nothing when the run before failed or the check did not pass.
    const auto quit = [&](bool withList) -> BenchVerdict::Figure {
        const QPointer<SucheHoroskop> list = runUpToQuit(withList);
        if (withList != !list.isNull() || !Datenbank::DuvirOV().isOpen())
            return std::nullopt;
        QElapsedTimer t;
        t.start();
        if (list) {
            list->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        const QString stamp = Datenbank::closeOnLeaving(Datenbank::DuvirOV());
        const double ms = msSince(t);
        return stamp.isEmpty() ? BenchVerdict::Figure() : BenchVerdict::Figure(ms);
    };
    // Not measured: warms the caches.
    if (!quit(true) || !quit(false))
        return BenchVerdict::Verdict::notMeasured("a run or its quit failed");

    std::vector<BenchVerdict::Round> paired;
    QList<double> openMs, closedMs;
    for (int round = 0; round < rounds; ++round) {
        BenchVerdict::Round r;
        if (round % 2) {
            r.ours = quit(true);
            r.theirs = quit(false);
        } else {
            r.theirs = quit(false);
            r.ours = quit(true);
        }
        paired.push_back(r);
        std::printf("round %d: quit %.1f ms list closed, %.1f ms list open\n", round + 1, r.theirs.value_or(-1),
            r.ours.value_or(-1));
        if (r.ours)
            openMs << *r.ours;
        if (r.theirs)
            closedMs << *r.theirs;
    }
    // What the quit's check costs by itself: the quick check of the file.
    QList<double> checkMs;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        SqlConnection db;
        if (db.open(file, Datenbank::fileKey()) && Datenbank::quickCheck(db).ok)
            checkMs << msSince(t);
    }

    std::printf("quit after a save, list closed:    %9.1f ms\n", BenchSupport::medianMs(closedMs));
    std::printf("quit after a save, list open:      %9.1f ms\n", BenchSupport::medianMs(openMs));
    std::printf("quick check of the file alone:     %9.1f ms\n", BenchSupport::medianMs(checkMs));
    std::printf("(medians of %d alternating rounds)\n", rounds);
    BenchSupport::printMachine();

    BenchVerdict::Verdict verdict;
    verdict.checkRatio("quit after a save, list open / list closed", paired, kGoal);
    verdict.print();
    return verdict.exitCode();
}
