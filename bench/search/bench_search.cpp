// The horoscope list over 100,000 stored horoscopes (the rows of the import
// benchmark, surnames varied, every tenth comment RTF): opening the list, a
// click on the heading "NachName" and the search "Mü", each timed and set
// against the sqlcipher shell running the same select on the same file.

#include "../db/HoroscopeRows.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "db/TableImport.h"
#include "search/ui/SucheHoroskop.h"

#include <QApplication>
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
    list->close();
    Datenbank::DuvirOV().close();
    std::printf("listed %d rows, found %d rows\n", listed, found);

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
    return 0;
}
