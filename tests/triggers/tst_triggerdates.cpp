// The date arrows' step: whole days on the Julian-day scale across the calendar
// reform, year 0 and negative years read back, month ends, the half day of
// the year step, and the start from Julian day 0 for a field without a year.

#include "core/ChartState.h"
#include "triggers/TriggerDates.h"

#include <QTest>

class TestTriggerDates : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stepDate_data();
    void stepDate();
    void roundTrips_data();
    void roundTrips();
    void chartCalendarFlagUntouched_data();
    void chartCalendarFlagUntouched();
};

void TestTriggerDates::init()
{
    resetChartState();
}

void TestTriggerDates::stepDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("expected");

    const double day = TriggerDates::kDay;
    const double month = TriggerDates::kMonth;
    const double year = TriggerDates::kYear;
    // The reform: 4.10.1582 (Julian) is followed by 15.10.1582 (Gregorian).
    QTest::newRow("reform day up") << "04.10.1582" << 12.0 << day << "15.10.1582";
    QTest::newRow("reform day down") << "15.10.1582" << 12.0 << -day << "04.10.1582";
    // Year 0 is written and read back; the year before it is -1.
    QTest::newRow("into year 0") << "01.01.0001" << 12.0 << -day << "31.12.0000";
    QTest::newRow("within year 0") << "31.12.0000" << 12.0 << -day << "30.12.0000";
    QTest::newRow("year 0 to -1") << "01.01.0000" << 12.0 << -day << "31.12.-0001";
    QTest::newRow("negative year up") << "31.12.-0001" << 12.0 << day << "01.01.0000";
    QTest::newRow("before -999") << "01.01.-4712" << 12.0 << -day << "31.12.-4713";
    // Month ends and leap days fall out of the day count.
    QTest::newRow("February 2021 ends") << "28.02.2021" << 12.0 << day << "01.03.2021";
    QTest::newRow("year end") << "31.12.2021" << 12.0 << day << "01.01.2022";
    QTest::newRow("month of 30 days up") << "31.01.2021" << 12.0 << month << "02.03.2021";
    QTest::newRow("month of 30 days down") << "01.03.2020" << 12.0 << -month << "31.01.2020";
    // 365.5 days: the half day carries the chart's time over midnight or not
    // (2000 has 366 days).
    QTest::newRow("leap year up at 06 UT") << "01.01.2000" << 6.0 << year << "31.12.2000";
    QTest::newRow("leap year up at 18 UT") << "01.01.2000" << 18.0 << year << "01.01.2001";
    QTest::newRow("year up at 11 UT") << "15.06.2021" << 11.0 << year << "15.06.2022";
    QTest::newRow("year up at 12 UT") << "15.06.2021" << 12.0 << year << "16.06.2022";
    QTest::newRow("year down at 11 UT") << "15.06.2021" << 11.0 << -year << "14.06.2020";
    QTest::newRow("year down at 12 UT") << "15.06.2021" << 12.0 << -year << "15.06.2020";
    // A Julian-marked date is read in its own calendar and written Gregorian.
    QTest::newRow("jul mark") << "01.01.1900 jul" << 12.0 << day << "14.01.1900";
    // No year to read: Julian day 0, noon of 1.1.-4712, whatever the time.
    QTest::newRow("empty day up") << "" << 6.0 << day << "02.01.-4712";
    QTest::newRow("empty day down") << "" << 6.0 << -day << "31.12.-4713";
    QTest::newRow("empty month up") << "" << 6.0 << month << "31.01.-4712";
    QTest::newRow("year not a number") << "01.01.abcd" << 6.0 << day << "02.01.-4712";
}

void TestTriggerDates::stepDate()
{
    QFETCH(QString, text);
    QFETCH(double, hours);
    QFETCH(double, days);
    QFETCH(QString, expected);
    QCOMPARE(TriggerDates::stepDate(text, hours, days), expected);
}

void TestTriggerDates::roundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("days");
    QTest::newRow("reform") << "04.10.1582" << TriggerDates::kDay;
    QTest::newRow("year 0") << "31.12.0000" << TriggerDates::kDay;
    QTest::newRow("leap day") << "29.02.2024" << TriggerDates::kMonth;
    QTest::newRow("far past") << "15.03.-3000" << TriggerDates::kMonth;
}

void TestTriggerDates::roundTrips()
{
    QFETCH(QString, text);
    QFETCH(double, days);
    // Day and month steps move whole days, so up and down come back.
    const QString there = TriggerDates::stepDate(text, 9.5, days);
    QCOMPARE(TriggerDates::stepDate(there, 9.5, -days), text);
}

void TestTriggerDates::chartCalendarFlagUntouched_data()
{
    QTest::addColumn<bool>("julianChart");
    QTest::newRow("Gregorian chart") << false;
    QTest::newRow("Julian chart") << true;
}

void TestTriggerDates::chartCalendarFlagUntouched()
{
    QFETCH(bool, julianChart);
    m1().entry.Flg_Jul = julianChart;
    // Down into the Julian calendar and back up: the chart's flag stays and
    // the later date is still read as Gregorian.
    const QString before = TriggerDates::stepDate(QStringLiteral("15.10.1582"), 12.0, -TriggerDates::kDay);
    QCOMPARE(before, QStringLiteral("04.10.1582"));
    QCOMPARE(m1().entry.Flg_Jul, julianChart);
    QCOMPARE(
        TriggerDates::stepDate(QStringLiteral("01.03.2021"), 12.0, -TriggerDates::kDay), QStringLiteral("28.02.2021"));
    QCOMPARE(m1().entry.Flg_Jul, julianChart);
}

QTEST_GUILESS_MAIN(TestTriggerDates)
#include "tst_triggerdates.moc"
