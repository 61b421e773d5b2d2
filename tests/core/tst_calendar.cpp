/*
 * These tests check the calendar conversions of Module1: floor-style truncation, date text to
 * Julian day and back, age arithmetic, date parsing and month lengths. Several calls write shared
 * state: Calc_JD sets entry.Flg_Jul, and Calc_JD2Date and DateFromAge leave day and hour in cal.
 * For that reason init resets the chart state before every test function, and the tests read that
 * state immediately after the call. A conversion that cannot produce a result returns an empty
 * optional, and jdOutOfRange checks that such a failure leaves cal untouched.
 */
#include "core/Calendar.h"
#include "core/ChartState.h"

#include <QTest>

#include <limits>

// Expected Julian days: Meeus, Astronomical Algorithms, ch. 7 examples, and the
// real swetest (tst_swetestcompare checks the same method against it).
static constexpr double kJdTolerance = 1e-9;

class TstCalendar : public QObject {
    Q_OBJECT
private slots:
    // Without this reset, a Flg_Jul or flg_Aeq value set by one test would change how the next
    // test reads its dates.
    void init() { resetChartState(); }
    void trunc_data();
    void trunc();
    void jdOutOfRange_data();
    void jdOutOfRange();
    void calcJd_data();
    void calcJd();
    void yearZeroIsAnError();
    void julianFlagIsSetByEarlyDates();
    void julianMarkReadsJulian();
    void equinoxModeIsGregorian();
    void jdToDate_data();
    void jdToDate();
    void roundTrip_data();
    void roundTrip();
    void dateFromAge_data();
    void dateFromAge();
    void alterAusDatum_data();
    void alterAusDatum();
    void stringToDate();
    void daysOfMonth_data();
    void daysOfMonth();
    void gregorianDayOfJulianDate();
};

void TstCalendar::trunc_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("result");
    // The result is the floor, not truncation toward zero: -0.5 gives -1 and -2.5 gives -3. Values
    // beyond about 9e15, where doubles stop holding every integer, return no value, and so do
    // infinity and NaN.
    QTest::newRow("-0.5") << -0.5 << true << qint64(-1);
    QTest::newRow("-2.5") << -2.5 << true << qint64(-3);
    QTest::newRow("2.999") << 2.999 << true << qint64(2);
    QTest::newRow("whole") << 4.0 << true << qint64(4);
    QTest::newRow("9e15") << 9e15 << true << qint64(9000000000000000);
    QTest::newRow("1e16 beyond exact integers") << 1e16 << false << qint64(0);
    QTest::newRow("-1e300") << -1e300 << false << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << qint64(0);
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << qint64(0);
}

void TstCalendar::trunc()
{
    QFETCH(double, x);
    QFETCH(bool, valid);
    QFETCH(qint64, result);
    const std::optional<qint64> t = Module1::Trunc(x);
    QCOMPARE(t.has_value(), valid);
    if (valid)
        QCOMPARE(*t, result);
}

// Days that no date can be written for: nothing, and the state stays as it was.
void TstCalendar::jdOutOfRange_data()
{
    QTest::addColumn<double>("jd");
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    QTest::newRow("just beyond the limit") << Module1::kMaxJulianDay * 1.0000001;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
}

void TstCalendar::jdOutOfRange()
{
    QFETCH(double, jd);
    // day is set to 17 first, so that after the failed calls the untouched state can be told apart
    // from a written one.
    m1().cal.day = 17;
    QVERIFY(!Module1::jdToDate(jd).has_value());
    QVERIFY(!Module1::jdToDate(jd, true).has_value());
    QVERIFY(!Module1::Calc_JD2Date(jd).has_value());
    QCOMPARE(m1().cal.day, 17);
    // A NaN fails the <= comparison, so it also takes this branch.
    if (!(std::fabs(jd) <= 9e15)) // QDate itself reaches further than our dates
        QVERIFY(!Module1::gregorianDayOfJd(jd).isValid());
}

void TstCalendar::calcJd_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("jd");
    QTest::addColumn<bool>("julian");
    QTest::newRow("J2000") << "01.01.2000" << 12.0 << 2451545.0 << false;
    QTest::newRow("31.12.1999 18h") << "31.12.1999" << 18.0 << 2451544.25 << false;
    QTest::newRow("last Julian day") << "04.10.1582" << 0.0 << 2299159.5 << true;
    // 15.10.1582 is the first date read as Gregorian and clears Flg_Jul, while every earlier valid
    // date sets it. The gap day 05.10.1582 is read in the Gregorian calendar, ten days before
    // 2299160.5, which gives 2299150.5.
    QTest::newRow("first Gregorian day") << "15.10.1582" << 0.0 << 2299160.5 << false;
    QTest::newRow("gap day read Gregorian") << "05.10.1582" << 0.0 << 2299150.5 << false;
    QTest::newRow("epoch") << "01.01.-4712" << 12.0 << 0.0 << true;
    QTest::newRow("Meeus 333 Jan 27") << "27.01.0333" << 12.0 << 1842713.0 << true;
    QTest::newRow("Meeus -1000 Jul 12") << "12.07.-1000" << 12.0 << 1356001.0 << true;
    QTest::newRow("Meeus 1957 Oct 4.81") << "04.10.1957" << 19.44 << 2436116.31 << false;
    // Hours are not limited to one day. From 2451544.5 at 0h, 24.5 hours adds 24.5/24 = 1.0208333
    // days, and -1 hour subtracts 0.0416667.
    QTest::newRow("hours past 24") << "01.01.2000" << 24.5 << 2451545.5208333335 << false;
    QTest::newRow("negative hours") << "01.01.2000" << -1.0 << 2451544.4583333335 << false;
    // 1700 is a leap year only in the Julian calendar, so until its February ends the two readings
    // are ten days apart: 2341972.5 Gregorian against 2341982.5 Julian.
    QTest::newRow("1700 Gregorian") << "01.01.1700" << 0.0 << 2341972.5 << false;
    QTest::newRow("1700 marked Julian") << "01.01.1700 jul" << 0.0 << 2341982.5 << true;
}

void TstCalendar::calcJd()
{
    QFETCH(QString, date);
    QFETCH(double, hours);
    QFETCH(double, jd);
    QFETCH(bool, julian);
    const auto r = Module1::Calc_JD(date, hours);
    QVERIFY(r.has_value());
    QVERIFY2(qAbs(*r - jd) < kJdTolerance, qPrintable(QString::number(*r, 'f', 9)));
    QCOMPARE(m1().entry.Flg_Jul, julian);
}

void TstCalendar::yearZeroIsAnError()
{
    // Year 0 is rejected on input, and so is a year that is not a number. Both give an empty
    // optional instead of a day.
    QVERIFY(!Module1::Calc_JD(QStringLiteral("01.01.0000"), 0.0).has_value());
    QVERIFY(!Module1::Calc_JD(QStringLiteral("01.01.abcd"), 0.0).has_value());
    QVERIFY(!Module1::DateFromAge(QStringLiteral("01.01.0000"), 10).has_value());
    // The way back still writes year 0.
    QCOMPARE(Module1::Calc_JD2Date(1721057.5).value_or(QString()), QStringLiteral("01.01.0000"));
}

void TstCalendar::julianFlagIsSetByEarlyDates()
{
    QVERIFY(Module1::Calc_JD(QStringLiteral("15.10.1582"), 0).has_value());
    QVERIFY(!m1().entry.Flg_Jul);
    QVERIFY(Module1::Calc_JD(QStringLiteral("04.10.1582"), 0).has_value());
    QVERIFY(m1().entry.Flg_Jul);
}

void TstCalendar::julianMarkReadsJulian()
{
    // A caller that set the flag for a Julian chart reads later dates as Julian.
    m1().entry.Flg_Jul = true;
    QCOMPARE(*Module1::Calc_JD(QStringLiteral("01.01.1700"), 0), 2341982.5);
    // The flag changes only how the date is read. The way back still writes 2341982.5 as the
    // Gregorian 11.01.1700.
    QCOMPARE(Module1::Calc_JD2Date(2341982.5).value_or(QString()), QStringLiteral("11.01.1700"));
    // The mark alone is enough, whatever the flag says.
    m1().entry.Flg_Jul = false;
    QCOMPARE(*Module1::julianDay(u"01.01.1700 jul", 0), 2341982.5);
    // The mark is matched without regard to case.
    QCOMPARE(*Module1::julianDay(u"01.01.1700 JUL", 0), 2341982.5);
}

void TstCalendar::equinoxModeIsGregorian()
{
    m1().mode.flg_Aeq = true;
    m1().entry.Flg_Jul = true;
    // The equinox mode overrides a set Julian flag: it reads the date as Gregorian and clears the
    // flag.
    QCOMPARE(*Module1::Calc_JD(QStringLiteral("01.01.1700"), 0), 2341972.5);
    QVERIFY(!m1().entry.Flg_Jul);
}

void TstCalendar::jdToDate_data()
{
    QTest::addColumn<double>("jd");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("hour");
    QTest::newRow("J2000") << 2451545.0 << "01.01.2000" << 1 << 12.0;
    QTest::newRow("epoch") << 0.0 << "01.01.-4712" << 1 << 12.0;
    // 2299150.5 lies before the reform, so it is written as a Julian date: nine days before
    // 04.10.1582 is 25.09.1582.
    QTest::newRow("gap day") << 2299150.5 << "25.09.1582" << 25 << 0.0;
    QTest::newRow("last Julian") << 2299159.5 << "04.10.1582" << 4 << 0.0;
    QTest::newRow("first Gregorian") << 2299160.5 << "15.10.1582" << 15 << 0.0;
    // Negative years are written with a minus sign and four digits, and a five-digit year is
    // written in full.
    QTest::newRow("negative year") << 1538492.5 << "01.03.-0500" << 1 << 0.0;
    QTest::newRow("year 1") << 1721423.5 << "01.01.0001" << 1 << 0.0;
    QTest::newRow("five-digit year") << 6103969.5 << "01.01.12000" << 1 << 0.0;
}

void TstCalendar::jdToDate()
{
    QFETCH(double, jd);
    QFETCH(QString, text);
    QFETCH(int, day);
    QFETCH(double, hour);
    QCOMPARE(Module1::Calc_JD2Date(jd).value_or(QString()), text);
    QCOMPARE(m1().cal.day, day);
    QVERIFY(qAbs(m1().cal.hour - hour) < 1e-6);
}

void TstCalendar::roundTrip_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("modern") << "29.02.2000";
    QTest::newRow("1900 end of February") << "28.02.1900";
    QTest::newRow("reform eve") << "04.10.1582";
    QTest::newRow("reform day") << "15.10.1582";
    QTest::newRow("Julian leap 1500") << "29.02.1500";
    QTest::newRow("year -1") << "31.12.-0001";
    QTest::newRow("far past") << "15.03.-4000";
    QTest::newRow("far future") << "31.12.9999";
}

void TstCalendar::roundTrip()
{
    QFETCH(QString, date);
    // The date is converted with 7.25 hours. The way back must give the same text, and cal.hour
    // must hold the 7.25.
    const auto jd = Module1::julianDay(date, 7.25);
    QVERIFY(jd.has_value());
    QCOMPARE(Module1::Calc_JD2Date(*jd).value_or(QString()), date);
    QVERIFY(qAbs(m1().cal.hour - 7.25) < 1e-6);
}

void TstCalendar::dateFromAge_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("age");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("hour");
    QTest::newRow("30 years") << "15.06.1950" << 30.0 << "15.06.1980" << 0.0;
    // Whole-year ages keep the day and hour, so 30 years moves 15.06.1950 to 15.06.1980 at 0h.
    // Starting from a leap day, the result lands on 1 March with hour 6.
    QTest::newRow("from leap day") << "29.02.1960" << 7.0 << "01.03.1967" << 6.0;
    // A rhythm of 1e300 years in the preferences: no date, not a garbled one.
    QTest::newRow("age 1.2e301 years") << "15.06.1950" << 1.2e301 << "" << 0.0;
    QTest::newRow("age -1e300 years") << "15.06.1950" << -1e300 << "" << 0.0;
    QTest::newRow("age not a number") << "15.06.1950" << std::numeric_limits<double>::quiet_NaN() << "" << 0.0;
}

void TstCalendar::dateFromAge()
{
    QFETCH(QString, date);
    QFETCH(double, age);
    QFETCH(QString, result);
    QFETCH(double, hour);
    QCOMPARE(Module1::DateFromAge(date, age).value_or(QString()), result);
    QVERIFY(qAbs(m1().cal.hour - hour) < 1e-6);
}

void TstCalendar::alterAusDatum_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("htitel");
    QTest::addColumn<double>("age");
    QTest::newRow("radix") << "15.06.1950"
                           << "15.06.1980"
                           << "Radix" << 30.0;
    QTest::newRow("3.Septar counts from the birth year") << "15.06.1950"
                                                         << "15.06.1980"
                                                         << "3.Septar" << 32.0;
    // The age is the month difference over 12 plus the day difference over 365. From 31.01 to
    // 01.02 that is 1/12 + (1 - 31)/365 = 1/12 - 30/365.
    QTest::newRow("one day across months") << "31.01.1950"
                                           << "01.02.1950"
                                           << "Radix" << (1.0 / 12 - 30.0 / 365);
}

void TstCalendar::alterAusDatum()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, htitel);
    QFETCH(double, age);
    QVERIFY(qAbs(Module1::AlterAusDatum(first, second, htitel, QDate(2026, 1, 1)) - age) < 1e-9);
    // The short form of AlterAusDatum reads the title from the entry's HTitel field, so it is
    // filled with the row's title and both forms must give the same age.
    m1().entry.Eing[EingField::HTitel] = htitel;
    QVERIFY(qAbs(Module1::AlterAusDatum(first, second) - age) < 1e-9);
}

void TstCalendar::stringToDate()
{
    const QDate today(2026, 12, 13);
    // Only the part before the comma is checked here, and a two-digit year stays 26 rather than
    // being widened. An empty string falls back to the given today, and spaces and a minus sign
    // around the parts are accepted.
    const auto d = Module1::StringToDate(QStringLiteral("12.12.26, 15:53"), today);
    QCOMPARE(d.day, 12);
    QCOMPARE(d.month, 12);
    QCOMPARE(d.year, 26);
    const auto t = Module1::StringToDate(QString(), today);
    QCOMPARE(t.day, 13);
    QCOMPARE(t.year, 2026);
    const auto b = Module1::StringToDate(QStringLiteral(" 01 . 03 .-0500"), today);
    QCOMPARE(b.year, -500);
    // DateToReal adds month/12 to the year, so month 6 of 1950 gives 1950 + 6/12 = 1950.5.
    QCOMPARE(Module1::DateToReal({0, 6, 1950}), 1950.5);
}

void TstCalendar::daysOfMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("julian");
    QTest::addColumn<int>("days");
    // The Gregorian rule applies only after the reform: 1700 has 28 days in February, but 1500 has
    // 29 even with julian false. Negative years follow divisibility by 4 (-4 is leap, -1 is not).
    // Months 0 and 13 fall back to 30 days.
    QTest::newRow("Feb 2000") << 2 << 2000 << false << 29;
    QTest::newRow("Feb 1900 Gregorian") << 2 << 1900 << false << 28;
    QTest::newRow("Feb 1800 Gregorian") << 2 << 1800 << false << 28;
    QTest::newRow("Feb 1700 Gregorian") << 2 << 1700 << false << 28;
    QTest::newRow("Feb 1700 Julian") << 2 << 1700 << true << 29;
    QTest::newRow("Feb 1600") << 2 << 1600 << false << 29;
    QTest::newRow("Feb 1500 before the reform") << 2 << 1500 << false << 29;
    QTest::newRow("Feb 2004") << 2 << 2004 << false << 29;
    QTest::newRow("Feb 2001") << 2 << 2001 << false << 28;
    QTest::newRow("Feb -4") << 2 << -4 << false << 29;
    QTest::newRow("Feb -1") << 2 << -1 << false << 28;
    QTest::newRow("April") << 4 << 1985 << false << 30;
    QTest::newRow("December") << 12 << 1985 << false << 31;
    QTest::newRow("month 0") << 0 << 1985 << false << 30;
    QTest::newRow("month 13") << 13 << 1985 << false << 30;
}

void TstCalendar::daysOfMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, julian);
    QFETCH(int, days);
    QCOMPARE(Module1::DaysOfMonth(month, year, julian), days);
}

void TstCalendar::gregorianDayOfJulianDate()
{
    // 01.01.1700 Julian is 11.01.1700 Gregorian.
    const double jd = *Module1::julianDay(u"01.01.1700 jul", 12);
    QCOMPARE(Module1::gregorianDayOfJd(jd), QDate(1700, 1, 11));
}

QTEST_GUILESS_MAIN(TstCalendar)
#include "tst_calendar.moc"
