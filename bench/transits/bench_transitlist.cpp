// How long a long transit search holds the window once its reply is there:
// from "Ok" in the search window to the result list standing in the text
// window, with the longest time the event loop did not turn meanwhile (what
// the user sees as a frozen window). The replies are the transits program's
// own, new moons with the DE431 files, made once before the rounds; the rounds
// then get them from a recorded engine, so that the program's search time
// (during which the window turns anyway) does not hide the list's.
//   - new moons 1-2001 (about 24,700 rows)
//   - new moons -5000-5000 (about 123,700 rows)
//   - handing the list of 1000-2000 (12,375 lines) to the text window alone
// Each case is run alternately, several times; medians are printed, and a
// verdict line per case: the window is never held more than a second (the list
// goes into the text window step by step, the window painting between). A
// round counts only when its list arrived whole (as many lines as the first,
// unmeasured round's).
//
//   bench_transitlist [rounds]      (QT_QPA_PLATFORM=offscreen unless set)

#include "../BenchVerdict.h"
#include "support/StallMeter.h"
#include "support/TestContext.h"

#include "app/ui/DesignForm.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/ui/ProgressAnzeige1.h"
#include "engine/ProcessEphemerisEngine.h"
#include "text/TextSink.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextUiInstall.h"
#include "transits/TransitList.h"
#include "transits/ui/Transitpunkte1.h"
#include "transits/ui/TransitsUiInstall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The goal of every stall of the window's loop, ms.
constexpr double kStallGoalMs = 1000;

// Runs the real program once per argument list and answers every later run
// with that reply at once.
class RecordedEngine : public EphemerisEngine {
public:
    ProcessResult run(const QString& program, const QStringList& arguments, const EngineRunOptions& options) override
    {
        const QString key = arguments.join(u'\t');
        auto it = m_replies.find(key);
        if (it == m_replies.end())
            it = m_replies.insert(key, m_real.run(program, arguments, options));
        return *it;
    }

private:
    ProcessEphemerisEngine m_real;
    QHash<QString, ProcessResult> m_replies;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    double seconds = 0;
    double longestStallMs = 0;
};

// Times `work`, with the longest stall of the event loop meanwhile.
Run timed(const std::function<void()>& work)
{
    StallMeter stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return {seconds, stalls.stop()};
}

TextFenster* textWindow(TestContext& t)
{
    return t.windows().find<TextFenster>(WindowSlot::TextFenster);
}

// Lines of the text window's document (0 without a window).
int textLines(TestContext& t)
{
    TextFenster* w = textWindow(t);
    return w ? w->textfeld()->document()->blockCount() : 0;
}

// A new-moon search from `from` to `to` in the search window, until its list
// stands in the text window and has painted.
void search(TestContext& t, const QString& from, const QString& to)
{
    auto* w = qobject_cast<Transitpunkte1*>(t.windows().open(WindowSlot::Transitpunkte1));
    const DesignForm* form = DesignForm::of(w);
    form->get<QRadioButton>(u"BtnTrAuswahl3")->click();
    form->get<QLineEdit>(u"TrvonDatum")->setText(from);
    form->get<QLineEdit>(u"TrbisDatum")->setText(to);
    form->get<QPushButton>(u"BtnOk")->click();
    if (TextFenster* text = textWindow(t))
        text->textfeld()->viewport()->repaint();
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // The preferences and windows' places of a test run, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    TestContext t;
    t.reset();
    PreferenceX::Prefs();
    TransitsUi::install(t.context());
    TextUi::install(t.context());
    ProgressAnzeige1::installAsProgressDisplay();
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    s.tables.ephIndex = 3;
    s.entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    MessageSink::Recorder rec;
    RecordedEngine engine;
    ChartServices services;
    services.engine = &engine;
    services.transitsProgram = QStringLiteral(VK_TRANSITS_PROGRAM);
    ChartEngine::setServices(services);

    // The list of 1000 years as the search gives it, for the hand-over alone.
    QString thousandYears;
    TextSink::setAppender([&](const QString& text) { thousandYears = text; });
    search(t, QStringLiteral("01.01.1000"), QStringLiteral("01.01.2000"));
    TextUi::install(t.context());
    if (thousandYears.isEmpty())
        return BenchVerdict::Verdict::notMeasured("the search of 1000 years gave no list");

    struct Case {
        const char* name;
        std::function<void()> work;
        std::vector<double> seconds;
        // Not measured for a round whose list did not arrive whole.
        std::vector<BenchVerdict::Figure> stalls;
        int lines = 0;
    };
    std::vector<Case> cases = {
        {"new moons 1-2001, Ok to list", [&] { search(t, QStringLiteral("01.01.0001"), QStringLiteral("01.01.2001")); },
            {}, {}},
        {"new moons -5000-5000, Ok to list",
            [&] { search(t, QStringLiteral("01.01.-5000"), QStringLiteral("01.01.5000")); }, {}, {}},
        {"1000 years' list to the text window",
            [&] {
                TextSink::append(thousandYears);
                textWindow(t)->textfeld()->viewport()->repaint();
            },
            {}, {}},
    };
    // One round unmeasured: the program's runs are recorded, the caches warm.
    for (Case& c : cases) {
        c.work();
        c.lines = textLines(t);
        TestContext::closeWindows();
        QCoreApplication::processEvents();
    }
    for (int r = 0; r < rounds; ++r) {
        for (Case& c : cases) {
            const Run run = timed(c.work);
            const int lines = textLines(t);
            c.seconds.push_back(run.seconds);
            c.stalls.push_back(lines > 1 && lines == c.lines ? BenchVerdict::Figure(run.longestStallMs) : std::nullopt);
            TestContext::closeWindows();
            QCoreApplication::processEvents();
        }
    }
    if (!rec.shown.isEmpty())
        std::fprintf(stderr, "message: %s\n", qPrintable(rec.shown.join(u'\n')));
    std::printf("transit result list (%d rounds, medians)\n", rounds);
    for (const Case& c : cases) {
        const auto whole = std::count_if(c.stalls.begin(), c.stalls.end(), BenchVerdict::measured);
        std::printf(
            "  %-38s %7.3f s   longest stall %7.1f ms   %d lines in the text window (%lld of %zu rounds whole)\n",
            c.name, median(c.seconds), BenchVerdict::medianOfMeasured(c.stalls).value_or(0), c.lines,
            static_cast<long long>(whole), c.stalls.size());
    }
    // A message (the engine refused, a reply over its limit) leaves the lists
    // unmeasured.
    BenchVerdict::Verdict verdict;
    for (const Case& c : cases) {
        verdict.check(std::string(c.name) + ", worst stall",
            rec.shown.isEmpty() ? BenchVerdict::worst(c.stalls) : std::nullopt, kStallGoalMs, " ms");
    }
    verdict.print();
    return verdict.exitCode();
}
