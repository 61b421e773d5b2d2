// The horoscope list over N stored horoscopes (the first argument: 10000,
// 100000 or 1000000; 100,000 unless given), the file built by the program's
// own import in a process of its own: opening the list (the window shown, its
// first screen painted and "Records: n" right), a click on the heading
// "NachName", the search "Mü" and two special searches (a body in a house with
// an aspect to another body, and a body in a house), each set against the
// sqlcipher shell running the same select on the same file. Each round runs
// both sides back to back, alternating which goes first; the ratio is the
// median of the rounds' own ratios. The list's cases run 5 rounds unless the
// second argument asks for more, the special searches at least 21, so that
// their ratios agree from run to run. Printed are the medians, each ratio,
// the memory with the list open and the peak memory, and for the opening, the
// heading click and the special searches the longest stall of the window's
// event loop from the command to the list shown (the rows are read aside),
// median and worst of our runs. The verdict sets the opening and the special
// searches against the shell (at most 1.5 times), the memory with the list
// open against 300 MB and every worst stall against a second; a round whose
// act failed (the list not filled or sorted, the search not run) leaves its
// figures not measured.
#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "ListBench.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "db/TableImport.h"
#include "search/ui/SucheHoroskop.h"
#include "search/ui/SucheSpezial.h"
#include "support/StallMeter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const QByteArray kKey = QByteArrayLiteral("bench");

QStringList benchRow(int i)
{
    static const char* const names[] = {"Müller", "Meier", "Schmidt", "Möller", "Bauer", "Zimmermann", "Ärmel",
        "Becker", "Mustermann", "Öhler", "Wagner", "Huber", "Mühlbauer"};
    QStringList f = horoscopeRow(i);
    f[2] = QString::fromUtf8(names[i % 13]) + QString::number(i % 997);
    // Bodies spread over the circle (the generator's stand in one row).
    for (int k = 0; k < 11; ++k)
        f[18 + k] = QStringLiteral("%1,1234567 ").arg((i * 37 + k * 101 + i * k * 13) % 360, 3, 10, QLatin1Char('0'));
    if (i % 10 == 0)
        f[32] = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 Kommentar {\\b %1}\\par}").arg(i);
    return f;
}

// Child process: writes the rows as a table text file and imports them into
// the new database `file`; prints the records stored and its peak memory.
int buildChild(const QString& dir, const QString& file, int rows)
{
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    const QString text = QDir(dir).filePath(QStringLiteral("Horoskope.txt"));
    {
        QFile f(text);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 1; i <= rows; ++i)
            f.write(benchRow(i).join(QLatin1Char('\t')).toUtf8() + "\r\n");
    }
    Datenbank::setFileKey(kKey);
    SqlConnection db = Datenbank::ConnectToDatabase(file);
    const auto imported = Datenbank::ImportTxt2Table(db, text, QStringLiteral("Horoskope"));
    db.close();
    QFile::remove(text);
    std::printf("%d %.1f\n", imported.records, BenchSupport::peakMb());
    return imported.outcome == Datenbank::ImportOutcome::Imported ? 0 : 1;
}

using ListBench::openList;
using ListBench::paintList;

// The goal of every stall of the window's loop, ms.
constexpr double kStallGoalMs = 1000;
// The goal of the opening and the special search against the shell.
constexpr double kShellGoal = 1.5;
// The goal of the memory with the list open, MB.
constexpr double kListMemoryGoalMb = 300;

void closeWindow(QWidget* w)
{
    w->close();
    delete w;
    QCoreApplication::processEvents();
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 5 && QByteArray(argv[1]) == "--build")
        return buildChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));

    const int rows = BenchSupport::rowCount(argc, argv, 100000);
    const int runs = BenchSupport::runs(argc, argv);
    const int specialRuns = std::max(21, runs);
    BenchVerdict::Verdict verdict;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.sdb"));
    {
        QProcess child;
        QElapsedTimer t;
        t.start();
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--build"), dir.path(), file, QString::number(rows)});
        child.waitForFinished(-1);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        std::printf("%s rows stored by the program's import in %lld ms (text written too), its peak %s MB\n",
            out.value(0).constData(), static_cast<long long>(t.elapsed()), out.value(1).constData());
    }
    BenchSupport::printMachine();
    std::printf("memory before the list: %s MB\n", BenchSupport::figureText(BenchSupport::residentMb(), 1).constData());

    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    Datenbank::setFileKey(kKey);
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file);
    if (!Datenbank::DuvirOV().isOpen())
        return BenchVerdict::Verdict::notMeasured("the database of the charts did not open");
    resetChartState();
    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;
    if (BenchSupport::shell().isEmpty())
        std::printf("sqlcipher shell not found: our side only, its ratios not measured\n");
    const auto shellMs = [&](const char* sql) { return BenchSupport::shellMs(file, kKey, QByteArray(sql) + ";"); };
    const QString records = QStringLiteral("Records: %1").arg(rows);

    std::vector<BenchVerdict::Figure> listOpenMbs;
    std::vector<BenchVerdict::Figure> openStalls;
    const BenchSupport::Comparison opening = BenchSupport::compare(
        "open the list", runs,
        [&] {
            StallMeter stalls;
            stalls.start();
            QElapsedTimer t;
            t.start();
            auto* list = openList(ctx);
            qint64 ms = t.elapsed();
            openStalls.push_back(stalls.stop());
            if (list->AnzahlRecs()->text() != records || list->model()->index(0, 3).data().toString().isEmpty()) {
                std::printf("list not filled: %s\n", qPrintable(list->AnzahlRecs()->text()));
                openStalls.back().reset();
                ms = -1;
            } else {
                listOpenMbs.push_back(BenchSupport::residentMb());
            }
            closeWindow(list);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope"); });
    verdict.checkRatio("open the list / shell SELECT *", opening.rounds, kShellGoal);
    verdict.check("open the list, worst stall", BenchSupport::printStalls("open the list", openStalls), kStallGoalMs, " ms");
    // Not measured when the memory could not be read or no list was filled.
    const BenchVerdict::Figure listOpenMb = BenchVerdict::worst(listOpenMbs);
    verdict.check("memory with the list open", listOpenMb, kListMemoryGoalMb, " MB");

    std::vector<BenchVerdict::Figure> sortStalls;
    BenchSupport::compare(
        "sort by NachName", runs,
        [&] {
            auto* list = openList(ctx);
            StallMeter stalls;
            stalls.start();
            QElapsedTimer t;
            t.start();
            emit list->LB2()->horizontalHeader()->sectionClicked(3);
            paintList(list);
            qint64 ms = t.elapsed();
            sortStalls.push_back(stalls.stop());
            if (list->model()->index(0, 3).data().toString().isEmpty() || list->model()->cancelled()) {
                std::printf("list not sorted\n");
                sortStalls.back().reset();
                ms = -1;
            }
            closeWindow(list);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope ORDER BY NachName"); });
    verdict.check("sort by NachName, worst stall", BenchSupport::printStalls("sort by NachName", sortStalls), kStallGoalMs, " ms");

    int found = 0;
    BenchSupport::compare(
        "search Mü", runs,
        [&] {
            auto* list = openList(ctx);
            list->SuchFeld()->setText(QStringLiteral("Mü"));
            QElapsedTimer t;
            t.start();
            list->BtnSuchen_Action();
            paintList(list);
            const qint64 ms = t.elapsed();
            found = list->model()->rowCount();
            closeWindow(list);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope WHERE NachName LIKE 'Mü%'"); });

    // The statement the special search runs (after a look at the columns),
    // for the shell the same.
    const char* positions = "SELECT ID, \"Hs1\", \"Hs2\", \"Hs3\", \"Hs4\", \"Hs5\", \"Hs6\", \"So\", \"Mo\", \"Me\", "
                            "\"Ve\", \"Ma\", \"Ju\", \"Sa\", \"Ur\", \"Ne\", \"Pl\", \"Mk\" FROM Horoskope ORDER BY ID";
    // Code 61: Sun in house 1 square the Moon, orb 5; code 9: Mars in house 10.
    int hits[2] = {0, 0};
    for (const int code : {61, 9}) {
        auto* list = openList(ctx);
        auto* panel = new SucheSpezial(ctx);
        panel->show();
        if (code == 61) {
            panel->SObj1()->setCurrentIndex(1);
            panel->SObj4()->setCurrentIndex(1);
            panel->SObj6()->setCurrentIndex(2);
            panel->SObj5()->setCurrentIndex(3);
            panel->SObj3()->setText(QStringLiteral("5"));
        } else {
            panel->SObj1()->setCurrentIndex(5);
            panel->SObj4()->setCurrentIndex(10);
        }
        const QByteArray what = code == 61 ? "special search code 61" : "special search code 9";
        std::vector<BenchVerdict::Figure> stalls;
        const BenchSupport::Comparison c = BenchSupport::compare(
            what.constData(), specialRuns,
            [&] {
                StallMeter meter;
                meter.start();
                QElapsedTimer t;
                t.start();
                const bool ran = panel->BtnOk_Action();
                paintList(list);
                const qint64 ms = t.elapsed();
                stalls.push_back(meter.stop());
                hits[code == 61 ? 0 : 1] = list->model()->rowCount();
                if (ran)
                    return ms;
                std::printf("special search failed\n");
                stalls.back().reset();
                return qint64(-1);
            },
            [&] { return shellMs(positions); });
        verdict.checkRatio((what + " / shell").toStdString(), c.rounds, kShellGoal);
        verdict.check((what + ", worst stall").toStdString(), BenchSupport::printStalls(what.constData(), stalls), kStallGoalMs,
            " ms");
        closeWindow(panel);
        closeWindow(list);
    }
    Datenbank::DuvirOV().close();
    std::printf("found %d rows for Mü; special search code 61: %d hits, code 9: %d hits\n", found, hits[0], hits[1]);
    std::printf("memory with the list open: %s MB resident; peak of the whole run %.1f MB\n",
        BenchSupport::figureText(listOpenMb, 1).constData(), BenchSupport::peakMb());
    BenchSupport::printMachine();
    verdict.print();
    return verdict.exitCode();
}
