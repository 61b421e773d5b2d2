// The horoscope list over N stored horoscopes (the first argument: 10000,
// 100000 or 1000000; 100,000 unless given), the file built by the program's
// own import in a process of its own: opening the list (the window shown, its
// first screen painted and "Records: n" right), a click on the heading
// "NachName", the search "Mü" and two special searches (a body in a house with
// an aspect to another body, and a body in a house), each set against the
// sqlcipher shell running the equivalent select on the same file. Ours and the
// shell's run alternately, at least five times each; printed are the medians,
// each ratio, the memory with the list open and the peak memory. For the
// opening and the heading click also the longest stall of the window's event
// loop from the command to the list shown (the rows are read aside), median
// and worst of our runs.

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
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

// Paints the list's visible rows, as the screen would.
void paintList(SucheHoroskop* list)
{
    QCoreApplication::processEvents();
    list->LB2()->viewport()->grab();
}

// The list as the user opens it, sorted by the record number: shown at once,
// the rows read aside, until the record label tells the count.
SucheHoroskop* openList(AppContext& ctx)
{
    m1().windows.sSortColumn = 1;
    auto* list = new SucheHoroskop(ctx);
    const QString before = list->AnzahlRecs()->text();
    list->show();
    while (list->AnzahlRecs()->text() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    paintList(list);
    return list;
}

// Medians and worst of the longest stalls of each run, in ms.
void printStalls(const char* what, QList<double> stalls)
{
    std::sort(stalls.begin(), stalls.end());
    std::printf("%-26s longest stall of the window's loop: median %.0f ms, worst %.0f ms (%lld runs)\n", what,
        BenchSupport::medianMs(stalls), stalls.isEmpty() ? 0.0 : stalls.last(), static_cast<long long>(stalls.size()));
    std::fflush(stdout);
}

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
    std::printf("memory before the list: %.1f MB\n", BenchSupport::residentMb());

    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    Datenbank::setFileKey(kKey);
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file);
    if (!Datenbank::DuvirOV().isOpen())
        return 1;
    resetChartState();
    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;
    const bool shell = !BenchSupport::shell().isEmpty();
    if (!shell)
        std::printf("sqlcipher shell not found: our side only\n");
    const auto shellMs = [&](const char* sql) {
        return shell ? BenchSupport::shellMs(file, kKey, QByteArray(sql) + ";") : 0;
    };
    const QString records = QStringLiteral("Records: %1").arg(rows);

    double listOpenMb = 0;
    QList<double> openStalls;
    BenchSupport::compare(
        "open the list", runs,
        [&] {
            StallMeter stalls;
            stalls.start();
            QElapsedTimer t;
            t.start();
            auto* list = openList(ctx);
            const qint64 ms = t.elapsed();
            openStalls << stalls.stop();
            if (list->AnzahlRecs()->text() != records || list->model()->text(0, 3).isEmpty())
                std::printf("list not filled: %s\n", qPrintable(list->AnzahlRecs()->text()));
            listOpenMb = std::max(listOpenMb, BenchSupport::residentMb());
            closeWindow(list);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope"); });
    printStalls("open the list", openStalls);

    QList<double> sortStalls;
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
            const qint64 ms = t.elapsed();
            sortStalls << stalls.stop();
            if (list->model()->text(0, 3).isEmpty() || list->model()->cancelled())
                std::printf("list not sorted\n");
            closeWindow(list);
            return ms;
        },
        [&] { return shellMs("SELECT * FROM Horoskope ORDER BY NachName"); });
    printStalls("sort by NachName", sortStalls);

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

    const char* positions
        = "SELECT Hs1, Hs2, Hs3, Hs4, Hs5, Hs6, So, Mo, Me, Ve, Ma, Ju, Sa, Ur, Ne, Pl, Mk FROM Horoskope ORDER BY ID";
    // Code 61: Sun in house 1 square the Moon, orb 5; code 9: Mars in house 10.
    int hits[2] = {0, 0};
    for (const int code : {61, 9}) {
        BenchSupport::compare(
            code == 61 ? "special search code 61" : "special search code 9", runs,
            [&] {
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
                QElapsedTimer t;
                t.start();
                panel->BtnOk_Action();
                paintList(list);
                const qint64 ms = t.elapsed();
                hits[code == 61 ? 0 : 1] = list->model()->rowCount();
                closeWindow(panel);
                closeWindow(list);
                return ms;
            },
            [&] { return shellMs(positions); });
    }
    Datenbank::DuvirOV().close();
    std::printf("found %d rows for Mü; special search code 61: %d hits, code 9: %d hits\n", found, hits[0], hits[1]);
    std::printf("memory with the list open: %.1f MB resident; peak of the whole run %.1f MB\n", listOpenMb,
        BenchSupport::peakMb());
    return 0;
}
