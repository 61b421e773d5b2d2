/*
 * Checks a transit and eclipse search engine two ways: against its own Swiss Ephemeris calls and
 * against fixed expected text. The helpers run the command-line program with the ephemeris folder
 * added, split its output into lines and turn calendar dates into Julian days. They also scan
 * independently with swe_calc_ut and bisection, so each event from TransitSearch::search can be
 * matched to within one second. The other slots cover impossible and bounded searches, argument
 * error messages, number, degree and date texts, header and column layout, count and direction,
 * ephemeris fallback warnings and eclipse listings. Qt Test pairs each slot ending in _data with
 * the slot of the same name, which it feeds row by row.
 */
#include "transits/engine/EclipseSearch.h"
#include "transits/engine/SweEphemeris.h"
#include "transits/engine/TransitSearch.h"
#include "transits/engine/TransitsArguments.h"
#include "transits/engine/TransitsProgram.h"
#include "transits/engine/TransitsReply.h"

#include <QTest>

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace {

// The folder comes from a build-time macro. It ends in a slash because runEngine glues it straight
// after "-edir" with no blank, giving the single word "-edir<folder>/".
const QString kFolder = QStringLiteral(VK_RESOURCE_DIR "/DE431/");
// Julian days count in days, so one second is 1/86400 of a day. This is the tolerance when engine
// events are compared with the bisection events.
constexpr double kSecond = 1.0 / 86400.0;

// Splitting with SkipEmptyParts means doubled blanks in a command never produce empty words. The
// folder word is added last, which is why the header tests expect lines[0] to be the command plus
// " -edir" plus the folder plus a trailing blank.
ProgramOutput runEngine(const QString& command)
{
    QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    words << QStringLiteral("-edir") + kFolder;
    return TransitsProgram::run(words);
}

// Output that ends with a line feed yields one empty piece after the last line. Every line count
// in these tests therefore includes that extra element.
QStringList outLines(const ProgramOutput& o)
{
    return QString::fromUtf8(o.out).split(u'\n');
}

// Gives midnight (hour 0) of the date through TransitsReply::julianDay. The scan ranges therefore
// use the same calendar conversion as the engine, including the years 1500 and -500.
double julian(int y, int m, int d)
{
    EngineDate date;
    date.year = y;
    date.month = m;
    date.day = d;
    return TransitsReply::julianDay(date, 0);
}

// The sought value at t, straight from the library: A - B - x (or A - x) in
// (-180, 180], or the speed of A minus x.
double sought(const SearchSpec& s, double t)
{
    // swe_calc_ut fills six values: longitude, latitude and distance, then their speeds. a[3] is
    // the longitude speed in degrees per day.
    double a[6] = {};
    double b[6] = {};
    char serr[AS_MAXCH] = {};
    // SEFLG_SPEED is needed for a[3] to be filled. SEFLG_SWIEPH asks for the Swiss Ephemeris
    // files, the same source the engine must report using.
    swe_calc_ut(t, s.bodyA, SEFLG_SWIEPH | SEFLG_SPEED, a, serr);
    // The speed case is not wrapped. For example, Venus at -0.3 °/day with x 0 gives -0.3, and the
    // sign flips at each station.
    if (s.speed)
        return a[3] - s.x;
    double lon = a[0];
    // A negative bodyB means one body alone, measured against x only.
    if (s.bodyB >= 0) {
        swe_calc_ut(t, s.bodyB, SEFLG_SWIEPH | SEFLG_SPEED, b, serr);
        lon -= b[0];
    }
    // std::fmod keeps the sign of its first argument, so d lies in (-360, 360) before the two
    // corrections. Example: A at 10 and x 350 give fmod(-340) = -340, and adding 360 gives 20. A
    // at 350 and x 0 give 350, and subtracting 360 gives -10.
    double d = std::fmod(lon - s.x, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

// The test's own search: small fixed steps, each sign change (not the jump at
// ±180 degrees) halved down to 0.1 ms.
QList<double> bisectionEvents(const SearchSpec& s, double from, double to, double step)
{
    // f is sampled at from, from+step and so on. A sign change with a jump under 90 degrees
    // brackets a root. A larger jump is the wrap from about +180 to -180 (for example 179 to -179
    // differs by 358) and is skipped. Two roots within one step cancel out and are missed, so each
    // data row picks a step shorter than the gap between its events.
    QList<double> events;
    double t0 = from;
    double f0 = sought(s, t0);
    while (t0 < to) {
        // The last step is clamped so the scan never samples beyond to.
        const double t1 = std::min(t0 + step, to);
        const double f1 = sought(s, t1);
        // A value of exactly 0 counts as non-negative, the same test the bisection below uses.
        if ((f0 < 0) != (f1 < 0) && std::fabs(f1 - f0) < 90) {
            double a = t0;
            double b = t1;
            double fa = f0;
            // a always stays on fa's side of zero and b on the other, so the root stays between
            // them. 1e-9 days is about 86 microseconds, far below the one-second tolerance.
            while (b - a > 1e-9) {
                const double m = (a + b) / 2;
                const double fm = sought(s, m);
                if ((fm < 0) == (fa < 0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            events << (a + b) / 2;
        }
        // f1 is carried forward, so each scan point is computed only once.
        t0 = t1;
        f0 = f1;
    }
    return events;
}

// The blank reduction and split with which the eclipse lists read a lunar line.
QStringList lunarFields(QString line)
{
    // Tabs become blanks. Replacing three blanks and then two turns any run of two to four blanks
    // into one, so the kind, date and time land at fixed indexes. Runs of five or more can leave
    // more than one blank.
    line.replace(u'\t', u' ');
    line.replace(QStringLiteral("   "), QStringLiteral(" "));
    line.replace(QStringLiteral("  "), QStringLiteral(" "));
    return line.split(u' ');
}

}

// Qt Test runs each private slot as one test function. The moc output included at the end supplies
// the Q_OBJECT code for this class, which lives in a .cpp file.
class TestTransitsEngine : public QObject {
    Q_OBJECT

private slots:
    void searchesAgreeWithBisection_data();
    void searchesAgreeWithBisection();
    void impossibleSearches_data();
    void impossibleSearches();
    void boundedSearchesCountTheirWork();
    void boundedSearchReply_data();
    void boundedSearchReply();
    void argumentErrors_data();
    void argumentErrors();
    void numberTexts_data();
    void numberTexts();
    void degreeTexts_data();
    void degreeTexts();
    void dateTimeTexts_data();
    void dateTimeTexts();
    void conjunctionReply();
    void mercuryLoop_data();
    void mercuryLoop();
    void septarReplyIsOneLine();
    void headerLines_data();
    void headerLines();
    void columns_data();
    void columns();
    void countAndDirection();
    void ephemerisData_data();
    void ephemerisData();
    void lunarEclipses();
    void solarEclipses();
    void centralAndNonCentral();
    void eclipseTexts();
};

// Each row names body A and an optional body B (-1 for none) using the Swiss Ephemeris body
// numbers: 0 Sun, 1 Moon, up to 9 Pluto, 10/11 mean and true node, 12/13 mean and osculating
// apogee. It also gives the target x, whether x is a speed, the range, the direction and the scan
// step.
void TestTransitsEngine::searchesAgreeWithBisection_data()
{
    QTest::addColumn<int>("bodyA");
    QTest::addColumn<int>("bodyB");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<double>("step"); // of the test's own scan, days

    // The lambda takes backwards last so it can default to false. It pushes the values in column
    // order, which puts backwards before step.
    auto row = [](const char* name, int a, int b, double x, bool speed, double from, double to, double step,
                   bool backwards = false) {
        QTest::newRow(name) << a << b << x << speed << from << to << backwards << step;
    };
    row("Sun over 0, 2024", 0, -1, 0, false, julian(2024, 1, 1), julian(2025, 1, 1), 0.5);
    row("Moon over 123.5, 2024", 1, -1, 123.5, false, julian(2024, 1, 1), julian(2024, 3, 1), 0.05);
    row("Mercury over 9.5, loop 2025", 2, -1, 9.5, false, julian(2025, 3, 1), julian(2025, 5, 1), 0.05);
    row("Venus stations 2025", 3, -1, 0, true, julian(2025, 1, 1), julian(2026, 1, 1), 0.25);
    row("Mars over 130, loop 2024/25", 4, -1, 130, false, julian(2024, 9, 1), julian(2025, 7, 1), 0.1);
    row("Jupiter - Saturn 0, 2020", 5, 6, 0, false, julian(2020, 1, 1), julian(2021, 6, 1), 0.5);
    row("Saturn stations 2020-2022", 6, -1, 0, true, julian(2020, 1, 1), julian(2022, 1, 1), 1);
    row("Uranus over 45, 2021-2024", 7, -1, 45, false, julian(2021, 1, 1), julian(2024, 1, 1), 1);
    row("Neptune stations 2020-2023", 8, -1, 0, true, julian(2020, 1, 1), julian(2023, 1, 1), 1);
    row("Pluto over 300, 2023-2025", 9, -1, 300, false, julian(2023, 1, 1), julian(2025, 1, 1), 1);
    row("mean node - Sun 0, 2024-2026", 10, 0, 0, false, julian(2024, 1, 1), julian(2026, 1, 1), 0.5);
    // The true node's speed changes sign often, so its step is 0.01 days to avoid two stations
    // inside one step.
    row("true node stations, 2024", 11, -1, 0, true, julian(2024, 1, 1), julian(2024, 4, 1), 0.01);
    row("mean apogee - Moon 0, 2024", 12, 1, 0, false, julian(2024, 1, 1), julian(2024, 4, 1), 0.05);
    row("osculating apogee over 170, 2024", 13, -1, 170, false, julian(2024, 1, 1), julian(2025, 1, 1), 0.01);
    // A backward row, so the engine's reverse order is checked against the reversed bisection
    // list.
    row("Sun - Moon 180 backwards, 2025", 0, 1, 180, false, julian(2025, 1, 1), julian(2025, 4, 1), 0.05, true);
    row("Mercury stations backwards, 2024", 2, -1, 0, true, julian(2024, 1, 1), julian(2025, 1, 1), 0.1, true);
    // These two rows fall before 1582 and in year -500. They check that the engine and julian()
    // agree on the older calendar, and that the folder's files cover those eras.
    row("Sun over 0, 1500 (Julian)", 0, -1, 0, false, julian(1500, 1, 1), julian(1501, 1, 1), 0.5);
    // Target 0 with the Moon as A and the Sun as B finds the new moons in that range.
    row("Moon - Sun 0, year -500", 1, 0, 0, false, julian(-500, 1, 1), julian(-500, 3, 1), 0.05);
    row("Mercury - Venus -30, 2024", 2, 3, -30, false, julian(2024, 1, 1), julian(2025, 1, 1), 0.1);
    row("Moon speed 14, 2024", 1, -1, 14, true, julian(2024, 1, 1), julian(2024, 3, 1), 0.05);
}

// Runs the engine over the row's range and requires it to stop because the end was reached. The
// same number of events must come out as the test's own scan finds, each within one second of the
// matching bisection time.
void TestTransitsEngine::searchesAgreeWithBisection()
{
    QFETCH(int, bodyA);
    QFETCH(int, bodyB);
    QFETCH(double, x);
    QFETCH(bool, speed);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, backwards);
    QFETCH(double, step);
    SweEphemeris eph(kFolder, TransitsRequest::Method::Swiss);
    const SearchSpec spec {bodyA, bodyB, x, speed};
    // A backward search is given to as its start and from as its end, so it walks from the later
    // date to the earlier one.
    const SearchOutcome found = backwards ? TransitSearch::search(eph, spec, to, from, 0, true)
                                          : TransitSearch::search(eph, spec, from, to, 0, false);
    QCOMPARE(found.reason, StopReason::End);
    // The bisection reads the Swiss Ephemeris files, so an engine that fell back to another method
    // could differ by more than the tolerance.
    QVERIFY(eph.fallbackWarning().isEmpty());
    QList<double> expected = bisectionEvents(spec, from, to, step);
    // A non-empty list makes sure every row actually compares at least one event.
    QVERIFY(!expected.isEmpty());
    if (backwards)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(found.events.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(found.events[i].jd - expected[i]) < kSecond,
            qPrintable(
                QStringLiteral("event %1: %2 s apart").arg(i).arg((found.events[i].jd - expected[i]) * 86400.0)));
}

// Checks the engine's upfront judgement that a constellation can never happen. Sun, Moon, mean
// node and mean apogee rows with speed 0 are expected to be impossible. Rows such as 28.5/28.6 and
// 48.5/50 fix where the cut-off for a pair lies. 331.4 must give the same answer as -28.6, because
// it is the same angle.
void TestTransitsEngine::impossibleSearches_data()
{
    QTest::addColumn<int>("bodyA");
    QTest::addColumn<int>("bodyB");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("impossible");
    QTest::newRow("Sun stations") << 0 << -1 << 0.0 << true << true;
    QTest::newRow("Moon stations") << 1 << -1 << 0.0 << true << true;
    QTest::newRow("mean node stations") << 10 << -1 << 0.0 << true << true;
    QTest::newRow("mean apogee stations") << 12 << -1 << 0.0 << true << true;
    QTest::newRow("Mercury stations") << 2 << -1 << 0.0 << true << false;
    QTest::newRow("true node stations") << 11 << -1 << 0.0 << true << false;
    QTest::newRow("Sun speed 1") << 0 << -1 << 1.0 << true << false;
    QTest::newRow("Mercury 90 after Sun") << 2 << 0 << 90.0 << false << true;
    QTest::newRow("Sun 28.5 after Mercury") << 0 << 2 << 28.5 << false << false;
    QTest::newRow("Sun 28.6 after Mercury") << 0 << 2 << 28.6 << false << true;
    QTest::newRow("Mercury 331.4 after Sun (-28.6)") << 2 << 0 << 331.4 << false << true;
    QTest::newRow("Venus 48.5 before Sun") << 3 << 0 << -48.5 << false << false;
    QTest::newRow("Venus 50 after Sun") << 3 << 0 << 50.0 << false << true;
    QTest::newRow("Mercury 77 after Venus") << 2 << 3 << 77.0 << false << false;
    QTest::newRow("Venus 80 before Mercury") << 3 << 2 << -80.0 << false << true;
    QTest::newRow("Mars 90 after Sun") << 4 << 0 << 90.0 << false << false;
}

// impossible() looks at the search spec alone, with no ephemeris or dates involved.
void TestTransitsEngine::impossibleSearches()
{
    QFETCH(int, bodyA);
    QFETCH(int, bodyB);
    QFETCH(double, x);
    QFETCH(bool, speed);
    QFETCH(bool, impossible);
    QCOMPARE(TransitSearch::impossible(SearchSpec {bodyA, bodyB, x, speed}), impossible);
}

// Checks that searches without an end date stop on their own. The evaluations counter measures
// their work.
void TestTransitsEngine::boundedSearchesCountTheirWork()
{
    SweEphemeris eph(kFolder, TransitsRequest::Method::Swiss);
    const double start = julian(2000, 1, 1);
    // Known at once: not one position is computed.
    const SearchOutcome never = TransitSearch::search(eph, SearchSpec {2, 0, 90, false}, start, std::nullopt, 1, false);
    QCOMPARE(never.reason, StopReason::Impossible);
    QCOMPARE(never.evaluations, qint64(0));
    QVERIFY(never.events.isEmpty());
    // Neptune never moves 5 degrees a day: the search gives up after 1000 years
    // of scanning. A budget of body computations stands for "about a second".
    constexpr qint64 kBudget = 100000;
    // Neptune at 5 °/day is not rejected upfront, so the search runs until its time bound. It must
    // report StopReason::Bound with no events and at most kBudget computations.
    const SearchOutcome bound = TransitSearch::search(eph, SearchSpec {8, -1, 5, true}, start, std::nullopt, 1, false);
    QCOMPARE(bound.reason, StopReason::Bound);
    QVERIFY(bound.events.isEmpty());
    QVERIFY2(bound.evaluations > 0 && bound.evaluations <= kBudget, qPrintable(QString::number(bound.evaluations)));
    // A speed the osculating apogee never reaches: the longest steps only.
    const SearchOutcome apogee
        = TransitSearch::search(eph, SearchSpec {13, -1, 50, true}, start, std::nullopt, 1, false);
    QCOMPARE(apogee.reason, StopReason::Bound);
    QVERIFY2(apogee.evaluations <= kBudget * 2, qPrintable(QString::number(apogee.evaluations)));
    // The same backwards, and with an end date beyond the bound.
    const SearchOutcome back = TransitSearch::search(eph, SearchSpec {8, -1, 5, true}, start, std::nullopt, 1, true);
    QCOMPARE(back.reason, StopReason::Bound);
    QVERIFY(back.evaluations <= kBudget);
    // An end date of 3500 lies beyond the bound from 2000, so the bound still ends the search and
    // the reason is Bound, not End.
    const SearchOutcome far
        = TransitSearch::search(eph, SearchSpec {8, -1, 5, true}, start, julian(3500, 1, 1), 0, false);
    QCOMPARE(far.reason, StopReason::Bound);
    QVERIFY(far.evaluations <= kBudget);
}

// Checks the same stops through the program. The impossible case and the 1000-year bound each
// print their own warning.
void TestTransitsEngine::boundedSearchReply_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("warning");
    QTest::newRow("Mercury 90 after Sun")
        << QStringLiteral("-p2 -P0 -lon90 -b1.1.2000 -ut0")
        << QStringLiteral("Warnung: Kein Ereignis gefunden: Diese Konstellation kommt nie vor.\n");
    QTest::newRow("Neptune speed 5") << QStringLiteral("-p8 -s -lon5 -b1.1.2000 -ut0")
                                     << QStringLiteral("Warnung: Kein Ereignis gefunden (gesucht über 1000 Jahre).\n");
    QTest::newRow("Moon stations") << QStringLiteral("-loc -p1 -s -lon0 -b1.1.2000 -ut0 -fdtp")
                                   << QStringLiteral(
                                          "Warnung: Kein Ereignis gefunden: Diese Konstellation kommt nie vor.\n");
}

// A search that finds nothing still exits with 0. The warning goes to err while out carries only
// the header.
void TestTransitsEngine::boundedSearchReply()
{
    QFETCH(QString, command);
    QFETCH(QString, warning);
    const ProgramOutput o = runEngine(command);
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(QString::fromUtf8(o.err), warning);
    // The header only: six lines, the last one empty.
    const QStringList lines = outLines(o);
    // Seven pieces: the command line, a blank line, start date, planet and reference point, the
    // blank line ending the header, and the empty piece after the final line feed. There is no
    // end-date line because no end was given.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[2].startsWith(QLatin1String("Starting date:")));
    QCOMPARE(lines[5], QString());
    QCOMPARE(lines[6], QString());
}

// Each row gives the words and the one German error line expected. The rules shown are: bodies
// must differ, -N must be 1 to 999, -N and -B exclude each other, -s does not allow -P, and each
// eclipse search has its own kinds. Also, -n belongs to eclipses only, and -B is not allowed with
// eclipses.
void TestTransitsEngine::argumentErrors_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("same bodies") << QStringLiteral("-p0 -P0 -lon0 -b1.1.2025")
                                 << QStringLiteral("Objekt A und Objekt B müssen verschieden sein.");
    QTest::newRow("unknown word") << QStringLiteral("-p0 -lon0 -b1.1.2025 -x")
                                  << QStringLiteral("Unbekannte Option: -x");
    QTest::newRow("test word") << QStringLiteral("-Test -p0 -lon0 -b1.1.2025")
                               << QStringLiteral("Unbekannte Option: -Test");
    QTest::newRow("loose word") << QStringLiteral("-p0 -lon0 -b1.1.2025 foo")
                                << QStringLiteral("Unbekannte Option: foo");
    QTest::newRow("two separators") << QStringLiteral("-p0 -lon1,2.3 -b1.1.2025")
                                    << QStringLiteral("Ungültige Länge: -lon1,2.3");
    QTest::newRow("empty longitude") << QStringLiteral("-p0 -lon -b1.1.2025")
                                     << QStringLiteral("Ungültige Länge: -lon");
    QTest::newRow("longitude with letters")
        << QStringLiteral("-p0 -lon12a -b1.1.2025") << QStringLiteral("Ungültige Länge: -lon12a");
    QTest::newRow("Earth") << QStringLiteral("-pC -lon0 -b1.1.2025") << QStringLiteral("Unbekanntes Objekt: -pC");
    QTest::newRow("no body letter") << QStringLiteral("-p -lon0 -b1.1.2025")
                                    << QStringLiteral("Unbekanntes Objekt: -p");
    QTest::newRow("house row without body")
        << QStringLiteral("-p0 -P -lon0 -b1.1.2025") << QStringLiteral("Unbekanntes Objekt: -P");
    QTest::newRow("two letters") << QStringLiteral("-p01 -lon0 -b1.1.2025")
                                 << QStringLiteral("Unbekanntes Objekt: -p01");
    // The "|" becomes a blank before the run. The message echoes the date word with that blank,
    // which shows the word is reported as it was given.
    QTest::newRow("shell text in date") << QStringLiteral("-p0 -lon0 -b1;touch|x")
                                        << QStringLiteral("Ungültiges Datum: -b1;touch x");
    QTest::newRow("empty date") << QStringLiteral("-p0 -lon0 -b -ut0") << QStringLiteral("Ungültiges Datum: -b");
    QTest::newRow("month 13") << QStringLiteral("-p0 -lon0 -b1.13.2025")
                              << QStringLiteral("Ungültiges Datum: -b1.13.2025");
    QTest::newRow("day 0") << QStringLiteral("-p0 -lon0 -b0.1.2025") << QStringLiteral("Ungültiges Datum: -b0.1.2025");
    QTest::newRow("no start") << QStringLiteral("-p0 -lon0") << QStringLiteral("Es fehlt das Startdatum: -b<Datum>");
    QTest::newRow("no body") << QStringLiteral("-lon0 -b1.1.2025") << QStringLiteral("Es fehlt das Objekt: -p<Objekt>");
    QTest::newRow("no longitude") << QStringLiteral("-p0 -b1.1.2025")
                                  << QStringLiteral("Es fehlt die Länge: -lon<Grad>");
    QTest::newRow("hour 24") << QStringLiteral("-p0 -lon0 -b1.1.2025 -ut24") << QStringLiteral("Ungültige Zeit: -ut24");
    QTest::newRow("count 0") << QStringLiteral("-p0 -lon0 -b1.1.2025 -N0")
                             << QStringLiteral("Ungültige Anzahl (1 bis 999): -N0");
    QTest::newRow("count 1000") << QStringLiteral("-p0 -lon0 -b1.1.2025 -N1000")
                                << QStringLiteral("Ungültige Anzahl (1 bis 999): -N1000");
    QTest::newRow("count and end") << QStringLiteral("-p0 -lon0 -b1.1.2025 -B1.1.2026 -N5")
                                   << QStringLiteral("Anzahl und Enddatum schließen sich aus: -N5");
    QTest::newRow("unknown column") << QStringLiteral("-p0 -lon0 -b1.1.2025 -fdx")
                                    << QStringLiteral("Ungültige Spalten: -fdx");
    QTest::newRow("speed of a pair") << QStringLiteral("-p2 -P0 -s -lon0 -b1.1.2025")
                                     << QStringLiteral("Die Geschwindigkeit wird für ein Objekt allein gesucht: -P0");
    QTest::newRow("annular lunar") << QStringLiteral("-lunecl -annular -b1.1.2025")
                                   << QStringLiteral("Keine Art von Mondfinsternissen: -annular");
    QTest::newRow("penumbral solar") << QStringLiteral("-solecl -penumbral -b1.1.2025")
                                     << QStringLiteral("Keine Art von Sonnenfinsternissen: -penumbral");
    QTest::newRow("two kinds") << QStringLiteral("-solecl -total -partial -b1.1.2025")
                               << QStringLiteral("Nur eine Finsternisart ist möglich: -partial");
    QTest::newRow("lunar and solar") << QStringLiteral("-lunecl -solecl -b1.1.2025")
                                     << QStringLiteral("Nur eine Finsternissuche ist möglich: -lunecl oder -solecl");
    QTest::newRow("end date with eclipses") << QStringLiteral("-lunecl -b1.1.2025 -B1.1.2026")
                                            << QStringLiteral("Bei Finsternissen nicht möglich: -B1.1.2026");
    QTest::newRow("eclipse count in a transit")
        << QStringLiteral("-p0 -lon0 -b1.1.2025 -n3") << QStringLiteral("Nur bei Finsternissen möglich: -n3");
}

// The words go straight to TransitsProgram::run without -edir. Every row must give kArgumentError,
// an empty out and exactly its message plus a line feed on err.
void TestTransitsEngine::argumentErrors()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    // "|" stands for a blank inside a word.
    QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    for (QString& w : words)
        w.replace(u'|', u' ');
    const ProgramOutput o = TransitsProgram::run(words);
    QCOMPARE(o.exitCode, TransitsProgram::kArgumentError);
    QVERIFY(o.out.isEmpty());
    QCOMPARE(QString::fromUtf8(o.err), message + u'\n');
}

// number() writes a decimal comma, drops trailing zeros and prints -0.0 as "0". Values below the
// 12th decimal also come out as "0", while seven given decimals are printed in full.
void TestTransitsEngine::numberTexts_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("minus zero") << -0.0 << QStringLiteral("0");
    QTest::newRow("decimals") << 123.456 << QStringLiteral("123,456");
    QTest::newRow("negative") << -12.5 << QStringLiteral("-12,5");
    QTest::newRow("whole") << 90.0 << QStringLiteral("90");
    QTest::newRow("seven decimals") << 354.9162806 << QStringLiteral("354,9162806");
    QTest::newRow("below 12 decimals") << 1e-13 << QStringLiteral("0");
}

void TestTransitsEngine::numberTexts()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(TransitsReply::number(x), text);
}

// degrees() pads the integer part, with its sign, to width and always writes eight decimals after
// a comma. A longitude that rounds to 360,00000000 is shown as 0. A speed that rounds to zero
// loses its minus sign.
void TestTransitsEngine::degreeTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("longitude");
    QTest::addColumn<QString>("text");
    QTest::newRow("longitude") << 309.856847634 << 4 << true << QStringLiteral(" 309,85684763");
    QTest::newRow("small, width 3") << 5.5 << 3 << true << QStringLiteral("  5,50000000");
    QTest::newRow("rounds to 360") << 359.999999999 << 4 << true << QStringLiteral("   0,00000000");
    QTest::newRow("speed -0.5") << -0.5 << 4 << false << QStringLiteral("  -0,50000000");
    QTest::newRow("speed rounding to 0") << -0.000000001 << 4 << false << QStringLiteral("   0,00000000");
}

void TestTransitsEngine::degreeTexts()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(bool, longitude);
    QFETCH(QString, text);
    QCOMPARE(TransitsReply::degrees(value, width, longitude), text);
}

// The seconds are rounded to the nearest value. 51.4 s gives 51, while 59.6 s at 23:59 carries
// into the next day and, here, the next year.
void TestTransitsEngine::dateTimeTexts_data()
{
    QTest::addColumn<double>("jd");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("text");
    // Julian days from the library's swe_julday.
    const double j1969 = swe_julday(1969, 3, 15, 16 + 29 / 60.0 + 51.4 / 3600.0, SE_GREG_CAL);
    QTest::newRow("rounded down") << j1969 << false << QStringLiteral("15.03.1969 16:29:51");
    QTest::newRow("with comma") << j1969 << true << QStringLiteral("15.03.1969, 16:29:51");
    QTest::newRow("rounds into the next day") << swe_julday(2024, 12, 31, 23 + 59 / 60.0 + 59.6 / 3600.0, SE_GREG_CAL)
                                              << false << QStringLiteral("01.01.2025 00:00:00");
    // JD 2299160.5 shows as 15.10.1582 and the day before, 2299159.5, as 04.10.1582. Dates before
    // the switch are therefore shown in the Julian calendar.
    QTest::newRow("first Gregorian day") << 2299160.5 << false << QStringLiteral("15.10.1582 00:00:00");
    QTest::newRow("last Julian day") << 2299159.5 << false << QStringLiteral("04.10.1582 00:00:00");
    // Year 0 and negative years are padded to four digits after the sign, so -44 becomes "-0044".
    QTest::newRow("year 0") << swe_julday(0, 6, 1, 12, SE_JUL_CAL) << false << QStringLiteral("01.06.0000 12:00:00");
    QTest::newRow("year -44") << swe_julday(-44, 3, 15, 6, SE_JUL_CAL) << false
                              << QStringLiteral("15.03.-0044 06:00:00");
}

void TestTransitsEngine::dateTimeTexts()
{
    QFETCH(double, jd);
    QFETCH(bool, comma);
    QFETCH(QString, text);
    QCOMPARE(TransitsReply::dateTime(jd, comma), text);
}

// Conjunctions of Sun and Moon in January 2025. -fndtp asks for the name, date, zone and position
// columns.
void TestTransitsEngine::conjunctionReply()
{
    const ProgramOutput o = runEngine(QStringLiteral("-loc -p0 -P1 -b1.1.2025 -ut0 -B1.2.2025 -lon0 -fndtp"));
    QCOMPARE(o.exitCode, 0);
    QVERIFY(o.err.isEmpty());
    QVERIFY(o.out.endsWith('\n'));
    const QStringList lines = outLines(o);
    // The header has seven lines (the end date is included), then one event line, then the empty
    // piece after the last line feed.
    QCOMPARE(lines.size(), 9); // eight lines and the empty piece behind the last line feed
    QCOMPARE(lines[0], QStringLiteral("-loc -p0 -P1 -b1.1.2025 -ut0 -B1.2.2025 -lon0 -fndtp -edir") + kFolder + u' ');
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral("Starting date:     01.01.2025, 00:00:00 UT"));
    QCOMPARE(lines[3], QStringLiteral("End date:          01.02.2025, 00:00:00 UT"));
    QCOMPARE(lines[4], QStringLiteral("Transiting planet: Sun"));
    QCOMPARE(lines[5], QStringLiteral("Reference point:   0° after longitudinal position of Moon"));
    QCOMPARE(lines[6], QString());
    const QString event = lines[7];
    // The text is fixed up to the integer degrees, and the total length fixes the column widths.
    // The decimals of both positions are only compared within 1e-6.
    QVERIFY2(event.startsWith(QLatin1String("Sun   - Moon   29.01.2025, 12:35:59 UT    309,")), qPrintable(event));
    QCOMPARE(
        event.size(), QStringLiteral("Sun   - Moon   29.01.2025, 12:35:59 UT    309,85684763  309,85684763").size());
    // Position columns start at offset 38 and are separated by two blanks. At a conjunction with x
    // 0 both bodies stand at the same longitude, so both values should be about 309.8568.
    const QStringList numbers = event.mid(38).trimmed().split(QStringLiteral("  "));
    QCOMPARE(numbers.size(), 2);
    for (const QString& n : numbers)
        QVERIFY(std::fabs(QString(n).replace(u',', u'.').toDouble() - 309.85684763) <= 0.000001);
}

void TestTransitsEngine::mercuryLoop_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::newRow("decimal comma") << QStringLiteral("-lon9,5");
    QTest::newRow("decimal point") << QStringLiteral("-lon9.5");
}

// Mercury passes 9.5° three times in its spring 2025 loop: forwards, back while retrograde, and
// forwards again. The longitude must read the same with a decimal comma or point.
void TestTransitsEngine::mercuryLoop()
{
    QFETCH(QString, longitude);
    const ProgramOutput o = runEngine(QStringLiteral("-loc -p2 %1 -b1.3.2025 -ut0 -B1.5.2025 -fndtp").arg(longitude));
    QCOMPARE(o.exitCode, 0);
    const QStringList lines = outLines(o);
    QCOMPARE(lines[5], QStringLiteral("Reference point:   9,5° longitude"));
    QCOMPARE(lines.mid(7, 3),
        (QStringList {QStringLiteral("Mercury   14.03.2025, 04:00:15 UT      9,50000000"),
            QStringLiteral("Mercury   16.03.2025, 09:47:22 UT      9,50000000"),
            QStringLiteral("Mercury   26.04.2025, 06:39:57 UT      9,50000000")}));
    // Eleven pieces: seven header lines, three events and the trailing empty piece.
    QCOMPARE(lines.size(), 11);
}

void TestTransitsEngine::septarReplyIsOneLine()
{
    // With -head and neither -B nor -N, the program prints just the first event as one line of
    // date, time and zone.
    const ProgramOutput o = runEngine(QStringLiteral("-loc -p0 -lon354.9162806 -b14.03.1969 -ut0 -head"));
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(o.out, QByteArray("15.03.1969 16:29:51 UT\n"));
    QVERIFY(o.err.isEmpty());
}

// Each row gives the header lines from index 2 up to the blank line. They show that -s names a
// speed per day and that a negative target reads "before". A day past the month's end rolls over
// (31.2.2025 becomes 03.03.2025), and 370° reduces to 10°.
void TestTransitsEngine::headerLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("header"); // lines 2 to the empty line
    QTest::newRow("speed, no end") << QStringLiteral("-p2 -s -lon0 -b1.1.2025 -ut0 -fdtp")
                                   << QStringList {QStringLiteral("Starting date:     01.01.2025, 00:00:00 UT"),
                                          QStringLiteral("Transiting planet: Mercury"),
                                          QStringLiteral("Reference point:   0°/day in longitudinal direction"),
                                          QString()};
    QTest::newRow("before, time") << QStringLiteral("-p2 -P0 -lon-20 -b1.1.2025 -ut12:30:15 -B1.3.2025")
                                  << QStringList {QStringLiteral("Starting date:     01.01.2025 12:30:15 UT"),
                                         QStringLiteral("End date:          01.03.2025 12:30:15 UT"),
                                         QStringLiteral("Transiting planet: Mercury"),
                                         QStringLiteral("Reference point:   20° before longitudinal position of Sun"),
                                         QString()};
    // February 2025 has 28 days, so day 31 rolls three days into March.
    QTest::newRow("past 360, day past the month's end")
        << QStringLiteral("-p0 -lon370 -b31.2.2025")
        << QStringList {QStringLiteral("Starting date:     03.03.2025 00:00:00 UT"),
               QStringLiteral("Transiting planet: Sun"), QStringLiteral("Reference point:   10° longitude"), QString()};
    QTest::newRow("nodes and apogees named in full")
        << QStringLiteral("-pt -PB -lon0 -b1.1.2025")
        << QStringList {QStringLiteral("Starting date:     01.01.2025 00:00:00 UT"),
               QStringLiteral("Transiting planet: true Node"),
               QStringLiteral("Reference point:   0° after longitudinal position of osc. Apogee"), QString()};
    // The calendar suffix works joined to the date or as a separate word. A "greg" date before
    // 1582 is shown converted to the Julian calendar.
    QTest::newRow("Julian date joined") << QStringLiteral("-p0 -lon0 -b1.3.1500jul")
                                        << QStringList {QStringLiteral("Starting date:     01.03.1500 00:00:00 UT"),
                                               QStringLiteral("Transiting planet: Sun"),
                                               QStringLiteral("Reference point:   0° longitude"), QString()};
    QTest::newRow("Julian date as two words")
        << QStringLiteral("-p0 -lon0 -b1.3.1500 jul")
        << QStringList {QStringLiteral("Starting date:     01.03.1500 00:00:00 UT"),
               QStringLiteral("Transiting planet: Sun"), QStringLiteral("Reference point:   0° longitude"), QString()};
    // 1.3.1500 Gregorian is 20.2.1500 Julian (ten days, Julian leap day 29.2.1500).
    QTest::newRow("Gregorian date before 1582")
        << QStringLiteral("-p0 -lon0 -b1.3.1500greg")
        << QStringList {QStringLiteral("Starting date:     20.02.1500 00:00:00 UT"),
               QStringLiteral("Transiting planet: Sun"), QStringLiteral("Reference point:   0° longitude"), QString()};
}

void TestTransitsEngine::headerLines()
{
    QFETCH(QString, command);
    QFETCH(QStringList, header);
    const ProgramOutput o = runEngine(command);
    QCOMPARE(o.exitCode, 0);
    const QStringList lines = outLines(o);
    QCOMPARE(lines[0], command + QStringLiteral(" -edir") + kFolder + u' ');
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines.mid(2, header.size()), header);
}

// The March 2025 equinox with -head. With no -f the line is date, time and "UT" without a comma.
// The letters choose columns, and the output keeps the order name, date, zone, position whatever
// order the letters come in.
void TestTransitsEngine::columns_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("line");
    // The equinox of 2025.
    QTest::newRow("default: date and time, no comma") << QString() << QStringLiteral("20.03.2025 09:01:29 UT");
    QTest::newRow("date") << QStringLiteral("-fd") << QStringLiteral("20.03.2025, 09:01:29");
    QTest::newRow("name and zone") << QStringLiteral("-ftn") << QStringLiteral("Sun   UT");
    QTest::newRow("position") << QStringLiteral("-fp") << QStringLiteral("   0,00000000");
    QTest::newRow("all, any order") << QStringLiteral("-fpdtn")
                                    << QStringLiteral("Sun   20.03.2025, 09:01:29 UT      0,00000000");
}

void TestTransitsEngine::columns()
{
    QFETCH(QString, format);
    QFETCH(QString, line);
    const ProgramOutput o = runEngine(QStringLiteral("-p0 -lon0 -b1.1.2025 -head ") + format);
    QCOMPARE(QString::fromUtf8(o.out), line + u'\n');
}

// -N3 gives the first three events, and -r walks backwards from the start date, latest first. A
// start date after the end date is swapped, so the loop's three passages still come out in rising
// order.
void TestTransitsEngine::countAndDirection()
{
    // Three new moons forwards, two backwards, and the Mercury loop with its
    // dates the wrong way round.
    const QStringList forward = outLines(runEngine(QStringLiteral("-p0 -P1 -lon0 -b1.1.2025 -N3 -head")));
    QCOMPARE(forward, (QStringList {"29.01.2025 12:35:59 UT", "28.02.2025 00:44:50 UT", "29.03.2025 10:57:50 UT", ""}));
    const QStringList backward = outLines(runEngine(QStringLiteral("-p0 -P1 -lon0 -b1.4.2025 -N2 -r -head")));
    QCOMPARE(backward, (QStringList {"29.03.2025 10:57:50 UT", "28.02.2025 00:44:50 UT", ""}));
    const QStringList swapped = outLines(runEngine(QStringLiteral("-p2 -lon9.5 -b1.5.2025 -B1.3.2025 -head")));
    QCOMPARE(swapped, (QStringList {"14.03.2025 04:00:15 UT", "16.03.2025 09:47:22 UT", "26.04.2025 06:39:57 UT", ""}));
}

// Each row gives the ephemeris words and the warning expected on err. Moshier asked for with -emos
// gives no warning. A folder with no files falls back to Moshier, and a missing JPL file falls
// back to the Swiss Ephemeris files; each says so.
void TestTransitsEngine::ephemerisData_data()
{
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("warning");
    const QString files = QStringLiteral("-edir") + kFolder;
    QTest::newRow("Swiss Ephemeris files") << QStringList {files} << QString();
    QTest::newRow("Moshier asked for") << QStringList {files, "-emos"} << QString();
    QTest::newRow("no files in the folder")
        << QStringList {QStringLiteral("-edir/nonexistent/ephe/")}
        << QStringLiteral("Warnung: Die Ephemeridendateien wurden nicht gefunden; gerechnet wurde mit der "
                          "Moshier-Methode.\n");
    QTest::newRow("JPL file missing") << QStringList {files, "-ejplde422.eph"}
                                      << QStringLiteral("Warnung: Die JPL-Datei de422.eph wurde nicht gefunden; "
                                                        "gerechnet wurde mit den Swiss-Ephemeris-Dateien.\n");
    QTest::newRow("eclipses without files")
        << QStringList {QStringLiteral("-lunecl"), QStringLiteral("-edir/nonexistent/ephe/")}
        << QStringLiteral("Warnung: Die Ephemeridendateien wurden nicht gefunden; gerechnet wurde mit der "
                          "Moshier-Methode.\n");
}

// Eclipse rows get neither a body, a target nor -head, so the eclipse search runs instead of a
// transit.
void TestTransitsEngine::ephemerisData()
{
    QFETCH(QStringList, data);
    QFETCH(QString, warning);
    QStringList words {QStringLiteral("-b1.1.2025"), QStringLiteral("-ut0")};
    if (!data.contains(QStringLiteral("-lunecl")))
        words << QStringLiteral("-p0") << QStringLiteral("-lon0") << QStringLiteral("-head");
    const ProgramOutput o = TransitsProgram::run(words + data);
    // The search runs all the same: exit 0 and a result.
    QCOMPARE(o.exitCode, 0);
    QCOMPARE(QString::fromUtf8(o.err), warning);
    // Only the start of the result is checked, down to the tens of minutes. This leaves room for
    // Moshier results to differ from the file results by a few seconds.
    if (data.contains(QStringLiteral("-lunecl")))
        QVERIFY(outLines(o).at(1).contains(QLatin1String("lunar eclipse\t14.03.2025")));
    else
        QVERIFY(o.out.startsWith("20.03.2025 09:0"));
}

// Two total lunar eclipses from 2024 onwards. Each takes an event line and a contact line, so the
// count is a command line, four lines and the trailing piece.
void TestTransitsEngine::lunarEclipses()
{
    const ProgramOutput o = runEngine(QStringLiteral("-lunecl -total -b1.1.2024 -ut0 -n2"));
    QCOMPARE(o.exitCode, 0);
    QVERIFY(o.err.isEmpty());
    const QStringList lines = outLines(o);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("-lunecl -total -b1.1.2024 -ut0 -n2 -edir") + kFolder + u' ');
    const QStringList first = lunarFields(lines[1]);
    const QStringList second = lunarFields(lines[3]);
    // After lunarFields, index 0 holds the kind, 3 the date and 4 the time. The day is not
    // zero-padded here ("7.09.2025"), unlike the transit dates.
    QCOMPARE((QStringList {first[0], first[3], first[4]}), (QStringList {"total", "14.03.2025", "06:58:46.1"}));
    QCOMPARE((QStringList {second[0], second[3], second[4]}), (QStringList {"total", "7.09.2025", "18:11:50.3"}));
    // The contact lines start with blanks.
    QVERIFY(lines[2].startsWith(QLatin1String("  ")));
    QVERIFY(lines[4].startsWith(QLatin1String("  ")));
    // Any kind, backwards: the partial eclipse of 18.09.2024 comes first.
    const QStringList back = outLines(runEngine(QStringLiteral("-lunecl -b1.1.2025 -ut0 -bwd")));
    QVERIFY(back[1].startsWith(QLatin1String("partial lunar eclipse\t18.09.2024\t")));
}

void TestTransitsEngine::solarEclipses()
{
    // One hybrid (annular-total) solar eclipse. Its lines are the command, the event line, a line
    // starting with a TAB, and a TAB-separated place line, then the trailing piece.
    const ProgramOutput o = runEngine(QStringLiteral("-solecl -anntot -b1.1.2024 -ut0 -n1"));
    QCOMPARE(o.exitCode, 0);
    const QStringList lines = outLines(o);
    QCOMPARE(lines.size(), 5);
    const QStringList first = lines[1].split(u'\t');
    QCOMPARE(first[0], QStringLiteral("ann-tot 14.11.2031"));
    QCOMPARE(first[1], QStringLiteral("21:06:20.9"));
    QVERIFY(lines[2].startsWith(u'\t'));
    // About -137°40' and -0°38' (the greatest eclipse), 1 min 8.3 sec of totality there.
    QCOMPARE(lines[3].split(u'\t'), (QStringList {"", "-137°39'58\"", "-0°37'56\"", "1 min 8.30 sec"}));
}

void TestTransitsEngine::centralAndNonCentral()
{
    // Three central eclipses from 2024: every one has a duration.
    const QStringList central = outLines(runEngine(QStringLiteral("-solecl -central -b1.1.2024 -ut0 -n3")));
    QCOMPARE(central.size(), 11);
    QVERIFY(central[1].startsWith(QLatin1String("total    8.04.2024\t18:17:20.4")));
    for (int i : {3, 6, 9})
        QVERIFY(!central[i].split(u'\t').at(3).isEmpty());
    // Non-central: named so, no duration, the TAB kept.
    const QStringList nonCentral = outLines(runEngine(QStringLiteral("-solecl -noncentral -b1.1.2000 -ut0 -n1")));
    QCOMPARE(nonCentral.size(), 5);
    QVERIFY(nonCentral[1].startsWith(QLatin1String("annular non-central 29.04.2014\t")));
    // A non-central eclipse keeps all four fields, but the duration field is empty.
    QCOMPARE(nonCentral[3].split(u'\t').size(), 4);
    QCOMPARE(nonCentral[3].split(u'\t').at(3), QString());
    // Partial: no duration either.
    const QStringList partial = outLines(runEngine(QStringLiteral("-solecl -partial -b1.1.2025 -ut0")));
    QVERIFY(partial[1].startsWith(QLatin1String("partial ")));
    QCOMPARE(partial[3].split(u'\t').at(3), QString());
}

// angleText turns degrees into degrees, minutes and rounded seconds with two-digit minutes and
// seconds. Example: 0.66604° is 39.9624', which is 39' and 57.744", rounded to 58". The minus sign
// is kept for -0.63224, which reads "-0°37'56\"". durationText splits seconds into whole minutes
// and seconds with two decimals: 68.2996 gives 1 min 8.30 sec.
void TestTransitsEngine::eclipseTexts()
{
    QCOMPARE(EclipseSearch::angleText(-137.66604), QStringLiteral("-137°39'58\""));
    QCOMPARE(EclipseSearch::angleText(-0.63224), QStringLiteral("-0°37'56\""));
    QCOMPARE(EclipseSearch::angleText(25.2856), QStringLiteral("25°17'08\""));
    QCOMPARE(EclipseSearch::durationText(268.03), QStringLiteral("4 min 28.03 sec"));
    QCOMPARE(EclipseSearch::durationText(68.2996), QStringLiteral("1 min 8.30 sec"));
}

// Builds a main that runs all slots without a GUI application object.
QTEST_GUILESS_MAIN(TestTransitsEngine)
#include "tst_transitsengine.moc"
