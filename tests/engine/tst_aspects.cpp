#include "engine/Aspects.h"

#include <QTest>

#include <cmath>

class TestAspects : public QObject {
    Q_OBJECT

private slots:
    void chartPairs_data();
    void chartPairs();
    void chartCoverage();
    void nodeAspects_data();
    void nodeAspects();
    void uncomputedChartGivesZeros();
    void transitMirrorUsesCrossedEntries();
    void transitCoverage();
    void triggerPoints();
    void orbZero();
};

static const QList<int> kAspwert {0, 0, 45, 90, 180};
static const QList<double> kOrbis {0.3, 7, 6, 3.5, 4, 4, 3};

// Twelve bodies spread so that no pair forms an aspect or a mirror pair:
// separations and sums avoid multiples of 90 by more than the orbs.
static QList<double> farApart()
{
    return {211.0, 5.0, 27.0, 49.0, 71.0, 113.0, 137.0, 152.0, 173.0, 196.0, 236.0, 251.0};
}

void TestAspects::chartPairs_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<double>("lonA");
    QTest::addColumn<int>("b");
    QTest::addColumn<double>("lonB");
    QTest::addColumn<int>("ab");
    QTest::addColumn<int>("ba");
    // Separation 160, sum 180: no aspect, mirror pair.
    QTest::newRow("Sun 10 Moon 170") << 0 << 10.0 << 1 << 170.0 << 20 << 20;
    // Separation 87: a square for row 0 (orb 7) and for row 4 (orb 6); sum 107.
    QTest::newRow("Sun 10 Mars 97") << 0 << 10.0 << 4 << 97.0 << 3 << 3;
    // Separation 6.5 is within the Sun's orb 7 but beyond orb 6 of the other row.
    QTest::newRow("orb by row") << 0 << 20.0 << 3 << 26.5 << 1 << 0;
    // Exactly the orb counts; the sum 33.5 + 0 is no mirror pair.
    QTest::newRow("exactly the orb") << 2 << 27.0 << 3 << 33.0 << 1 << 1;
    // Opposition and mirror at once: 90 + 270 = 360.
    QTest::newRow("opposition and mirror") << 2 << 90.0 << 5 << 270.0 << 24 << 24;
    // Mirror window: from m below (inclusive) to m above (exclusive) a multiple of 90.
    QTest::newRow("sum m below 90") << 2 << 30.0 << 3 << 56.5 << 20 << 20;
    QTest::newRow("sum just over m above 90") << 2 << 30.0 << 3 << 63.501 << 0 << 0;
}

void TestAspects::chartPairs()
{
    QFETCH(int, a);
    QFETCH(double, lonA);
    QFETCH(int, b);
    QFETCH(double, lonB);
    QFETCH(int, ab);
    QFETCH(int, ba);
    QList<double> pl = farApart();
    pl[a] = lonA;
    pl[b] = lonB;
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 1, kAspwert, kOrbis);
    QCOMPARE(m[a][b], ab);
    QCOMPARE(m[b][a], ba);
}

void TestAspects::chartCoverage()
{
    // All bodies on one degree: every visited cell is a conjunction.
    QList<double> pl(12, 7.0);
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 1, kAspwert, kOrbis);
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            // Rows 0-9 reach the node (column 10); the node's row stops at 9.
            const bool visited = (i <= 10 && j <= 9 && i != j) || (i <= 9 && j == 10);
            QVERIFY2(m[i][j] == (visited ? 1 : 0), qPrintable(QStringLiteral("cell %1,%2").arg(i).arg(j)));
        }
    }
}

void TestAspects::nodeAspects_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<double>("lonBody");
    QTest::addColumn<double>("lonNode");
    QTest::addColumn<int>("aspect");
    // Saturn 90.3 from the node: a square within orb 6.
    QTest::newRow("Saturn square node at 0.3") << 6 << 326.3 << 236.0 << 3;
    // The Moon 2.5 from the node: a conjunction.
    QTest::newRow("Moon conjunct node at 2.5") << 1 << 238.5 << 236.0 << 1;
    // The Sun's row has orb 7: 6.8 from the opposition still counts.
    QTest::newRow("Sun opposite node at 6.8") << 0 << 62.8 << 236.0 << 4;
    // Mars 6.5 from the square lies outside its orb 6.
    QTest::newRow("Mars beyond its orb") << 4 << 332.5 << 236.0 << 0;
    // Pluto, the row that always met the node.
    QTest::newRow("Pluto square node") << 9 << 146.0 << 236.0 << 3;
}

// The chart's own grid pairs each body row with the node column.
void TestAspects::nodeAspects()
{
    QFETCH(int, body);
    QFETCH(double, lonBody);
    QFETCH(double, lonNode);
    QFETCH(int, aspect);
    QList<double> pl = farApart();
    pl[body] = lonBody;
    pl[10] = lonNode;
    pl[11] = std::fmod(lonNode + 180.0, 360.0);
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 1, kAspwert, kOrbis);
    QCOMPARE(m[body][10] % 20, aspect);
    // The node's own row still ends before its own column and the opposite node.
    QCOMPARE(m[10][10], 0);
    QCOMPARE(m[10][11], 0);
}

void TestAspects::uncomputedChartGivesZeros()
{
    QList<double> pl(12, 0.0);
    pl[0] = 10.0;
    pl[1] = 10.0;
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 1, kAspwert, kOrbis);
    QCOMPARE(m, AspectMatrix {});
    // For trigger points the first three bodies decide.
    const QList<double> none(12, 0.0);
    const QList<double> points {0.0, 0.0, 0.0, 0.0};
    QCOMPARE(Aspects::Calc_AuslAsp(none, points, 0, kAspwert, kOrbis), AspectMatrix {});
}

void TestAspects::transitMirrorUsesCrossedEntries()
{
    QList<double> transit = farApart();
    QList<double> radix = farApart();
    transit[1] = 100.0; // transit Moon
    radix[0] = 80.0; // radix Sun
    transit[0] = 310.0;
    radix[1] = 330.0;
    const AspectMatrix m = Aspects::Calc_Aspekte(transit, radix, 0, kAspwert, kOrbis);
    // Cell (0, 1): transit Sun 310 to radix Moon 330 is no aspect; the mirror
    // mark belongs to radix Sun + transit Moon = 180.
    QCOMPARE(m[0][1], 20);
    // Cell (1, 0): transit Moon 100 to radix Sun 80, 20 degrees apart: nothing.
    QCOMPARE(m[1][0], 0);
}

void TestAspects::transitCoverage()
{
    QList<double> pl(12, 7.0);
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 0, kAspwert, kOrbis);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            QCOMPARE(m[i][j], j <= 9 ? 1 : 0);
}

void TestAspects::triggerPoints()
{
    QList<double> pl = farApart();
    pl[0] = 100.2;
    pl[4] = 190.0;
    pl[5] = 79.9;
    const QList<double> points {100.0, 10.0, 280.1, 0.0};
    const AspectMatrix m = Aspects::Calc_AuslAsp(pl, points, 0, kAspwert, kOrbis);
    QCOMPARE(m[0][0], 1); // 0.2 from the start point: orb 0.3, the Sun included
    QCOMPARE(m[4][1], 4); // 180 from the first moving point
    QCOMPARE(m[4][2], 3); // 90.1 from the second, within 0.3
    QCOMPARE(m[5][0], 20); // 79.9 + 100 = 179.9: mirror points, no aspect
    for (int i = 0; i < 12; ++i)
        QCOMPARE(m[i][3], 0); // the fourth point is never compared
}

void TestAspects::orbZero()
{
    QList<double> orbs(7, 0.0);
    QList<double> pl = farApart();
    pl[0] = 10.0;
    pl[1] = 100.0;
    pl[2] = 80.0;
    const AspectMatrix m = Aspects::Calc_Aspekte(pl, pl, 1, kAspwert, orbs);
    QCOMPARE(m[0][1], 3); // exact square
    QCOMPARE(m[1][2], 0); // sum 180 but a mirror orb of 0 finds nothing
}

QTEST_GUILESS_MAIN(TestAspects)
#include "tst_aspects.moc"
