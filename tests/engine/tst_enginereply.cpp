/*
 * Qt Test cases for EngineReply, which reads the engine's chart reply text into a ParsedReply. The
 * reply carries ok, failureText, errorText, a Porphyry fallback flag and ChartValues. Recorded
 * fixture files are loaded from the test data folder and passed to parseChart. The malformed cases
 * copy the good fixture and replace single lines, so each row breaks one thing while the rest
 * stays valid. The remaining tests cover the motion mark thresholds, the computed opposite node,
 * and the collection of error lines by extractErr.
 */
#include "engine/EngineReply.h"
#include "support/FuzzyCompare.h"

#include <QFile>
#include <QTest>

class TestEngineReply : public QObject {
    Q_OBJECT

private slots:
    void recordedChart();
    void placidusFailureKeepsLines();
    void outOfRangeIsRejected();
    void warningAfterData();
    void malformedReplies_data();
    void malformedReplies();
    void motionMarks_data();
    void motionMarks();
    void oppositeNode_data();
    void oppositeNode();
    void extractErrCollectsMessages();
};

// Reads a file under the engine test data folder as UTF-8; if the file cannot be opened, qFatal
// aborts the whole run instead of failing one case.
static QString fixture(const char* name)
{
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/engine/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(f.readAll());
}

// The fixture values have seven decimals, so 1e-9 allows only rounding noise.
static constexpr double kEps = 1e-9;

void TestEngineReply::recordedChart()
{
    // swetest 2.10, 01.01.2000 11:00 UT, 13.4 E 52.5 N, Placidus, DE431 files.
    const ParsedReply r = EngineReply::parseChart(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    QVERIFY2(r.ok, qPrintable(r.failureText));
    QVERIFY(r.errorText.isEmpty());
    const ChartValues& v = r.values;
    // The reply yields 12 body longitudes, 18 house values and 12 motion marks.
    QCOMPARE(v.pl.size(), 12);
    QCOMPARE(v.hs.size(), 18);
    QCOMPARE(v.plr.size(), 12);
    VK_COMPARE_FUZZY(v.pl[0], 280.3264424, kEps);
    VK_COMPARE_FUZZY(v.pl[10], 125.0428524, kEps);
    // pl[11] is the opposite node, pl[10] + 180 = 305.0428524; it is a computed sum, so the
    // tolerance is wider.
    VK_COMPARE_FUZZY(v.pl[11], 305.0428524, 1e-7);
    QCOMPARE(v.plr[6], QStringLiteral("R")); // Saturn -0.0200214 deg/day
    QCOMPARE(v.plr[0], QStringLiteral(" "));
    QCOMPARE(v.plr[10], QStringLiteral("R"));
    QCOMPARE(v.plr[11], QStringLiteral("R"));
    VK_COMPARE_FUZZY(v.hs[0], 21.5394305, kEps);
    // hs[12] repeats the first cusp, and slots 13 to 17 stay zero.
    QCOMPARE(v.hs[12], v.hs[0]);
    VK_COMPARE_FUZZY(v.hs[9], 278.0986978, kEps);
    for (int i = 13; i < 18; ++i)
        QCOMPARE(v.hs[i], 0.0);
    VK_COMPARE_FUZZY(v.trueNode, 123.9562935, kEps);
    VK_COMPARE_FUZZY(v.lilith, 252.9275018, kEps);
    VK_COMPARE_FUZZY(v.nutation, -0.0038699, kEps);
    VK_COMPARE_FUZZY(v.eklyptic, 23.4376770, kEps);
    VK_COMPARE_FUZZY(v.deltaT, 63.8288804, kEps);
    VK_COMPARE_FUZZY(v.ramc, 278.8160038, kEps);
    // Sidereal time is ARMC in hours: 278.8160038 / 15 ≈ 18.588. The exact compare holds because
    // both sides use the same division.
    QCOMPARE(v.sternzeit, v.ramc / 15.0);
}

void TestEngineReply::placidusFailureKeepsLines()
{
    // At 66.57 N the engine writes "error: House method Placidus failed ..." just
    // before the cusps; read by number, every cusp would move one line.
    const ParsedReply r = EngineReply::parseChart(fixture("placidus_fails_66.57N.txt"));
    // errorText holds the engine's message without its `error: ` prefix, and ok stays true because
    // the cusps are still read.
    QVERIFY2(r.ok, qPrintable(r.failureText));
    QCOMPARE(r.errorText, QStringLiteral("House method Placidus failed, Porphyry calculated instead"));
    QVERIFY(r.porphyryFallback);
    // The normal fixture must leave the fallback flag unset, so the flag comes from the message
    // and not from parsing alone.
    QVERIFY(!EngineReply::parseChart(fixture("chart_20000101_1100ut_13.4E_52.5N.txt")).porphyryFallback);
    VK_COMPARE_FUZZY(r.values.hs[0], 94.1709003, kEps);
    VK_COMPARE_FUZZY(r.values.hs[11], 35.4801661, kEps);
    VK_COMPARE_FUZZY(r.values.deltaT, 63.8288804, kEps);
    VK_COMPARE_FUZZY(r.values.ramc, 278.8160038, kEps);
}

void TestEngineReply::outOfRangeIsRejected()
{
    // A date outside the data range must give ok false with a failure text, while errorText still
    // gathers the engine's messages about the file and the mean node.
    const ParsedReply r = EngineReply::parseChart(fixture("out_of_range_-20000.txt"));
    QVERIFY(!r.ok);
    QVERIFY(!r.failureText.isEmpty());
    QVERIFY(r.errorText.contains(QLatin1String("seplm204.se1")));
    QVERIFY(r.errorText.contains(QLatin1String("outside mean node range")));
}

void TestEngineReply::warningAfterData()
{
    const QString reply = fixture("warning_missing_files.txt");
    // splitLines separates the warning text from the data lines, so the warning after the data
    // does not stop parseChart.
    const ReplyLines lines = EngineReply::splitLines(reply);
    QVERIFY(lines.warningText.startsWith(QLatin1String("warning: SwissEph file 'sepl_18.se1'")));
    QVERIFY(lines.warningText.contains(QLatin1String("using Moshier eph.;")));
    const ParsedReply r = EngineReply::parseChart(reply);
    QVERIFY2(r.ok, qPrintable(r.failureText));
    VK_COMPARE_FUZZY(r.values.pl[0], 280.3264434, kEps); // Moshier differs in the 7th decimal
}

// Every row is a reply that parseChart must reject. Line indices used below: 10 node, 13 Lilith,
// 14 nutation, 15 obliquity, 16 delta T, 17 to 28 the twelve cusps, 31 ARMC.
void TestEngineReply::malformedReplies_data()
{
    QTest::addColumn<QString>("reply");
    const QString good = fixture("chart_20000101_1100ut_13.4E_52.5N.txt");
    QStringList lines = good.split(u'\n');
    QTest::newRow("empty") << QString();
    QTest::newRow("lines 0-20 only") << QStringList(lines.mid(0, 21)).join(u'\n');
    QTest::newRow("lines 0-30 only") << QStringList(lines.mid(0, 31)).join(u'\n');
    QStringList noSpeed = lines;
    noSpeed[4] = QStringLiteral(" 327.9309828");
    QTest::newRow("body without speed") << noSpeed.join(u'\n');
    QStringList text = lines;
    text[20] = QStringLiteral("nan, nan");
    QTest::newRow("cusp not a number") << text.join(u'\n');
    QStringList big = lines;
    // 1e400 overflows a double and reads as infinity.
    big[2] = QStringLiteral(" 1e400,  1.0");
    QTest::newRow("body infinite") << big.join(u'\n');
    // A shell's own error message in place of engine output.
    QTest::newRow("shell text") << QStringLiteral("sh: 1: rev20: not found\n");
    // Values no engine writes: a longitude outside the circle, a number that is
    // not finite, twelve equal cusps.
    const auto with = [&lines](int line, const char* value) {
        QStringList l = lines;
        l[line] = QString::fromLatin1(value);
        return l.join(u'\n');
    };
    QTest::newRow("Lilith NaN") << with(13, " nan,  1.6202785");
    QTest::newRow("Lilith 1e308") << with(13, " 1e308,  1.6202785");
    // A negative longitude lies outside 0 to 360.
    QTest::newRow("Lilith -0.5") << with(13, " -0.5,  1.6202785");
    QTest::newRow("obliquity 1e308") << with(15, " 1e308,  0.0000000");
    QTest::newRow("obliquity inf") << with(15, " inf,  0.0000000");
    QTest::newRow("nutation -1e308") << with(14, " -1e308,  0.0000000");
    QTest::newRow("delta T NaN") << with(16, " nan,  0.0000000");
    QTest::newRow("ARMC 1e308") << with(31, " 1e308, 360.9856473");
    // 360.5 is past the full circle even though it is finite.
    QTest::newRow("ARMC 360.5") << with(31, " 360.5, 360.9856473");
    QTest::newRow("node 361") << with(10, " 361.0, -0.0529522");
    QStringList same = lines;
    // All twelve cusp lines get the same value.
    for (int i = 17; i <= 28; ++i)
        same[i] = QStringLiteral(" 94.1709003, 160.6134464");
    QTest::newRow("twelve equal cusps") << same.join(u'\n');
}

void TestEngineReply::malformedReplies()
{
    QFETCH(QString, reply);
    const ParsedReply r = EngineReply::parseChart(reply);
    // Rejection means ok is false and failureText explains why.
    QVERIFY(!r.ok);
    QVERIFY(!r.failureText.isEmpty());
}

// Rows pin the thresholds: |speed| up to 0.0004 gives "D", below -0.0004 gives "R", and above
// 0.0004 gives a blank.
void TestEngineReply::motionMarks_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("mark");
    QTest::newRow("-0.0004 stationary") << -0.0004 << "D";
    QTest::newRow("0.0004 stationary") << 0.0004 << "D";
    QTest::newRow("-0.00041 retrograde") << -0.00041 << "R";
    QTest::newRow("0.00041 direct") << 0.00041 << " ";
    QTest::newRow("0 stationary") << 0.0 << "D";
}

void TestEngineReply::motionMarks()
{
    QFETCH(double, speed);
    QFETCH(QString, mark);
    QCOMPARE(EngineReply::motionMark(speed), mark);
}

void TestEngineReply::oppositeNode_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<double>("opposite");
    QTest::newRow("123.5") << "123.5" << 303.5;
    QTest::newRow("200.0") << "200.0" << 20.0;
    QTest::newRow("180.0") << "180.0" << 0.0;
}

void TestEngineReply::oppositeNode()
{
    QFETCH(QString, node);
    QFETCH(double, opposite);
    QStringList lines = fixture("chart_20000101_1100ut_13.4E_52.5N.txt").split(u'\n');
    lines[10] = node + QStringLiteral(", -0.05");
    const ParsedReply r = EngineReply::parseChart(lines.join(u'\n'));
    QVERIFY(r.ok);
    VK_COMPARE_FUZZY(r.values.pl[11], opposite, 1e-9);
}

void TestEngineReply::extractErrCollectsMessages()
{
    // Without `error: ` lines the result is empty; otherwise the text after each prefix is kept
    // and joined with line feeds, and data lines are skipped.
    QCOMPARE(EngineReply::extractErr(QStringLiteral(" 1.0, 2.0\n")), QString());
    QCOMPARE(EngineReply::extractErr(QStringLiteral("error: first\n 1.0, 2.0\nerror: second one\n 3.0, 4.0\n")),
        QStringLiteral("first\nsecond one"));
}

// The tests run without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngineReply)
#include "tst_enginereply.moc"
