/*
 * Tests how a birth record's local date, time and zone text become universal time, the Julian day
 * and the stored zone fields, and how zone texts are looked up from tzdata. The tests work on the
 * global chart state reached through m1(). init resets it before every test, setRecord fills the
 * input fields, and then Calc_UT, Calc_UTDate or make_UTtime runs before its result and the
 * record's fields are read back. A zone text holds the hours to add to local time to reach UT,
 * written with a comma; for example "IST -5,5" turns 12:00 into 06:30. A failing input must leave
 * every record field as it was.
 */
#include "core/Calendar.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/LocalTime.h"
#include "core/MessageSink.h"
#include "core/UniversalTime.h"

#include <QTest>

// Zone answers come from the system tzdata (Debian package tzdata).
class TstUniversalTime : public QObject {
    Q_OBJECT
private slots:
    void init();
    void calcUT_data();
    void calcUT();
    void julianChartAfterReform();
    void julianUtDateReadsBackInItsCalendar();
    void yearZeroLeavesRecordUntouched();
    void outOfRangeLeavesRecordUntouched_data();
    void outOfRangeLeavesRecordUntouched();
    void localTrueTime();
    void calcUTDate_data();
    void calcUTDate();
    void makeUTtime_data();
    void makeUTtime();
    void moz_data();
    void moz();
    void zoneText_data();
    void zoneText();
    void zoneOfferedIsZoneUsed_data();
    void zoneOfferedIsZoneUsed();
    void nonexistentTimeFallsBackBeforeLmtEndOnly();
    void getZZNameReportsNonexistentTime();

private:
    static void setRecord(const QString& date, const QString& time, const QString& zone, const QString& summer,
        const QString& longitude = QStringLiteral("12.14.16  O"));
};

// Every test changes the shared chart state, so this runs before each test and row. It resets the
// state, applies the startup values for a fixed date rather than today's, and clears the LMT-end
// lookup that some tests install.
void TstUniversalTime::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2026, 1, 1));
    Module1::setLmtBisLookup({});
}

// Fills the fields Calc_UT reads. The latitude is the same for every test, and the longitude
// defaults to 12°14'16" East.
void TstUniversalTime::setRecord(
    const QString& date, const QString& time, const QString& zone, const QString& summer, const QString& longitude)
{
    EingRecord& e = m1().entry.Eing;
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::ZZ] = zone;
    e[EingField::SZ] = summer;
    e[EingField::OrtLaenge] = longitude;
    e[EingField::OrtBreite] = QStringLiteral("48.03.25  N");
}

void TstUniversalTime::calcUT_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("ut");
    QTest::addColumn<QString>("field7");
    QTest::addColumn<QString>("field11");
    QTest::addColumn<QString>("field12");
    QTest::addColumn<double>("offset");
    // For a "utc" zone the summer hours are ignored and both zone fields are rewritten, giving
    // "utc 0" and "0".
    QTest::newRow("utc word") << "01.03.1990"
                              << "10:00:00"
                              << "utc"
                              << "-1"
                              << "12.14.16  O"
                              << "10:00:00"
                              << ""
                              << "utc 0"
                              << "0" << 0.0;
    // A GMT zone's written hours are dropped as well: "GMT +3" is stored as "GMT 0", and UT equals
    // the local time.
    QTest::newRow("GMT with hours") << "01.03.1990"
                                    << "10:00:00"
                                    << "GMT +3"
                                    << "0"
                                    << "12.14.16  O"
                                    << "10:00:00"
                                    << ""
                                    << "GMT 0"
                                    << "0" << 0.0;
    // Zone -1 plus summer -1 makes -2 hours, so 00:30 becomes 22:30 of the day before, and field 7
    // takes that date: 28.02.1990, as 1990 is no leap year.
    QTest::newRow("MEZ summer -1 crosses midnight") << "01.03.1990"
                                                    << "00:30:00"
                                                    << "MEZ -1"
                                                    << "-1"
                                                    << "12.14.16  O"
                                                    << "22:30:00"
                                                    << "28.02.1990"
                                                    << "MEZ -1"
                                                    << "-1" << -2.0;
    // The sign of the summer field does not matter: "1" still subtracts an hour and is stored
    // unchanged.
    QTest::newRow("summer +1 counts as -1") << "01.03.1990"
                                            << "00:30:00"
                                            << "MEZ -1"
                                            << "1"
                                            << "12.14.16  O"
                                            << "22:30:00"
                                            << "28.02.1990"
                                            << "MEZ -1"
                                            << "1" << -2.0;
    QTest::newRow("comma hours") << "01.03.1990"
                                 << "12:00:00"
                                 << "IST -5,5"
                                 << "0"
                                 << "12.14.16  O"
                                 << "06:30:00"
                                 << ""
                                 << "IST -5,5"
                                 << "0" << -5.5;
    // Adding 5 hours to 23:00 gives 28:00, that is 04:00 of the next day, in a new year.
    QTest::newRow("west of UT forward a day") << "31.12.1999"
                                              << "23:00:00"
                                              << "EST 5"
                                              << "0"
                                              << "12.14.16  O"
                                              << "04:00:00"
                                              << "01.01.2000"
                                              << "EST 5"
                                              << "0" << 5.0;
    // LMT takes its hours from the longitude: 13°24' East is 13.4/15 = 0.89333 h = 53 min 36 s, so
    // 12:00 gives 11:06:24, and the hours are stored as "-0,8933".
    QTest::newRow("LMT of 13.24 east") << "01.03.1990"
                                       << "12:00:00"
                                       << "LMT"
                                       << "-1"
                                       << "13.24.00 O"
                                       << "11:06:24"
                                       << ""
                                       << "LMT -0,8933"
                                       << "0" << -0.893333;
    // Stored files write the hours without the leading zero: read the same.
    QTest::newRow("LMT stored without its leading zero") << "01.03.1880"
                                                         << "12:00:00"
                                                         << "LMT -,7717"
                                                         << "0"
                                                         << "011.34.30 O"
                                                         << "11:13:42"
                                                         << ""
                                                         << "LMT -0,7717"
                                                         << "0" << -0.771667;
    // A MOZ zone's written hours are replaced by the longitude's: 15° West is +1 h, so "moz 9" is
    // stored as "moz +1" and 12:00 gives 13:00.
    QTest::newRow("MOZ of 15 west") << "01.03.1990"
                                    << "12:00:00"
                                    << "moz 9"
                                    << "0"
                                    << "015.00.00 W"
                                    << "13:00:00"
                                    << ""
                                    << "moz +1"
                                    << "0" << 1.0;
}

void TstUniversalTime::calcUT()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(QString, longitude);
    QFETCH(QString, ut);
    QFETCH(double, offset);
    setRecord(date, time, zone, summer, longitude);
    // A leftover value in field 7; the rows expecting it empty prove that Calc_UT clears it when
    // UT falls on the birth day.
    m1().entry.Eing[EingField::UTDatum] = QStringLiteral("stale");
    // value_or turns a failed calculation into "none", which no row expects.
    QCOMPARE(Module1::Calc_UT(date).value_or(QStringLiteral("none")), ut);
    const EingRecord& e = m1().entry.Eing;
    QTEST(e[EingField::UTDatum], "field7");
    QTEST(e[EingField::ZZ], "field11");
    QTEST(e[EingField::SZ], "field12");
    // UTzeitkorr holds the hours added to local time, for example -2 for the summer rows.
    QVERIFY(qAbs(m1().cal.UTzeitkorr - offset) < 1e-6);
    // Field 14 and jdUT hold the UT moment.
    const double jd = *Module1::julianDay(date, Module1::TimeStrToReal(time) + m1().cal.UTzeitkorr);
    // The expected Julian day uses the local date with local hours plus the correction, so
    // julianDay itself must carry hours outside 0 to 24, such as 0.5 - 2 = -1.5.
    QVERIFY(qAbs(m1().cal.jdUT - jd) < 1e-9);
    QVERIFY(qAbs(QString(e[EingField::JulDatum]).replace(u',', u'.').toDouble() - jd) < 1e-6);
}

void TstUniversalTime::julianChartAfterReform()
{
    // The birth-data window's last step clears Flg_Jul before the computation;
    // the " jul" mark of field 3 alone decides the calendar.
    setRecord(
        QStringLiteral("01.01.1700 jul"), QStringLiteral("12:00:00"), QStringLiteral("MEZ -1"), QStringLiteral("0"));
    // With the flag cleared, only the mark can select the Julian calendar.
    m1().entry.Flg_Jul = false;
    // 12:00 at zone -1 is 11:00 UT. Julian days start at noon, so the fraction in field 14 is 0.5
    // + 11/24 = .95833333.
    QCOMPARE(Module1::Calc_UT(m1().entry.Eing[EingField::GebDatum]).value_or(QString()), QStringLiteral("11:00:00"));
    QCOMPARE(m1().entry.Eing[EingField::JulDatum], QStringLiteral("2341982,95833333"));
    // UT stays on the birth day, so field 7 stays empty.
    QVERIFY(m1().entry.Eing[EingField::UTDatum].isEmpty());
    // After Calc_UT the flag is on again, following the mark.
    QVERIFY(m1().entry.Flg_Jul);
}

void TstUniversalTime::julianUtDateReadsBackInItsCalendar()
{
    setRecord(
        QStringLiteral("01.01.1700 jul"), QStringLiteral("00:30:00"), QStringLiteral("MEZ -1"), QStringLiteral("0"));
    // 00:30 at zone -1 is 23:30 UT on the previous day, which field 7 writes in the Julian
    // calendar, with the mark.
    QCOMPARE(Module1::Calc_UT(m1().entry.Eing[EingField::GebDatum]).value_or(QString()), QStringLiteral("23:30:00"));
    const QString field7 = m1().entry.Eing[EingField::UTDatum];
    QCOMPARE(field7, QStringLiteral("31.12.1699 jul"));
    // Reading field 7 back at the UT hour gives the same Julian day, whatever
    // the flag says by then.
    m1().entry.Flg_Jul = false;
    // Field 7 at the UT hour must give jdUT again: 2341981.5 + 23.5/24 = 2341982.479167.
    const double again = *Module1::julianDay(field7, Module1::TimeStrToReal(u"23:30:00"));
    QVERIFY(qAbs(again - m1().cal.jdUT) < 1e-9);
    QVERIFY(qAbs(m1().cal.jdUT - 2341982.479167) < 1e-6);
}

void TstUniversalTime::yearZeroLeavesRecordUntouched()
{
    // The year 0 is refused, by Calc_UT with an error naming it and by Calc_UTDate with no value.
    setRecord(QStringLiteral("01.01.0000"), QStringLiteral("12:00:00"), QStringLiteral("utc"), QStringLiteral("0"));
    // "keep", and the zone text left as written, show that the failed call wrote no field, not
    // even the zone fields a successful call rewrites.
    m1().entry.Eing[EingField::JulDatum] = QStringLiteral("keep");
    QString error;
    QVERIFY(!Module1::Calc_UT(m1().entry.Eing[EingField::GebDatum], &error).has_value());
    QVERIFY(error.contains(QStringLiteral("Jahr 0")));
    QCOMPARE(m1().entry.Eing[EingField::JulDatum], QStringLiteral("keep"));
    QCOMPARE(m1().entry.Eing[EingField::ZZ], QStringLiteral("utc"));
    QVERIFY(!Module1::Calc_UTDate(QStringLiteral("01.01.0000"), QStringLiteral("12:00:00"), 0).has_value());
}

void TstUniversalTime::outOfRangeLeavesRecordUntouched_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("longitude");
    // Each row gives an offset, longitude or time too large for any date to be written. For CET
    // -100, 12:00 - 100 h = -88 h, which is 08:00 four days earlier.
    QTest::newRow("pasted 30-digit zone") << "12:00:00"
                                          << "XYZ 999999999999999999999999999999"
                                          << "0"
                                          << "013.24.00 O";
    // Would chart 28.01.1980 for a birth on 01.02.1980.
    QTest::newRow("CET -100") << "12:00:00"
                              << "CET -100"
                              << "0"
                              << "013.24.00 O";
    QTest::newRow("summer hours 1e300") << "12:00:00"
                                        << "MEZ -1"
                                        << "1e300"
                                        << "013.24.00 O";
    QTest::newRow("LMT of a longitude of 1e20 degrees") << "12:00:00"
                                                        << "LMT"
                                                        << ""
                                                        << "100000000000000000000.00.00 O";
    // A stored time no day holds: no moment a date can be written for.
    QTest::newRow("time of 1e300 hours") << "1e300:00:00"
                                         << "UT 0"
                                         << "0"
                                         << "013.24.00 O";
}

void TstUniversalTime::outOfRangeLeavesRecordUntouched()
{
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(QString, longitude);
    setRecord(QStringLiteral("01.02.1980"), time, zone, summer, longitude);
    m1().entry.Eing[EingField::JulDatum] = QStringLiteral("keep");
    // A full copy taken before the call, so one comparison afterwards covers every field.
    const EingRecord before = m1().entry.Eing;
    QString error;
    QVERIFY(!Module1::Calc_UT(m1().entry.Eing[EingField::GebDatum], &error).has_value());
    // The same range message is expected whichever value is out of range.
    QCOMPARE(error, QStringLiteral("Eingabefehler! Wertebereich überschritten."));
    QCOMPARE(m1().entry.Eing, before);
}

void TstUniversalTime::localTrueTime()
{
    // LAT = LMT hours + the negated equation of time (about +16.4 min early in November).
    setRecord(QStringLiteral("03.11.2000"), QStringLiteral("12:00:00"), QStringLiteral("LAT"), QStringLiteral("0"),
        QStringLiteral("015.00.00 O"));
    QVERIFY(Module1::Calc_UT(m1().entry.Eing[EingField::GebDatum]).has_value());
    const double e = *Module1::equationOfTimeHours(*Module1::julianDay(u"03.11.2000", 12.0));
    QVERIFY(e > 0.27 && e < 0.28);
    // 15° East gives an LMT of -1 h, and LAT also subtracts e, about 0.27 to 0.28 h. So the
    // correction is -1 - e ≈ -1.27, and the zone text begins "LAT -1,2".
    QVERIFY(qAbs(m1().cal.UTzeitkorr - (-1.0 - e)) < 1e-9);
    QVERIFY(m1().entry.Eing[EingField::ZZ].startsWith(QStringLiteral("LAT -1,2")));
    QCOMPARE(m1().entry.Eing[EingField::SZ], QStringLiteral("0"));
    // deltaE gives exactly -e, apart from rounding.
    QVERIFY(qAbs(Module1::deltaE(u"03.11.2000"_qs, u"12:00:00"_qs, {}, {}) + e) < 1e-12);
}

void TstUniversalTime::calcUTDate_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("result");
    // From 31.12.1999 23:00, +1.5 h reaches 24.5 h, the next day; +0.5 h reaches 23.5 h on the
    // same day, which gives an empty date; -23.5 h reaches -0.5 h, the day before.
    QTest::newRow("next day") << 1.5 << "01.01.2000";
    QTest::newRow("same day") << 0.5 << "";
    QTest::newRow("previous day") << -23.5 << "30.12.1999";
}

void TstUniversalTime::calcUTDate()
{
    QFETCH(double, offset);
    QFETCH(QString, result);
    QCOMPARE(Module1::Calc_UTDate(QStringLiteral("31.12.1999"), QStringLiteral("23:00:00"), offset).value_or(u"x"_qs),
        result);
    const double field14 = QString(m1().entry.Eing[EingField::JulDatum]).replace(u',', u'.').toDouble();
    // 2451543.5 is the Julian day at 0h of 31.12.1999, so an offset of 1.5 must write 2451543.5 +
    // 24.5/24 ≈ 2451544.5208 to field 14.
    QVERIFY(qAbs(field14 - (2451543.5 + (23 + offset) / 24)) < 1e-6);
}

void TstUniversalTime::makeUTtime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("ut");
    // make_UTtime returns only the clock time, brought into the day: 23:30 + 5 h gives 04:30.
    QTest::newRow("summer -1") << "00:30:00"
                               << "MEZ -1"
                               << "-1"
                               << "22:30:00";
    QTest::newRow("summer +1 same as -1") << "00:30:00"
                                          << "MEZ -1"
                                          << "1"
                                          << "22:30:00";
    QTest::newRow("one word zone") << "00:30:00"
                                   << "UT"
                                   << "0"
                                   << "00:30:00";
    QTest::newRow("comma zone") << "12:00:00"
                                << "IST -5,5"
                                << "0"
                                << "06:30:00";
    QTest::newRow("wraps past midnight") << "23:30:00"
                                         << "EST 5"
                                         << "0"
                                         << "04:30:00";
    // 11°34'30" East: 46 min 18 s before UT.
    QTest::newRow("LMT stored without its leading zero") << "12:00:00"
                                                         << "LMT -,7717"
                                                         << "0"
                                                         << "11:13:42";
    QTest::newRow("LMT with its leading zero") << "12:00:00"
                                               << "LMT -0,7717"
                                               << "0"
                                               << "11:13:42";
    // A time that rounds up to 24:00:00 in whole seconds is written as 00:00:00.
    QTest::newRow("never 24:00:00") << "23:59:59.9999"
                                    << "UT 0"
                                    << "0"
                                    << "00:00:00";
}

void TstUniversalTime::makeUTtime()
{
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    setRecord(QStringLiteral("01.01.2000"), time, zone, summer);
    // Only the time is compared; the date just has to be valid.
    QTEST(Module1::make_UTtime(), "ut");
}

void TstUniversalTime::moz_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<double>("hours");
    // West counts positive and East negative, at one hour per 15°, so 13°24' East gives -13.4/15 =
    // -0.893333.
    QTest::newRow("15 west") << "015.00.00 W" << 1.0;
    QTest::newRow("15 east") << "015.00.00 O" << -1.0;
    // Extra blanks before the direction letter are accepted.
    QTest::newRow("two blanks west") << "015.00.00  W" << 1.0;
    QTest::newRow("13.24 east") << "13.24.00 O" << -0.893333;
}

void TstUniversalTime::moz()
{
    QFETCH(QString, longitude);
    QFETCH(double, hours);
    QVERIFY(qAbs(Module1::moz(longitude) - hours) < 1e-6);
}

void TstUniversalTime::zoneText_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    // Berlin summer time is two hours ahead of UT, so its text is "-2,0"; New York summer time is
    // four hours behind UT and gets a plus.
    QTest::newRow("Berlin summer") << "Europe/Berlin"
                                   << "01.07.2000"
                                   << "12:00:00" << true << "CEST -2,0";
    QTest::newRow("Berlin winter") << "Europe/Berlin"
                                   << "15.01.2000"
                                   << "12:00:00" << true << "CET -1,0";
    QTest::newRow("Kolkata half hour") << "Asia/Kolkata"
                                       << "01.01.2000"
                                       << "12:00:00" << true << "IST -5,5";
    QTest::newRow("New York summer") << "America/New_York"
                                     << "04.07.1990"
                                     << "12:00:00" << true << "EDT +4,0";
    // In the hour that occurs twice when summer time ends, the summer reading is taken; an hour
    // later only winter time is left.
    QTest::newRow("repeated hour takes summer time") << "Europe/Berlin"
                                                     << "29.10.2000"
                                                     << "02:30:00" << true << "CEST -2,0";
    QTest::newRow("after the repeated hour") << "Europe/Berlin"
                                             << "29.10.2000"
                                             << "03:30:00" << true << "CET -1,0";
    // Before standard time: the mean time of 13°24' East, not tzdata's Berlin value (-0,891).
    QTest::newRow("Julian date through the Julian day") << "Europe/Berlin"
                                                        << "01.01.1700 jul"
                                                        << "12:00:00" << true << "LMT -0,8933";
    // A failure gives ok false, an empty text and a non-empty error.
    QTest::newRow("unknown zone") << "Mars/Olympus"
                                  << "01.07.2000"
                                  << "12:00:00" << false << "";
    QTest::newRow("empty zone") << ""
                                << "01.07.2000"
                                << "12:00:00" << false << "";
    QTest::newRow("bad date") << "Europe/Berlin"
                              << "31.02.2000"
                              << "12:00:00" << false << "";
    QTest::newRow("bad time") << "Europe/Berlin"
                              << "01.07.2000"
                              << "25:00:00" << false << "";
}

void TstUniversalTime::zoneText()
{
    QFETCH(QString, zone);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, ok);
    // Country, longitude and latitude are the same for every row; the LMT-end lookup is left
    // empty.
    const Module1::ZoneTextResult r = Module1::zoneText(
        zone, date, time, QStringLiteral("DE"), QStringLiteral("13.24.00 O"), QStringLiteral("52.31.00 N"), {});
    QCOMPARE(r.ok, ok);
    QTEST(r.text, "text");
    QCOMPARE(r.error.isEmpty(), ok);
}

void TstUniversalTime::zoneOfferedIsZoneUsed_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ut");
    // Munich before 1893: tzdata knows only Berlin's mean time (0:53:28); the
    // place's own is 11°34'30" * 4 min = 0:46:18.
    QTest::newRow("Munich 1880") << "Europe/Berlin"
                                 << "01.03.1880"
                                 << "011.34.30 O"
                                 << "LMT -0,7717"
                                 << "11:13:42";
    // 13°24' East gives mean time 12:00 - 0:53:36 = 11:06:24, and West 74° gives 74/15 = 4.9333 h,
    // so 12:00 + 4:56 = 16:56.
    QTest::newRow("Berlin, Julian date") << "Europe/Berlin"
                                         << "01.01.1700 jul"
                                         << "013.24.00 O"
                                         << "LMT -0,8933"
                                         << "11:06:24";
    // West of Greenwich: 74° * 4 min = 4:56:00 after UT.
    QTest::newRow("New York 1850") << "America/New_York"
                                   << "01.01.1850"
                                   << "074.00.00 W"
                                   << "LMT +4,9333"
                                   << "16:56:00";
}

// The zone text offered for a place (the places window's question) is the one
// the chart is then computed with.
void TstUniversalTime::zoneOfferedIsZoneUsed()
{
    QFETCH(QString, zone);
    QFETCH(QString, date);
    QFETCH(QString, longitude);
    const Module1::ZoneTextResult offered = Module1::zoneText(
        zone, date, QStringLiteral("12:00:00"), QStringLiteral("DE"), longitude, QStringLiteral("48.08.00 N"), {});
    QVERIFY(offered.ok);
    QTEST(offered.text, "text");
    setRecord(date, QStringLiteral("12:00:00"), offered.text, QStringLiteral("0"), longitude);
    QTEST(Module1::Calc_UT(date).value_or(QString()), "ut");
    // Calc_UT keeps the offered text in field 11 unchanged, rather than rewriting it from the
    // longitude.
    QCOMPARE(m1().entry.Eing[EingField::ZZ], offered.text);
}

void TstUniversalTime::nonexistentTimeFallsBackBeforeLmtEndOnly()
{
    const QString gap = QStringLiteral("02:30:00"); // Berlin, 26.03.2000: clocks jump 02:00 -> 03:00
    // The lookup gives the LMT end date only for the country "XX" and an empty string for any
    // other.
    const auto ask = [&](const QString& lmtBis) {
        return Module1::zoneText(QStringLiteral("Europe/Berlin"), QStringLiteral("26.03.2000"), gap,
            QStringLiteral("XX"), QStringLiteral("13.24.00 O"), QStringLiteral("52.31.00 N"),
            [&](const QString& code) { return code == u"XX" ? lmtBis : QString(); });
    };
    // 26.03.2000 lies before the LMT end of 31.12.2005, so the time in the gap falls back to the
    // place's mean time instead of failing.
    const Module1::ZoneTextResult before = ask(QStringLiteral("31.12.2005"));
    QVERIFY(before.ok);
    QCOMPARE(before.text, QStringLiteral("LMT -0,8933"));

    // An LMT end before the date, or none at all, makes the gap time an error naming the zone.
    for (const QString& bis : {QStringLiteral("31.03.1893"), QString()}) {
        const Module1::ZoneTextResult after = ask(bis);
        QVERIFY(!after.ok);
        QVERIFY(after.text.isEmpty());
        QVERIFY(after.error.contains(QStringLiteral("gibt es in der Zeitzone Europe/Berlin nicht")));
    }
    // queryZone reports the same gap directly, as the Nonexistent status.
    const auto a = Module1::queryZone(QStringLiteral("Europe/Berlin"), 26, 3, 2000, false, 2, 30, 0);
    QCOMPARE(a.status, Module1::ZoneAnswer::Status::Nonexistent);
}

void TstUniversalTime::getZZNameReportsNonexistentTime()
{
    MessageSink::Recorder rec;
    // With no lookup, since init cleared it, the gap time gives an empty abbreviation and one
    // shown message that names the time.
    QVERIFY(Module1::Get_TZAbbriviation(QStringLiteral("Europe/Berlin"), QStringLiteral("26.03.2000"),
        QStringLiteral("02:30:00"), QStringLiteral("DE"), QStringLiteral("13.24.00 O"), QStringLiteral("52.31.00 N"))
                .isEmpty());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("02:30:00")));

    // With an LMT end after the date, Get_ZZName falls back to LMT for the gap time, and an
    // ordinary summer time still gives "CEST -2,0". Neither call adds a message, so the count
    // stays at one.
    Module1::setLmtBisLookup([](const QString&) { return QStringLiteral("31.12.2005"); });
    QCOMPARE(
        Module1::Get_ZZName(QStringLiteral("Europe/Berlin"), QStringLiteral("26.03.2000"), QStringLiteral("02:30:00"),
            QStringLiteral("DE"), QStringLiteral("13.24.00 O"), QStringLiteral("52.31.00 N")),
        QStringLiteral("LMT -0,8933"));
    QCOMPARE(
        Module1::Get_ZZName(QStringLiteral("Europe/Berlin"), QStringLiteral("01.07.2000"), QStringLiteral("12:00:00"),
            QStringLiteral("DE"), QStringLiteral("13.24.00 O"), QStringLiteral("52.31.00 N")),
        QStringLiteral("CEST -2,0"));
    QCOMPARE(rec.shown.size(), 1);
}

QTEST_GUILESS_MAIN(TstUniversalTime)
#include "tst_universaltime.moc"
