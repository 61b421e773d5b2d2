// How long the text window takes to open a big file, and the longest time the
// event loop did not turn meanwhile (what the user sees as a frozen window).
// Files: 10 MB of plain text in lines (as `yes "Zeile mit etwas Text 0123456789"`
// gives), the same text in one line (no line end at all), the text as RTF with
// a bold word per line, and a file over the limit (refused before reading).
// Also measured: the longest stall when Ctrl+End is pressed right after the
// window has painted (the whole text is laid out before the end shows).
// Each kind is opened alternately, several times; medians are printed, and a
// verdict line per kind and stall: the window is never held more than a second
// (the text is read aside and put in step by step, the window painting
// between). A round counts only when the file was opened, or, over the limit,
// refused.
//
//   bench_textload [rounds] [MB]      (10 MB unless given; QT_QPA_PLATFORM=offscreen unless set)

#include "../BenchVerdict.h"
#include "support/StallMeter.h"
#include "support/TestContext.h"
#include "text/TextFiles.h"
#include "text/ui/TextFenster.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The goal of every stall of the window's loop, ms.
constexpr double kStallGoalMs = 1000;

void writeFile(const QString& path, const QByteArray& head, const QByteArray& line, qint64 size, const QByteArray& tail)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(head);
    QByteArray block;
    while (block.size() < (1 << 20))
        block += line;
    qint64 written = head.size();
    while (written + block.size() + tail.size() < size) {
        f.write(block);
        written += block.size();
    }
    f.write(block.left(size - written - tail.size()));
    f.write(tail);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Run {
    double seconds;
    double longestStallMs;
    double toEndMs;
    qsizetype characters;
};

Run open(AppContext& ctx, const QString& path)
{
    StallMeter stalls;
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    TextFenster* w = TextFenster::fileToNewTextfenster(ctx, path);
    // Until the window has painted the text once (a refused file: no window).
    if (w)
        w->textfeld()->viewport()->repaint();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double openStall = stalls.stop();
    if (!w)
        return {seconds, openStall, 0, 0};
    const qsizetype characters = w->textfeld()->document()->characterCount();
    // Ctrl+End at once: the longest stall until the end has painted.
    stalls.start();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(w->textfeld(), &ctrlEnd);
    w->textfeld()->viewport()->repaint();
    const double toEndMs = stalls.stop();
    w->close();
    delete w;
    QCoreApplication::processEvents();
    return {seconds, openStall, toEndMs, characters};
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int megabytes = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    TestContext t;
    t.reset();

    QTemporaryDir dir;
    const qint64 size = qint64(megabytes) * 1000 * 1000;
    const QString txt = dir.filePath(QStringLiteral("big.txt"));
    const QString oneLine = dir.filePath(QStringLiteral("oneline.txt"));
    const QString rtf = dir.filePath(QStringLiteral("big.rtf"));
    const QString over = dir.filePath(QStringLiteral("over.txt"));
    writeFile(txt, QByteArray(), "Zeile mit etwas Text 0123456789\n", size, QByteArray());
    writeFile(oneLine, QByteArray(), "Zeile mit etwas Text 0123456789 ", size, QByteArray());
    writeFile(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ",
        "Zeile mit {\\b etwas} Text 0123456789\\par\n", size, "}");
    writeFile(over, QByteArray(), "Zeile mit etwas Text 0123456789\n", TextFiles::kMaxFileSize + 1, QByteArray());

    struct Kind {
        std::string name;
        QString path;
        bool refused = false;
        std::vector<double> seconds {};
        // Not measured for a round whose file was not opened (or not refused).
        std::vector<BenchVerdict::Figure> stalls {};
        std::vector<BenchVerdict::Figure> toEnd {};
        qsizetype characters = 0;
    };
    const std::string mb = std::to_string(megabytes) + " MB";
    std::vector<Kind> kinds
        = {{mb + " text", txt}, {mb + " one line", oneLine}, {mb + " RTF", rtf}, {"over the limit", over, true}};
    for (int r = 0; r < rounds; ++r) {
        for (Kind& k : kinds) {
            const Run run = open(t.context(), k.path);
            const bool asExpected = k.refused ? run.characters == 0 : run.characters > 0;
            k.seconds.push_back(run.seconds);
            k.stalls.push_back(asExpected ? BenchVerdict::Figure(run.longestStallMs) : std::nullopt);
            k.toEnd.push_back(asExpected ? BenchVerdict::Figure(run.toEndMs) : std::nullopt);
            k.characters = run.characters;
        }
    }
    std::printf("text window, open a file (%d rounds, medians)\n", rounds);
    for (const Kind& k : kinds)
        std::printf("  %-16s %7.3f s   longest stall %7.1f ms   Ctrl+End stall %7.1f ms   %lld characters\n",
            k.name.c_str(), median(k.seconds), BenchVerdict::medianOfMeasured(k.stalls).value_or(0),
            BenchVerdict::medianOfMeasured(k.toEnd).value_or(0), (long long)k.characters);
    BenchVerdict::Verdict verdict;
    for (const Kind& k : kinds) {
        verdict.check(k.name + ", open, worst stall", BenchVerdict::worst(k.stalls), kStallGoalMs, " ms");
        if (!k.refused)
            verdict.check(k.name + ", Ctrl+End, worst stall", BenchVerdict::worst(k.toEnd), kStallGoalMs, " ms");
    }
    verdict.print();
    return verdict.exitCode();
}
