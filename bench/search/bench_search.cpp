// The horoscope list over 100,000 stored horoscopes (the rows of the import
// benchmark, surnames varied, every tenth comment RTF): opening the list, a
// click on the heading "NachName" and the search "Mü", each timed and set
// against the sqlcipher shell running the same select on the same file; then
// two special searches (a body in a house with an aspect to another body, and
// a body in a house) from "suchen" to the filled list, against the shell
// reading the 17 position columns.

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

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kRows = 100000;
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

// Milliseconds of the shell running `sql` on the file, its output discarded.
qint64 shellMs(const QString& shell, const QString& file, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell, {file});
    p.waitForStarted();
    p.write("PRAGMA key = '" + kKey + "';\n" + sql.toUtf8() + ";\n");
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return t.elapsed();
}

void report(const char* what, qint64 ours, qint64 shell)
{
    std::printf("%-28s %7lld ms   shell %7lld ms   ratio %6.2f\n", what, static_cast<long long>(ours),
        static_cast<long long>(shell), shell > 0 ? double(ours) / double(shell) : 0.0);
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    QTemporaryDir dir;
    const QString rowsFile = dir.filePath(QStringLiteral("Horoskope.txt"));
    {
        QFile f(rowsFile);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&f);
        for (int i = 1; i <= kRows; ++i)
            out << benchRow(i).join(QLatin1Char('\t')) << "\r\n";
    }
    // A key of the benchmark's own, so that the shell can open the same file.
    Datenbank::setFileKey(kKey);
    const QString file = dir.filePath(QStringLiteral("bench.sdb"));
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(file);
    if (!Datenbank::DuvirOV().isOpen())
        return 1;
    const auto imported = Datenbank::ImportTxt2Table(Datenbank::DuvirOV(), rowsFile, QStringLiteral("Horoskope"));
    std::printf("%d rows stored\n", imported.records);

    resetChartState();
    AppContext ctx;
    fillFromProgram(ctx);
    WindowRegistry windows;
    ctx.windows = &windows;

    QElapsedTimer t;
    t.start();
    auto* list = new SucheHoroskop(ctx);
    list->show();
    QCoreApplication::processEvents();
    const qint64 openMs = t.elapsed();
    const int listed = list->model()->rowCount();

    QHeaderView* header = list->LB2()->horizontalHeader();
    t.start();
    emit header->sectionClicked(3);
    QCoreApplication::processEvents();
    const qint64 sortMs = t.elapsed();

    list->SuchFeld()->setText(QStringLiteral("Mü"));
    t.start();
    list->BtnSuchen_Action();
    QCoreApplication::processEvents();
    const qint64 searchMs = t.elapsed();
    const int found = list->model()->rowCount();

    // Code 61: Sun in house 1 square the Moon, orb 5; code 9: Mars in house 10.
    auto* panel = new SucheSpezial(ctx);
    panel->show();
    panel->SObj1()->setCurrentIndex(1);
    panel->SObj4()->setCurrentIndex(1);
    panel->SObj6()->setCurrentIndex(2);
    panel->SObj5()->setCurrentIndex(3);
    panel->SObj3()->setText(QStringLiteral("5"));
    t.start();
    panel->BtnOk_Action();
    QCoreApplication::processEvents();
    const qint64 code61Ms = t.elapsed();
    const int code61 = panel->criteria().code();
    const int hits61 = list->model()->rowCount();
    panel->BtnClear_Action();
    panel->SObj1()->setCurrentIndex(5);
    panel->SObj4()->setCurrentIndex(10);
    t.start();
    panel->BtnOk_Action();
    QCoreApplication::processEvents();
    const qint64 code9Ms = t.elapsed();
    const int code9 = panel->criteria().code();
    const int hits9 = list->model()->rowCount();
    panel->close();
    list->close();
    Datenbank::DuvirOV().close();
    std::printf("listed %d rows, found %d rows; special search code %d: %d hits, code %d: %d hits\n", listed, found,
        code61, hits61, code9, hits9);

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        std::printf("sqlcipher shell not found\n");
        return 0;
    }
    const qint64 start = shellMs(shell, file, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    std::printf("shell start and key: %lld ms\n", static_cast<long long>(start));
    report("open list", openMs, shellMs(shell, file, QStringLiteral("SELECT * FROM Horoskope")));
    report("sort by NachName", sortMs,
        shellMs(shell, file, QStringLiteral("SELECT * FROM Horoskope ORDER BY NachName")));
    report("search Mü", searchMs,
        shellMs(shell, file, QStringLiteral("SELECT * FROM Horoskope WHERE NachName LIKE 'Mü%'")));
    const QString positions = QStringLiteral(
        "SELECT Hs1, Hs2, Hs3, Hs4, Hs5, Hs6, So, Mo, Me, Ve, Ma, Ju, Sa, Ur, Ne, Pl, Mk FROM Horoskope ORDER BY ID");
    const qint64 positionsMs = shellMs(shell, file, positions);
    report("special search code 61", code61Ms, positionsMs);
    report("special search code 9", code9Ms, positionsMs);
    return 0;
}
