#include "engine/HouseGeometry.h"

#include <QTest>

#include <cmath>

class TestHouseGeometry : public QObject {
    Q_OBJECT

private slots:
    void widths();
    void places_data();
    void places();
    void plFaktLeavesOppositeNode();
    void zeroWidthHouse();
};

// Cusps 1-12 at 0-11, cusp 1 again at 12.
static QList<double> cusps(std::initializer_list<double> twelve)
{
    QList<double> c(twelve);
    c.append(c.first());
    return c;
}

static const QList<double> kEqual = cusps({0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330});
// House 12 runs across 0 degrees (350 -> 20).
static const QList<double> kAcross12 = cusps({20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320, 350});
// House 1 runs across 0 degrees (350 -> 20).
static const QList<double> kAcross1 = cusps({350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320});

void TestHouseGeometry::widths()
{
    const QList<double> c = cusps({350, 20, 40, 70, 100, 130, 170, 200, 220, 250, 280, 310});
    const QList<double> w = HouseGeometry::Calc_HsWidths(c);
    QCOMPARE(w.size(), 14);
    const QList<double> expected {30, 20, 30, 30, 30, 40, 30, 20, 30, 30, 30, 40, 30, 20};
    for (int i = 0; i < 14; ++i)
        QVERIFY2(std::fabs(w[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
}

void TestHouseGeometry::places_data()
{
    QTest::addColumn<QList<double>>("cusps");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("place");
    // Arc 10 in a house of 30 with rhythm 7.
    QTest::newRow("inside house 3") << kEqual << 70.0 << 10.0 * 7 / 30;
    QTest::newRow("on cusp 4 ends house 3") << kEqual << 90.0 << 7.0;
    QTest::newRow("on cusp 1 starts house 1") << kEqual << 0.0 << 0.0;
    QTest::newRow("house 12 across 0, after 0") << kAcross12 << 5.0 << 3.5;
    QTest::newRow("house 12 across 0, before 0") << kAcross12 << 355.0 << 7.0 / 6;
    // Cusp 1 at 350 lies in no house 1 (it runs across 0): house 12 ends there.
    QTest::newRow("on cusp 1, house 1 across 0") << kAcross1 << 350.0 << 7.0;
    QTest::newRow("house 1 across 0, after 0") << kAcross1 << 10.0 << 20.0 * 7 / 30;
}

void TestHouseGeometry::places()
{
    QFETCH(QList<double>, cusps);
    QFETCH(double, longitude);
    QFETCH(double, place);
    const QList<double> w = HouseGeometry::Calc_HsWidths(cusps);
    QVERIFY(std::fabs(HouseGeometry::Calc_obj_distance(longitude, 7.0, cusps, w) - place) < 1e-9);
}

void TestHouseGeometry::plFaktLeavesOppositeNode()
{
    const QList<double> w = HouseGeometry::Calc_HsWidths(kEqual);
    QList<double> pl {15, 45, 75, 105, 135, 165, 195, 225, 255, 285, 315, 135};
    const QList<double> places = HouseGeometry::Calc_PlFakt(pl, 7.0, kEqual, w);
    QCOMPARE(places.size(), 12);
    for (int i = 0; i <= 10; ++i)
        QVERIFY(std::fabs(places[i] - 3.5) < 1e-9);
    QCOMPARE(places[11], 0.0);
}

void TestHouseGeometry::zeroWidthHouse()
{
    // Cusps 2 and 3 equal: house 2 has no width. A body on them belongs to house
    // 1 (tried first) at its end.
    const QList<double> c = cusps({0, 30, 30, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const QList<double> w = HouseGeometry::Calc_HsWidths(c);
    QCOMPARE(w[1], 0.0);
    QCOMPARE(HouseGeometry::Calc_obj_distance(30.0, 7.0, c, w), 7.0);
    // Cusps 1, 2 and 3 equal: house 1 holds the body with no width; it stands at
    // the start of the house instead of 0 / 0.
    const QList<double> flat = cusps({30, 30, 30, 90, 120, 150, 180, 210, 240, 270, 300, 330});
    const QList<double> wFlat = HouseGeometry::Calc_HsWidths(flat);
    const double p = HouseGeometry::Calc_obj_distance(30.0, 7.0, flat, wFlat);
    QVERIFY(std::isfinite(p));
    QCOMPARE(p, 0.0);
}

QTEST_GUILESS_MAIN(TestHouseGeometry)
#include "tst_housegeometry.moc"
