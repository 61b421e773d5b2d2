// The verdict of the benches: a ratio from paired rounds is the median of the
// rounds' own ratios, and a figure with a side not measured (no shell, a
// failed act, an event never seen) is never met and fails the bench.
#include "BenchVerdict.h"

#include <QTest>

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
}

QTEST_APPLESS_MAIN(TestBenchVerdict)
#include "tst_benchverdict.moc"
