// Cost of the quick check of the database at start: a database with 100,000
// charts, the start-up sequence without windows (folders, fonts, database
// opened with its check and upgrade steps, preferences, check for places),
// seven rounds of: a start with the file as the program left it, the quit, a
// start after the file was touched, the check alone; prints the medians and the
// check's share of each start. The AC clock and the windows of a real start are
// left out, so the real share is smaller still.

#include "BenchSupport.h"
#include "HoroscopeRows.h"
#include "app/ProgramServices.h"
#include "app/QuitSequence.h"
#include "app/StartupSequence.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlConnection.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchSupport::useHome(home.path());
    QGuiApplication app(argc, argv);
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    MessageSink::setAskHandler([](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 0; });

    const FolderLocations locations = FolderLocations::fromPlatform();
    const auto startOnce = [&] {
        resetChartState();
        QElapsedTimer t;
        t.start();
        const StartupResult r = Startup::run(ProgramServices::startup(locations, {}));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!r.running)
            return -1.0;
        return ms;
    };
    // The first start makes the folders and the database with its reference data.
    if (startOnce() < 0)
        return 1;
    const QString file = Datenbank::DuvirOV().fileName();
    const int charts = 100000;
    if (!addCharts(Datenbank::DuvirOV(), charts))
        return 1;
    Datenbank::DuvirOV().close();
    std::printf("database: %d charts, %.1f MB\n", charts, double(QFileInfo(file).size()) / 1e6);

    // Each round: a start with the file as the program left it (its stamp
    // matches, the check is left out), the quit that stamps it, a
    // start after the file was touched from outside (the check runs), and the
    // check alone.
    const QuitServices quit = ProgramServices::quit();
    const auto quitOnce = [&] {
        QElapsedTimer t;
        t.start();
        quit.closeDatabase();
        quit.saveStore();
        return double(t.nsecsElapsed()) / 1e6;
    };
    quitOnce();
    QList<double> asLeft;
    QList<double> touched;
    QList<double> quits;
    QList<double> checks;
    for (int round = 0; round < 7; ++round) {
        asLeft << startOnce();
        quits << quitOnce();
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite)
            || !f.setFileTime(QDateTime::currentDateTime().addSecs(round + 1), QFileDevice::FileModificationTime))
            return 1;
        f.close();
        touched << startOnce();
        quitOnce();
        SqlConnection db;
        if (asLeft.last() < 0 || touched.last() < 0 || !db.open(file, Datenbank::fileKey()))
            return 1;
        QElapsedTimer t;
        t.start();
        const bool ok = Datenbank::quickCheck(db).ok;
        checks << double(t.nsecsElapsed()) / 1e6;
        if (!ok)
            return 1;
    }
    const double left = BenchSupport::medianMs(asLeft);
    const double changed = BenchSupport::medianMs(touched);
    const double check = BenchSupport::medianMs(checks);
    std::printf("start, file as the program left it (check left out): %8.1f ms\n", left);
    std::printf("start, file touched since (check runs):              %8.1f ms\n", changed);
    std::printf("quick check alone:                                   %8.1f ms\n", check);
    std::printf("quit (checks only a file written since its check): %8.1f ms\n", BenchSupport::medianMs(quits));
    std::printf("start touched minus start as left:                   %8.1f ms\n", changed - left);
    std::printf("share of the check, start touched:   %5.1f %%\n", changed > 0 ? 100.0 * check / changed : 0.0);
    return 0;
}
