// Cost of the quick check of the database at start: a database with N charts
// (first argument, default 100,000), the start-up sequence without windows
// (folders, fonts, database opened with its check and upgrade steps,
// preferences, check for places), rounds (second argument, at least seven)
// of: a start with the file as the program left it, the quit, a start after
// the file was touched, the check alone; prints the medians and the check's
// share of each start. The AC clock and the windows of a real start are left
// out, so the real share is smaller still.
// A verdict line for each goal, the median of the rounds' own ratios (at the
// default size, where the check is most of a start that runs it):
//   - a start with the file as the program left it leaves the check out: at
//     most half of a start after a touch;
//   - the quit after a run that wrote nothing checks nothing: at most half
//     of one check.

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

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kLeftOutGoal = 0.5;
constexpr double kQuitGoal = 0.5;

}

int main(int argc, char** argv)
{
    const int charts = BenchSupport::rowCount(argc, argv, 100000);
    const int rounds = std::max(7, BenchSupport::runs(argc, argv));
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
        return BenchVerdict::Verdict::notMeasured("the first start");
    const QString file = Datenbank::DuvirOV().fileName();
    if (!addCharts(Datenbank::DuvirOV(), charts))
        return BenchVerdict::Verdict::notMeasured("the charts were not written");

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
    // The quit checks the file this run wrote and stamps it. One run more
    // unmeasured: the first start over the new charts still writes to the
    // file, and its quit checks it.
    quitOnce();
    if (startOnce() < 0)
        return BenchVerdict::Verdict::notMeasured("the start over the charts");
    quitOnce();
    std::printf("database: %d charts, %.1f MB\n", charts, double(QFileInfo(file).size()) / 1e6);
    QList<double> asLeft;
    QList<double> touched;
    QList<double> quits;
    QList<double> checks;
    for (int round = 0; round < rounds; ++round) {
        asLeft << startOnce();
        quits << quitOnce();
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite)
            || !f.setFileTime(QDateTime::currentDateTime().addSecs(round + 1), QFileDevice::FileModificationTime))
            return BenchVerdict::Verdict::notMeasured("the file could not be touched");
        f.close();
        touched << startOnce();
        quitOnce();
        SqlConnection db;
        if (asLeft.last() < 0 || touched.last() < 0 || !db.open(file, Datenbank::fileKey()))
            return BenchVerdict::Verdict::notMeasured("a start failed");
        QElapsedTimer t;
        t.start();
        const bool ok = Datenbank::quickCheck(db).ok;
        checks << double(t.nsecsElapsed()) / 1e6;
        if (!ok)
            return BenchVerdict::Verdict::notMeasured("the check found the file damaged");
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
    BenchSupport::printMachine();

    std::vector<BenchVerdict::Round> leftOut;
    std::vector<BenchVerdict::Round> quitChecks;
    for (qsizetype r = 0; r < asLeft.size(); ++r) {
        leftOut.push_back({asLeft.at(r), touched.at(r)});
        quitChecks.push_back({quits.at(r), checks.at(r)});
    }
    BenchVerdict::Verdict verdict;
    verdict.checkRatio("start as left / start touched", leftOut, kLeftOutGoal);
    verdict.checkRatio("quit without writes / one check", quitChecks, kQuitGoal);
    verdict.print();
    return verdict.exitCode();
}
