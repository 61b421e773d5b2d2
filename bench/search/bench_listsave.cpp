// "Speichern" among N stored charts (the first argument, 1,000,000 unless
// given) with the horoscope list open, every row listed. Two paired
// comparisons, each round both sides back to back, the side first that went
// second before:
//  - a save ("Speichern" until it returns, the dialog opened before it and
//    timed apart) with the list open against the same with the list closed;
//    after the save with the list open the list brings itself up to date
//    (not timed). Goal: at most 1.5.
//  - five saves one after the other against one save, each until the list
//    shows the new count. Goal: at most 2.5 (the saves that come while the
//    list reads end in one more reading, not in one reading each).
// The rounds default to 9 (the second argument asks for more): a save takes
// a few milliseconds, most of them the disk's syncs, whose spread five
// rounds do not even out. Printed are
// the medians, the readings of the list per five saves, the resident memory
// after the first reading and after all of them (goal: at most 10 % more)
// and the longest stall of the window's loop while saving and reading
// (goal: none over a second). A round whose save failed or whose list never
// showed the count leaves its figure not measured (BenchVerdict.h).

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "../db/SaveBench.h"
#include "ListBench.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "search/ui/SaveHorDialog.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/SucheHoroskop.h"
#include "support/StallMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kOpenGoal = 1.5;
constexpr double kFiveGoal = 2.5;
constexpr double kMemoryGrowthGoal = 1.10;
constexpr double kStallGoalMs = 1000;

using SaveBench::msSince;

}

int main(int argc, char** argv)
{
    const int charts = BenchSupport::rowCount(argc, argv, 1000000);
    const int rounds = std::max(9, BenchSupport::runs(argc, argv));
    QTemporaryDir home;
    BenchSupport::useHome(home.path());
    QApplication app(argc, argv);
    SaveBench::messagesToStderr();

    const QString file = home.filePath(QStringLiteral("gross.sdb"));
    if (!ListBench::makeDatabase(file, charts))
        return 2;
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file, nullptr, true);
    if (!Datenbank::DuvirOV().isOpen())
        return 2;

    AppContext ctx;
    WindowRegistry windows;
    ListBench::installWindows(ctx, windows);

    SucheHoroskop* list = nullptr;
    // The dialog's opening (it reads the highest number), not part of the save.
    QList<double> listDialogMs, closedDialogMs;
    int stored = charts;
    int saved = 0;
    double worstStall = 0;
    // One save as the user makes it: the dialog opened, "Speichern". The ms
    // of "Speichern" until it returns, or nothing when it failed.
    const auto save = [&]() -> BenchVerdict::Figure {
        ++saved;
        SaveBench::setNewChart(QStringLiteral("Muster %1").arg(saved), saved);
        QElapsedTimer t;
        t.start();
        auto* dialog = qobject_cast<SaveHorDialog*>(windows.open(WindowSlot::SaveHorDialog));
        if (!dialog)
            return std::nullopt;
        QCoreApplication::processEvents();
        (list ? listDialogMs : closedDialogMs) << msSince(t);
        t.restart();
        const QPointer<SaveHorDialog> open = dialog;
        const bool ok = dialog->BtnSpeichern_Action();
        const double ms = msSince(t);
        if (open)
            delete open.data();
        if (!ok)
            return std::nullopt;
        ++stored;
        return ms;
    };
    // Until the list shows every stored chart, read aside; false when it
    // does not come.
    const auto caughtUp = [&] {
        const QString records = QStringLiteral("Records: %1").arg(stored);
        QElapsedTimer t;
        t.start();
        while (list->AnzahlRecs()->text() != records || list->model()->reading() || list->model()->refreshing()) {
            if (t.elapsed() > 600000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    };
    const auto openList = [&] {
        list = qobject_cast<SucheHoroskop*>(windows.open(WindowSlot::SucheHoroskop));
        return list && caughtUp();
    };
    const auto closeList = [&] {
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        list = nullptr;
    };
    // Not measured: warms the caches, a save with the list closed and one
    // with it open (the list's first reading and the first save after it).
    BenchVerdict::Figure afterFirstMb;
    if (!save() || !openList())
        return 2;
    afterFirstMb = BenchSupport::residentMb();
    if (!save() || !caughtUp())
        return 2;
    closeList();
    listDialogMs.clear();
    closedDialogMs.clear();

    // A save with the list open against one with it closed.
    std::vector<BenchVerdict::Round> openRounds;
    QList<double> openMs, closedMs;
    for (int round = 0; round < rounds; ++round) {
        BenchVerdict::Round r;
        const auto closedSide = [&] { r.theirs = save(); };
        const auto openSide = [&] {
            if (!openList())
                return;
            StallMeter meter;
            meter.start();
            const BenchVerdict::Figure ms = save();
            const bool followed = ms && caughtUp();
            worstStall = std::max(worstStall, meter.stop());
            closeList();
            if (followed)
                r.ours = ms;
        };
        if (round % 2) {
            openSide();
            closedSide();
        } else {
            closedSide();
            openSide();
        }
        openRounds.push_back(r);
        std::printf("round %d: %.1f ms list closed, %.1f ms list open, resident %.0f MB\n", round + 1,
            r.theirs.value_or(-1), r.ours.value_or(-1), BenchSupport::residentMb().value_or(-1));
        if (r.ours)
            openMs << *r.ours;
        if (r.theirs)
            closedMs << *r.theirs;
    }

    // Five saves against one, the list open, each until the list follows.
    if (!openList())
        return 2;
    std::vector<BenchVerdict::Round> fiveRounds;
    QList<double> fiveMs, oneMs, fiveReadings;
    for (int round = 0; round < rounds; ++round) {
        BenchVerdict::Round r;
        const auto saves = [&](int count) -> BenchVerdict::Figure {
            int readings = 0;
            const QMetaObject::Connection counting
                = QObject::connect(list->model(), &SqlTableModel::refreshed, [&readings] { ++readings; });
            StallMeter meter;
            meter.start();
            QElapsedTimer t;
            t.start();
            for (int k = 0; k < count; ++k) {
                if (!save())
                    return std::nullopt;
            }
            const bool followed = caughtUp();
            const double ms = msSince(t);
            worstStall = std::max(worstStall, meter.stop());
            QObject::disconnect(counting);
            if (count == 5)
                fiveReadings << double(readings);
            return followed ? BenchVerdict::Figure(ms) : std::nullopt;
        };
        if (round % 2) {
            r.ours = saves(5);
            r.theirs = saves(1);
        } else {
            r.theirs = saves(1);
            r.ours = saves(5);
        }
        fiveRounds.push_back(r);
        std::printf("round %d: %.1f ms one save, %.1f ms five saves (%.0f readings), resident %.0f MB\n", round + 1,
            r.theirs.value_or(-1), r.ours.value_or(-1), fiveReadings.isEmpty() ? -1.0 : fiveReadings.last(),
            BenchSupport::residentMb().value_or(-1));
        if (r.ours)
            fiveMs << *r.ours;
        if (r.theirs)
            oneMs << *r.theirs;
    }
    const BenchVerdict::Figure afterAllMb = BenchSupport::residentMb();
    closeList();

    std::printf("                                        list closed   list open\n");
    std::printf("the dialog opened:                      %9.1f ms %9.1f ms\n", BenchSupport::medianMs(closedDialogMs),
        BenchSupport::medianMs(listDialogMs));
    std::printf("\"Speichern\" until it returns:          %9.1f ms %9.1f ms\n", BenchSupport::medianMs(closedMs),
        BenchSupport::medianMs(openMs));
    std::printf("until the list shows them:              one save %9.1f ms   five saves %9.1f ms (%.0f readings)\n",
        BenchSupport::medianMs(oneMs), BenchSupport::medianMs(fiveMs), BenchSupport::medianMs(fiveReadings));
    std::printf("resident memory: %.0f MB after the first reading, %.0f MB after %d saves and their readings\n",
        afterFirstMb.value_or(-1), afterAllMb.value_or(-1), saved);
    std::printf("(medians of %d alternating rounds)\n", rounds);
    BenchSupport::printMachine();

    BenchVerdict::Verdict verdict;
    verdict.checkRatio("Speichern, list open / list closed", openRounds, kOpenGoal);
    verdict.checkRatio("five saves / one, until the list follows", fiveRounds, kFiveGoal);
    verdict.check("resident memory after all readings / after the first",
        afterAllMb && afterFirstMb && *afterFirstMb > 0 ? BenchVerdict::Figure(*afterAllMb / *afterFirstMb)
                                                        : std::nullopt,
        kMemoryGrowthGoal);
    verdict.check("longest stall while saving and reading", worstStall, kStallGoalMs, " ms");
    verdict.print();
    return verdict.exitCode();
}
