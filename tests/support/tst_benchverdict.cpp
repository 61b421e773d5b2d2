// The verdict of the benches: a ratio from paired rounds is the median of the
// rounds' own ratios, and a figure with a side not measured (no shell, a
// failed act, an event never seen, memory that could not be read) is never
// met and fails the bench as not measured.
#include "BenchVerdict.h"
#include "db/BenchSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using BenchVerdict::Outcome;

Q_DECLARE_METATYPE(BenchVerdict::Outcome)

class TestBenchVerdict : public QObject {
    Q_OBJECT

private slots:
    void pairedRounds_data();
    void pairedRounds();
    void worstOfRounds_data();
    void worstOfRounds();
    void exitCodeFollowsTheWorstOutcome();
    void figureJudged_data();
    void figureJudged();
    void residentMemory_data();
    void residentMemory();
};

namespace {

// A negative time stands for a side not measured in that round.
std::vector<BenchVerdict::Round> rounds(const QList<double>& ours, const QList<double>& theirs)
{
    std::vector<BenchVerdict::Round> out;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        BenchVerdict::Round r;
        if (ours.at(i) >= 0)
            r.ours = ours.at(i);
        if (theirs.value(i, -1) >= 0)
            r.theirs = theirs.at(i);
        out.push_back(r);
    }
    return out;
}

}

void TestBenchVerdict::pairedRounds_data()
{
    QTest::addColumn<QList<double>>("ours");
    QTest::addColumn<QList<double>>("theirs");
    QTest::addColumn<double>("goal");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<double>("ratio"); // when measured

    QTest::newRow("every round under the goal") << QList<double> {12, 11, 13} << QList<double> {10, 10, 10} << 1.5
                                                << Outcome::Met << 1.2;
    // The medians 30 and 20 give 1.5; three of five rounds are over 2.
    QTest::newRow("most rounds over, medians under") << QList<double> {30, 40, 50, 10, 12}
                                                     << QList<double> {10, 15, 20, 40, 50} << 2.0 << Outcome::Missed
                                                     << 2.5;
    QTest::newRow("on the goal") << QList<double> {20, 30} << QList<double> {10, 15} << 2.0 << Outcome::Met << 2.0;
    QTest::newRow("no shell") << QList<double> {10, 10, 10} << QList<double> {-1, -1, -1} << 1.5
                              << Outcome::NotMeasured << 0.0;
    QTest::newRow("one act failed") << QList<double> {10, -1, 10} << QList<double> {10, 10, 10} << 1.5
                                    << Outcome::NotMeasured << 0.0;
    QTest::newRow("the shell took no time") << QList<double> {10, 10} << QList<double> {0, 0} << 1.5
                                            << Outcome::NotMeasured << 0.0;
    QTest::newRow("no rounds") << QList<double> {} << QList<double> {} << 1.5 << Outcome::NotMeasured << 0.0;
}

void TestBenchVerdict::pairedRounds()
{
    QFETCH(QList<double>, ours);
    QFETCH(QList<double>, theirs);
    QFETCH(double, goal);
    QFETCH(Outcome, outcome);
    QFETCH(double, ratio);
    const auto paired = rounds(ours, theirs);
    const BenchVerdict::Figure figure = BenchVerdict::pairedRatio(paired);
    QCOMPARE(figure.has_value(), outcome != Outcome::NotMeasured);
    if (figure)
        QCOMPARE(*figure, ratio);
    BenchVerdict::Verdict verdict;
    QCOMPARE(verdict.checkRatio("ratio", paired, goal), outcome);
    QCOMPARE(verdict.allMet(), outcome == Outcome::Met);
}

void TestBenchVerdict::worstOfRounds_data()
{
    QTest::addColumn<QList<double>>("stalls"); // negative: not measured
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("all under a second") << QList<double> {5, 900, 30} << Outcome::Met;
    QTest::newRow("one over a second") << QList<double> {5, 1200, 30} << Outcome::Missed;
    QTest::newRow("one round not measured") << QList<double> {5, -1, 30} << Outcome::NotMeasured;
    QTest::newRow("no round") << QList<double> {} << Outcome::NotMeasured;
}

void TestBenchVerdict::worstOfRounds()
{
    QFETCH(QList<double>, stalls);
    QFETCH(Outcome, outcome);
    std::vector<BenchVerdict::Figure> figures;
    for (const double s : stalls)
        figures.push_back(s >= 0 ? BenchVerdict::Figure(s) : std::nullopt);
    BenchVerdict::Verdict verdict;
    QCOMPARE(verdict.check("longest stall", BenchVerdict::worst(figures), 1000, " ms"), outcome);
}

void TestBenchVerdict::exitCodeFollowsTheWorstOutcome()
{
    BenchVerdict::Verdict verdict;
    QCOMPARE(verdict.exitCode(), 0);
    verdict.check("met", 1.0, 1.5);
    QCOMPARE(verdict.exitCode(), 0);
    verdict.check("missed", 2.0, 1.5);
    QCOMPARE(verdict.exitCode(), 1);
    verdict.check("not measured", std::nullopt, 1.5);
    QCOMPARE(verdict.exitCode(), 2);
    verdict.check("met again", 1.0, 1.5);
    QCOMPARE(verdict.exitCode(), 2);
    verdict.print();
    // A bench whose set-up failed ends as not measured, never as missed.
    QCOMPARE(BenchVerdict::Verdict::notMeasured("the database was not made"), 2);
}

void TestBenchVerdict::figureJudged_data()
{
    // A figure as it reaches the verdict, against a goal of 10; the same
    // figure among measured ones (2 and 1) gives the same outcome as their worst.
    QTest::addColumn<double>("value");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("under the goal") << 5.0 << Outcome::Met << 0;
    QTest::newRow("on the goal") << 10.0 << Outcome::Met << 0;
    QTest::newRow("over the goal") << 10.5 << Outcome::Missed << 1;
    QTest::newRow("no time at all") << 0.0 << Outcome::Met << 0;
    // A failed act timed as -1 ms.
    QTest::newRow("negative time") << -1.0 << Outcome::NotMeasured << 2;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << Outcome::NotMeasured << 2;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << Outcome::NotMeasured << 2;
}

void TestBenchVerdict::figureJudged()
{
    QFETCH(double, value);
    QFETCH(Outcome, outcome);
    QFETCH(int, exitCode);
    BenchVerdict::Verdict verdict;
    QCOMPARE(verdict.check("figure", value, 10, " ms"), outcome);
    QCOMPARE(verdict.exitCode(), exitCode);
    BenchVerdict::Verdict ofWorst;
    QCOMPARE(ofWorst.check("worst", BenchVerdict::worst({2.0, value, 1.0}), 10, " ms"), outcome);
    QCOMPARE(ofWorst.exitCode(), exitCode);
}

void TestBenchVerdict::residentMemory_data()
{
    // The process's status file as the kernel writes it; empty: no file.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<double>("megabytes"); // negative: not measured
    QTest::newRow("resident line") << QByteArray("Name:\tbench\nVmPeak:\t  900000 kB\nVmRSS:\t  204800 kB\n"
                                                 "Threads:\t4\n")
                                   << 200.0;
    QTest::newRow("no file") << QByteArray() << -1.0;
    QTest::newRow("no resident line") << QByteArray("Name:\tbench\nThreads:\t4\n") << -1.0;
    QTest::newRow("resident line without a number") << QByteArray("VmRSS:\t kB\n") << -1.0;
}

void TestBenchVerdict::residentMemory()
{
    QFETCH(QByteArray, status);
    QFETCH(double, megabytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("status"));
    if (!status.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(status);
    }
    const BenchVerdict::Figure resident = BenchSupport::residentMb(file);
    QCOMPARE(resident.has_value(), megabytes >= 0);
    if (resident)
        QCOMPARE(*resident, megabytes);
    // Unread memory never meets a memory goal.
    BenchVerdict::Verdict verdict;
    QCOMPARE(verdict.check("resident", resident, 350, " MB"), resident ? Outcome::Met : Outcome::NotMeasured);
    // This process's own.
    QVERIFY(BenchSupport::residentMb().value_or(0) > 0);
}

QTEST_APPLESS_MAIN(TestBenchVerdict)
#include "tst_benchverdict.moc"
