/*
 * These tests check the angle helpers in Java and Module1::GetTKGrad against fixed tables. They
 * cover remainders that stay non-negative for the negative inputs listed, the signed, absolute and
 * forward arc distances on the circle, and the mapping from a screen point around the wheel centre
 * to a longitude. remainders picks the helper by the name given in each row.
 * fmodIsExactAtWholePeriods and arcdiffAbsIsSymmetric sweep whole ranges instead of using tables.
 */
#include "core/Angles.h"

#include <QTest>

class TstAngles : public QObject {
    Q_OBJECT
private slots:
    void remainders_data();
    void remainders();
    void fmodIsExactAtWholePeriods();
    void arcdiff_data();
    void arcdiff();
    void arcdiffAbsIsSymmetric();
    void getTKGrad_data();
    void getTKGrad();
};

void TstAngles::remainders_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("result");
    QTest::newRow("fmod360 720") << "fmod360" << 720.0 << 0.0 << 0.0;
    QTest::newRow("fmod360 -10") << "fmod360" << -10.0 << 0.0 << 350.0;
    QTest::newRow("fmod360 359.5") << "fmod360" << 359.5 << 0.0 << 359.5;
    // In double arithmetic, -1e-15 plus 360 rounds to exactly 360.0, because one step at 360 is
    // about 5.7e-14. The expected 0 therefore requires the result to be folded into [0, 360).
    QTest::newRow("fmod360 tiny negative stays below 360") << "fmod360" << -1e-15 << 0.0 << 0.0;
    // The remainder is non-negative for a positive divisor: -30 and 90 give 60, whereas std::fmod
    // gives -30.
    QTest::newRow("fmod -30 90") << "fmod" << -30.0 << 90.0 << 60.0;
    QTest::newRow("fmod 26 12") << "fmod" << 26.0 << 12.0 << 2.0;
    QTest::newRow("fmod 45.5 30") << "fmod" << 45.5 << 30.0 << 15.5;
    QTest::newRow("fmod 24 24") << "fmod" << 24.0 << 24.0 << 0.0;
    QTest::newRow("fmod 25.5 24") << "fmod" << 25.5 << 24.0 << 1.5;
    // frac is the part above the floor: -0.25 gives 0.75, not -0.25.
    QTest::newRow("frac -0.25") << "frac" << -0.25 << 0.0 << 0.75;
    QTest::newRow("frac 2.5") << "frac" << 2.5 << 0.0 << 0.5;
}

void TstAngles::remainders()
{
    QFETCH(QString, function);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, result);
    double r = 0;
    // Column b is read only by fmod. The fmod360 and frac rows fill it with 0.
    if (function == u"fmod360")
        r = Java::fmod360(a);
    else if (function == u"fmod")
        r = Java::fmod(a, b);
    else
        r = Java::frac(a);
    QCOMPARE(r, result);
}

void TstAngles::fmodIsExactAtWholePeriods()
{
    // Age point: 7 years per house; at whole periods the house must come out exact.
    for (int years = 0; years <= 168; ++years) {
        // The sweep from 0 to 168 covers 24 periods of 7 and 14 periods of 12. Every whole
        // multiple must give exactly 0, with no rounding drift.
        const double r = Java::fmod(years, 7.0);
        QCOMPARE(r, double(years % 7));
        QCOMPARE(Java::fmod(years, 12.0), double(years % 12));
    }
}

void TstAngles::arcdiff_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("diff");
    QTest::addColumn<double>("abs");
    QTest::addColumn<double>("forward");
    // diff is a minus b brought onto the short way round, so 10 and 350 give 20 rather than -340.
    // Both +180 and -180 occur, depending on the order of the arguments. forward is (a - b) mod
    // 360, so 350 and 10 give 340.
    QTest::newRow("10 350") << 10.0 << 350.0 << 20.0 << 20.0 << 20.0;
    QTest::newRow("350 10") << 350.0 << 10.0 << -20.0 << 20.0 << 340.0;
    QTest::newRow("270 0") << 270.0 << 0.0 << -90.0 << 90.0 << 270.0;
    QTest::newRow("180 0") << 180.0 << 0.0 << 180.0 << 180.0 << 180.0;
    QTest::newRow("0 180") << 0.0 << 180.0 << -180.0 << 180.0 << 180.0;
    QTest::newRow("359 1") << 359.0 << 1.0 << -2.0 << 2.0 << 358.0;
    QTest::newRow("185 5") << 185.0 << 5.0 << 180.0 << 180.0 << 180.0;
    QTest::newRow("equal") << 42.0 << 42.0 << 0.0 << 0.0 << 0.0;
}

void TstAngles::arcdiff()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, diff);
    QFETCH(double, abs);
    QFETCH(double, forward);
    QCOMPARE(Java::arcdiff(a, b), diff);
    QCOMPARE(Java::arcdiffAbs(a, b), abs);
    QCOMPARE(Java::arcdiffAbs2(a, b), forward);
}

void TstAngles::arcdiffAbsIsSymmetric()
{
    // a runs from -720 in steps of 37.5, so unnormalised and fractional angles are compared
    // against b in both argument orders.
    for (double a = -720; a <= 720; a += 37.5)
        for (double b = 0; b < 360; b += 29)
            QCOMPARE(Java::arcdiffAbs(a, b), Java::arcdiffAbs(b, a));
}

void TstAngles::getTKGrad_data()
{
    // Wheel centre (458, 306), ascendant 100 on the left, longitudes growing
    // counter-clockwise; y grows downwards.
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::addColumn<double>("longitude");
    // Points level with the centre come out 1e-6 above the exact value (100.000001 and
    // 280.000001), while the vertical and diagonal points are exact. The centre itself has no
    // direction and yields the same value as the left point. The 1e-9 tolerance pins these
    // offsets.
    QTest::newRow("left: ascendant") << 300 << 306 << 100.000001;
    QTest::newRow("above: asc - 90") << 458 << 100 << 10.0;
    QTest::newRow("right: asc - 180") << 600 << 306 << 280.000001;
    QTest::newRow("below: asc + 90") << 458 << 500 << 190.0;
    QTest::newRow("centre") << 458 << 306 << 100.000001;
    // Lower left lies halfway between left (100) and below (190), so it gives 145. Upper right
    // lies 135 clockwise from the ascendant, giving 100 - 135 + 360 = 325.
    QTest::newRow("lower left 45") << 358 << 406 << 145.0;
    QTest::newRow("upper left 45") << 358 << 206 << 55.0;
    QTest::newRow("upper right 45") << 558 << 206 << 325.0;
    QTest::newRow("lower right 45") << 558 << 406 << 235.0;
}

void TstAngles::getTKGrad()
{
    QFETCH(int, px);
    QFETCH(int, py);
    QFETCH(double, longitude);
    const double r = Module1::GetTKGrad(458, 306, px, py, 100.0);
    QVERIFY2(qAbs(r - longitude) < 1e-9, qPrintable(QString::number(r, 'f', 9)));
    QVERIFY(r >= 0 && r < 360);
}

QTEST_GUILESS_MAIN(TstAngles)
#include "tst_angles.moc"
