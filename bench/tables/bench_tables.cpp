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
// against the shell's VACUUM with temporary data on disk and its copy
// encrypted as ours (goal: at most twice), each ratio the median of the rounds' own ratios. Ours and the
// shell's run alternately. Then "Aufräumen" with the process's peak resident
// memory during the tidy step and after it (goals at a million charts: 350
// and 300 MB), a late "Abbruch" of "Aufräumen" with the longest span in which
// work was under way and no window showed (goal: at most a second), "Abbruch"
// of "Aufräumen" and of "Alle löschen!" clicked at a later moment in each
// round, with the time from the click until the window said that the
// database is put back (goal: at most a second), the longest stall of the
// window's loop (goal: none over a second) and the time from the click until
// the work has ended against the time it had run before (goal: at most as
// long), each the worst of the rounds; "Abbruch" of each clicked once its
// change has committed, told as too late (goal: within a second, never as a
// putting back, no stall over a second, the change made); and last "Alle
// löschen!" with its longest stall (goal: none over a second). Before the tidy steps, "Exportieren" of Horoskope
// against the shell writing the same columns tab-separated into a file (goal:
// at most 1.5 times), with the process's peak resident memory during the
// export against its memory before (goal: at most 1.1 times) and the export's
// longest stall (goal: none over a second). A round whose act failed, a
// refill never seen or a missing shell leaves its figure not measured, and
// the bench then fails (BenchVerdict.h).

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/ReadAside.h"
#include "db/SqlTableModel.h"
#include "db/ui/ProgressAnzeige1.h"
#include "support/StallMeter.h"
#include "tables/ui/Dateien.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

const QByteArray kKey = QByteArrayLiteral("bench");
constexpr double kStallGoalMs = 1000;
// The opening against the shell's SELECT *, the tidy step against its VACUUM.
constexpr double kOpenGoal = 1.5;
constexpr double kTidyGoal = 2.0;
constexpr int kImported = 10000;
constexpr double kTidyPeakGoalMb = 350;
constexpr double kAfterTidyGoalMb = 300;
constexpr double kNoWindowGoalMs = 1000;
// The export against the shell's SELECT into a file, and its peak memory
// against the memory before it.
constexpr double kExportGoal = 1.5;
constexpr double kExportMemoryGoal = 1.1;
// "Abbruch" of work that changes the file: from the click until the window
// says that the database is put back, and the time from the click until the
// work has ended against the time it had run before the click.
constexpr double kToldGoalMs = 1000;
constexpr double kPutBackGoal = 1.0;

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

// After a delete of every chart: the `charts` stored again; false when the
// table was not emptied or they could not be stored.
bool storeAgain(int charts)
{
    return rowsStored() == 0 && addCharts(Datenbank::DuvirOV(), charts);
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

// The highest resident memory of the process while it lives, sampled every
// 5 ms on a thread of its own; not measured when a sample could not be read.
class ResidentPeak {
public:
    ResidentPeak()
        : m_sampler([this] {
            while (!m_stop) {
                const BenchVerdict::Figure mb = BenchSupport::residentMb();
                if (!mb)
                    m_missed = true;
                else if (*mb > m_peak)
                    m_peak = *mb;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~ResidentPeak() { stop(); }
    BenchVerdict::Figure stop()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
        return m_missed ? BenchVerdict::Figure() : BenchVerdict::Figure(m_peak);
    }

private:
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_missed {false};
    std::atomic<double> m_peak {0};
    std::thread m_sampler;
};

ProgressAnzeige1* progressWindow()
{
    return qobject_cast<ProgressAnzeige1*>(m1().windows.Fenster[WindowSlot::ProgressAnzeige1].data());
}

// Clicks "Abbruch" in the progress window shown; false when none is shown.
bool clickAbbruch()
{
    ProgressAnzeige1* p = progressWindow();
    QPushButton* abbruch = p && p->isVisible() ? p->findChild<QPushButton*>(QStringLiteral("PushButton1")) : nullptr;
    if (abbruch)
        abbruch->click();
    return abbruch != nullptr;
}

// The line of the progress window; empty when there is none.
QString progressLine()
{
    const ProgressAnzeige1* p = progressWindow();
    const QLabel* line = p ? p->findChild<QLabel*>(QStringLiteral("InfoTxt")) : nullptr;
    return line ? line->text() : QString();
}

// What "Aufräumen" held: the peak resident memory of the process during the
// tidy step (up to the refill's start) and after "Aufräumen" has ended (MB),
// and the tidy step's time (ms); nothing where it was not seen.
struct TidyMemory {
    BenchVerdict::Figure peakMb;
    BenchVerdict::Figure afterMb;
    BenchVerdict::Figure tidyMs;
};

// "Aufräumen": the time of its tidy step, until the list began to be read
// again (ms; -1 when that was not seen), `atRefill` called then.
qint64 runTidy(Dateien* w, const std::function<void()>& atRefill = {})
{
    QElapsedTimer t;
    qint64 refillAt = -1;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (refillAt < 0 && w->model()->reading()) {
            refillAt = t.elapsed();
            if (atRefill)
                atRefill();
        }
    });
    watch.start();
    t.start();
    w->BtnVacuum_Action();
    watch.stop();
    return refillAt;
}

TidyMemory measureTidyMemory(AppContext& ctx)
{
    Dateien* w = openEditor(ctx);
    const BenchVerdict::Figure before = BenchSupport::residentMb();
    auto peak = std::make_unique<ResidentPeak>();
    BenchVerdict::Figure tidyPeak;
    const qint64 refillAt = runTidy(w, [&] { tidyPeak = peak->stop(); });
    paint(w);
    const BenchVerdict::Figure after = BenchSupport::residentMb();
    const bool listed = w->model()->rowCount() == rowsStored();
    closeEditor(w);
    std::printf("%-26s resident %s MB before, peak %s MB in the tidy step (%lld ms), %s MB after\n", "Aufräumen",
        BenchSupport::figureText(before).constData(), BenchSupport::figureText(tidyPeak).constData(),
        static_cast<long long>(refillAt), BenchSupport::figureText(after).constData());
    std::fflush(stdout);
    TidyMemory m;
    if (refillAt < 0 || !listed)
        return m;
    m.peakMb = tidyPeak;
    m.afterMb = after;
    m.tidyMs = double(refillAt);
    return m;
}

// "Aufräumen" with "Abbruch" clicked half way through a tidy step of
// `tidyMs` (the compaction then copies its result back, and a stop puts back
// what it has copied): the longest span from the click until "Aufräumen" has
// ended in which no progress window showed.
BenchVerdict::Figure measureLateAbbruch(AppContext& ctx, const BenchVerdict::Figure& tidyMs)
{
    Dateien* w = openEditor(ctx);
    QElapsedTimer t;
    qint64 clickAt = -1;
    qint64 lastShown = -1;
    double longest = 0;
    QTimer sample;
    sample.setInterval(5);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        const qint64 now = t.elapsed();
        ProgressAnzeige1* p = progressWindow();
        const bool shown = p && p->isVisible();
        if (clickAt < 0) {
            if (tidyMs && now >= *tidyMs / 2 && clickAbbruch()) {
                clickAt = now;
                lastShown = now;
            }
            return;
        }
        if (shown) {
            longest = std::max(longest, double(now - lastShown));
            lastShown = now;
        }
    });
    sample.start();
    t.start();
    w->BtnVacuum_Action();
    const qint64 end = t.elapsed();
    sample.stop();
    if (clickAt >= 0)
        longest = std::max(longest, double(end - lastShown));
    paint(w);
    closeEditor(w);
    std::printf("%-26s \"Abbruch\" at %lld ms, \"Aufräumen\" ended at %lld ms; longest span without a window %.0f ms\n",
        "late Abbruch", static_cast<long long>(clickAt), static_cast<long long>(end), longest);
    std::fflush(stdout);
    // Not measured: no late click. (A tidy cut short lists nothing again:
    // its end is the end of "Aufräumen".)
    if (clickAt < 0)
        return std::nullopt;
    return longest;
}

// "Exportieren" of Horoskope beside the shell writing the same columns,
// tab-separated, into a file: the rounds' times, and for each of ours the
// peak resident memory during the export against the memory before it and
// the longest stall of the window's loop.
struct ExportFigures {
    std::vector<BenchVerdict::Round> rounds;
    std::vector<BenchVerdict::Figure> memoryRatios;
    std::vector<BenchVerdict::Figure> stalls;
};

ExportFigures measureExport(AppContext& ctx, const QString& dir, const QString& file, int runs)
{
    ExportFigures figures;
    const QString ours = QDir(dir).filePath(QStringLiteral("Horoskope.txt"));
    const QString theirs = QDir(dir).filePath(QStringLiteral("shell.txt"));
    ctx.dialogs.saveFile = [ours](QWidget*, const FileChoice&) { return ours; };
    // Every column but the ID, in the table's order.
    QStringList columns = *DbSchema::columnNames(Datenbank::DuvirOV(), QStringLiteral("Horoskope"));
    if (!columns.isEmpty())
        columns.removeFirst();
    const QByteArray shellScript = ".mode tabs\n.headers off\n.once " + QFile::encodeName(theirs) + "\nSELECT "
        + columns.join(QStringLiteral(", ")).toUtf8() + " FROM Horoskope;";
    Dateien* w = openEditor(ctx);
    const auto ourSide = [&] {
        QFile::remove(ours);
        paint(w);
        const BenchVerdict::Figure before = BenchSupport::residentMb();
        auto peak = std::make_unique<ResidentPeak>();
        StallMeter stalls;
        stalls.start();
        QElapsedTimer t;
        t.start();
        w->BtnExport_Action();
        const qint64 ms = t.elapsed();
        const double stall = stalls.stop();
        const BenchVerdict::Figure most = peak->stop();
        const BenchVerdict::Figure after = BenchSupport::residentMb();
        const qint64 size = QFileInfo(ours).size();
        std::printf("  ours: %lld ms, %lld bytes, resident %s MB before, peak %s MB, %s MB after, longest stall %.0f "
                    "ms\n",
            static_cast<long long>(ms), static_cast<long long>(size), BenchSupport::figureText(before).constData(),
            BenchSupport::figureText(most).constData(), BenchSupport::figureText(after).constData(), stall);
        std::fflush(stdout);
        const bool written = size > 0;
        figures.memoryRatios.push_back(
            written && before && most ? BenchVerdict::Figure(*most / *before) : BenchVerdict::Figure());
        figures.stalls.push_back(written ? BenchVerdict::Figure(stall) : BenchVerdict::Figure());
        QFile::remove(ours);
        return written ? ms : qint64(-1);
    };
    const auto theirSide = [&] {
        QFile::remove(theirs);
        const qint64 ms = BenchSupport::shellMs(file, kKey, shellScript);
        std::printf("  shell: %lld ms, %lld bytes\n", static_cast<long long>(ms),
            static_cast<long long>(QFileInfo(theirs).size()));
        std::fflush(stdout);
        QFile::remove(theirs);
        return ms;
    };
    figures.rounds = BenchSupport::compare("Exportieren Horoskope", runs, ourSide, theirSide).rounds;
    closeEditor(w);
    return figures;
}

void checkExport(BenchVerdict::Verdict& verdict, const ExportFigures& figures)
{
    verdict.checkRatio("Exportieren / shell SELECT into a file", figures.rounds, kExportGoal);
    std::vector<double> ratios;
    bool measured = !figures.memoryRatios.empty();
    for (const BenchVerdict::Figure& r : figures.memoryRatios) {
        if (r)
            ratios.push_back(*r);
        else
            measured = false;
    }
    verdict.check("Exportieren, peak memory / memory before",
        measured ? BenchVerdict::median(ratios) : BenchVerdict::Figure(), kExportMemoryGoal);
    verdict.check("Exportieren, worst stall", BenchSupport::printStalls("Exportieren", figures.stalls), kStallGoalMs,
        " ms");
}

// Runs "Alle löschen!" or "Aufräumen" in the editor, `sample` turning and
// the clock `t` started with it: when it ended (ms) and the longest stall of
// the window's loop meanwhile.
std::pair<qint64, double> runAct(Dateien* w, bool deleteAll, QTimer& sample, QElapsedTimer& t)
{
    StallMeter stall;
    stall.start();
    sample.start();
    t.start();
    if (deleteAll)
        w->DeleteAllRecs(w->TableName());
    else
        w->BtnVacuum_Action();
    const qint64 end = t.elapsed();
    sample.stop();
    const double longest = stall.stop();
    paint(w);
    return {end, longest};
}

// What "Abbruch" of work that changes the file took, worst of the rounds:
// from the click until the window said that the database is put back (or
// until the work had ended, when it ended first), the longest stall of the
// window's loop, and the time from the click until the work had ended
// against the time it had run before the click.
struct AbbruchFigures {
    BenchVerdict::Figure toldMs;
    BenchVerdict::Figure stallMs;
    BenchVerdict::Figure ratio;
};

// "Abbruch" clicked in the progress window of "Alle löschen!" or
// "Aufräumen" on Horoskope, once per round, each round at a later moment of
// the work (the k-th of `runs` rounds at k / (runs + 1) of the work's whole
// time, from the start, the window shown). A round is measured only when it
// left the charts and the file as they were; one whose work ended before
// the click, one whose compaction had committed before it and one whose
// delete was told too late are told and left out (a delete so made, its
// charts stored again). The whole time, which varies with the load of the
// machine, is taken first: for "Alle löschen!" by a delete of every chart,
// which are stored again then, for "Aufräumen" by its tidy step.
AbbruchFigures measureAbbruch(AppContext& ctx, bool deleteAll, int runs)
{
    BenchVerdict::Figure spanMs;
    if (!deleteAll) {
        Dateien* w = openEditor(ctx);
        const qint64 ms = runTidy(w);
        closeEditor(w);
        if (ms >= 0)
            spanMs = double(ms);
        std::printf("%-26s tidy step of %s ms\n", "Aufräumen", BenchSupport::figureText(spanMs).constData());
    } else {
        const int charts = rowsStored();
        Dateien* w = openEditor(ctx);
        QElapsedTimer t;
        t.start();
        w->DeleteAllRecs(w->TableName());
        spanMs = double(t.elapsed());
        closeEditor(w);
        if (!storeAgain(charts))
            spanMs.reset();
        std::printf("%-26s %d charts deleted in %s ms, and stored again\n", "\"Alle löschen!\"", charts,
            BenchSupport::figureText(spanMs).constData());
    }
    const char* name = deleteAll ? "Abbruch of Alle löschen!" : "Abbruch of Aufräumen";
    if (!spanMs) {
        std::printf("%-26s not measured: the work's whole time is not known\n", name);
        return {};
    }
    std::vector<BenchVerdict::Figure> told;
    std::vector<BenchVerdict::Figure> stalls;
    std::vector<BenchVerdict::Figure> ratios;
    for (int i = 0; i < runs; ++i) {
        Dateien* w = openEditor(ctx);
        const int before = rowsStored();
        const qint64 size = QFileInfo(Datenbank::DuvirOV().fileName()).size();
        const double pressAt = *spanMs * (i + 1) / (runs + 1);
        QElapsedTimer t;
        qint64 clickAt = -1;
        qint64 toldAt = -1;
        bool refused = false;
        QTimer sample;
        sample.setInterval(5);
        QObject::connect(&sample, &QTimer::timeout, [&] {
            if (clickAt < 0) {
                if (t.elapsed() >= pressAt && clickAbbruch()) {
                    clickAt = t.elapsed();
                    // Told at once: the chain's next wait says its own line.
                    refused = progressLine() == LongWork::tooLateText();
                }
                return;
            }
            if (toldAt < 0 && progressLine() == ReadAside::puttingBackText())
                toldAt = t.elapsed();
        });
        const auto [end, longest] = runAct(w, deleteAll, sample, t);
        const bool stored = rowsStored() == before;
        const bool sameSize = QFileInfo(Datenbank::DuvirOV().fileName()).size() == size;
        const bool kept = stored && sameSize && w->model()->rowCount() == before;
        // The charts stored in a file compacted before the click: the
        // compaction had committed, too late to stop (the click then stopped
        // the renumbering or the reading after it); every chart deleted after
        // the window said that the click came too late. Told and left out.
        const bool tooLate = clickAt >= 0 && (deleteAll ? refused && rowsStored() == 0 : stored && !sameSize);
        closeEditor(w);
        // A delete made (the work ended before the click, or the click came
        // too late) would leave the rounds after it nothing to delete.
        const bool emptied = deleteAll && rowsStored() != before;
        const bool storedAgain = emptied && storeAgain(before);
        const qint64 toldMs = clickAt < 0 ? -1 : (toldAt >= 0 ? toldAt : end) - clickAt;
        std::printf("  run %d: %s clicked at %lld ms, told %lld ms later%s, work ended %lld ms later (%.2f times), "
                    "longest stall %.0f ms%s%s\n",
            i + 1, name, static_cast<long long>(clickAt), static_cast<long long>(toldMs),
            toldAt < 0 && clickAt >= 0 ? " (ended first)" : "",
            static_cast<long long>(clickAt >= 0 ? end - clickAt : -1),
            clickAt > 0 ? double(end - clickAt) / double(clickAt) : 0.0, longest,
            clickAt < 0   ? " (not clicked: the work ended first)"
                : tooLate ? (deleteAll ? " (told too late, the charts deleted: not measured)"
                                       : " (the compaction had committed before the click: not measured)")
                : kept    ? ""
                          : " (not kept as it was)",
            storedAgain ? "; the charts stored again" : "");
        std::fflush(stdout);
        if (emptied && !storedAgain) {
            std::printf("%-26s not measured: the charts were not stored again\n", name);
            return {};
        }
        if (clickAt >= 0 && !tooLate) {
            const bool measured = kept;
            told.push_back(measured ? BenchVerdict::Figure(double(toldMs)) : std::nullopt);
            stalls.push_back(measured ? BenchVerdict::Figure(longest) : std::nullopt);
            ratios.push_back(measured ? BenchVerdict::Figure(double(end - clickAt) / double(clickAt)) : std::nullopt);
        }
    }
    return {BenchVerdict::worst(told), BenchVerdict::worst(stalls), BenchVerdict::worst(ratios)};
}

void checkAbbruch(BenchVerdict::Verdict& verdict, const std::string& work, const AbbruchFigures& figures)
{
    verdict.check("Abbruch of " + work + ", told after the click", figures.toldMs, kToldGoalMs, " ms");
    verdict.check("Abbruch of " + work + ", worst stall", figures.stallMs, kStallGoalMs, " ms");
    verdict.check("Abbruch of " + work + ", ended / time run before", figures.ratio, kPutBackGoal);
}

// What "Abbruch" clicked once the change has committed did: the time from
// the click until the window said that it came too late (or until the work
// had ended, when it ended first), the times the window said that the
// database is put back, and the longest stall of the window's loop. Not
// measured when the work ended before the click or the change was not made.
struct AfterCommitFigures {
    BenchVerdict::Figure toldMs;
    BenchVerdict::Figure puttingBack;
    BenchVerdict::Figure stallMs;
};

// "Abbruch" clicked in the progress window of "Alle löschen!" or
// "Aufräumen" on Horoskope as soon as the change has committed: its rollback
// journal, made by each transaction that changes the file, is gone again
// (for "Aufräumen" the renumbering's, after the compaction's; a chart
// deleted first leaves a gap of IDs, so that it renumbers).
AfterCommitFigures measureAbbruchAfterCommit(AppContext& ctx, bool deleteAll)
{
    SqlConnection& db = Datenbank::DuvirOV();
    if (!deleteAll && !db.exec(QStringLiteral("DELETE FROM Horoskope WHERE ID = (SELECT min(ID) FROM Horoskope)")))
        return {};
    const QString journal = db.fileName() + QStringLiteral("-journal");
    const int commit = deleteAll ? 1 : 2;
    Dateien* w = openEditor(ctx);
    const int before = rowsStored();
    int journalsGone = 0;
    bool journalThere = false;
    QElapsedTimer t;
    qint64 clickAt = -1;
    qint64 toldAt = -1;
    int puttingBack = 0;
    QTimer sample;
    sample.setInterval(1);
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (clickAt < 0) {
            const bool there = QFileInfo::exists(journal);
            journalsGone += journalThere && !there ? 1 : 0;
            journalThere = there;
            if (journalsGone == commit && clickAbbruch())
                clickAt = t.elapsed();
            return;
        }
        const QString line = progressLine();
        if (line == LongWork::tooLateText() && toldAt < 0)
            toldAt = t.elapsed();
        if (line == ReadAside::puttingBackText())
            ++puttingBack;
    });
    const auto [end, longest] = runAct(w, deleteAll, sample, t);
    // Made, and taken as made: the table emptied, or numbered 1 .. n.
    SqlStatement ids = db.prepare(QStringLiteral("SELECT count(*), coalesce(max(ID), 0) FROM Horoskope"));
    const bool made = ids.next() && ids.int64(0) == (deleteAll ? 0 : before) && ids.int64(1) == ids.int64(0)
        && w->model()->rowCount() == ids.int64(0);
    ids = SqlStatement();
    closeEditor(w);
    const char* name = deleteAll ? "Alle löschen!" : "Aufräumen";
    const qint64 toldMs = clickAt < 0 ? -1 : (toldAt >= 0 ? toldAt : end) - clickAt;
    std::printf("%-26s \"Abbruch\" after the commit of %s: clicked at %lld ms, told too late %lld ms later%s, "
                "said put back %d times, work ended %lld ms later, longest stall %.0f ms%s\n",
        "Abbruch after the commit", name, static_cast<long long>(clickAt), static_cast<long long>(toldMs),
        toldAt < 0 && clickAt >= 0 ? " (ended first)" : "", puttingBack,
        static_cast<long long>(clickAt >= 0 ? end - clickAt : -1), longest,
        clickAt < 0 ? " (not clicked: the work ended first)" : made ? "" : " (the change was not made)");
    std::fflush(stdout);
    if (clickAt < 0 || !made)
        return {};
    return {double(toldMs), double(puttingBack), longest};
}

void checkAbbruchAfterCommit(BenchVerdict::Verdict& verdict, const std::string& work, const AfterCommitFigures& f)
{
    const std::string what = "Abbruch after the commit of " + work;
    verdict.check(what + ", told", f.toldMs, kToldGoalMs, " ms");
    verdict.check(what + ", said put back", f.puttingBack, 0, " times");
    verdict.check(what + ", worst stall", f.stallMs, kStallGoalMs, " ms");
}

// "Alle löschen!" on Horoskope: its time and the longest stall of the
// window's loop. Empties the table: the last measurement.
BenchVerdict::Figure measureDeleteAll(AppContext& ctx)
{
    Dateien* w = openEditor(ctx);
    const int before = rowsStored();
    StallMeter stalls;
    stalls.start();
    QElapsedTimer t;
    t.start();
    w->DeleteAllRecs(w->TableName());
    paint(w);
    const qint64 ms = t.elapsed();
    const double stall = stalls.stop();
    const bool measured = rowsStored() == 0 && w->model()->rowCount() == 0;
    closeEditor(w);
    std::printf("%-26s %d charts in %lld ms, longest stall of the window's loop %.0f ms%s\n", "\"Alle löschen!\"",
        before, static_cast<long long>(ms), stall, measured ? "" : " (the table was not emptied)");
    std::fflush(stdout);
    if (!measured)
        return std::nullopt;
    return stall;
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
            return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");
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

    checkExport(verdict, measureExport(ctx, dir.path(), file, runs));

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
            // The tidy step ends where the refill begins to read: here, or
            // aside once "Löschen!" has returned.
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
            if (refillAt < 0 && w->model()->refreshing())
                refillAt = t.elapsed();
            // The rows left stay listed while they are read again.
            const int listedMeanwhile = w->model()->rowCount();
            waitUntil([w] { return !w->listing(); });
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
            if (rowsStored() != before - 1 || listedMeanwhile != before - 1 || w->model()->rowCount() != before - 1) {
                std::printf("delete not done: %d stored, %d listed while read again, %d listed\n", rowsStored(),
                    listedMeanwhile, w->model()->rowCount());
                deleteStalls.back().reset();
                round.ours.reset();
            }
            std::printf("  run %d: \"Löschen!\" %lld ms (tidy step %lld ms, refill %lld ms)\n", i + 1,
                static_cast<long long>(ms), static_cast<long long>(refillAt), static_cast<long long>(ms - refillAt));
            // The shell as ours: temporary data on disk, and the file read
            // before (a VACUUM that is the connection's first statement
            // writes its copy unencrypted, which is less work).
            const qint64 vacuum = shellMs("SELECT count(*) FROM sqlite_master;\nPRAGMA temp_store = FILE;\nVACUUM;");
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

    const TidyMemory memory = measureTidyMemory(ctx);
    verdict.check("Aufräumen, peak resident memory", memory.peakMb, kTidyPeakGoalMb, " MB");
    verdict.check("Aufräumen, resident memory after", memory.afterMb, kAfterTidyGoalMb, " MB");
    verdict.check(
        "late Abbruch, longest span without a window", measureLateAbbruch(ctx, memory.tidyMs), kNoWindowGoalMs, " ms");
    checkAbbruch(verdict, "Aufräumen", measureAbbruch(ctx, false, runs));
    checkAbbruch(verdict, "Alle löschen!", measureAbbruch(ctx, true, runs));
    checkAbbruchAfterCommit(verdict, "Aufräumen", measureAbbruchAfterCommit(ctx, false));
    {
        const int charts = rowsStored();
        checkAbbruchAfterCommit(verdict, "Alle löschen!", measureAbbruchAfterCommit(ctx, true));
        // Stored again for the last measurement.
        if (rowsStored() == 0 && !storeAgain(charts))
            return BenchVerdict::Verdict::notMeasured("the charts were not stored again");
    }
    verdict.check("Alle löschen!, longest stall", measureDeleteAll(ctx), kStallGoalMs, " ms");
    BenchSupport::printMachine();
    Datenbank::DuvirOV().close();
    verdict.print();
    return verdict.exitCode();
}
