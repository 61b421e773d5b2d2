#include "engine/GlyphSpreading.h"

#include <QTest>

#include <cmath>

class TestGlyphSpreading : public QObject {
    Q_OBJECT

private slots:
    void nothingClose();
    void twoBodiesSpread();
    void runAcrossAries();
    void noRunStartsAtLastIndex();
    void spreadClustersSettle();
    void radialOffsets_data();
    void radialOffsets();
    void radialArraysFollowFlag();
};

static constexpr double kEps = 1e-9;

// Bodies 30 degrees apart, starting at `start`.
static QList<double> spread(double start)
{
    QList<double> l;
    for (int i = 0; i < 12; ++i)
        l.append(start + 30.0 * i);
    return l;
}

void TestGlyphSpreading::nothingClose()
{
    QList<double> lon = spread(5.04);
    const QList<double> r = GlyphSpreading::getPlGraph(lon, 9.0, 10);
    for (int i = 0; i < 12; ++i)
        QVERIFY(std::fabs(r[i] - (std::round(lon[i] * 10.0) / 10.0 + i / 1000.0)) < kEps);
}

void TestGlyphSpreading::twoBodiesSpread()
{
    QList<double> lon = spread(5.0);
    lon[3] = 100.0;
    lon[7] = 103.0;
    // Keep the others away from 100 degrees.
    lon[2] = 160.0;
    lon[4] = 200.0;
    const QList<double> r = GlyphSpreading::getPlGraph(lon, 9.0, 10);
    const double c = 101.5 + (3 + 7) / 2.0 / 1000.0;
    QVERIFY(std::fabs(r[3] - (c - 4.5)) < kEps);
    QVERIFY(std::fabs(r[7] - (c + 4.5)) < kEps);
}

void TestGlyphSpreading::runAcrossAries()
{
    // 350, 355 and 2 degrees with the opposite node shown (last body 11).
    QList<double> lon {40, 70, 100, 130, 160, 190, 220, 250, 280, 350.0, 355.0, 2.0};
    const QList<double> r = GlyphSpreading::getPlGraph(lon, 9.0, 11);
    // Sorted keys put 2 first and 350, 355 last: the run starts at 350 and wraps.
    const double mean = (350.009 + 355.010 + 362.011) / 3.0;
    QVERIFY(std::fabs(r[9] - (mean - 9.0)) < kEps);
    QVERIFY(std::fabs(r[10] - mean) < kEps);
    QVERIFY(std::fabs(r[11] - (mean + 9.0)) < kEps);
    QVERIFY(r[11] > 360.0); // not reduced, never thrown to the far side
}

void TestGlyphSpreading::noRunStartsAtLastIndex()
{
    QList<double> lon {40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 358.0, 2.0};
    const QList<double> r = GlyphSpreading::getPlGraph(lon, 9.0, 11);
    QVERIFY(std::fabs(r[10] - 358.010) < kEps);
    QVERIFY(std::fabs(r[11] - 2.011) < kEps);
}

void TestGlyphSpreading::spreadClustersSettle()
{
    // Two separate clusters: the first, once spread exactly 4.5 apart, must not
    // be found again and keep the second from being spread.
    QList<double> lon {10.0, 11.0, 12.0, 60, 90, 120, 150, 200.0, 201.0, 250, 280, 310};
    const QList<double> r = GlyphSpreading::getPlGraph(lon, 4.5, 10);
    QVERIFY(std::fabs(std::fabs(r[1] - r[0]) - 4.5) < 1e-6);
    QVERIFY(std::fabs(std::fabs(r[2] - r[1]) - 4.5) < 1e-6);
    QVERIFY(std::fabs(std::fabs(r[8] - r[7]) - 4.5) < 1e-6);
}

void TestGlyphSpreading::radialOffsets_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QList<double>>("offsets");
    QTest::newRow("close group") << 10.0 << 12.0 << 14.0 << QList<double> {0, 31, 62};
    // 26 is 16 from the run's first body 10: it starts a new run.
    QTest::newRow("chain") << 10.0 << 18.0 << 26.0 << QList<double> {0, 31, 0};
    // No wrap: 359 and 1 are never compared.
    QTest::newRow("across Aries") << 359.0 << 1.0 << 240.0 << QList<double> {0, 0, 0};
}

void TestGlyphSpreading::radialOffsets()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QList<double>, offsets);
    QList<double> lon = spread(45.0);
    lon[0] = a;
    lon[1] = b;
    lon[2] = c;
    lon[3] = 300.0;
    const QList<double> r = GlyphSpreading::PlGraphKorr(lon, 10.0, false, 30, 1.0);
    QCOMPARE(r.size(), 11);
    QCOMPARE(r.mid(0, 3), offsets);
}

void TestGlyphSpreading::radialArraysFollowFlag()
{
    // The opposite node (11) right beside the Sun gets an offset only when shown;
    // the array and the loop always agree.
    QList<double> lon = spread(15.0);
    lon[11] = 17.0;
    const QList<double> shown = GlyphSpreading::PlGraphKorr(lon, 10.0, true, 30, 2.0);
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown[0], 0.0);
    QCOMPARE(shown[11], 62.0);
    const QList<double> hidden = GlyphSpreading::PlGraphKorr(lon, 10.0, false, 30, 2.0);
    QCOMPARE(hidden.size(), 11);
    QCOMPARE(hidden[0], 0.0);
}

QTEST_GUILESS_MAIN(TestGlyphSpreading)
#include "tst_glyphspreading.moc"
