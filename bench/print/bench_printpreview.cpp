// How long the print command holds the user before the print preview shows,
// and until its page is drawn: the chart page (the chart window's "Druck"
// button, a chart from the recorded engine reply) and the ephemeris graph of
// 5,400 days (one run of the real engine before the rounds; its page drawn at
// printer scale as the ephemeris window draws it). Measured from the command:
//   shown  - the preview's sheet has painted (the window is on the screen),
//   page   - the page pictures at printer scale are composed and the canvas
//            placed, the print settings ready for "Drucken".
// Beside them, one composition of each page alone: the job that print
// composed (its kind, canvas and producer), composed again the way the
// preview composes it. Before the preview showed first, the print command
// held the window that long before anything showed (the chart page twice: it
// was composed again for the start preset).
// Each side starts with the memory freed before it given back to the system:
// a page picture at 300 dpi is 30-40 MB, and a side that found the freed
// pictures of the one before still in the heap skipped the page faults
// (tens of thousands; 10 µs and more each in a virtual machine) that the
// other paid, which decided the ratio rather than the print did.
// The two prints alternate, several rounds, each print followed by its
// composition alone; medians are printed, and a verdict line per page for
// each goal, the median of the rounds' own ratios to that round's
// composition alone:
//   - the preview shows at once, before its page is composed: at most half
//     of one composition;
//   - the page is composed once (not again for the start preset): drawn in
//     at most one and a half compositions.
//
//   bench_printpreview [rounds]      (QT_QPA_PLATFORM=offscreen unless set)

#include "../BenchVerdict.h"
#include "chart/window/ChartWindowFixture.h"

#include "app/ui/PrintBackend.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PrintProducers.h"
#include "core/MessageSink.h"
#include "engine/EngineCommand.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessEphemerisEngine.h"
#include "ephemeris/EphemerisPage.h"
#include "ephemeris/EphemerisRun.h"
#include "print/PrintPresets.h"
#include "print/ui/PrintSession.h"
#include "print/ui/PrintUiInstall.h"
#include "print/ui/Vorschau.h"
#include "print/ui/Wraster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kShownGoal = 0.5;
constexpr double kPageGoal = 1.5;

double median(const std::vector<double>& v)
{
    return BenchVerdict::median(v).value_or(0);
}

// Freed memory back to the system, so that a side's pictures start from new
// pages whichever side ran before it.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Notes the time of the first paint of the preview's sheet.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    double ms = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && watched->objectName() == QLatin1String("sheet"))
            ms = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

struct Round {
    double shownMs;
    double pageMs;
    PrintJob job; // the print's job without its pictures
};

// Runs `command`, then turns the event loop until the page is drawn; closes
// the print again.
Round measure(WindowRegistry& windows, const std::function<void()>& command)
{
    releaseFreedMemory();
    QElapsedTimer clock;
    FirstPaint paint(clock);
    qApp->installEventFilter(&paint);
    clock.start();
    command();
    while (paint.ms < 0 || PrintSession::instance().pageDue())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double pageMs = clock.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&paint);
    PrintJob job = PrintSession::instance().job;
    job.pictures = PagePictures();
    windows.close(WindowSlot::Wraster);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What the close leaves to do (the chart window draws its page for the
    // screen again) is done before the next command.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return {paint.ms, pageMs, std::move(job)};
}

// One composition of `job` as the preview composes a due page.
double composeAlone(const PrintJob& job)
{
    PrintSession session;
    session.start(job);
    releaseFreedMemory();
    QElapsedTimer clock;
    clock.start();
    session.composeDuePage();
    return clock.nsecsElapsed() / 1e6;
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });

    ChartWindowFixture fixture;
    if (!fixture.setUpOnce() || !fixture.setUp())
        return BenchVerdict::Verdict::notMeasured("the chart window's set-up failed");
    AppContext& ctx = ChartWindowFixture::context().context();
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    PrintUi::install(ctx);
    QTemporaryDir dir;
    PdfPrintBackend pdf(dir.filePath(QStringLiteral("druck.pdf")));
    PrintSetup::readPageValues(*PrintBackend::current().makePrinter(), m1());
    m1().print.prtModi = PrintPresets::defaults();

    Horoskop* chart = ChartWindowFixture::openWindow();
    QToolButton* druck = chart ? ctl<QToolButton>(chart, "BBDruck") : nullptr;
    if (!druck)
        return BenchVerdict::Verdict::notMeasured("no chart window");

    // The ephemeris graph of 5,400 days from one run of the engine.
    EnginePaths paths;
    paths.pfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    paths.pfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    const int days = 5400;
    const int steps = 2700;
    const QString arguments
        = EphemerisCalc::arguments(QStringLiteral("07.03.2021"), QStringLiteral("11:00:00"), days, steps);
    ProcessEphemerisEngine engine;
    int ephIndex = EngineCommand::kDE431;
    const EphemerisReply reply
        = EphemerisCalc::parseReply(EngineRuns::CallAndGetSwetestResult1(engine, arguments, ephIndex, paths), steps);
    if (!reply.ok)
        return BenchVerdict::Verdict::notMeasured("the ephemeris run: " + reply.message.toStdString());
    EphemerisPageInput in;
    in.cb = QVector<bool>(12, true);
    in.tkz = m1().tables.tkz;
    in.glyphFont = m1().tables.AstroFont.value(1);
    in.dates = QStringList(25, QStringLiteral("07.03.2021"));
    in.table = reply.table;
    PrintProducers::add(QStringLiteral("ephemeride"), [&in](PagePictures& pictures, double prtscale) {
        return PrintProducers::appendPair(pictures, QSize(EphemerisGraph::kPageWidth, EphemerisGraph::kPageHeight),
            prtscale, [&in, prtscale](Graphics& g) {
                EphemerisGraph::paintItems(g, EphemerisGraph::buildPage(in, prtscale).items, m1());
                return true;
            });
    });
    const auto printEphemeris = [] {
        PrintJob job;
        job.kind = QStringLiteral("ephemeride");
        job.canvas = QSize(EphemerisGraph::kPageWidth, 610);
        job.factor = m1().sizes.skalfaktor_e;
        PrintProducers::open(std::move(job));
    };

    // Once each before the rounds (fonts, caches).
    measure(windows, [druck] { druck->click(); });
    measure(windows, printEphemeris);
    std::vector<double> chartShown, chartPage, ephShown, ephPage, chartAlone, ephAlone;
    for (int i = 0; i < rounds; ++i) {
        const Round c = measure(windows, [druck] { druck->click(); });
        chartShown.push_back(c.shownMs);
        chartPage.push_back(c.pageMs);
        chartAlone.push_back(composeAlone(c.job));
        const Round e = measure(windows, printEphemeris);
        ephShown.push_back(e.shownMs);
        ephPage.push_back(e.pageMs);
        ephAlone.push_back(composeAlone(e.job));
    }
    std::printf("print preview, medians of %d alternate rounds (ms from the print command)\n", rounds);
    std::printf("                   preview shown   page drawn   one composition\n");
    std::printf(
        "chart page         %13.1f  %11.1f  %16.1f\n", median(chartShown), median(chartPage), median(chartAlone));
    std::printf("ephemeris graph    %13.1f  %11.1f  %16.1f\n", median(ephShown), median(ephPage), median(ephAlone));
    // Each round's print beside that round's composition alone.
    const auto paired = [](const std::vector<double>& print, const std::vector<double>& alone) {
        std::vector<BenchVerdict::Round> pairs;
        for (size_t i = 0; i < print.size() && i < alone.size(); ++i)
            pairs.push_back({print[i], alone[i]});
        return pairs;
    };
    BenchVerdict::Verdict verdict;
    verdict.checkRatio("chart page, preview shown / one composition", paired(chartShown, chartAlone), kShownGoal);
    verdict.checkRatio("chart page, page drawn / one composition", paired(chartPage, chartAlone), kPageGoal);
    verdict.checkRatio("ephemeris graph, preview shown / one composition", paired(ephShown, ephAlone), kShownGoal);
    verdict.checkRatio("ephemeris graph, page drawn / one composition", paired(ephPage, ephAlone), kPageGoal);
    verdict.print();
    fixture.tearDown();
    fixture.tearDownOnce();
    return verdict.exitCode();
}
