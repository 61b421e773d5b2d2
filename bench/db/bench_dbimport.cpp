// Imports 5,000 place rows and 100,000 horoscope rows into a new database file
// and prints rows per second, then lets the sqlcipher shell insert the same rows
// in one transaction for comparison.

#include "HoroscopeRows.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/TableImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QStringList placeRow(int i)
{
    return {QStringLiteral("Ort %1").arg(i),
        QStringLiteral("%1.%2.00 N").arg(40 + i % 15, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
        QStringLiteral("%1.%2.00 O").arg(i % 30, 3, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
        QStringLiteral("DE"), QString(), QStringLiteral("Europe/Berlin"), QStringLiteral("Bayern"), QString(),
        QString(), QString(), QString::number(2800000 + i)};
}

QString sqlText(const QString& value)
{
    return QLatin1Char('\'') + Datenbank::EscapeSQLData(value) + QLatin1Char('\'');
}

bool writeRows(const QString& path, int count, QStringList (*row)(int))
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&f);
    for (int i = 1; i <= count; ++i)
        out << row(i).join(QLatin1Char('\t')) << "\r\n";
    return true;
}

void report(const char* what, int rows, qint64 ms)
{
    std::printf("%-34s %7d rows %8lld ms %10.0f rows/s\n", what, rows, static_cast<long long>(ms),
        ms > 0 ? rows * 1000.0 / double(ms) : 0.0);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int places = 5000;
    const int horoscopes = 100000;
    const QString placesFile = dir.filePath(QStringLiteral("Orte5000.txt"));
    const QString horoscopesFile = dir.filePath(QStringLiteral("Horoskope.txt"));
    if (!writeRows(placesFile, places, placeRow) || !writeRows(horoscopesFile, horoscopes, horoscopeRow))
        return 1;

    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    SqlConnection db = Datenbank::ConnectToDatabase(dir.filePath(QStringLiteral("bench.sdb")));
    if (!db.isOpen())
        return 1;

    QElapsedTimer timer;
    timer.start();
    auto r = Datenbank::ImportTxt2Table(db, placesFile, QStringLiteral("Orte"));
    report("ImportTxt2Table Orte", r.records, timer.elapsed());
    timer.start();
    r = Datenbank::ImportTxt2Table(db, horoscopesFile, QStringLiteral("Horoskope"));
    report("ImportTxt2Table Horoskope", r.records, timer.elapsed());
    db.close();

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        std::printf("sqlcipher shell not found\n");
        return 0;
    }
    // The shell gets a key of its own for its own file.
    const auto runShell = [&](const char* what, const QString& table, int count, QStringList (*row)(int)) {
        const QString script = dir.filePath(table + QStringLiteral(".sql"));
        const QString file = dir.filePath(table + QStringLiteral("_shell.sdb"));
        {
            QFile f(script);
            if (!f.open(QIODevice::WriteOnly))
                return;
            QTextStream out(&f);
            out << "PRAGMA key = 'bench';\n";
            for (const QString& create : DbSchema::createStatements())
                out << create << ";\n";
            out << "BEGIN;\n";
            for (int i = 1; i <= count; ++i) {
                QStringList values;
                for (const QString& v : row(i))
                    values << sqlText(v);
                out << "INSERT INTO " << table << " VALUES (NULL," << values.join(QLatin1Char(',')) << ");\n";
            }
            out << "COMMIT;\n";
        }
        QProcess p;
        p.setStandardInputFile(script);
        timer.start();
        p.start(shell, {file});
        p.waitForFinished(-1);
        const qint64 ms = timer.elapsed();
        if (p.exitCode() != 0)
            std::printf("%s\n", p.readAllStandardError().constData());
        report(what, count, ms);
    };
    runShell("sqlcipher shell Orte", QStringLiteral("Orte"), places, placeRow);
    runShell("sqlcipher shell Horoskope", QStringLiteral("Horoskope"), horoscopes, horoscopeRow);
    return 0;
}
