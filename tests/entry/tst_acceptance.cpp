// "Berechnen" without the window: the checks of every field, the canonical
// texts, and whole births computed with the real engine and compared with a
// direct swetest run for the universal time that the zone rules give.
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessRunner.h"
#include "entry/BirthAcceptance.h"
#include "entry/CountryTable.h"
#include "entry/EntryZone.h"

#include <QTimeZone>
#include <QTest>

#include <cmath>

using BirthAcceptance::Field;
using BirthAcceptance::Shown;

// Registers these types with Qt's meta-type system so they can serve as QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(BirthAcceptance::Field)
Q_DECLARE_METATYPE(BirthAcceptance::Shown)
Q_DECLARE_METATYPE(EntryForm)

class TestAcceptance : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. It resets the global chart state to
    // startup values for a fixed date, points both the resource and ephemeris paths at the test
    // resources, and selects ephemeris index 3, matching the ephChoice of berlin1950.
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void canonicalTexts_data();
    void canonicalTexts();
    void coordinatesAtTheirBounds();
    void ephemerisFallsBackOnlyForMissingData();
    void ephemerisRangeFromFiles();
    void birthsMatchSwetest_data();
    void birthsMatchSwetest();
    void failedEngineKeepsOldChart();
    void commentQuestion();
    void flagWordFollowsYear();

private:
    static EntryForm berlin1950();
    // Only the last of the three availability flags is set. The "outside DE431" refusal row builds
    // the same value for its expected range message.
    EphemerisFiles m_files {false, false, true};
};

// A complete, valid birth in Berlin. Every row changes only a field or two from it, so a refusal
// can be traced to that change.
EntryForm TestAcceptance::berlin1950()
{
    EntryForm f;
    f.vorname = QStringLiteral("Erika");
    f.nachname = QStringLiteral("Muster");
    f.datum = QStringLiteral("12.05.1950");
    f.zeit = QStringLiteral("14:30:00");
    f.ort = QStringLiteral("Berlin");
    f.breite = QStringLiteral("52.31.28 N");
    f.laenge = QStringLiteral("013.24.38 O");
    f.land = QStringLiteral("DE");
    f.zone = QStringLiteral("MEZ -1");
    f.sommer = QStringLiteral("0");
    f.tzName = QStringLiteral("Europe/Berlin");
    f.chartKindRow = QStringLiteral("Radix");
    f.ephChoice = 3;
    return f;
}

void TestAcceptance::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().tables.ephIndex = 3;
    // Restores default services, so a fake engine installed by an earlier test does not stay in
    // place.
    ChartEngine::setServices(ChartServices());
}

void TestAcceptance::cleanup()
{
    // Also runs after a failing test, so failedEngineKeepsOldChart never leaves services pointing
    // at its local fake engine once that engine is destroyed.
    ChartEngine::setServices(ChartServices());
}

void TestAcceptance::refusals_data()
{
    // The "message" column stays empty where nothing is shown, or where the message was already
    // shown through MessageSink.
    QTest::addColumn<QString>("name"); // the form field changed
    QTest::addColumn<QString>("value");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Shown>("shown");

    const QString place = BirthAcceptance::placeMessage();
    const QString hours = BirthAcceptance::zoneHoursMessage();
    const QString range = FieldMessages::range();
    // An empty or blank zone is refused silently: no message and nothing shown.
    QTest::newRow("empty zone") << "zone"
                                << "" << Field::Zone << "" << Shown::Nothing;
    QTest::newRow("blank zone") << "zone"
                                << " " << Field::Zone << "" << Shown::Nothing;
    // Year 0 is refused with a message shown at once through MessageSink, so refusals compares the
    // recorded messages rather than c.message.
    QTest::newRow("year 0") << "datum"
                            << "12.05.0000" << Field::Datum << "" << Shown::Already;
    QTest::newRow("31 February") << "datum"
                                 << "31.02.1950" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    // 1900 is no leap year in the Gregorian calendar, which applies here because the date has no
    // "jul" suffix.
    QTest::newRow("29 February 1900 Gregorian")
        << "datum"
        << "29.02.1900" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    // With "jul", 1700 counts as a Julian leap year, so 29 February would pass; day 30 is refused.
    QTest::newRow("29 February 1700 jul is fine, 30 is not")
        << "datum"
        << "30.02.1700 jul" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    QTest::newRow("31 April") << "datum"
                              << "31.04.1950" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    QTest::newRow("day 32") << "datum"
                            << "32.01.1950" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    // Found by fuzzing: read by positions the month is ".3", which would chart 01.12.0000.
    QTest::newRow("blank inside the date") << "datum"
                                           << "01 .3.1" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    QTest::newRow("pasted letters in the date")
        << "datum"
        << "1a.05.1950" << Field::Datum << FieldMessages::badDate() << Shown::Box;
    // Time parts out of range use the general range message and mark the field label rather than
    // opening a box.
    QTest::newRow("hour 24") << "zeit"
                             << "24:00:00" << Field::Zeit << range << Shown::Label;
    QTest::newRow("minute 60") << "zeit"
                               << "12:60:00" << Field::Zeit << range << Shown::Label;
    QTest::newRow("second 75") << "zeit"
                               << "12:30:75" << Field::Zeit << range << Shown::Label;
    QTest::newRow("pasted letters in the time") << "zeit"
                                                << "ab:cd:ef" << Field::Zeit << range << Shown::Label;
    QTest::newRow("no place") << "ort"
                              << "" << Field::Ort << place << Shown::Box;
    QTest::newRow("empty latitude") << "breite"
                                    << "" << Field::Breite << place << Shown::Box;
    // A latitude is incomplete without its N or S, so it is refused like a missing place.
    QTest::newRow("latitude without hemisphere") << "breite"
                                                 << "52.31.28" << Field::Breite << place << Shown::Box;
    // A coordinate written right but beyond the pole or the date line names its field and range.
    const QString latRange = QStringLiteral("geo.Breite muss zwischen 90 S und 90 N liegen.");
    const QString longRange = QStringLiteral("geo.Länge muss zwischen 180 W und 180 O liegen.");
    QTest::newRow("latitude 91") << "breite"
                                 << "91.00.00 N" << Field::Breite << latRange << Shown::Box;
    QTest::newRow("latitude 95 from a stored place") << "breite"
                                                     << "95.00.00 N" << Field::Breite << latRange << Shown::Box;
    QTest::newRow("latitude 90 and a minute south") << "breite"
                                                    << "90.01.00 S" << Field::Breite << latRange << Shown::Box;
    QTest::newRow("latitude of three digits") << "breite"
                                              << "120.00.00 N" << Field::Breite << latRange << Shown::Box;
    QTest::newRow("longitude 181 west") << "laenge"
                                        << "181.00.00 W" << Field::Laenge << longRange << Shown::Box;
    QTest::newRow("empty longitude") << "laenge"
                                     << "" << Field::Laenge << place << Shown::Box;
    // A longitude needs O or W; a latitude letter makes it unreadable, not merely out of range.
    QTest::newRow("longitude with a latitude letter") << "laenge"
                                                      << "013.24.38 N" << Field::Laenge << place << Shown::Box;
    QTest::newRow("longitude minutes 75") << "laenge"
                                          << "013.75.00 O" << Field::Laenge << place << Shown::Box;
    QTest::newRow("zone without hours") << "zone"
                                        << "MEZ" << Field::Zone << hours << Shown::Label;
    QTest::newRow("zone T is no universal word") << "zone"
                                                 << "T" << Field::Zone << hours << Shown::Label;
    QTest::newRow("zone hours not a number") << "zone"
                                             << "MEZ x" << Field::Zone << hours << Shown::Label;
    // Year 13200 lies beyond the DE431 range. The refusal names the ephemeris, with the message
    // built from the same file set as m_files.
    QTest::newRow("outside DE431") << "datum"
                                   << "01.01.13200" << Field::Ephemeris << EntryZone::rangeMessage(EphemerisFiles {false, false, true}) << Shown::Box;
    // Every zone of the world lies within 14 hours of UT, and so do summer hours.
    QTest::newRow("pasted 30-digit zone") << "zone"
                                          << "XYZ 999999999999999999999999999999" << Field::Zone << range
                                          << Shown::Label;
    QTest::newRow("zone CET -100") << "zone"
                                   << "CET -100" << Field::Zone << range << Shown::Label;
    QTest::newRow("zone XYZ 99999") << "zone"
                                    << "XYZ 99999" << Field::Zone << range << Shown::Label;
    QTest::newRow("summer hours 20") << "sommer"
                                     << "20" << Field::Zone << range << Shown::Label;
    // A minute count far past any integer type must still give the range message, not an overflow
    // or a wrong time.
    QTest::newRow("minutes beyond any number") << "zeit"
                                               << "12:99999999999:00" << Field::Zeit << range << Shown::Label;
}

// Sets one named field of the form. The names are distinct, so at most one field changes, and an
// unknown name changes nothing.
static void setFormField(EntryForm& f, const QString& name, const QString& value)
{
    QString* fields[] = {&f.zone, &f.datum, &f.zeit, &f.ort, &f.breite, &f.laenge, &f.sommer};
    const char* names[] = {"zone", "datum", "zeit", "ort", "breite", "laenge", "sommer"};
    for (int i = 0; i < 7; ++i)
        if (name == QLatin1String(names[i]))
            *fields[i] = value;
}

void TestAcceptance::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(Field, field);
    QFETCH(QString, message);
    QFETCH(Shown, shown);

    m1().entry.Eing[EingField::VorName] = QStringLiteral("Alt");
    const EingRecord before = m1().entry.Eing;
    const qint64 flags = m1().entry.HFlags;
    EntryForm f = berlin1950();
    setFormField(f, name, value);

    // Collects every message shown while the check runs.
    MessageSink::Recorder rec;
    const BirthAcceptance::Check c = BirthAcceptance::check(f, m_files);
    QVERIFY(!c.ok);
    QCOMPARE(c.field, field);
    QCOMPARE(c.shown, shown);
    if (shown == Shown::Already)
        QCOMPARE(rec.shown, QStringList {FieldMessages::noYearZero()});
    else
        QCOMPARE(c.message, message);
    // Every refused field is coloured except the ephemeris one, which has no input field of its
    // own.
    QCOMPARE(c.colour, field != Field::Ephemeris);
    // A refused check leaves the committed entry and its flag word untouched.
    QCOMPARE(m1().entry.Eing, before);
    QCOMPARE(m1().entry.HFlags, flags);
}

void TestAcceptance::canonicalTexts_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<bool>("julian");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("datumAfter");
    QTest::addColumn<QString>("zeitAfter");
    QTest::addColumn<QString>("zoneAfter");
    // 15 March 1950 Julian is 28 March Gregorian, 13 days later. Other rows show that "7:5" is
    // padded to "07:05:00" and that repeated blanks in the zone are collapsed.
    QTest::newRow("Julian date after 1582") << "15.03.1950 jul" << true << "7:5"
                                            << "MEZ   -1"
                                            << "28.03.1950"
                                            << "07:05:00"
                                            << "MEZ -1";
    // The julian toggle alone converts the date. An empty time becomes midnight, and a zone word
    // without hours gains " 0".
    QTest::newRow("jul toggle without suffix") << "15.03.1950" << true << ""
                                               << "UT"
                                               << "28.03.1950"
                                               << "00:00:00"
                                               << "UT 0";
    QTest::newRow("last Julian day") << "04.10.1582" << false << "12:00:00"
                                     << "utc"
                                     << "04.10.1582"
                                     << "12:00:00"
                                     << "utc 0";
    QTest::newRow("first Gregorian day") << "15.10.1582" << false << "12:00:00"
                                         << "GMT 0"
                                         << "15.10.1582"
                                         << "12:00:00"
                                         << "GMT 0";
    // 10.10.1582 falls in the days the calendar reform skipped; read as Gregorian it becomes
    // Julian 30.09.1582, ten days earlier.
    QTest::newRow("gap day read as Gregorian") << "10.10.1582" << false << "12:00:00"
                                               << "EST 5"
                                               << "30.09.1582"
                                               << "12:00:00"
                                               << "EST 5";
    // Dates before the reform count as Julian, so 29 February 1500 is valid although 1500 is no
    // Gregorian leap year.
    QTest::newRow("29 February 1500") << "29.02.1500" << false << "12:00:00"
                                      << "UT"
                                      << "29.02.1500"
                                      << "12:00:00"
                                      << "UT 0";
    QTest::newRow("BC date") << "01.01.-0500" << false << "12:00:00"
                             << "LMT"
                             << "01.01.-0500"
                             << "12:00:00"
                             << "LMT -0,894"; // 13.41056 degrees * 4 min = 0.89404 h
    // One-digit day and month are padded, and the missing seconds become ":00".
    QTest::newRow("short parts") << "1.5.1950" << false << "14:30"
                                 << "MEZ -1"
                                 << "01.05.1950"
                                 << "14:30:00"
                                 << "MEZ -1";
}

// Runs only the check, never commit, and compares the canonical texts of the plan. Both
// coordinates of berlin1950 are already canonical and must come back unchanged.
void TestAcceptance::canonicalTexts()
{
    QFETCH(QString, datum);
    QFETCH(bool, julian);
    QFETCH(QString, zeit);
    QFETCH(QString, zone);
    QFETCH(QString, datumAfter);
    QFETCH(QString, zeitAfter);
    QFETCH(QString, zoneAfter);
    EntryForm f = berlin1950();
    f.datum = datum;
    f.julian = julian;
    f.zeit = zeit;
    f.zone = zone;
    MessageSink::Recorder rec;
    const BirthAcceptance::Check c = BirthAcceptance::check(f, m_files);
    QVERIFY2(c.ok, qPrintable(c.message + rec.shown.join(u'|')));
    QCOMPARE(c.plan.datum, datumAfter);
    QCOMPARE(c.plan.zeit, zeitAfter);
    QCOMPARE(c.plan.zone, zoneAfter);
    QCOMPARE(c.plan.breite, QStringLiteral("52.31.28 N"));
    QCOMPARE(c.plan.laenge, QStringLiteral("013.24.38 O"));
}

// The poles and the date line are places; a degree of the wrong kind or past them is none.
void TestAcceptance::coordinatesAtTheirBounds()
{
    // An empty canonical text marks a coordinate that must be refused.
    const struct {
        const char* text;
        bool longitude;
        const char* canonical;
    } cases[] = {{"90.00.00 S", false, "90.00.00 S"}, {"180.00.00 W", true, "180.00.00 W"},
        {"5.3 n", false, "05.03.00 N"}, {"95.00.00 N", false, ""}, {"180.00.01 O", true, ""},
        {"013.24.38 N", true, ""}};
    for (const auto& c : cases)
        QCOMPARE(BirthAcceptance::canonicalCoordinate(QString::fromUtf8(c.text), c.longitude),
            QString::fromUtf8(c.canonical));
}

void TestAcceptance::ephemerisFallsBackOnlyForMissingData()
{
    EntryForm f = berlin1950();
    f.ephChoice = 1;
    f.datum = QStringLiteral("01.01.4000");
    // DE406 is there although DE431 is not: DE406 computes, and 4000 is in its range.
    BirthAcceptance::Check c = BirthAcceptance::check(f, EphemerisFiles {true, false, false});
    QVERIFY(c.ok);
    // The plan keeps the chosen DE406 instead of falling back.
    QCOMPARE(c.plan.ephIndex, 1);
    // DE431 chosen without its data: Moshier, whose range ends before 4000.
    f.ephChoice = 3;
    c = BirthAcceptance::check(f, EphemerisFiles {true, false, false});
    // The fallback from DE431 to Moshier happens only because the DE431 data is missing, and
    // Moshier's range refuses the year 4000.
    QVERIFY(!c.ok);
    QCOMPARE(c.field, Field::Ephemeris);
    QCOMPARE(c.message, EntryZone::rangeMessage(EphemerisFiles {true, false, false}));
}

void TestAcceptance::ephemerisRangeFromFiles()
{
    // The files of this build end with 5399: the engine would fail for 5400.
    EphemerisFiles files;
    // The call returns the chosen index 3, which the test takes as DE431 found, and fills files
    // with what the resource directory holds.
    QCOMPARE(EngineRuns::Chk_SweEphe(3, QStringLiteral(VK_RESOURCE_DIR), files), 3);
    EntryForm f = berlin1950();
    f.ephChoice = 3;
    f.datum = QStringLiteral("01.01.5400");
    BirthAcceptance::Check c = BirthAcceptance::check(f, files);
    QVERIFY(!c.ok);
    QCOMPARE(c.field, Field::Ephemeris);
    QVERIFY2(c.message.contains(QLatin1String("Jahr -5400 bis 5399 mit DE431")), qPrintable(c.message));
    f.datum = QStringLiteral("31.12.5399");
    // The last day of the range reported by the files is still accepted.
    QVERIFY(BirthAcceptance::check(f, files).ok);
}

// Decimal degrees of a coordinate text "dd.mm.ss X".
static double degrees(const QString& text)
{
    const QStringList p = text.section(u' ', 0, 0).split(u'.');
    const double v = p[0].toDouble() + p[1].toDouble() / 60.0 + p[2].toDouble() / 3600.0;
    const QChar h = text.trimmed().back();
    return (h == u'S' || h == u'W') ? -v : v;
}

void TestAcceptance::birthsMatchSwetest_data()
{
    QTest::addColumn<EntryForm>("form");
    // An empty tz marks rows whose time is UT, GMT or LMT, where no zone database is consulted.
    QTest::addColumn<QString>("tz"); // zone of the place, for the UT by the zone rules
    QTest::addColumn<QString>("ut"); // UT the zone rules give
    // The date as rev20 takes it after -b, with "jul" for a Julian date.
    QTest::addColumn<QString>("sweDate");
    QTest::addColumn<QString>("houses");

    EntryForm f = berlin1950();
    // MEZ -1 lies one hour east of UT, so 14:30 local is 13:30 UT.
    QTest::newRow("Berlin 1950 MEZ") << f << "Europe/Berlin"
                                     << "13:30:00"
                                     << "12.5.1950"
                                     << "P";

    f = berlin1950();
    f.datum = QStringLiteral("15.07.1985");
    f.zeit = QStringLiteral("10:00:00");
    f.sommer = QStringLiteral("1"); // typed without sign: summer hours always count ahead
    // 10:00 less one zone hour and one summer hour gives 08:00 UT.
    QTest::newRow("Berlin summer time 1985") << f << "Europe/Berlin"
                                             << "08:00:00"
                                             << "15.7.1985"
                                             << "P";

    f = berlin1950();
    f.ort = QStringLiteral("Wien");
    f.datum = QStringLiteral("01.03.1500 jul");
    f.julian = true;
    f.zeit = QStringLiteral("12:00:00");
    f.breite = QStringLiteral("48.12.30 N");
    f.laenge = QStringLiteral("016.22.20 O");
    f.zone = QStringLiteral("UT");
    QTest::newRow("Julian date 1500") << f << ""
                                      << "12:00:00"
                                      << "1.3.1500jul"
                                      << "P";

    f = berlin1950();
    f.ort = QStringLiteral("Rom");
    f.datum = QStringLiteral("15.03.-0043");
    f.zeit = QStringLiteral("11:00:00");
    f.breite = QStringLiteral("41.53.30 N");
    f.laenge = QStringLiteral("012.29.00 O");
    f.zone = QStringLiteral("GMT");
    QTest::newRow("BC date") << f << ""
                             << "11:00:00"
                             << "15.3.-43jul"
                             << "P";

    f = berlin1950();
    f.ort = QStringLiteral("Sydney");
    f.land = QStringLiteral("AU");
    f.datum = QStringLiteral("20.11.1985");
    f.zeit = QStringLiteral("13:15:00");
    f.breite = QStringLiteral("33.52.04 S");
    f.laenge = QStringLiteral("151.12.26 O");
    f.zone = QStringLiteral("AEST -10");
    // November is summer in Sydney: 13:15 less 10 zone hours and 1 summer hour is 02:15 UT.
    f.sommer = QStringLiteral("-1");
    f.tzName = QStringLiteral("Australia/Sydney");
    QTest::newRow("Sydney southern hemisphere") << f << "Australia/Sydney"
                                                << "02:15:00"
                                                << "20.11.1985"
                                                << "P";

    f = berlin1950();
    f.ort = QStringLiteral("Tromsø");
    f.land = QStringLiteral("NO");
    f.datum = QStringLiteral("24.12.1990");
    f.zeit = QStringLiteral("18:00:00");
    f.breite = QStringLiteral("69.38.56 N");
    f.laenge = QStringLiteral("018.57.18 O");
    f.zone = QStringLiteral("MEZ -1");
    f.tzName = QStringLiteral("Europe/Oslo");
    // At 69.6 degrees north, above the 66.59 named in the row, the chart must use Porphyry houses;
    // rev20 is asked for system O to match.
    QTest::newRow("Tromsø above 66.59 Porphyry") << f << "Europe/Oslo"
                                                 << "17:00:00"
                                                 << "24.12.1990"
                                                 << "O";

    // Local mean time at 15 degrees East: exactly one hour before UT.
    f = berlin1950();
    f.ort = QStringLiteral("Görlitz");
    f.datum = QStringLiteral("15.06.1880");
    f.zeit = QStringLiteral("12:00:00");
    f.breite = QStringLiteral("51.09.00 N");
    f.laenge = QStringLiteral("015.00.00 O");
    // At 15 degrees east, local mean time is 15 × 4 min = 60 min ahead of UT, so 12:00 gives 11:00
    // UT. The summer field is cleared because LMT has none.
    f.zone = QStringLiteral("LMT");
    f.sommer.clear();
    QTest::newRow("LMT before LMT_bis") << f << ""
                                        << "11:00:00"
                                        << "15.6.1880"
                                        << "P";
}

// Checks and commits the form with the real engine, then runs rev20 directly for the row's UT.
// Each of the eleven bodies and twelve cusps must agree within one arc second.
void TestAcceptance::birthsMatchSwetest()
{
    QFETCH(EntryForm, form);
    QFETCH(QString, tz);
    QFETCH(QString, ut);
    QFETCH(QString, sweDate);
    QFETCH(QString, houses);

    if (!tz.isEmpty()) {
        // The UT of the row is what the time-zone database says of the local time.
        const QDate d = QDate::fromString(form.datum, QStringLiteral("dd.MM.yyyy"));
        // The local time in the named zone, turned into UTC, must equal the row's UT. This
        // cross-checks the expected value independently of the code under test.
        const QDateTime local(d, QTime::fromString(form.zeit, QStringLiteral("hh:mm:ss")), QTimeZone(tz.toLatin1()));
        QCOMPARE(local.toUTC().time().toString(QStringLiteral("hh:mm:ss")), ut);
    }
    if (form.zone == QLatin1String("LMT")) {
        // Germany counted local mean time up to 31.03.1893: the country choice gives "LMT".
        QCOMPARE(
            CountryZone::byBirthDate(form.datum, QStringLiteral("31.03.1893"), false), CountryZone::Choice::LocalMean);
    }

    MessageSink::Recorder rec;
    const BirthAcceptance::Check c = BirthAcceptance::check(form, m_files);
    QVERIFY2(c.ok, qPrintable(c.message));
    // The commit must succeed and show nothing: any recorded message counts as a failure.
    QVERIFY(BirthAcceptance::commit(form, c.plan, {}));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::UTZeit], ut);
    QCOMPARE(
        m1().entry.HsSystem, houses == QLatin1String("O") ? QStringLiteral("Porphyrius") : QStringLiteral("Placidus"));
    // The temporary entry must carry the same birth date as the committed one.
    QCOMPARE(m1().entry.tmp_Eing[EingField::GebDatum], e[EingField::GebDatum]);

    // The house argument takes longitude first, then latitude, in decimal degrees with ten
    // decimals, from the same canonical plan texts that were committed.
    const QString house = QStringLiteral("-house%1,%2,%3")
                              .arg(degrees(c.plan.laenge), 0, 'f', 10)
                              .arg(degrees(c.plan.breite), 0, 'f', 10)
                              .arg(houses);
    // Eleven bodies (-p0123456789m) followed by the twelve cusps, longitude only (-fl), one value
    // per line.
    const QStringList args {QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/"), QStringLiteral("-p0123456789m"),
        QStringLiteral("-b") + sweDate, QStringLiteral("-ut") + ut, house, QStringLiteral("-g,"),
        QStringLiteral("-head"), QStringLiteral("-fl")};
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_RESOURCE_DIR "/rev20"), args);
    QVERIFY(r.ok());
    // Catches both "Error" and "error" in whatever the engine printed.
    QVERIFY2(!r.output.contains("rror"), r.output.constData());
    QList<double> values;
    for (const QByteArray& line : r.output.split('\n'))
        if (!line.trimmed().isEmpty())
            values.append(line.split(',').first().trimmed().toDouble());
    QVERIFY(values.size() >= 11 + 12);
    constexpr double kArcSecond = 1.0 / 3600.0;
    const ChartResults& chart = m1().chart;
    for (int i = 0; i <= 10; ++i) {
        // std::remainder maps the difference into -180..180, so 359.9999 against 0.0001 counts as
        // 0.0002 degrees, not 359.9998.
        const double diff = std::fabs(std::remainder(chart.pl[size_t(i)] - values[i], 360.0));
        QVERIFY2(diff < kArcSecond,
            qPrintable(QStringLiteral("body %1: %2 / %3").arg(i).arg(chart.pl[size_t(i)]).arg(values[i])));
    }
    for (int i = 0; i < 12; ++i) {
        const double diff = std::fabs(std::remainder(chart.Hs[size_t(i)] - values[11 + i], 360.0));
        QVERIFY2(diff < kArcSecond, qPrintable(QStringLiteral("cusp %1").arg(i + 1)));
    }
}

// A chart committed with the real engine must survive a later commit whose engine fails: entry,
// flags, bodies and cusps all stay as they were.
void TestAcceptance::failedEngineKeepsOldChart()
{
    MessageSink::Recorder rec;
    EntryForm f = berlin1950();
    BirthAcceptance::Check c = BirthAcceptance::check(f, m_files);
    QVERIFY(BirthAcceptance::commit(f, c.plan, {}));
    const EingRecord oldEntry = m1().entry.Eing;
    const qint64 oldFlags = m1().entry.HFlags;
    const auto oldBodies = m1().chart.pl;
    const auto oldCusps = m1().chart.Hs;

    FakeEphemerisEngine fake;
    // The fake engine answers the next run with the text "kaputt" and exit code 1.
    fake.enqueueOutput("kaputt", 1);
    ChartServices services;
    services.engine = &fake;
    // The services hold a pointer to this local fake; cleanup restores the defaults before the
    // fake is destroyed.
    ChartEngine::setServices(services);

    // A new date and a new first name, so any partial write would show in the comparisons below.
    f.datum = QStringLiteral("01.01.-0500");
    f.vorname = QStringLiteral("Neu");
    c = BirthAcceptance::check(f, m_files);
    // The check itself passes; only the engine run fails.
    QVERIFY(c.ok);
    QVERIFY(!BirthAcceptance::commit(f, c.plan, {}));
    QVERIFY(!rec.shown.isEmpty()); // the engine's failure was reported
    QCOMPARE(m1().entry.Eing, oldEntry);
    QCOMPARE(m1().entry.HFlags, oldFlags);
    QCOMPARE(m1().chart.pl, oldBodies);
    QCOMPARE(m1().chart.Hs, oldCusps);
}

// The previous chart has a comment, so committing a new birth asks whether to keep it.
void TestAcceptance::commentQuestion()
{
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alter Kommentar");
    // The recorder answers every question with choice 0, which the code takes as "Nein", and
    // records the questions asked.
    MessageSink::Recorder rec(0); // "Nein"
    const EntryForm f = berlin1950();
    const BirthAcceptance::Check c = BirthAcceptance::check(f, m_files);
    QVERIFY(BirthAcceptance::commit(f, c.plan, {}));
    QCOMPARE(
        rec.asked, QStringList {QStringLiteral("Soll der Kommentar des angezeigten Horoskops übernommen werden?")});
    // Answering no drops the old comment and clears the comment flag.
    QVERIFY(m1().entry.Eing[EingField::Kommentar].isEmpty());
    QVERIFY(!m1().mode.Flg_Komment);
}

// The BC bit of the flag word follows the committed year, not a value left over in the state. The
// flag word also records the ephemeris index and chart kind.
void TestAcceptance::flagWordFollowsYear()
{
    MessageSink::Recorder rec;
    m1().entry.Flg_BC = true; // left over from an earlier chart
    EntryForm f = berlin1950();
    f.chartKindRow = QStringLiteral("10.Septar");
    BirthAcceptance::Check c = BirthAcceptance::check(f, m_files);
    QVERIFY(BirthAcceptance::commit(f, c.plan, {}));
    HFlagsFields fields = Module1::decodeHFlags(m1().entry.HFlags);
    QVERIFY(!fields.Flg_BC);
    QCOMPARE(fields.ephIndex, 3);
    // The chart kind row "10.Septar" is expected to decode to chart kind number 4.
    QCOMPARE(fields.HTypNr, 4);
    // The entry stores the flag word as its decimal text.
    QCOMPARE(m1().entry.Eing[EingField::Flags], QString::number(m1().entry.HFlags));

    f.datum = QStringLiteral("15.03.-0043");
    f.zone = QStringLiteral("UT");
    c = BirthAcceptance::check(f, m_files);
    QVERIFY(BirthAcceptance::commit(f, c.plan, {}));
    // A BC date sets the bit again on the next commit.
    QVERIFY(Module1::decodeHFlags(m1().entry.HFlags).Flg_BC);
}

// Uses a QCoreApplication, so the acceptance checks run without a window.
QTEST_GUILESS_MAIN(TestAcceptance)
#include "tst_acceptance.moc"
