/*
 * Runs the derived-chart modes of DerivedModes against the real ephemeris files and engines, then
 * checks the resulting chart against Swiss Ephemeris calls the test makes itself. Each test first
 * writes a radix through setRadix, which computes and saves it the way the entry window does. It
 * then presses one mode and reads back the entry record fields and the chart positions. init sets
 * the resource paths and engine services before every test, and cleanup puts default services
 * back. Longitudes are compared with arc, and moments within millisecond windows, because the
 * engine writes tenths of a second while the chart keeps whole seconds.
 */
#include "core/Calendar.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "derived/BodyOnAngle.h"
#include "derived/DerivedModes.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"

#include <QTest>

#include <swephexp.h>

#include <cmath>
#include <cstdlib>

// Derived charts computed with the real engines of the resource folder.
class TestDerivedEngines : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sunOnAngle_data();
    void sunOnAngle();
    void bodyOnMeridian_data();
    void bodyOnMeridian();
    void bodyOnAngleCalendars_data();
    void bodyOnAngleCalendars();
    void septar();
    void equinoxAndIngress_data();
    void equinoxAndIngress();

private:
    // The default coordinates are 48°12' N, 16°22' E, the place for which the local true time in
    // sunOnAngle is worked out.
    void setRadix(const QString& date, const QString& time, const QString& zone,
        const QString& latitude = QStringLiteral("48.12.00 N"),
        const QString& longitude = QStringLiteral("016.22.00 O"));
};

namespace {

// Tolerance in degrees for every arc comparison: 0.01° is 36 arc seconds.
constexpr double kDegreeTolerance = 0.01;

// Distance of two longitudes in degrees, [0, 180].
double arc(double a, double b)
{
    // fmod of the absolute difference brings it into [0, 360), and the far side is folded back:
    // 350 and 10 give 340, which becomes 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}

void TestDerivedEngines::init()
{
    // Every test starts from a reset state with startup values for a fixed date, so results depend
    // neither on the order of tests nor on today's date.
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    s.tables.ephIndex = 3;
    // Without VK_TRANSITS_PROGRAM the services keep their default transits program, and the Septar
    // and equinox tests skip themselves.
    ChartServices services;
#ifdef VK_TRANSITS_PROGRAM
    services.transitsProgram = QStringLiteral(VK_TRANSITS_PROGRAM);
#endif
    ChartEngine::setServices(services);
}

void TestDerivedEngines::cleanup()
{
    // Default services go back into the engine's static setting so nothing set in init outlives
    // the test.
    ChartEngine::setServices(ChartServices());
}

void TestDerivedEngines::setRadix(
    const QString& date, const QString& time, const QString& zone, const QString& latitude, const QString& longitude)
{
    // The radix goes straight into the shared entry record. Name, place, title and country are
    // fixed, and only date, time, zone and coordinates vary between tests.
    EingRecord& e = m1().entry.Eing;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Test");
    e[EingField::NachName] = QStringLiteral("Radix");
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtBreite] = latitude;
    e[EingField::OrtLaenge] = longitude;
    e[EingField::Land] = QStringLiteral("AT");
    e[EingField::ZZ] = zone;
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::HTitel] = QStringLiteral("Radix");
    m1().entry.HTypNr = 0;
    e[EingField::Flags] = QString::number(Module1::HFlags_Encode());
    // The radix as the entry window leaves it: computed, then saved.
    QVERIFY(Module1::ShellAntwort(true));
    // The computed radix is then copied as the saved radix that the derived modes read.
    Module1::EingToTmp();
}

void TestDerivedEngines::sunOnAngle_data()
{
    // angle is the mode's angle number, and cusp is the Hs index of the matching house cusp: 0 for
    // AC, 6 for DC, 9 for MC.
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("cusp"); // index into Hs
    QTest::newRow("Sun on AC") << 0 << 0;
    QTest::newRow("Sun on DC") << 2 << 6;
    // The Sun on the MC needs no engine search: the chart moves to local true noon instead, as
    // checked at the end of the test.
    QTest::newRow("Sun on MC (no search)") << 1 << 9;
}

void TestDerivedEngines::sunOnAngle()
{
    QFETCH(int, angle);
    QFETCH(int, cusp);
    // The recorder collects every message the modes would show, so a silent success can be
    // asserted.
    MessageSink::Recorder rec;
    setRadix(QStringLiteral("21.06.1985"), QStringLiteral("12:00:00"), QStringLiteral("MEZ -1"));
    DerivedModes modes;
    QVERIFY(modes.SelPlMC(0, angle));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const ChartState& s = m1();
    QVERIFY2(std::fabs(s.chart.pl[0] - 90.0) < 1.0, qPrintable(QString::number(s.chart.pl[0]))); // solstice
    // The chosen cusp must carry the Sun to within 0.01°, which shows the moment was found for
    // this place.
    QVERIFY2(arc(s.chart.Hs[size_t(cusp)], s.chart.pl[0]) < kDegreeTolerance,
        qPrintable(QStringLiteral("cusp %1, Sun %2").arg(s.chart.Hs[size_t(cusp)]).arg(s.chart.pl[0])));
    if (angle == 1) {
        // Local true time of 16°22' E on 21.06.1985: -(16.3667 / 15) h plus
        // the equation of time (-1.6 min) gives -1.0626 h.
        const QString zone = s.entry.Eing[EingField::ZZ];
        QVERIFY2(zone.startsWith(QLatin1String("WOZ ")), qPrintable(zone));
        // The text after "WOZ " starts with the offset in hours and is compared to four decimals.
        QVERIFY2(std::fabs(TextHelpers::leadingNumber(zone.mid(4)) - -1.0626) < 0.0001, qPrintable(zone));
        // Only the zone changes to local true time; the clock time stays at noon.
        QCOMPARE(s.entry.Eing[EingField::GebZeit], QStringLiteral("12:00:00"));
    }
}

void TestDerivedEngines::bodyOnMeridian_data()
{
    // body is the library's planet number, passed unchanged to swe_rise_trans below (1 Moon, 4
    // Mars, 5 Jupiter); angle 1 is MC and 3 is IC.
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("date");
    // At 13.4 E, 52.5 N. On these days the lower transit comes first (the
    // engine's first line has no upper transit), or the upper one does (no
    // lower transit left on the first line's day for IC).
    QTest::newRow("Mars MC, lower transit first") << 4 << 1 << "12.05.1980";
    QTest::newRow("Moon MC, lower transit first") << 1 << 1 << "01.04.1985";
    QTest::newRow("Moon MC, next day") << 1 << 1 << "01.08.1985";
    QTest::newRow("Jupiter MC, lower transit first") << 5 << 1 << "15.10.1985";
    QTest::newRow("Moon MC, upper transit first") << 1 << 1 << "08.01.1985";
    QTest::newRow("Mars IC, lower transit first") << 4 << 3 << "08.01.1985";
    QTest::newRow("Moon IC, upper transit first") << 1 << 3 << "08.01.1985";
    QTest::newRow("Moon IC, next day") << 1 << 3 << "22.03.1985";
}

// The moment of the chart against the library's meridian transit from 0 h UT
// of the radix date.
void TestDerivedEngines::bodyOnMeridian()
{
    QFETCH(int, body);
    QFETCH(int, angle);
    QFETCH(QString, date);
    MessageSink::Recorder rec;
    // 52°30' N and 13°24' E, the same place as geopos below in decimal degrees.
    setRadix(date, QStringLiteral("12:00:00"), QStringLiteral("UT 0"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    DerivedModes modes;
    QVERIFY(modes.SelPlMC(body, angle));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));

    // The test's own library calls read the same DE431 files the engine is given in init.
    swe_set_ephe_path(const_cast<char*>(VK_RESOURCE_DIR "/DE431"));
    const QDate d = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    const double from = swe_julday(d.year(), d.month(), d.day(), 0.0, SE_GREG_CAL);
    double geopos[3] = {13.4, 52.5, 0.0};
    double moment = 0.0;
    char serr[AS_MAXCH] = {};
    // MC maps to the upper meridian transit and IC to the lower one.
    const int flag = angle == 1 ? SE_CALC_MTRANSIT : SE_CALC_ITRANSIT;
    // A return of 0 means the library found a transit; geopos holds longitude, latitude and
    // altitude in that order.
    QCOMPARE(swe_rise_trans(from, body, nullptr, SEFLG_SWIEPH, flag, geopos, 0.0, 0.0, &moment, serr), 0);
    // Julian day 2451545.0 is 12:00 UT on 1 January 2000. The remaining days turn into
    // milliseconds and are rounded, so 0.5 days later adds 43200000 ms.
    const QDateTime expected = QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC)
                                   .addMSecs(qint64(std::llround((moment - 2451545.0) * 86400000.0)));

    const EingRecord& e = m1().entry.Eing;
    // A found moment is always written as universal time.
    QCOMPARE(e[EingField::ZZ], QStringLiteral("UT 0"));
    const QDateTime got = QDateTime(QDate::fromString(e[EingField::GebDatum], QStringLiteral("dd.MM.yyyy")),
        QTime::fromString(e[EingField::GebZeit], QStringLiteral("HH:mm:ss")), Qt::UTC);
    // The engine writes tenths of a second, the chart cuts the seconds.
    const qint64 ms = got.msecsTo(expected);
    // ms is expected minus got. Cutting the seconds makes it positive by up to just under a
    // second, and the window leaves about 100 ms either side for the tenths.
    QVERIFY2(got.isValid() && ms > -100 && ms < 1100,
        qPrintable(e[EingField::GebDatum] + u' ' + e[EingField::GebZeit] + QStringLiteral(" against ")
            + expected.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss.zzz"))));
}

void TestDerivedEngines::bodyOnAngleCalendars_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("julianFlag"); // the chart's Julian flag set, as a stored chart may have it
    QTest::addColumn<bool>("julian"); // the calendar of the radix date
    // Each row here is paired with all four angles. The unmarked 1500 row checks that a date
    // before the reform selects the Julian calendar. The flag row checks that the chart's Julian
    // flag does the same for a date after the reform.
    const struct {
        const char* name;
        const char* date;
        bool flag;
        bool julian;
    } dates[] = {
        {"1500 jul", "01.03.1500 jul", false, true},
        {"1500 unmarked", "01.03.1500", false, true},
        {"1200 jul", "01.03.1200 jul", false, true},
        {"-500 jul", "01.03.-0500 jul", false, true},
        {"1700 jul", "10.05.1700 jul", false, true},
        {"1700 by the Julian flag", "10.05.1700", true, true},
        {"1990", "15.06.1990", false, false},
    };
    for (const auto& d : dates) {
        // These values also index flags[] in the test, so AC, MC, DC and IC must stay 0 to 3 in
        // that order.
        for (int angle : {BodyOnAngle::AC, BodyOnAngle::MC, BodyOnAngle::DC, BodyOnAngle::IC}) {
            QTest::addRow("Mars %s, %s", qPrintable(BodyOnAngle::angleName(angle)), d.name)
                << angle << QString::fromLatin1(d.date) << d.flag << d.julian;
        }
    }
}

// Mars on an angle of Paris against the library's rise, set and meridian
// transits from 0 h UT of the radix date in the radix's calendar: the moment
// (Julian day of the chart) and the date in the chart, which is in the radix's
// calendar ("01.03.1500 jul" for 01.03.1500 jul), marked " jul" after the
// reform.
void TestDerivedEngines::bodyOnAngleCalendars()
{
    QFETCH(int, angle);
    QFETCH(QString, date);
    QFETCH(bool, julianFlag);
    QFETCH(bool, julian);
    const QString latitude = QStringLiteral("48.51.12 N");
    const QString longitude = QStringLiteral("002.20.56 O");
    MessageSink::Recorder rec;
    // The flag is set before setRadix, so the radix is computed and saved with it.
    m1().entry.Flg_Jul = julianFlag;
    setRadix(date, QStringLiteral("12:00:00"), QStringLiteral("UT 0"), latitude, longitude);
    DerivedModes modes;
    QVERIFY(modes.SelPlMC(4, angle));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));

    swe_set_ephe_path(const_cast<char*>(VK_RESOURCE_DIR "/DE431"));
    // parseDateText gives day, month, year and whether " jul" was written; the calendar for the
    // library call comes from the row's julian column.
    const DateFields f = Module1::parseDateText(date);
    const int calendar = julian ? SE_JUL_CAL : SE_GREG_CAL;
    const double from = swe_julday(f.year, f.month, f.day, 0.0, calendar);
    double geopos[3] = {Module1::GeoToReal(longitude), Module1::GeoToReal(latitude), 0.0};
    // Rise and set are taken for the centre of the disc without refraction; the meridian transits
    // need neither bit.
    const int flags[] = {SE_CALC_RISE | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, SE_CALC_MTRANSIT,
        SE_CALC_SET | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION, SE_CALC_ITRANSIT};
    double moment = 0.0;
    char serr[AS_MAXCH] = {};
    QCOMPARE(swe_rise_trans(from, 4, nullptr, SEFLG_SWIEPH, flags[angle], geopos, 0.0, 0.0, &moment, serr), 0);

    // The engine writes tenths of a second, the chart cuts the seconds.
    const EingRecord& e = m1().entry.Eing;
    // The moment is compared with the chart's own Julian day in UT rather than its date text, so
    // the calendar plays no part in the time check.
    const double ms = (moment - m1().cal.jdUT) * 86400000.0;
    QVERIFY2(ms > -100 && ms < 1100,
        qPrintable(e[EingField::GebDatum] + u' ' + e[EingField::GebZeit] + QStringLiteral(": %1 ms off").arg(ms)));
    int year = 0, month = 0, day = 0;
    double hour = 0.0;
    swe_revjul(moment, calendar, &year, &month, &day, &hour);
    // The " jul" mark is expected only on Julian dates that had it in the radix or fall after the
    // reform. In the 1700 flag row, for example, the radix text has no mark but the chart's date
    // does.
    const bool mark = julian && (f.julMark || !Module1::isBeforeReform(day, month, year));
    QCOMPARE(e[EingField::GebDatum], Module1::formatDate(day, month, year, mark));
    QCOMPARE(e[EingField::ZZ], QStringLiteral("UT 0"));
}

void TestDerivedEngines::septar()
{
#ifndef VK_TRANSITS_PROGRAM
    // QSKIP ends the test here, so the rest runs only when the build defines the program.
    QSKIP("no transits engine in this build");
#endif
    MessageSink::Recorder rec;
    setRadix(QStringLiteral("15.03.1960"), QStringLiteral("12:00:00"), QStringLiteral("UT 0"));
    DerivedModes modes;
    QVERIFY(modes.SelSept());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const EingRecord& e = m1().entry.Eing;
    // The tenth Septar of a 1960 radix falls in 1969, and the search started the day before the
    // found date.
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("15.03.1969"));
    QCOMPARE(e[EingField::GebZeit], QStringLiteral("16:29:51"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("10.Septar"));
    QCOMPARE(modes.startDatum, QStringLiteral("14.03.1969"));
    // The Sun of the Septar chart stands on the radix Sun.
    QVERIFY2(arc(m1().chart.pl[0], TextHelpers::leadingNumber(modes.septbase)) < kDegreeTolerance,
        qPrintable(modes.septbase));
}

void TestDerivedEngines::equinoxAndIngress_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QDateTime>("moment"); // UT, +-1 s
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field2");
    // The Sun at 0° gives an equinox named as such, with the year in the second name field.
    // Another body gives an ingress named by body and degree.
    QTest::newRow("Sun 0 2000") << 0 << "0"
                                << "2000" << QDateTime(QDate(2000, 3, 20), QTime(7, 35, 15), Qt::UTC) << "Äquinoktium"
                                << "2000";
    QTest::newRow("Jupiter 90 2001") << 5 << "90"
                                     << "2001" << QDateTime(QDate(2001, 7, 13), QTime(0, 2, 39), Qt::UTC) << "Ju 90º"
                                     << "Ingress";
}

void TestDerivedEngines::equinoxAndIngress()
{
#ifndef VK_TRANSITS_PROGRAM
    QSKIP("no transits engine in this build");
#endif
    QFETCH(int, body);
    QFETCH(QString, degree);
    QFETCH(QString, year);
    QFETCH(QDateTime, moment);
    QFETCH(QString, name);
    QFETCH(QString, field2);
    MessageSink::Recorder rec;
    setRadix(QStringLiteral("04.06.1985"), QStringLiteral("14:30:00"), QStringLiteral("MEZ -1"));
    ChartState& s = m1();
    // SelAequinox takes no arguments and reads body, degree and year from the shared derived
    // parameters.
    s.derived.AequPl = body;
    s.derived.AequKl = degree;
    s.derived.AequJr = year;
    DerivedModes modes;
    QVERIFY(modes.SelAequinox());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const EingRecord& e = s.entry.Eing;
    const QDateTime got = QDateTime(QDate::fromString(e[EingField::GebDatum], QStringLiteral("dd.MM.yyyy")),
        QTime::fromString(e[EingField::GebZeit], QStringLiteral("HH:mm:ss")), Qt::UTC);
    // Both sides are in whole seconds, so one second either way is allowed.
    QVERIFY2(got.isValid() && std::llabs(got.secsTo(moment)) <= 1,
        qPrintable(e[EingField::GebDatum] + u' ' + e[EingField::GebZeit]));
    QCOMPARE(e[EingField::VorName], name);
    QCOMPARE(e[EingField::NachName], field2);
    // The body must stand on the degree that was asked for in the computed chart, for example
    // Jupiter at 90.
    QVERIFY2(arc(s.chart.pl[size_t(body)], degree.toDouble()) < kDegreeTolerance,
        qPrintable(QString::number(s.chart.pl[size_t(body)])));
}

QTEST_GUILESS_MAIN(TestDerivedEngines)
#include "tst_derivedengines.moc"
