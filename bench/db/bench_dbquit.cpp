// Cost of the quit with a big database: the start-up and quit sequences
// without windows, on a database of N charts (first argument, default
// 1,000,000; rounds of the backup comparison as second argument, at least
// five). Two comparisons, each of alternating rounds:
//   - the quit after a run on a database without charts against the quit
//     after a run on the big database that wrote nothing. Both take a few ms,
//     so a handful of rounds lets chance decide; this one runs twenty rounds
//     for each of the other (at least 101), the side that goes first changing
//     each round, and takes the median of the rounds' own ratios and
//     differences. It prints the median of each half of the rounds too: when
//     the two halves agree, so will another run of the bench.
//   - the quit after a run on the big database with a backup due ("Ja", a
//     file chosen) against one PRAGMA quick_check of the big file plus one
//     copy of it, each some seconds.
// Prints the medians, and a verdict line for each ratio (the median of the
// rounds' own ratios): at most 1.2 and 1.3.
#include "BenchSupport.h"
#include "HoroscopeRows.h"
#include "app/ProgramServices.h"
#include "app/QuitSequence.h"
#include "app/StartupSequence.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}
}

int main(int argc, char** argv)
{
    const int charts = BenchSupport::rowCount(argc, argv, 1000000);
    const int rounds = BenchSupport::runs(argc, argv);
    QTemporaryDir home;
    BenchSupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    MessageSink::setShowHandler([](const QString& text, MessageSink::Kind) {
        // The backup's confirmation is expected; anything else is worth seeing.
        if (!text.startsWith(QLatin1String("Backup Datenbank wird gespeichert")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    MessageSink::setAskHandler([](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 0; });
    const QString backupFile = home.filePath(QStringLiteral("Sicherung.sdb"));
    Datenbank::BackupDialogs dialogs;
    dialogs.chooseSaveFile = [&](const QString&, const QString&, const QString&, const QString&) { return backupFile; };
    Datenbank::setBackupDialogs(dialogs);

    const FolderLocations locations = FolderLocations::fromPlatform();
    const QuitServices quit = ProgramServices::quit();
    const auto start = [&] {
        resetChartState();
        return Startup::run(ProgramServices::startup(locations, {})).running;
    };
    // The quit as the program runs it once every window has closed.
    const auto quitMs = [&](bool backupDue) {
        m1().windows.Flg_DoBkup = backupDue;
        QElapsedTimer t;
        t.start();
        QuitSequence::quit(quit);
        QuitSequence::finish(quit);
        return msSince(t);
    };

    // The first start makes the folders and the database with its reference data.
    if (!start())
        return BenchVerdict::Verdict::notMeasured("the first start failed");
    const QString file = Datenbank::DuvirOV().fileName();
    quitMs(false);
    const QString docs = QFileInfo(file).absolutePath();
    const QString emptyFile = docs + QStringLiteral("/leer.sdb");
    const QString bigFile = docs + QStringLiteral("/gross.sdb");
    if (!QFile::copy(file, emptyFile))
        return BenchVerdict::Verdict::notMeasured("the database without charts was not made");
    {
        SqlConnection db;
        if (!db.open(file, Datenbank::fileKey()) || !addCharts(db, charts))
            return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");
    }
    if (!QFile::rename(file, bigFile))
        return BenchVerdict::Verdict::notMeasured("the database of the charts was not made");
    std::printf("database: %d charts, %.1f MB; empty database %.1f MB\n", charts,
        double(QFileInfo(bigFile).size()) / 1e6, double(QFileInfo(emptyFile).size()) / 1e6);
    BenchSupport::printMachine();

    // Puts one of the two files in the program's place for a run; each keeps
    // the stamp its last quit left, so the start goes as it would at the user's.
    QString emptyStamp;
    QString bigStamp;
    const auto run = [&](bool big, bool backupDue) {
        const QString from = big ? bigFile : emptyFile;
        if (!QFile::rename(from, file))
            return -1.0;
        ProgramServices::storeDatabaseStamp(big ? bigStamp : emptyStamp);
        if (!start())
            return -1.0;
        const double ms = quitMs(backupDue);
        (big ? bigStamp : emptyStamp) = ProgramServices::storedDatabaseStamp();
        QFile::remove(backupFile);
        return QFile::rename(file, from) ? ms : -1.0;
    };
    // The first run of the big file checks it at the start; not measured.
    if (run(true, false) < 0 || run(false, false) < 0)
        return BenchVerdict::Verdict::notMeasured("a start or quit failed");

    // The rounds' own ratios, big over empty; the first of each pair
    // changes from round to round. A run that fails leaves its round without
    // that side and ends the rounds: the ratio is then not measured.
    const int quitRounds = std::max(101, 20 * rounds);
    QList<double> emptyQuits;
    QList<double> plainQuits;
    QList<double> plainRatios;
    QList<double> plainDifferences;
    std::vector<BenchVerdict::Round> plainRounds;
    for (int round = 0; round < quitRounds; ++round) {
        const bool emptyFirst = round % 2 == 0;
        const double first = run(!emptyFirst, false);
        const double second = run(emptyFirst, false);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "round %d: a start or quit failed\n", round + 1);
            plainRounds.push_back({});
            break;
        }
        emptyQuits << (emptyFirst ? first : second);
        plainQuits << (emptyFirst ? second : first);
        plainDifferences << plainQuits.last() - emptyQuits.last();
        plainRounds.push_back({plainQuits.last(), emptyQuits.last()});
        if (emptyQuits.last() > 0)
            plainRatios << plainQuits.last() / emptyQuits.last();
    }

    QList<double> backupQuits;
    QList<double> checkAndCopy;
    std::vector<BenchVerdict::Round> backupRounds;
    for (int round = 0; round < rounds; ++round) {
        const double withBackupMs = run(true, true);
        if (withBackupMs < 0) {
            std::fprintf(stderr, "round %d: a start or quit with a backup failed\n", round + 1);
            backupRounds.push_back({});
            break;
        }
        backupQuits << withBackupMs;
        QElapsedTimer t;
        t.start();
        SqlConnection db;
        const bool checked = db.open(bigFile, Datenbank::fileKey()) && Datenbank::quickCheck(db).ok;
        db.close();
        if (!checked || Datenbank::copyDatabaseFile(bigFile, backupFile) != Datenbank::CopyOutcome::Copied) {
            std::fprintf(stderr, "round %d: the check or the copy failed\n", round + 1);
            backupRounds.push_back({backupQuits.last(), std::nullopt});
            break;
        }
        checkAndCopy << msSince(t);
        backupRounds.push_back({backupQuits.last(), checkAndCopy.last()});
        QFile::remove(backupFile);
    }
    const double empty = BenchSupport::medianMs(emptyQuits);
    const double plain = BenchSupport::medianMs(plainQuits);
    const double withBackup = BenchSupport::medianMs(backupQuits);
    const double reference = BenchSupport::medianMs(checkAndCopy);
    const qsizetype half = plainRatios.size() / 2;
    std::printf("quit, database without charts:              %9.2f ms\n", empty);
    std::printf("quit, big database, nothing written:        %9.2f ms\n", plain);
    std::printf("ratio quit without writes / quit empty:     %6.2f (goal <= 1.2; halves %.2f and %.2f; "
                "median of %lld alternating rounds' ratios)\n",
        BenchSupport::medianMs(plainRatios), BenchSupport::medianMs(plainRatios.mid(0, half)),
        BenchSupport::medianMs(plainRatios.mid(half)), static_cast<long long>(plainRatios.size()));
    std::printf("difference big - empty:                     %9.2f ms (median of the rounds' own)\n",
        BenchSupport::medianMs(plainDifferences));
    std::printf("quit, big database, backup due:             %9.1f ms\n", withBackup);
    std::printf("PRAGMA quick_check plus copy of the file:   %9.1f ms\n", reference);
    BenchSupport::printMachine();
    BenchVerdict::Verdict verdict;
    verdict.checkRatio("quit without writes / quit empty", plainRounds, 1.2);
    verdict.checkRatio("quit with backup / check plus copy", backupRounds, 1.3);
    verdict.print();
    return verdict.exitCode();
}
