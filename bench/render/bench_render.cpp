// Times the chart page: one render at factor 1 (916 × 636, the window's
// picture), and at factor 8 (7328 × 5088) the whole picture export, from the
// call to the closed file, against the drawing of the same page into a picture
// that exists already (made and touched before its timer starts). The page
// drawn whole into a fresh picture and written (the export before it drew
// band by band) runs beside them for comparison. The three run alternately,
// several times, and the medians are printed with the CPU time and the peak
// memory each needed beyond what the process held before, first with the
// machine's cores, then with the whole process (every thread Qt made, and any
// it makes later) pinned to one core. The first export, which makes the
// band memory later exports reuse, is timed on its own before; its peak memory
// is set against the whole picture's. Before the pin the redraw and the round
// with the cores run again after a list of 1,000,000 stored charts (or the
// count given, 0 for none) was read in the process, as the chart list reads
// it.
// Usage: vk_bench_render [runs at factor 8] [runs at factor 1] [charts]
#include "tst_pagefixture.h"

#include "../db/ListFirst.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/RenderPipeline.h"
#include "chart/render/WheelView.h"
#include "core/MessageSink.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/types.h>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// kB of a line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resets the peak resident size to the present one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// CPU time of the process so far (all its threads), ms.
double cpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Pins every thread of the process to `cpu`. A thread made later inherits the
// mask of the thread that makes it, so once all are pinned the process stays on
// that core. Threads that appear while the list is read are caught by reading
// it again until a pass finds none left. The number of threads pinned, or -1
// when one could not be pinned.
int pinWholeProcess(int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    QSet<pid_t> pinned;
    for (bool more = true; more;) {
        more = false;
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks) {
            const pid_t tid = pid_t(task.toInt());
            if (tid <= 0 || pinned.contains(tid))
                continue;
            // A thread that ended meanwhile (ESRCH) needs no pin.
            if (sched_setaffinity(tid, sizeof(one), &one) != 0 && errno != ESRCH)
                return -1;
            pinned.insert(tid);
            more = true;
        }
    }
    return int(pinned.size());
}

// Threads of the process whose mask allows more than one core.
int threadsOnMoreCores()
{
    int wide = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        if (sched_getaffinity(pid_t(task.toInt()), sizeof(mask), &mask) == 0 && CPU_COUNT(&mask) > 1)
            ++wide;
    }
    return wide;
}

struct Sample {
    double ms = 0;
    double cpu = 0; // CPU time of all threads
    double peakMb = 0; // peak resident size beyond the size before
};

Sample measure(const std::function<void()>& work)
{
    const long before = statusKb("VmRSS");
    resetPeak();
    const double cpuBefore = cpuMs();
    QElapsedTimer timer;
    timer.start();
    work();
    Sample s;
    s.ms = timer.nsecsElapsed() / 1e6;
    s.cpu = cpuMs() - cpuBefore;
    s.peakMb = (statusKb("VmHWM") - before) / 1024.0;
    return s;
}

// Goals: the export against the drawing of the same page, with the
// machine's cores and pinned to one core; the first export's peak memory
// against the whole picture's; the redraw after a list was read against
// the redraw before.
constexpr double kCoresGoal = 3;
constexpr double kPinnedGoal = 6;
constexpr double kFirstMemoryGoal = 0.5;
constexpr double kRedrawGoal = 1.3;

struct Medians {
    double draw = 0, exportMs = 0, exportMb = 0, wholeMs = 0, wholeMb = 0;
    double drawCpu = 0, exportCpu = 0, wholeCpu = 0;
};

}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const int pageRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const int charts = argc > 3 ? std::max(0, atoi(argv[3])) : 1000000;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    MessageSink::setAskHandler([](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 1; });
    if (!ChartFonts::loadGlyphFont(QStringLiteral(VK_RESOURCE_DIR)))
        std::fprintf(stderr, "glyph font not found in %s\n", VK_RESOURCE_DIR);

    ChartState st;
    fillFixtureChart(st);
    st.trigger.Flg_Aktp = true;
    st.display.flg_RR = true;
    WheelView view;
    FixedGroupFate groupFate;
    ChartPage page(st, view, &groupFate);
    RenderPipeline pipeline(st, page);

    pipeline.ZeigeHoroskop(QSize(916, 636)); // Fonts and glyph caches warm
    // The chart's redraw: the median of pageRuns renders, ms.
    const auto redraw = [&](const char* title) {
        std::vector<double> ms;
        QElapsedTimer timer;
        for (int i = 0; i < pageRuns; ++i) {
            timer.start();
            pipeline.ZeigeHoroskop(QSize(916, 636));
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("page at factor 1 (916 x 636)%s: %.2f ms per render (median of %d runs)\n", title, median(ms),
            pageRuns);
        std::fflush(stdout);
        return median(ms);
    };
    const double redrawAlone = redraw("");

    const QSize canvas(916, 636);
    const QSize size = PictureExport::exportSize(canvas, 8);
    QTemporaryDir desktop;
    const QString path
        = desktop.filePath(PictureExport::exportFileName(QStringLiteral("Anna"), QStringLiteral("Muster")));
    QImage existing = PainterGraphics::newPicture(size.width(), size.height());

    // The first export makes the band memory, which later exports reuse.
    QFile::remove(path);
    const long residentBefore = statusKb("VmRSS");
    const Sample cold = measure([&] { PictureExport::SaveToJpg1(st, page, canvas, 8, desktop.path()); });
    const double keptMb = (statusKb("VmRSS") - residentBefore) / 1024.0;
    std::printf("first export at factor 8 (its band memory made): %.0f ms (cpu %.0f), peak memory %.0f MB, "
                "kept for the next export %.0f MB\n",
        cold.ms, cold.cpu, cold.peakMb, keptMb);

    auto round = [&](const char* title) {
        std::vector<double> draw, exportMs, exportMb, wholeMs, wholeMb, drawCpu, exportCpu, wholeCpu;
        for (int i = 0; i < runs; ++i) {
            existing.fill(Qt::white);
            const Sample d = measure([&] {
                PainterGraphics g(&existing);
                page.DrawAll(g, 8);
            });
            draw.push_back(d.ms);
            drawCpu.push_back(d.cpu);
            QFile::remove(path);
            const Sample e = measure([&] { PictureExport::SaveToJpg1(st, page, canvas, 8, desktop.path()); });
            exportMs.push_back(e.ms);
            exportMb.push_back(e.peakMb);
            exportCpu.push_back(e.cpu);
            QFile::remove(path);
            // The page drawn whole into a fresh picture, then written.
            const Sample w = measure([&] {
                QImage picture = PainterGraphics::newPicture(size.width(), size.height());
                if (PageDrawing::run([&] {
                        PainterGraphics g(&picture);
                        page.DrawAll(g, 8);
                    }))
                    PictureExport::SavePict(picture, QStringLiteral("Anna"), QStringLiteral("Muster"), desktop.path());
            });
            wholeMs.push_back(w.ms);
            wholeMb.push_back(w.peakMb);
            wholeCpu.push_back(w.cpu);
        }
        Medians m {median(draw), median(exportMs), median(exportMb), median(wholeMs), median(wholeMb), median(drawCpu),
            median(exportCpu), median(wholeCpu)};
        std::printf("\n%s: %d threads (one drawing, then one per core compressing), medians of %d alternate runs\n",
            title, QThread::idealThreadCount(), runs);
        std::printf("  drawing into an existing picture:          %7.0f ms (cpu %5.0f)\n", m.draw, m.drawCpu);
        std::printf(
            "  export, call to closed file (%.1f MB PNG): %7.0f ms (cpu %5.0f)  ratio %.2f  peak memory %.0f MB\n",
            QFileInfo(path).size() / 1e6, m.exportMs, m.exportCpu, m.exportMs / m.draw, m.exportMb);
        std::printf(
            "  whole picture at once (export before):     %7.0f ms (cpu %5.0f)  ratio %.2f  peak memory %.0f MB\n",
            m.wholeMs, m.wholeCpu, m.wholeMs / m.draw, m.wholeMb);
        std::printf("  peak memory / whole picture's: first export %.2f (at most 0.5), later exports %.2f\n",
            cold.peakMb / m.wholeMb, m.exportMb / m.wholeMb);
        return m;
    };

    const Medians cores = round("factor 8 (7328 x 5088) with the machine's cores");
    // The same after a list was read in the process, before the pin.
    BenchVerdict::Figure redrawAfter;
    BenchVerdict::Figure coresAfter;
    if (charts > 0 && ListFirst::read(charts)) {
        redrawAfter = redraw(", after a list was read");
        const Medians m = round("factor 8 with the machine's cores, after a list was read");
        std::printf("  cpu of the export after a list was read / before: %.2f\n", m.exportCpu / cores.exportCpu);
        coresAfter = m.exportMs / m.draw;
    }
    const int threads = pinWholeProcess(std::max(0, sched_getcpu()));
    if (threads < 0)
        std::fprintf(stderr, "could not pin the process to one core\n");
    else
        std::printf("\n%d threads pinned to one core\n", threads);
    const Medians pinned = round("factor 8 pinned to one core");
    // Threads Qt made during the round inherited the pin.
    if (const int wide = threadsOnMoreCores(); wide > 0)
        std::fprintf(stderr, "%d threads ran on more than one core\n", wide);
    std::printf("\n");
    BenchSupport::printMachine();
    BenchVerdict::Verdict verdict;
    verdict.check("export / drawing, with the cores", cores.exportMs / cores.draw, kCoresGoal);
    verdict.check("export / drawing, pinned to one core",
        threads < 0 ? BenchVerdict::Figure() : BenchVerdict::Figure(pinned.exportMs / pinned.draw), kPinnedGoal);
    verdict.check("first export's peak memory / whole picture's", cold.peakMb / cores.wholeMb, kFirstMemoryGoal);
    if (charts > 0) {
        verdict.check("redraw after a list was read / before",
            redrawAfter ? BenchVerdict::Figure(*redrawAfter / redrawAlone) : std::nullopt, kRedrawGoal);
        verdict.check("export / drawing with the cores, after a list was read", coresAfter, kCoresGoal);
    }
    verdict.print();
    return verdict.exitCode();
}
