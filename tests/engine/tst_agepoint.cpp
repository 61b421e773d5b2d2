/*
 * Tests AgePoint, which turns a birth date and a reference date into an age and three chart
 * points: the start point AuslP[0], and AuslP[1] and AuslP[2], which move away from it in opposite
 * directions through the houses, one house per rhythm period, or one degree per year in degree
 * mode. Calc_Ausl takes an AgePointInput built by input() and returns the points with the table
 * texts. AlterAusGrad goes back from a degree to an age. RhythmSel and RhythmChange write a chosen
 * rhythm into a TriggerState. The last test uses the overload that reads its input from the shared
 * m1() state and writes its results back there.
 */
#include "core/ChartState.h"
#include "engine/AgePoint.h"

#include <QTest>

#include <cmath>

class TestAgePoint : public QObject {
    Q_OBJECT

private slots:
    void rhythmPoints_data();
    void rhythmPoints();
    void tableTexts();
    void absurdRhythm_data();
    void absurdRhythm();
    void degreePerYear();
    void lilithStart();
    void degreeGiven();
    void degreeOnCusp_data();
    void degreeOnCusp();
    void referenceDateDrawn_data();
    void referenceDateDrawn();
    void rhythmSel_data();
    void rhythmSel();
    void rhythmChangeIgnoresZeroRow();
    void sharedStateCall();
};

// Tolerance for points and ages built from divisions such as 30 / 7, which a double cannot hold
// exactly.
static constexpr double kEps = 1e-9;

// Equal houses of 30 degrees from 0 Aries, cusp 1 again at 12.
static const QList<double> kCusps {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0};
// All 14 widths are 30 degrees, matching the equal cusps.
static const QList<double> kWidths {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
// The start row 12 in degreePerYear picks the first entry, 15 degrees.
static const QList<double> kBodies {15, 45, 75, 105, 135, 165, 195, 225, 255, 285, 315, 135};
static const QList<int> kAspwert {0, 0, 45, 90, 180};
static const QList<double> kOrbis {0.3, 7, 6, 3.5, 4, 4, 3};

// The base input: born 01.01.1950, a 7-year rhythm starting at cusp 1, and today fixed at 1
// January 2020, so an empty reference date gives a known result.
static AgePointInput input(const QString& datum)
{
    AgePointInput in;
    in.birthDate = QStringLiteral("01.01.1950");
    in.datum = datum;
    in.pl = kBodies;
    in.lilith = 222.5;
    in.hs = kCusps;
    in.hswidth = kWidths;
    in.rhythm = 7.0;
    in.start = 0;
    in.today = QDate(2020, 1, 1);
    in.aspwert = kAspwert;
    in.orbis = kOrbis;
    return in;
}

void TestAgePoint::rhythmPoints_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<double>("age");
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");
    // z = 50 / 7 = 7.142857: P1 in house 8 one seventh in (Q 7), P2 in house 5
    // one seventh before its end (R 4).
    QTest::newRow("age 50") << "01.01.2000" << 50.0 << 210.0 + 30.0 / 7 << 120.0 + 30.0 * 6 / 7;
    // Two whole houses: P1 on cusp 3, P2 on cusp 11.
    QTest::newRow("age 14") << "01.01.1964" << 14.0 << 60.0 << 300.0;
    // In these equal houses from 0 Aries, P2 equals 360 minus P1 modulo 360 in every row; at birth
    // both points lie on cusp 1.
    QTest::newRow("birth") << "01.01.1950" << 0.0 << 0.0 << 0.0;
    // Forty-two years are six houses each way, so both points meet at cusp 7. In the next row a
    // cycle is 12 × 7 = 84 years, and −7 + 84 = 77 years is 11 houses, which puts P1 on cusp 12 at
    // 330 and P2 on cusp 2 at 30.
    QTest::newRow("half cycle") << "01.01.1992" << 42.0 << 180.0 << 180.0;
    // Before the birth date: the points lie as for the age plus whole cycles.
    QTest::newRow("negative age") << "01.01.1943" << -7.0 << 330.0 << 30.0;
}

void TestAgePoint::rhythmPoints()
{
    QFETCH(QString, datum);
    QFETCH(double, age);
    QFETCH(double, p1);
    QFETCH(double, p2);
    const AgePointResult r = AgePoint::Calc_Ausl(input(datum));
    QVERIFY(std::fabs(r.age - age) < kEps);
    // For start row 0 the start point stays on cusp 1 at 0 degrees, whatever the age.
    QCOMPARE(r.AuslP[0], 0.0);
    QVERIFY2(std::fabs(r.AuslP[1] - p1) < kEps, qPrintable(QString::number(r.AuslP[1], 'f', 9)));
    QVERIFY2(std::fabs(r.AuslP[2] - p2) < kEps, qPrintable(QString::number(r.AuslP[2], 'f', 9)));
}

void TestAgePoint::tableTexts()
{
    const AgePointResult r = AgePoint::Calc_Ausl(input(QStringLiteral("01.01.2000")));
    QCOMPARE(r.aktuell[0], QStringLiteral("     7 J    01.01.1950"));
    // The age is written with a decimal comma.
    QVERIFY(r.aktuell[1].startsWith(QLatin1String("   50,0J  ")));
    // Each row is a 10-character field followed by a 10-character date, so row 1 has 20 characters
    // and the subtitle takes the date with right(10).
    QCOMPARE(r.aktuell[1].size(), 20);
    QVERIFY(r.aktuell[2].startsWith(QLatin1String("   34,0J  ")));
    QCOMPARE(r.aktuell[3], QStringLiteral(" 6,0J  1,0J            "));
    QCOMPARE(r.subtitle3, QStringLiteral("Aktuell: ") + r.aktuell[1].right(10));
}

void TestAgePoint::absurdRhythm_data()
{
    QTest::addColumn<double>("rhythm");
    QTest::newRow("1e300 years from the preferences") << 1e300;
    QTest::newRow("rhythm 0") << 0.0;
}

// A rhythm no astrologer uses: the points stay in the chart, and a date that
// no calendar holds is left out instead of written garbled.
void TestAgePoint::absurdRhythm()
{
    QFETCH(double, rhythm);
    AgePointInput in = input(QStringLiteral("01.01.2000"));
    in.rhythm = rhythm;
    const AgePointResult r = AgePoint::Calc_Ausl(in);
    for (int i = 0; i < 3; ++i)
        QVERIFY(r.AuslP[size_t(i)] >= 0.0 && r.AuslP[size_t(i)] < 360.0);
    QCOMPARE(r.subtitle3, QStringLiteral("Aktuell: 01.01.2000")); // the reference date
    // Checked only for the 1e300-year row.
    if (rhythm > 1.0)
        QCOMPARE(r.aktuell[2].size(), 10); // 12 periods of 1e300 years: no date
}

void TestAgePoint::degreePerYear()
{
    AgePointInput in = input(QStringLiteral("01.01.2000"));
    in.gradProJahr = true;
    in.start = 12; // the Sun, 15 degrees
    const AgePointResult r = AgePoint::Calc_Ausl(in);
    QCOMPARE(r.AuslP[0], 15.0);
    // One degree per year: 50 years move P1 from the Sun at 15 to 65, and P2 back to 15 − 50 + 360
    // = 325.
    QVERIFY(std::fabs(r.AuslP[1] - 65.0) < kEps);
    QVERIFY(std::fabs(r.AuslP[2] - 325.0) < kEps);
    QVERIFY(r.aktuell[0].startsWith(QLatin1String("  1 G/2J  ")));
    // In degree mode the fourth row is blank, and row 2 carries the same date as row 1.
    QCOMPARE(r.aktuell[3], QString(10, u' '));
    QCOMPARE(r.aktuell[2].mid(10), r.aktuell[1].mid(10));
}

void TestAgePoint::lilithStart()
{
    // Start row 24 is Lilith, which the body array does not hold.
    AgePointInput in = input(QStringLiteral("01.01.1960"));
    in.gradProJahr = true;
    in.start = 24;
    const AgePointResult r = AgePoint::Calc_Ausl(in);
    // Start row 24 takes the separate lilith value 222.5; ten years at one degree per year put P1
    // at 232.5.
    QCOMPARE(r.AuslP[0], 222.5);
    QVERIFY(std::fabs(r.AuslP[1] - 232.5) < kEps);
    QVERIFY(
        std::fabs(AgePoint::AlterAusGrad(232.5, kCusps, kWidths, kBodies, 222.5, 7.0, 24, 1.0, true) - 10.0) < kEps);
}

void TestAgePoint::degreeGiven()
{
    AgePointInput in = input(QStringLiteral("01.01.1800"));
    in.degree = 75.0; // house 3, halfway
    const AgePointResult r = AgePoint::Calc_Ausl(in);
    QCOMPARE(r.AuslP[0], 75.0);
    // The given degree sets the age to 17.5, although the reference date 1800 lies before the
    // birth, so the degree wins over the date.
    QVERIFY(std::fabs(r.age - 17.5) < kEps); // two houses and a half of 7 years
    QVERIFY(std::fabs(r.AuslP[1] - 75.0) < kEps);
}

void TestAgePoint::degreeOnCusp_data()
{
    QTest::addColumn<double>("degree");
    QTest::addColumn<double>("age");
    // Cusps 10, 35, 70, 100, 130, ...; rhythm 6, start at cusp 1.
    QTest::newRow("on cusp 4") << 100.0 << 18.0;
    // Cusp 3 at 70 to cusp 4 at 100 is 30 degrees for 6 years, one fifth of a year per degree; 99
    // lies 29 degrees in, giving 12 + 29/5.
    QTest::newRow("1 degree before cusp 4") << 99.0 << 12.0 + 29.0 / 5;
    QTest::newRow("1 degree after cusp 4") << 101.0 << 18.0 + 1.0 / 5;
    QTest::newRow("on cusp 1") << 10.0 << 0.0;
    // House 12 runs from 340 across 0 Aries to 10, also 30 degrees; 5 lies 25 degrees past its
    // cusp, giving 66 + 5, and 0 lies 20 past, giving 66 + 4.
    QTest::newRow("on cusp 12") << 340.0 << 66.0;
    QTest::newRow("house 12 across 0 Aries") << 5.0 << 66.0 + 25.0 / 5;
    QTest::newRow("0 Aries in house 12") << 0.0 << 66.0 + 20.0 / 5;
}

// A degree on a cusp belongs to the house that begins there.
void TestAgePoint::degreeOnCusp()
{
    QFETCH(double, degree);
    QFETCH(double, age);
    // Unequal houses: house 1 is 25 degrees wide and house 2 is 35; index i of widths holds house
    // i + 1, and indexes 12 and 13 repeat houses 1 and 2 after the wrap.
    const QList<double> cusps {10, 35, 70, 100, 130, 160, 190, 215, 250, 280, 310, 340, 10};
    const QList<double> widths {25, 35, 30, 30, 30, 30, 25, 35, 30, 30, 30, 30, 25, 35};
    // Lilith 0, rhythm 6, start row 0 (cusp 1), factor 1, rhythm mode rather than degree mode.
    const double got = AgePoint::AlterAusGrad(degree, cusps, widths, kBodies, 0.0, 6.0, 0, 1.0, false);
    QVERIFY2(std::fabs(got - age) < kEps, qPrintable(QString::number(got, 'f', 9)));
}

void TestAgePoint::referenceDateDrawn_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("chartKind");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("1 June") << "01.03.1950"
                            << "Radix"
                            << "01.06.2020"
                            << "01.06.2020";
    QTest::newRow("15 August") << "01.03.1950"
                               << "Radix"
                               << "15.08.2021"
                               << "15.08.2021";
    QTest::newRow("29 February") << "12.05.1980"
                                 << "Radix"
                                 << "29.02.2024"
                                 << "29.02.2024";
    QTest::newRow("31 December") << "01.01.2000"
                                 << "Radix"
                                 << "31.12.2019"
                                 << "31.12.2019";
    QTest::newRow("before the birth") << "12.05.1980"
                                      << "Radix"
                                      << "01.03.1975"
                                      << "01.03.1975";
    // A date typed without leading zeros is drawn zero-padded.
    QTest::newRow("typed without zeros") << "01.03.1950"
                                         << "Radix"
                                         << "1.6.2020"
                                         << "01.06.2020";
    QTest::newRow("Julian by its date") << "01.03.1500"
                                        << "Radix"
                                        << "01.06.1520"
                                        << "01.06.1520";
    // A birth date marked jul after 1582 leaves the drawn reference date unchanged.
    QTest::newRow("Julian-calendar chart after 1582") << "10.05.1700 jul"
                                                      << "Radix"
                                                      << "10.05.1750"
                                                      << "10.05.1750";
    QTest::newRow("Septar chart") << "04.06.1994"
                                  << "10.Septar"
                                  << "01.06.2020"
                                  << "01.06.2020";
    // An empty reference date falls back to in.today, 1 January 2020.
    QTest::newRow("empty: today") << "01.01.2000"
                                  << "Radix"
                                  << ""
                                  << "01.01.2020";
}

// The date drawn for a reference date is that date, on both pages.
void TestAgePoint::referenceDateDrawn()
{
    QFETCH(QString, birth);
    QFETCH(QString, chartKind);
    QFETCH(QString, datum);
    QFETCH(QString, drawn);
    // Each row is checked in rhythm mode and in degree mode; row 2 is checked for the date in
    // degree mode.
    for (const bool degrees : {false, true}) {
        AgePointInput in = input(datum);
        in.birthDate = birth;
        in.chartKind = chartKind;
        in.gradProJahr = degrees;
        const AgePointResult r = AgePoint::Calc_Ausl(in);
        QCOMPARE(r.subtitle3, QStringLiteral("Aktuell: ") + drawn);
        QCOMPARE(r.aktuell[1].mid(10), drawn);
        if (degrees)
            QCOMPARE(r.aktuell[2].mid(10), drawn);
    }
}

void TestAgePoint::rhythmSel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("degrees");
    QTest::newRow("7 years") << 7 << 7.0 << "J" << 1.0 << false;
    QTest::newRow("6 months") << 34 << 6.0 << "M" << 1.0 / 12 << false;
    // One degree per year keeps the unit of the last row.
    QTest::newRow("1 degree") << 0 << 1.0 << "M" << 1.0 / 12 << true;
}

void TestAgePoint::rhythmSel()
{
    QFETCH(int, row);
    QFETCH(double, rhythm);
    QFETCH(QString, unit);
    QFETCH(double, factor);
    QFETCH(bool, degrees);
    TriggerState t;
    // Preset to months, so the degree row can show that RhythmSel keeps the unit and factor
    // already there.
    t.AuslFaktorChr = QStringLiteral("M");
    t.auslfaktor = 1.0 / 12;
    AgePoint::RhythmSel(t, defaultRhythmList(), row);
    QCOMPARE(t.RhPos, row);
    QCOMPARE(t.rhythmus, rhythm);
    QCOMPARE(t.AuslFaktorChr, unit);
    QCOMPARE(t.auslfaktor, factor);
    QCOMPARE(t.Flg_GradproJahr, degrees);
}

void TestAgePoint::rhythmChangeIgnoresZeroRow()
{
    TriggerState t;
    int chartRow = -1;
    const QStringList rows {"  0 J", "  5 J"};
    // Row 0 reads as a rhythm of 0 and is refused: false is returned, the TriggerState keeps its
    // default rhythm 7 at row 7, and the callback is not called.
    QVERIFY(!AgePoint::RhythmChange(t, rows, 0, [&chartRow](int row) { chartRow = row; }));
    QCOMPARE(t.rhythmus, 7.0);
    QCOMPARE(t.RhPos, 7);
    QCOMPARE(chartRow, -1);
    // A usable row sets the rhythm and passes its row to the callback.
    QVERIFY(AgePoint::RhythmChange(t, rows, 1, [&chartRow](int row) { chartRow = row; }));
    QCOMPARE(t.rhythmus, 5.0);
    QCOMPARE(chartRow, 1);
}

void TestAgePoint::sharedStateCall()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    ChartState& s = m1();
    s.entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.1950");
    // std::copy writes into the existing hswidth storage, so hswidth must already hold at least
    // the 14 widths.
    std::copy(kWidths.begin(), kWidths.end(), s.chart.hswidth.begin());
    // Reads the birth date and widths from m1() and writes the points, subtitle and aspect table
    // back into it; age 14 puts the points on cusps 3 and 11, as in rhythmPoints.
    AgePoint::Calc_Ausl(QStringLiteral("01.01.1964"), kBodies, kCusps, 7.0, 0, -1.0);
    QCOMPARE(s.trigger.AuslP[1], 60.0);
    QCOMPARE(s.trigger.AuslP[2], 300.0);
    QVERIFY(s.entry.Eing[EingField::Subtitle3].startsWith(QLatin1String("Aktuell: ")));
    QCOMPARE(s.trigger.auslAsp.size(), 12);
    QCOMPARE(s.trigger.auslAsp[0][0], 0); // Sun 15 to the start point 0: nothing
    QCOMPARE(s.trigger.auslAsp[1][1], 0);
}

QTEST_GUILESS_MAIN(TestAgePoint)
#include "tst_agepoint.moc"
