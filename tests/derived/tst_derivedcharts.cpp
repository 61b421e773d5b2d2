/*
 * Feeds dates, times, numbers and captured engine replies to the static helpers of
 * EngineMomentText, BodyOnAngle, TimeStep, SeptarChart and AequinoxChart, and compares the strings
 * they build or read. Each pair of slots works the same way: the _data slot adds named rows, and
 * the slot of the same name fetches one row and calls one helper with it. Helpers that can refuse
 * return std::optional, and an empty expected date, time or result marks a row that must come back
 * empty. Command strings are compared character for character, blanks included.
 */
#include "derived/AequinoxChart.h"
#include "derived/BodyOnAngle.h"
#include "derived/EngineMoment.h"
#include "derived/SeptarChart.h"
#include "derived/TimeStep.h"

#include <QFile>
#include <QTest>

// The engine commands and reply readers of the derived charts and the time
// step, without an engine.
class TestDerivedCharts : public QObject {
    Q_OBJECT

private slots:
    void engineMoment_data();
    void engineMoment();
    void bodyOnAngleCommand_data();
    void bodyOnAngleCommand();
    void bodyOnAngleEngineDate_data();
    void bodyOnAngleEngineDate();
    void bodyOnAngleReply_data();
    void bodyOnAngleReply();
    void capturedRiseReply();
    void timeStep_data();
    void timeStep();
    void stepValue_data();
    void stepValue();
    void septarStartDate_data();
    void septarStartDate();
    void septarNumber_data();
    void septarNumber();
    void septarCommandAndReply();
    void aequinoxCommand_data();
    void aequinoxCommand();
    void aequinoxInput_data();
    void aequinoxInput();
    void aequinoxReply_data();
    void aequinoxReply();
};

void TestDerivedCharts::engineMoment_data()
{
    // date and time as the engine writes them, with blanks, one-digit fields and fractions of a
    // second.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("wantDate"); // empty: refused
    QTest::addColumn<QString>("wantTime");
    // Day and hour get a leading zero, and surrounding blanks are dropped.
    QTest::newRow("one-digit day after a blank") << " 4.06.1985"
                                                 << "  21:03:44.1"
                                                 << "04.06.1985"
                                                 << "21:03:44";
    QTest::newRow("fraction cut, not rounded") << "15.03.1969"
                                               << "16:29:51.9"
                                               << "15.03.1969"
                                               << "16:29:51";
    QTest::newRow("one-digit hour") << "7.10.2023"
                                    << " 5:04:03"
                                    << "07.10.2023"
                                    << "05:04:03";
    QTest::newRow("negative year") << "21.03.-0044"
                                   << "10:00:00"
                                   << "21.03.-0044"
                                   << "10:00:00";
    // A dash stands for no event and yields no moment.
    QTest::newRow("none found") << "-"
                                << "-"
                                << ""
                                << "";
    // A year of three digits is refused rather than padded.
    QTest::newRow("truncated old column") << ",15.03.196"
                                          << "16:29:51"
                                          << ""
                                          << "";
    QTest::newRow("31 April") << "31.04.2001"
                              << "10:00:00"
                              << ""
                              << "";
    // Accepted because 1900 has a 29 February in the Julian calendar, while 31 April exists in
    // neither calendar.
    QTest::newRow("29 February 1900 (Julian possible)") << "29.02.1900"
                                                        << "10:00:00"
                                                        << "29.02.1900"
                                                        << "10:00:00";
    // Year 0 and hour 24 lie outside the accepted ranges.
    QTest::newRow("year 0") << "01.01.0000"
                            << "10:00:00"
                            << ""
                            << "";
    QTest::newRow("hour 24") << "01.01.2000"
                             << "24:00:00"
                             << ""
                             << "";
    QTest::newRow("garbage") << "Warnung"
                             << "x"
                             << ""
                             << "";
}

void TestDerivedCharts::engineMoment()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, wantDate);
    QFETCH(QString, wantTime);
    const std::optional<EngineMoment> m = EngineMomentText::moment(date, time);
    // A row with an empty expected date must return no moment at all.
    QCOMPARE(m.has_value(), !wantDate.isEmpty());
    if (m) {
        QCOMPARE(m->date, wantDate);
        QCOMPARE(m->time, wantTime);
    }
}

void TestDerivedCharts::bodyOnAngleCommand_data()
{
    // body goes into -p, and angle picks the search: 1 and 3 ask for transits with -metr, while 0
    // and 2 ask for rise and set with -disccenter -norefrac.
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<QString>("command");
    // 058.22.48 W, 34.36.00 S: -(58 + 22/60 + 48/3600) = -58.38, -34.6.
    QTest::newRow("Moon MC, west and south")
        << 1 << 1 << "04.06.1985" << -58.38 << -34.6 << " -metr -p1 -b04.06.1985 -geopos-58.38,-34.6,0 -n2 -g,   -head";
    // The rise form has two blanks before -g, where the transit form has one.
    QTest::newRow("Venus DC, Berlin") << 3 << 2 << "04.06.1985" << 13.4 << 52.5
                                      << " -rise -p3 -b04.06.1985 -geopos13.4,52.5,0 -n2  -g,   -head -disccenter "
                                         "-norefrac";
    // Longitude is rounded to seven decimals: 16.366666666666667 becomes 16.3666667, and 0.0
    // prints as 0.
    QTest::newRow("seven decimals at most") << 5 << 0 << "01.01.2000" << 16.366666666666667 << 48.2
                                            << " -rise -p5 -b01.01.2000 -geopos16.3666667,48.2,0 -n2  -g,   -head "
                                               "-disccenter -norefrac";
    // A date already joined to its Julian mark passes into -b unchanged.
    QTest::newRow("Julian date in the engine's form")
        << 9 << 3 << "10.05.1700jul" << 0.0 << 0.0 << " -metr -p9 -b10.05.1700jul -geopos0,0,0 -n2 -g,   -head";
}

void TestDerivedCharts::bodyOnAngleEngineDate_data()
{
    QTest::addColumn<QString>("date");
    // julian is the chart's calendar flag and decides the mark whatever the text says: with the
    // flag false, a jul in the text is dropped.
    QTest::addColumn<bool>("julian");
    QTest::addColumn<QString>("engineDate"); // empty: refused
    // The engine reads the calendar word only joined to the date: given as a
    // word of its own it answers "illegal option jul".
    QTest::newRow("Julian mark after the reform") << "10.05.1700 jul" << true << "10.05.1700jul";
    QTest::newRow("Julian before the reform, no mark") << "01.03.1500" << true << "01.03.1500jul";
    QTest::newRow("Julian by the chart's flag after the reform") << "15.06.1990" << true << "15.06.1990jul";
    QTest::newRow("negative year") << "01.03.-0500 jul" << true << "01.03.-0500jul";
    QTest::newRow("Gregorian") << "15.06.1990" << false << "15.06.1990";
    QTest::newRow("mark read as Gregorian") << "15.06.1990 jul" << false << "15.06.1990";
    // 29 February passes in 1500 Julian, a leap year there, and fails in 1900 Gregorian, which has
    // no leap day.
    QTest::newRow("29 February 1500 Julian") << "29.02.1500 jul" << true << "29.02.1500jul";
    QTest::newRow("29 February 1900 Gregorian") << "29.02.1900" << false << "";
    QTest::newRow("year 0") << "01.01.0000" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestDerivedCharts::bodyOnAngleEngineDate()
{
    QFETCH(QString, date);
    QFETCH(bool, julian);
    QFETCH(QString, engineDate);
    const std::optional<QString> got = BodyOnAngle::engineDate(date, julian);
    // A refused date compares as an empty string and must also hold no value.
    QCOMPARE(got.value_or(QString()), engineDate);
    QCOMPARE(got.has_value(), !engineDate.isEmpty());
}

void TestDerivedCharts::bodyOnAngleCommand()
{
    QFETCH(int, body);
    QFETCH(int, angle);
    QFETCH(QString, date);
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(QString, command);
    QCOMPARE(BodyOnAngle::command(body, angle, date, longitude, latitude), command);
}

void TestDerivedCharts::bodyOnAngleReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("date"); // empty: nothing usable
    QTest::addColumn<QString>("time");
    // One transit line: the fields after mtransit hold the upper transit and those after itransit
    // the lower. MC (1) reads the first pair and IC (3) the second, with seconds cut to whole.
    const QString metr = QStringLiteral("\nmtransit , 4.06.1985,  12:12:50.3    ,itransit , 5.06.1985,  00:35:10.0\n");
    QTest::newRow("MC") << metr << 1 << "04.06.1985"
                        << "12:12:50";
    QTest::newRow("IC") << metr << 3 << "05.06.1985"
                        << "00:35:10";
    // A dash in the MC fields gives no answer, even though the IC fields of that line hold a time.
    QTest::newRow("MC missing that day")
        << "\nmtransit ,         -,           -    ,itransit , 4.06.1985,  12:12:50.3\n"
        << 1 << ""
        << "";
    // Mars on 12.05.1980 at 13.4 E, 52.5 N: the lower transit comes first.
    const QString lowerFirst
        = QStringLiteral("\nmtransit ,         -,           -    ,itransit ,12.05.1980,  06:06:02.9\n"
                         "mtransit ,12.05.1980,  18:04:41.4    ,itransit ,13.05.1980,  06:03:20.3\n");
    // MC passes over the first line, whose upper transit is a dash, and takes the next line's
    // time; IC stays with the first line.
    QTest::newRow("MC from the second line") << lowerFirst << 1 << "12.05.1980"
                                             << "18:04:41";
    QTest::newRow("IC from the first line") << lowerFirst << 3 << "12.05.1980"
                                            << "06:06:02";
    QTest::newRow("empty reply") << "" << 0 << ""
                                 << "";
    // Text without the expected fields gives no moment.
    QTest::newRow("engine error text") << "error: date out of range\n"
                                       << 2 << ""
                                       << "";
    // For angle 2 (DC), the set field of a rise line is taken.
    QTest::newRow("old fixed columns do not matter")
        << "\nrise     ,15.03.1960,  05:59:01.0    ,set      ,15.03.1960,  17:54:12.3\n"
        << 2 << "15.03.1960"
        << "17:54:12";
}

void TestDerivedCharts::bodyOnAngleReply()
{
    QFETCH(QString, reply);
    QFETCH(int, angle);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const std::optional<EngineMoment> m = BodyOnAngle::readReply(reply, angle);
    QCOMPARE(m.has_value(), !date.isEmpty());
    if (m) {
        QCOMPARE(m->date, date);
        QCOMPARE(m->time, time);
    }
}

void TestDerivedCharts::capturedRiseReply()
{
    // The engine's rise search for the Moon on 04.06.1985 at 16.3666667 E,
    // 48.2 N: no rise on the first line, its set before the next rise.
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/derived/rise_moon_04.06.1985.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString reply = QString::fromUtf8(f.readAll());
    // AC comes from the rise field and DC from the set field of the same reply.
    const auto ac = BodyOnAngle::readReply(reply, BodyOnAngle::AC);
    const auto dc = BodyOnAngle::readReply(reply, BodyOnAngle::DC);
    QVERIFY(ac && dc);
    QCOMPARE(ac->date, QStringLiteral("04.06.1985"));
    QCOMPARE(ac->time, QStringLiteral("21:03:44"));
    QCOMPARE(dc->date, QStringLiteral("04.06.1985"));
    QCOMPARE(dc->time, QStringLiteral("03:25:32"));
}

void TestDerivedCharts::timeStep_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("unit"); // row of "Jahr", "Monat", "Tag", "Std", "Min", "Sek"
    QTest::addColumn<QString>("wantDate");
    QTest::addColumn<QString>("wantTime");
    // The step is value times hoursPerUnit(unit), applied to the moment; value 1 with unit 3 is
    // one hour.
    QTest::newRow("hour into a leap day") << "28.02.2000"
                                          << "23:30:00"
                                          << "1" << 3 << "29.02.2000"
                                          << "00:30:00";
    QTest::newRow("day back, 1900 no leap year") << "01.03.1900"
                                                 << "12:00:00"
                                                 << "-1" << 2 << "28.02.1900"
                                                 << "12:00:00";
    // A month counts as 30 days: 15 January plus 60 days is 16 March 2021 (16 days left in
    // January, 28 in February, 16 in March).
    QTest::newRow("two months of 30 days") << "15.01.2021"
                                           << "12:00:00"
                                           << "2" << 1 << "16.03.2021"
                                           << "12:00:00";
    // A year counts as 365 days, so across 1992's leap day it ends one calendar day early.
    QTest::newRow("year of 365 days across 29 February") << "15.01.1992"
                                                         << "12:00:00"
                                                         << "1" << 0 << "14.01.1993"
                                                         << "12:00:00";
    // One day over the reform skips 5 to 14 October 1582, in both directions.
    QTest::newRow("calendar reform forward") << "04.10.1582"
                                             << "12:00:00"
                                             << "1" << 2 << "15.10.1582"
                                             << "12:00:00";
    QTest::newRow("calendar reform back") << "15.10.1582"
                                          << "12:00:00"
                                          << "-1" << 2 << "04.10.1582"
                                          << "12:00:00";
    // A date marked jul stays in the Julian calendar past 1582 and keeps its mark.
    QTest::newRow("Julian mark after 1582 stays Julian") << "10.05.1700 jul"
                                                         << "12:00:00"
                                                         << "1" << 2 << "11.05.1700 jul"
                                                         << "12:00:00";
    // 1700 has a 29 February only in the Julian calendar.
    QTest::newRow("Julian leap day 1700") << "28.02.1700 jul"
                                          << "12:00:00"
                                          << "1" << 2 << "29.02.1700 jul"
                                          << "12:00:00";
    QTest::newRow("comma value: 90 minutes") << "01.01.2000"
                                             << "12:00:00"
                                             << "1,5" << 3 << "01.01.2000"
                                             << "13:30:00";
    QTest::newRow("minute into the new year") << "31.12.1999"
                                              << "23:59:30"
                                              << "1" << 4 << "01.01.2000"
                                              << "00:00:30";
    QTest::newRow("second back into the old year") << "01.01.2000"
                                                   << "00:00:00"
                                                   << "-1" << 5 << "31.12.1999"
                                                   << "23:59:59";
    // Fractions of a second round to the nearest second: 0.4 s stays, 0.6 s moves by one.
    QTest::newRow("0.4 s never moves") << "01.01.2000"
                                       << "12:00:00"
                                       << "0.4" << 5 << "01.01.2000"
                                       << "12:00:00";
    QTest::newRow("0.6 s moves one second") << "01.01.2000"
                                            << "12:00:00"
                                            << "0.6" << 5 << "01.01.2000"
                                            << "12:00:01";
    // An unreadable value steps by 0, but the time still comes back with two digits per field.
    QTest::newRow("no number: same moment, normal form") << "01.01.2000"
                                                         << "9:5:0"
                                                         << "x" << 3 << "01.01.2000"
                                                         << "09:05:00";
    // An empty date returns no moment at all.
    QTest::newRow("unreadable date") << ""
                                     << "12:00:00"
                                     << "1" << 3 << ""
                                     << "";
}

void TestDerivedCharts::timeStep()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, value);
    QFETCH(int, unit);
    QFETCH(QString, wantDate);
    QFETCH(QString, wantTime);
    // The value text and the unit row combine into hours before the step.
    const auto m = TimeStep::step(date, time, TimeStep::readValue(value) * TimeStep::hoursPerUnit(unit));
    QCOMPARE(m.has_value(), !wantDate.isEmpty());
    if (m) {
        QCOMPARE(m->date, wantDate);
        QCOMPARE(m->time, wantTime);
    }
}

void TestDerivedCharts::stepValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // negated is the text for the opposite step, built from the whole part only: 1.5 gives -1, 2,7
    // gives -2 and 0.5 gives 0.
    QTest::addColumn<QString>("negated");
    QTest::newRow("1") << "1" << 1.0 << "-1";
    QTest::newRow("-3") << "-3" << -3.0 << "3";
    QTest::newRow("1.5") << "1.5" << 1.5 << "-1";
    QTest::newRow("2,7") << "2,7" << 2.7 << "-2";
    QTest::newRow("0.5") << "0.5" << 0.5 << "0";
    QTest::newRow("no number") << "abc" << 0.0 << "0";
    // Reading stops at the first non-number, so 3 Std gives 3.
    QTest::newRow("number then text") << "3 Std" << 3.0 << "-3";
}

void TestDerivedCharts::stepValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, negated);
    QCOMPARE(TimeStep::readValue(text), value);
    QCOMPARE(TimeStep::negatedValueText(text), negated);
}

void TestDerivedCharts::septarStartDate_data()
{
    QTest::addColumn<QString>("radix");
    // For n above 0 the start year is the radix year + n - 1, for n below 0 it is the radix year +
    // n + 1, and the start day is one day before the radix day: n 7 from 10.08.1975 gives
    // 09.08.1981.
    QTest::addColumn<double>("n");
    QTest::addColumn<QString>("start"); // empty: cannot be used
    QTest::newRow("7th") << "10.08.1975" << 7.0 << "09.08.1981";
    // n -2 from 1975 gives 1975 - 2 + 1 = 1974.
    QTest::newRow("negative number") << "10.08.1975" << -2.0 << "09.08.1974";
    // The day before 1 March in leap year 1984 is 29 February, and the day before 1 January falls
    // in the year before.
    QTest::newRow("1 March to 29 February") << "01.03.1980" << 5.0 << "29.02.1984";
    QTest::newRow("29 February in a common year") << "29.02.1972" << 3.0 << "28.02.1974";
    QTest::newRow("1 January to the year before") << "01.01.2001" << 10.0 << "31.12.2009";
    QTest::newRow("10th") << "15.03.1960" << 10.0 << "14.03.1969";
    QTest::newRow("1st: the radix year") << "15.03.1960" << 1.0 << "14.03.1960";
    QTest::newRow("-1: the radix year") << "15.03.1960" << -1.0 << "14.03.1960";
    QTest::newRow("-3") << "15.03.1960" << -3.0 << "14.03.1958";
    // 2.5 uses its whole part 2: 1960 + 2 - 1 = 1961.
    QTest::newRow("2.5: whole part of year + 1.5") << "15.03.1960" << 2.5 << "14.03.1961";
    QTest::newRow("Julian mark kept") << "10.05.1700 jul" << 10.0 << "09.05.1709 jul";
    // A bare year, or a day that does not exist, yields no start date.
    QTest::newRow("unreadable date") << "1960" << 10.0 << "";
    QTest::newRow("31 April") << "31.04.1960" << 10.0 << "";
}

void TestDerivedCharts::septarStartDate()
{
    QFETCH(QString, radix);
    QFETCH(double, n);
    QFETCH(QString, start);
    const std::optional<QString> got = SeptarChart::startDate(radix, n);
    QCOMPARE(got.value_or(QString()), start);
}

void TestDerivedCharts::septarNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("10") << "10" << true;
    QTest::newRow("-2") << "-2" << true;
    QTest::newRow("2.5") << "2.5" << true;
    // Only 0 and text without a number are refused; fractions and negatives pass.
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no number") << "abc" << false;
}

void TestDerivedCharts::septarNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(SeptarChart::number(text).has_value(), accepted);
}

void TestDerivedCharts::septarCommandAndReply()
{
    // longitudeText rounds to seven decimals, writes a comma, and drops trailing zeros along with
    // an empty fraction.
    QCOMPARE(SeptarChart::longitudeText(354.91628055), QStringLiteral("354,9162806"));
    QCOMPARE(SeptarChart::longitudeText(120.0), QStringLiteral("120"));
    QCOMPARE(SeptarChart::longitudeText(0.5), QStringLiteral("0,5"));
    // The command embeds the longitude text and the start date unchanged.
    QCOMPARE(SeptarChart::command(QStringLiteral("354,9162806"), QStringLiteral("14.03.1969")),
        QStringLiteral(" -loc -p0 -lon354,9162806 -b14.03.1969 -ut0 -head"));
    // A reply line needs both date and time; the UT after them is passed over.
    const auto m = SeptarChart::readReply(QStringLiteral("15.03.1969 16:29:51 UT\n"));
    QVERIFY(m);
    QCOMPARE(m->date, QStringLiteral("15.03.1969"));
    QCOMPARE(m->time, QStringLiteral("16:29:51"));
    // A date without a time, or error text, yields nothing.
    QVERIFY(!SeptarChart::readReply(QStringLiteral("15.03.1969\n")));
    QVERIFY(!SeptarChart::readReply(QStringLiteral("Shell-Fehler\n")));
}

void TestDerivedCharts::aequinoxCommand_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("command");
    // The year becomes 1 January of that year in -b, with fixed spacing between the options.
    QTest::newRow("Jupiter 90 2001") << 5 << "90"
                                     << "2001"
                                     << "  -loc   -p5   -lon90   -b01.01.2001  -ut0   -N1  -fdtp";
    QTest::newRow("start values, 54 characters") << 0 << "0"
                                                 << "1980"
                                                 << "  -loc   -p0   -lon0   -b01.01.1980  -ut0   -N1  -fdtp";
    // Bodies 10, 11 and 12 take the letters m, t and A after -p instead of a number.
    QTest::newRow("mean node") << 10 << "0"
                               << "2000"
                               << "  -loc   -pm   -lon0   -b01.01.2000  -ut0   -N1  -fdtp";
    QTest::newRow("true node") << 11 << "0"
                               << "2000"
                               << "  -loc   -pt   -lon0   -b01.01.2000  -ut0   -N1  -fdtp";
    QTest::newRow("Lilith") << 12 << "0"
                            << "2000"
                            << "  -loc   -pA   -lon0   -b01.01.2000  -ut0   -N1  -fdtp";
}

void TestDerivedCharts::aequinoxCommand()
{
    QFETCH(int, body);
    QFETCH(QString, degree);
    QFETCH(QString, year);
    QFETCH(QString, command);
    QCOMPARE(AequinoxChart::command(body, degree, year), command);
}

void TestDerivedCharts::aequinoxInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // "refused": not taken
    QTest::newRow("degree 0") << "degree"
                              << "0"
                              << "0";
    // A degree is trimmed and kept with its comma or point as typed.
    QTest::newRow("degree with comma") << "degree"
                                       << " 15,5 "
                                       << "15,5";
    QTest::newRow("degree with point") << "degree"
                                       << "359.9"
                                       << "359.9";
    // Degrees must lie from 0 up to, but not including, 360.
    QTest::newRow("degree 360") << "degree"
                                << "360"
                                << "refused";
    QTest::newRow("negative degree") << "degree"
                                     << "-1"
                                     << "refused";
    // Trailing text makes the degree refused rather than cut off.
    QTest::newRow("degree with text") << "degree"
                                      << "90; x"
                                      << "refused";
    QTest::newRow("empty degree") << "degree"
                                  << ""
                                  << "refused";
    QTest::newRow("year") << "year"
                          << "2001"
                          << "2001";
    // An empty year is accepted and comes back empty.
    QTest::newRow("empty year: the radix's") << "year"
                                             << ""
                                             << "";
    QTest::newRow("negative year") << "year"
                                   << "-44"
                                   << "-44";
    // A jul mark is dropped from the year.
    QTest::newRow("Julian year") << "year"
                                 << "1500 jul"
                                 << "1500";
    // Year 0, extra words and fractions are refused.
    QTest::newRow("year 0") << "year"
                            << "0"
                            << "refused";
    QTest::newRow("year with text") << "year"
                                    << "2001 -p1"
                                    << "refused";
    QTest::newRow("decimal year") << "year"
                                  << "2001.5"
                                  << "refused";
}

void TestDerivedCharts::aequinoxInput()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, value);
    const std::optional<QString> got
        = kind == QLatin1String("degree") ? AequinoxChart::degree(text) : AequinoxChart::year(text);
    // A refusal compares as the word refused.
    QCOMPARE(got.value_or(QStringLiteral("refused")), value);
}

void TestDerivedCharts::aequinoxReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // A command line followed by five empty lines, so the result sits on the seventh line (index
    // 6).
    const QString head = QStringLiteral("-edir x -loc -p0 -lon0 -b01.01.2000 -ut0 -N1 -fdtp\n\n\n\n\n\n");
    QTest::newRow("line 6") << head + QStringLiteral("20.03.2000, 07:35:15 UT\n") << "20.03.2000"
                            << "07:35:15";
    // Replies shorter than seven lines give nothing.
    QTest::newRow("fewer than seven lines") << QStringLiteral("a\nb\n") << ""
                                            << "";
    // Date and time on the result line must be separated by a comma.
    QTest::newRow("no comma") << head + QStringLiteral("20.03.2000 07:35:15\n") << ""
                              << "";
    QTest::newRow("garbage on line 6") << head + QStringLiteral("Warnung, nichts\n") << ""
                                       << "";
}

void TestDerivedCharts::aequinoxReply()
{
    QFETCH(QString, reply);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const auto m = AequinoxChart::readReply(reply);
    // An empty expected date means the reply must be refused.
    QCOMPARE(m.has_value(), !date.isEmpty());
    if (m) {
        QCOMPARE(m->date, date);
        QCOMPARE(m->time, time);
    }
}

QTEST_GUILESS_MAIN(TestDerivedCharts)
#include "tst_derivedcharts.moc"
