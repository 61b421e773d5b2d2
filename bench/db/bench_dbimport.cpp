// The import of a table text file of generated horoscope rows (the row count
// the first argument, 100,000 unless given) into a new database file, beside
// the sqlcipher shell importing the same text (".import" into a table of the
// 35 fields, then an INSERT ... SELECT into Horoskope). Both run as their own
// process, alternately, at least five times each; printed are the medians,
// their ratio and the peak memory of our import. Goal: our import at most
// 1.5 times the shell's (the median of the rounds' own ratios); without the
// shell, or with rows missing on either side, it is not measured.

#include "BenchSupport.h"
#include "HoroscopeRows.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/TableImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QByteArray kKey = QByteArrayLiteral("bench");
constexpr double kShellGoal = 1.5;

bool writeRows(const QString& path, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (int i = 1; i <= count; ++i)
        f.write(horoscopeRow(i).join(QLatin1Char('\t')).toUtf8() + "\r\n");
    return true;
}

// Child process: imports `text` into the new database `file`, prints the
// records stored and its peak memory.
int importChild(const QString& text, const QString& file)
{
    MessageSink::setShowHandler(
        [](const QString& message, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
    Datenbank::setFileKey(kKey);
    SqlConnection db = Datenbank::ConnectToDatabase(file);
    if (!db.isOpen())
        return 1;
    const auto r = Datenbank::ImportTxt2Table(db, text, QStringLiteral("Horoskope"));
    db.close();
    std::printf("%d %.1f\n", r.records, BenchSupport::peakMb());
    return r.outcome == Datenbank::ImportOutcome::Imported ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--import")
        return importChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const int rows = BenchSupport::rowCount(argc, argv, 100000);
    const int runs = BenchSupport::runs(argc, argv);
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("Horoskope.txt"));
    if (!writeRows(text, rows))
        return BenchVerdict::Verdict::notMeasured("the table text file could not be written");
    std::printf("import of %d horoscope rows (%.1f MB of text)\n", rows, double(QFileInfo(text).size()) / 1048576.0);
    BenchSupport::printMachine();
    if (BenchSupport::shell().isEmpty())
        return BenchVerdict::Verdict::notMeasured("sqlcipher shell not found");

    // The shell: the schema, the text into a table of its fields, then the rows.
    const QStringList columns = DbSchema::horoskopeColumns().mid(1);
    QByteArray script;
    for (const QString& create : DbSchema::createStatements())
        script += create.toUtf8() + ";\n";
    script += "CREATE TABLE Eingang (" + columns.join(QLatin1String(" TEXT, ")).toUtf8() + " TEXT);\n";
    script += ".mode tabs\n.import '" + text.toUtf8() + "' Eingang\n";
    script += "INSERT INTO Horoskope (" + columns.join(QLatin1Char(',')).toUtf8() + ") SELECT * FROM Eingang;\n";
    script += "DROP TABLE Eingang;\n";

    const QString ours = dir.filePath(QStringLiteral("ours.sdb"));
    const QString theirs = dir.filePath(QStringLiteral("shell.sdb"));
    double peak = 0;
    int stored = 0;
    const BenchSupport::Comparison c = BenchSupport::compare(
        "import Horoskope", runs,
        [&] {
            QFile::remove(ours);
            QProcess child;
            QElapsedTimer t;
            t.start();
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--import"), text, ours});
            child.waitForFinished(-1);
            const qint64 ms = t.elapsed();
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            stored = out.value(0).toInt();
            peak = std::max(peak, out.value(1).toDouble());
            return ms;
        },
        [&] {
            QFile::remove(theirs);
            return BenchSupport::shellMs(theirs, kKey, script);
        });
    QProcess count;
    count.start(BenchSupport::shell(), {theirs});
    count.waitForStarted();
    count.write("PRAGMA key = '" + kKey + "';\nSELECT count(*) FROM Horoskope;\n");
    count.closeWriteChannel();
    count.waitForFinished(-1);
    const QByteArray theirRows = count.readAllStandardOutput().trimmed();
    std::printf("rows stored: ours %d, the shell's %s; peak memory of our import %.1f MB\n", stored,
        theirRows.constData(), peak);
    BenchSupport::printMachine();
    BenchVerdict::Verdict verdict;
    if (stored == rows && theirRows.toInt() == rows)
        verdict.checkRatio("import / shell", c.rounds, kShellGoal);
    else
        verdict.check("import / shell", std::nullopt, kShellGoal, {}, "rows missing");
    verdict.print();
    return verdict.exitCode();
}
