/*
 * Drives DerivedModes with fake runners in place of the ephemeris program, the transits program,
 * the chart computation and the clock, and checks the shared chart state after each step. install
 * makes every runner record its argument, and each computation also records the entry record and
 * Julian flag at that moment. The runners answer with the canned replies held in m_fake. Each test
 * starts from init, which puts a fixed radix into the entry record, saves it, and gives it record
 * number 42 and a shown comment. The tests can then see whether a derived chart takes these over
 * and whether release, cancel or a failure gives them back.
 */
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "derived/DerivedModes.h"
#include "engine/AgePoint.h"

#include <QSignalSpy>
#include <QTest>

// The derived-chart modes on the chart state with fake engine runs: what each
// step puts into the entry record, the radix's record number and comment, the
// shown states, and that a failure leaves everything as it was.
class TestDerivedModes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void bodyOnAngleShownAndReleased();
    void bodyOnAngleWithoutSearch_data();
    void bodyOnAngleWithoutSearch();
    void failureLeavesEverything_data();
    void failureLeavesEverything();
    void cancel_data();
    void cancel();
    void derivedToDerivedKeepsRadixRecord();
    void newRadixTurnsAllOff();
    void emptyRadixCopyRunsNothing();
    void septarEquinoxAndBack();
    void transitMomentIsGregorian();
    void septarTriggerTable_data();
    void septarTriggerTable();
    void transitsFailureLeavesEverything_data();
    void transitsFailureLeavesEverything();
    void equinoxChart_data();
    void equinoxChart();

private:
    // State shared between the fake runners and the checks; init replaces it with a fresh one
    // before each test.
    struct Fakes {
        QStringList swetestCalls;
        QStringList transitsCalls;
        QList<bool> computeCalls;
        QList<EingRecord> computed; // the entry record at each computation
        // Flg_Jul at each computation, which shows the calendar the engine's moment was read in.
        QList<bool> julianAtCompute;
        // Replies handed back unchanged by the fake runners. The rows that set an empty reply
        // expect no message from the modes.
        QString swetestReply;
        QString transitsReply;
        // When false, the fake computation reports failure and leaves HTTPantwort as it was.
        bool computeOk = true;
        // Counts the calls of the stopClock runner.
        int clockStops = 0;
    };
    void install(DerivedModes& modes);
    static EingRecord radix();
    Fakes m_fake;
};

// Every call builds a fresh copy, so tests can compare the entry record with it field by field
// after release or cancel.
EingRecord TestDerivedModes::radix()
{
    EingRecord e;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Anna");
    e[EingField::NachName] = QStringLiteral("Muster");
    e[EingField::GebDatum] = QStringLiteral("04.06.1985");
    e[EingField::GebZeit] = QStringLiteral("14:30:00");
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtBreite] = QStringLiteral("48.12.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("016.22.00 O");
    e[EingField::Flags] = QStringLiteral("72");
    e[EingField::Land] = QStringLiteral("AT");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("1");
    e[EingField::UTZeit] = QStringLiteral("12:30:00");
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::Kommentar] = QStringLiteral("ein Kommentar");
    e[EingField::ZoneName] = QStringLiteral("Europe/Vienna");
    return e;
}

void TestDerivedModes::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    m_fake = Fakes();
    ChartState& s = m1();
    s.entry.Eing = radix();
    s.tables.ephIndex = 3;
    // Record number 42 and the comment flag are set after the radix is saved, so the tests can
    // tell whether a derived chart clears them and whether release brings them back.
    Module1::EingToTmp();
    s.entry.HorRecNr = 42;
    s.mode.Flg_Komment = true;
}

void TestDerivedModes::install(DerivedModes& modes)
{
    DerivedModes::Runners r;
    // Each runner logs its argument and then answers from m_fake, so a test sets the reply before
    // pressing a mode.
    r.swetest = [this](const QString& a) {
        m_fake.swetestCalls << a;
        return m_fake.swetestReply;
    };
    r.transits = [this](const QString& a) {
        m_fake.transitsCalls << a;
        return m_fake.transitsReply;
    };
    // newUT is logged for each call so tests can check the order of computations, for example
    // false and then true for a Septar.
    r.compute = [this](bool newUT) {
        m_fake.computeCalls << newUT;
        // A copy of the entry record at this point shows exactly what the mode handed to the
        // computation.
        m_fake.computed << m1().entry.Eing;
        m_fake.julianAtCompute << m1().entry.Flg_Jul;
        m1().chart.pl[0] = 354.91628055; // the Sun of every chart
        // Only a successful computation changes HTTPantwort, which lets the failure tests check
        // that the radix reply survives.
        if (m_fake.computeOk)
            m1().chart.HTTPantwort = QStringLiteral("computed %1").arg(m_fake.computeCalls.size());
        return m_fake.computeOk;
    };
    r.stopClock = [this] { ++m_fake.clockStops; };
    modes.setRunners(r);
}

// The first line has no rise and a set at 03:25:32.5; the second has a rise at 21:03:44.1. The
// chart keeps whole seconds, so these become 03:25:32 and 21:03:44.
static QString moonRise()
{
    return QStringLiteral("\nrise     ,         -,           -    ,set      , 4.06.1985,  03:25:32.5    \n"
                          "rise     , 4.06.1985,  21:03:44.1    ,set      , 5.06.1985,  04:25:26.9    \n");
}

void TestDerivedModes::bodyOnAngleShownAndReleased()
{
    DerivedModes modes;
    install(modes);
    QSignalSpy shown(&modes, &DerivedModes::shownChanged);
    m_fake.swetestReply = moonRise();
    ChartState& s = m1();

    QVERIFY(modes.SelPlMC(1, 0)); // Moon on the AC
    // The expected command holds the Moon, the radix date, and longitude before latitude in
    // decimal degrees: 16°22' is 16.3666667 and 48°12' is 48.2. It asks for two lines, disc centre
    // and no refraction.
    QCOMPARE(m_fake.swetestCalls,
        QStringList {
            QStringLiteral(" -rise -p1 -b04.06.1985 -geopos16.3666667,48.2,0 -n2  -g,   -head -disccenter -norefrac")});
    // The clock is stopped once for the search.
    QCOMPARE(m_fake.clockStops, 1);
    const EingRecord& e = s.entry.Eing;
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("04.06.1985"));
    QCOMPARE(e[EingField::GebZeit], QStringLiteral("21:03:44"));
    // The found moment is in universal time, so the zone and SZ are set to zero.
    QCOMPARE(e[EingField::ZZ], QStringLiteral("UT 0"));
    QCOMPARE(e[EingField::SZ], QStringLiteral("0"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("Mo AC"));
    // Fields the mode does not compute, such as the first name, stay those of the radix.
    QCOMPARE(e[EingField::VorName], QStringLiteral("Anna"));
    QCOMPARE(s.entry.HorArt, QStringLiteral("Mo AC"));
    // While shown, the derived chart has record number 0 and its comment is hidden.
    QCOMPARE(s.entry.HorRecNr, 0);
    QVERIFY(!s.mode.Flg_Komment);
    QVERIFY(s.mode.flg_PAx);
    QVERIFY(modes.isShown(DerivedMode::PlMC));
    QCOMPARE(m_fake.computeCalls, QList<bool> {true});
    // tmpP_Eing keeps the radix as it was before the mode, and release later restores exactly
    // that.
    QCOMPARE(s.entry.tmpP_Eing[EingField::GebZeit], QStringLiteral("14:30:00"));
    QCOMPARE(shown.size(), 1);

    modes.release(DerivedMode::PlMC);
    // Every field below EingField::Unused is back to the radix.
    for (int i = 0; i < EingField::Unused; ++i)
        QCOMPARE(e[size_t(i)], radix()[size_t(i)]);
    QCOMPARE(s.entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(s.entry.HorRecNr, 42);
    QVERIFY(s.mode.Flg_Komment);
    QVERIFY(s.mode.flg_PAx); // Kept: the marker stays
    QVERIFY(!modes.isShown(DerivedMode::PlMC));
    // Universal time from the radix's own zone again.
    QCOMPARE(m_fake.computeCalls, (QList<bool> {true, true}));
    QCOMPARE(shown.size(), 2);
}

void TestDerivedModes::bodyOnAngleWithoutSearch_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("kind");
    // The Sun on MC or IC needs no search and lands at local true noon or midnight of the radix
    // date. Body 10, named a node in its row, keeps the radix time and zone.
    QTest::newRow("Sun on MC") << 0 << 1 << "12:00:00"
                               << "WOZ"
                               << "So MC";
    QTest::newRow("Sun on IC") << 0 << 3 << "00:00:00"
                               << "WOZ"
                               << "So IC";
    QTest::newRow("node on AC: the radix moment") << 10 << 0 << "14:30:00"
                                                  << "MEZ -1"
                                                  << "Mk AC";
}

void TestDerivedModes::bodyOnAngleWithoutSearch()
{
    QFETCH(int, body);
    QFETCH(int, angle);
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, kind);
    DerivedModes modes;
    install(modes);
    QVERIFY(modes.SelPlMC(body, angle));
    // None of these rows runs the ephemeris program.
    QVERIFY(m_fake.swetestCalls.isEmpty());
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("04.06.1985"));
    QCOMPARE(e[EingField::GebZeit], time);
    QCOMPARE(e[EingField::ZZ], zone);
    QCOMPARE(e[EingField::HTitel], kind);
    QCOMPARE(m_fake.computeCalls, QList<bool> {true});
    QVERIFY(modes.isShown(DerivedMode::PlMC));
}

void TestDerivedModes::failureLeavesEverything_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("computeOk");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("radixDate"); // empty: the fixture's radix
    QTest::newRow("runner failed (it reported)") << QString() << true << QStringList() << QString();
    // A reply with dashes in place of times and one with only a warning line both count as no
    // event and show noEventText.
    QTest::newRow("no event in the reply") << QStringLiteral("\nrise ,  -,  -  ,set  ,  -,  -\n") << true
                                           << QStringList {DerivedModes::noEventText()} << QString();
    QTest::newRow("garbage") << QStringLiteral("Warnung: irgendwas\n") << true
                             << QStringList {DerivedModes::noEventText()} << QString();
    // Here the search succeeds but the computation fails, and the modes show no message of their
    // own.
    QTest::newRow("chart computation failed") << moonRise() << false << QStringList() << QString();
    // No such day in the Gregorian calendar: no engine run.
    QTest::newRow("radix date 29.02.1900")
        << moonRise() << true << QStringList {DerivedModes::badRadixDateText()} << QStringLiteral("29.02.1900");
}

void TestDerivedModes::failureLeavesEverything()
{
    QFETCH(QString, reply);
    QFETCH(bool, computeOk);
    QFETCH(QStringList, messages);
    QFETCH(QString, radixDate);
    DerivedModes modes;
    install(modes);
    QSignalSpy shown(&modes, &DerivedModes::shownChanged);
    MessageSink::Recorder rec;
    ChartState& s = m1();
    if (!radixDate.isEmpty())
        s.entry.tmp_Eing[EingField::GebDatum] = radixDate;
    s.chart.HTTPantwort = QStringLiteral("radix reply");
    s.chart.pl[0] = 12.5;
    // Snapshot of all entry state, taken after the changes above, for comparison after the
    // failure.
    const EntryState before = s.entry;
    m_fake.swetestReply = reply;
    m_fake.computeOk = computeOk;

    // Body 2 on angle 2 (DC) must fail in every row.
    QVERIFY(!modes.SelPlMC(2, 2));
    QCOMPARE(rec.shown, messages);
    // The engine runs in every row except the bad radix date, which is refused before any run.
    QCOMPARE(m_fake.swetestCalls.isEmpty(), !radixDate.isEmpty());
    QCOMPARE(s.entry.Eing, before.Eing);
    QCOMPARE(s.entry.tmpP_Eing, before.tmpP_Eing);
    QCOMPARE(s.entry.HorArt, before.HorArt);
    QCOMPARE(s.entry.HorRecNr, 42);
    QVERIFY(s.mode.Flg_Komment);
    // flg_PAx is never set when the mode fails.
    QVERIFY(!s.mode.flg_PAx);
    QVERIFY(!modes.isShown(DerivedMode::PlMC));
    QCOMPARE(s.chart.HTTPantwort, QStringLiteral("radix reply"));
    // Even when the fake computation ran and overwrote pl[0], the radix results must be back in
    // place.
    QCOMPARE(s.chart.pl[0], 12.5);
    // Shown and taken back, or never shown: the button ends up.
    QVERIFY(shown.isEmpty() || shown.last().at(1).toBool() == false);
}

void TestDerivedModes::cancel_data()
{
    QTest::addColumn<bool>("derivedShown");
    QTest::newRow("derived chart on show: the radix comes back") << true;
    QTest::newRow("radix on show: only the mode goes") << false;
}

void TestDerivedModes::cancel()
{
    QFETCH(bool, derivedShown);
    DerivedModes modes;
    install(modes);
    ChartState& s = m1();
    QVERIFY(modes.SelPlMC(0, 1));
    // Releasing first puts the radix on show, so cancel only has to end the mode.
    if (!derivedShown)
        modes.release(DerivedMode::PlMC);
    const int computations = int(m_fake.computeCalls.size());

    modes.cancel(DerivedMode::PlMC);
    QVERIFY(!s.mode.flg_PAx);
    QVERIFY(!modes.isShown(DerivedMode::PlMC));
    QCOMPARE(s.entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(s.entry.HorRecNr, 42);
    QVERIFY(s.mode.Flg_Komment);
    QCOMPARE(s.entry.Eing[EingField::GebZeit], QStringLiteral("14:30:00"));
    QCOMPARE(s.entry.Eing[EingField::HTitel], QStringLiteral("Radix"));
    // Cancel recomputes the radix only when a derived chart was on show.
    QCOMPARE(int(m_fake.computeCalls.size()), computations + (derivedShown ? 1 : 0));
}

void TestDerivedModes::derivedToDerivedKeepsRadixRecord()
{
    DerivedModes modes;
    install(modes);
    m_fake.swetestReply = moonRise();
    QVERIFY(modes.SelPlMC(1, 0));
    QVERIFY(modes.SelPlMC(1, 2)); // from one derived chart to the next
    // The first line's set from the canned reply, 03:25:32.5 cut to whole seconds.
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("03:25:32"));
    // The second chart was computed with its own title, not with that of the first derived chart.
    QCOMPARE(m_fake.computed.last()[EingField::HTitel], QStringLiteral("Mo DC"));
    modes.release(DerivedMode::PlMC);
    // Record 42 and the comment come back although the second chart started from a derived one, so
    // the first chart's record 0 did not replace the radix's values.
    QCOMPARE(m1().entry.HorRecNr, 42);
    QVERIFY(m1().mode.Flg_Komment);
}

void TestDerivedModes::newRadixTurnsAllOff()
{
    DerivedModes modes;
    install(modes);
    QSignalSpy available(&modes, &DerivedModes::availabilityChanged);
    QVERIFY(modes.SelPlMC(0, 1));
    // This clear is what a new radix goes through: the shown mode turns off and the saved radix is
    // dropped.
    Module1::ClearOldFlagsAndTmpX();
    QVERIFY(!modes.isShown(DerivedMode::PlMC));
    QVERIFY(!m1().mode.flg_PAx);
    QVERIFY(!DerivedModes::radixAvailable());
    // Exactly one availability change, to false.
    QCOMPARE(available.size(), 1);
    QCOMPARE(available.last().at(0).toBool(), false);
}

void TestDerivedModes::emptyRadixCopyRunsNothing()
{
    DerivedModes modes;
    install(modes);
    // After the clear there is no saved radix, although the entry record holds one again.
    Module1::ClearOldFlagsAndTmpX();
    m1().entry.Eing = radix();
    MessageSink::Recorder rec;
    QVERIFY(!modes.SelPlMC(1, 1));
    QVERIFY(!modes.press(DerivedMode::Septar));
    QVERIFY(!modes.press(DerivedMode::Aequinox));
    // All three presses refuse with the bad-radix message, and none of them runs an engine or a
    // computation.
    QCOMPARE(rec.shown, QStringList(3, DerivedModes::badRadixDateText()));
    // Cancel with nothing shown leaves the entry record untouched.
    modes.cancel(DerivedMode::PlMC);
    QCOMPARE(m1().entry.Eing, radix());
    QVERIFY(m_fake.computeCalls.isEmpty());
    QVERIFY(m_fake.swetestCalls.isEmpty());
}

static QString equinoxReply(const QString& moment)
{
    return QStringLiteral("-edir x -loc -p0\n\n\n\n\n\n") + moment + QStringLiteral(" UT\n");
}

void TestDerivedModes::septarEquinoxAndBack()
{
    DerivedModes modes;
    install(modes);
    ChartState& s = m1();
    const EingRecord& e = s.entry.Eing;
    // Septar reply: date, time and UT on one line.
    m_fake.transitsReply = QStringLiteral("15.03.1986 16:29:51 UT\n");

    // The toolbar's Septar: record 0 and no comment while it is shown.
    QVERIFY(modes.press(DerivedMode::Septar));
    // The radix Sun 354.91628055, set by the fake computation, goes out with seven decimals and a
    // decimal comma. The search starts on 03.06.1994, the day before the radix date nine years on.
    QCOMPARE(m_fake.transitsCalls.last(), QStringLiteral(" -loc -p0 -lon354,9162806 -b03.06.1994 -ut0 -head"));
    QCOMPARE(m_fake.computeCalls, (QList<bool> {false, true})); // the radix first, then the Septar
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("15.03.1986"));
    QCOMPARE(e[EingField::GebZeit], QStringLiteral("16:29:51"));
    QCOMPARE(e[EingField::ZZ], QStringLiteral("UT 0"));
    QCOMPARE(e[EingField::SZ], QStringLiteral("0"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("10.Septar"));
    // A shown Septar has kind "Se", type 4 and record 0.
    QCOMPARE(s.entry.HorArt, QStringLiteral("Se"));
    QCOMPARE(s.entry.HTypNr, 4);
    QCOMPARE(s.entry.HorRecNr, 0);
    QVERIFY(!s.mode.Flg_Komment);
    QVERIFY(s.mode.flg_sept);
    // septbase keeps the Sun longitude text that was passed to the engine.
    QCOMPARE(modes.septbase, QStringLiteral("354,9162806"));
    QCOMPARE(modes.startDatum, QStringLiteral("03.06.1994"));
    // TmpS_Eing keeps the radix behind the Septar.
    QCOMPARE(s.entry.TmpS_Eing[EingField::GebDatum], QStringLiteral("04.06.1985"));

    // The equinox from the Septar: computed from the radix, the Septar kept.
    m_fake.transitsReply = equinoxReply(QStringLiteral("20.03.1985, 16:13:45"));
    QVERIFY(modes.press(DerivedMode::Aequinox));
    // The equinox search starts on 1 January of the radix year, 1985, not of the Septar's year.
    QCOMPARE(m_fake.transitsCalls.last(), QStringLiteral("  -loc   -p0   -lon0   -b01.01.1985  -ut0   -N1  -fdtp"));
    QVERIFY(!modes.isShown(DerivedMode::Septar));
    QVERIFY(modes.isShown(DerivedMode::Aequinox));
    QVERIFY(s.mode.flg_sept); // its marker stays
    // tmpA_Eing holds the radix, not the Septar, behind the equinox.
    QCOMPARE(s.entry.tmpA_Eing[EingField::GebDatum], QStringLiteral("04.06.1985"));
    QCOMPARE(e[EingField::VorName], QStringLiteral("Äquinoktium"));
    // The year that was searched is stored back in AequJr.
    QCOMPARE(s.derived.AequJr, QStringLiteral("1985"));

    // Released: the radix with its record and comment, not those of the Septar.
    modes.release(DerivedMode::Aequinox);
    QCOMPARE(s.entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(s.entry.HorRecNr, 42);
    QVERIFY(s.mode.Flg_Komment);
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("04.06.1985"));
    // Release recomputes the radix with newUT false.
    QCOMPARE(m_fake.computeCalls.last(), false);

    // The Septar dialog's "Abbruch" on the radix: the mode goes, the radix stays.
    const int computations = int(m_fake.computeCalls.size());
    modes.cancel(DerivedMode::Septar);
    QVERIFY(!s.mode.flg_sept);
    QCOMPARE(s.entry.HorRecNr, 42);
    // No computation runs, because the radix was already on show.
    QCOMPARE(int(m_fake.computeCalls.size()), computations);

    // After a new radix "Abbruch" leaves the chart as it is.
    Module1::ClearOldFlagsAndTmpX();
    s.entry.Eing = radix();
    modes.cancel(DerivedMode::Aequinox);
    QCOMPARE(s.entry.Eing, radix());
    QCOMPARE(int(m_fake.computeCalls.size()), computations);
}

void TestDerivedModes::transitMomentIsGregorian()
{
    // A Julian radix: the engine's moment is read as a Gregorian date, and the
    // flag tells the radix's calendar again afterwards.
    DerivedModes modes;
    install(modes);
    // The Julian flag is set before the radix is saved, so the saved radix carries it.
    m1().entry.Flg_Jul = true;
    Module1::EingToTmp();
    m_fake.transitsReply = QStringLiteral("15.03.1986 16:29:51 UT\n");
    QVERIFY(modes.SelSept());
    // The flag is off at computation time, so the found date is read as Gregorian, and it is set
    // again afterwards.
    QCOMPARE(m_fake.julianAtCompute.last(), false);
    QVERIFY(m1().entry.Flg_Jul);
}

void TestDerivedModes::septarTriggerTable_data()
{
    QTest::addColumn<bool>("agePointShown");
    QTest::addColumn<QString>("rhythmRow");
    QTest::addColumn<double>("rhythm"); // 0: the table is left alone
    QTest::addColumn<double>("p1");
    QTest::addColumn<double>("p2");
    // 35 years at 7 years a house: five houses on from cusp 1 either way.
    QTest::newRow("age point off: from the radix") << false << "  7 J" << 7.0 << 150.0 << 210.0;
    QTest::newRow("age point on: from the Septar") << true << "  7 J" << 7.0 << 160.0 << 220.0;
    // A rhythm row whose number is 0 leaves rhythmus, the points and the subtitle untouched.
    QTest::newRow("rhythm row without a number") << false << "  0 J" << 0.0 << 0.0 << 0.0;
}

// Before the Septar chart is computed the rhythm of the chart window's popup
// and the trigger table for the Septar's date are set from the radix; with the
// age point shown the table is then that of the Septar chart.
void TestDerivedModes::septarTriggerTable()
{
    QFETCH(bool, agePointShown);
    QFETCH(QString, rhythmRow);
    QFETCH(double, rhythm);
    QFETCH(double, p1);
    QFETCH(double, p2);
    DerivedModes modes;
    install(modes);
    // These runners replace the ones from install: only compute keeps logging, and the transits
    // reply is fixed.
    DerivedModes::Runners r;
    // Equal houses from 0 Aries for the radix, from 10 Aries for the Septar.
    r.compute = [this](bool newUT) {
        m_fake.computeCalls << newUT;
        if (newUT && !m_fake.computeOk)
            return false;
        ChartResults& c = m1().chart;
        for (size_t i = 0; i < c.Hs.size(); ++i)
            c.Hs[i] = std::fmod((newUT ? 10.0 : 0.0) + 30.0 * double(i % 12), 360.0);
        std::fill(c.hswidth.begin(), c.hswidth.end(), 30.0);
        c.pl[0] = 354.91628055;
        return true;
    };
    // A Septar found on 04.06.1994 at 10:00 UT.
    r.transits = [](const QString&) { return QStringLiteral("04.06.1994 10:00:00 UT\n"); };
    r.stopClock = [] {};
    // calcAktp runs the real trigger calculation on whatever chart is in place when it is called.
    r.calcAktp = [] {
        ChartState& s = m1();
        AgePoint::Calc_Ausl(
            s.trigger.AuslDatum, s.chart.pl, s.chart.Hs, s.trigger.rhythmus, int(std::trunc(s.trigger.AuslOffs)), -1);
    };
    modes.setRunners(r);
    TriggerState& t = m1().trigger;
    t.Flg_Aktp = agePointShown;
    t.rhList[t.RhPos] = rhythmRow;
    // The start value 5.0 lets the test see the row's rhythm replace it.
    t.rhythmus = 5.0;
    t.AuslDatum = QStringLiteral("04.06.2020");

    QVERIFY(modes.SelSept());
    QCOMPARE(m_fake.computeCalls, (QList<bool> {false, true}));
    QCOMPARE(m1().entry.Eing[EingField::HTitel], QStringLiteral("10.Septar"));
    if (rhythm == 0.0) {
        QCOMPARE(t.rhythmus, 5.0);
        QCOMPARE(t.AuslP, (std::array<double, 4> {}));
        QVERIFY(m1().entry.Eing[EingField::Subtitle3].isEmpty());
        return;
    }
    QCOMPARE(t.rhythmus, rhythm);
    QCOMPARE(t.AuslFaktorChr, QStringLiteral("J"));
    QVERIFY2(std::fabs(t.AuslP[1] - p1) < 1e-6, qPrintable(QString::number(t.AuslP[1], 'f', 9)));
    QVERIFY2(std::fabs(t.AuslP[2] - p2) < 1e-6, qPrintable(QString::number(t.AuslP[2], 'f', 9)));
    QCOMPARE(m1().entry.Eing[EingField::Subtitle3], QStringLiteral("Aktuell: 04.06.2020"));
    // The first aktuell line starts with the age 35,0 followed by the rhythm's unit J.
    QVERIFY(t.aktuell[1].startsWith(QLatin1String("   35,0J  ")));

    // A Septar chart that cannot be computed leaves the table as it was.
    const std::array<double, 4> points = t.AuslP;
    t.rhythmus = 5.0;
    m_fake.computeOk = false;
    QVERIFY(!modes.SelSept());
    QCOMPARE(t.rhythmus, 5.0);
    QCOMPARE(t.AuslP, points);
}

void TestDerivedModes::transitsFailureLeavesEverything_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList noEvent {DerivedModes::noEventText()};
    // DerivedMode(mode) in the test needs Septar to be 0 and Aequinox to be 1.
    QTest::newRow("Septar: runner failed") << 0 << QString() << none;
    QTest::newRow("Septar: garbage") << 0 << QStringLiteral("garbage\n") << noEvent;
    // A date without a time is no moment.
    QTest::newRow("Septar: date without time") << 0 << QStringLiteral("15.03.1986\n") << noEvent;
    QTest::newRow("equinox: runner failed") << 1 << QString() << none;
    QTest::newRow("equinox: header only") << 1 << QStringLiteral("-loc -p0\n\n") << noEvent;
    QTest::newRow("equinox: garbage on line 6") << 1 << equinoxReply(QStringLiteral("xx, yy")) << noEvent;
}

void TestDerivedModes::transitsFailureLeavesEverything()
{
    QFETCH(int, mode);
    QFETCH(QString, reply);
    QFETCH(QStringList, messages);
    DerivedModes modes;
    install(modes);
    MessageSink::Recorder rec;
    ChartState& s = m1();
    s.chart.HTTPantwort = QStringLiteral("radix reply");
    const EntryState before = s.entry;
    const DerivedParams choices = s.derived;
    m_fake.transitsReply = reply;

    QVERIFY(!modes.press(DerivedMode(mode)));
    QCOMPARE(rec.shown, messages);
    QCOMPARE(s.entry.Eing, before.Eing);
    QCOMPARE(s.entry.TmpS_Eing, before.TmpS_Eing);
    QCOMPARE(s.entry.tmpA_Eing, before.tmpA_Eing);
    QCOMPARE(s.entry.HorArt, before.HorArt);
    QCOMPARE(s.entry.HTypNr, before.HTypNr);
    QCOMPARE(s.entry.HorRecNr, 42);
    QVERIFY(s.mode.Flg_Komment);
    QVERIFY(!s.mode.flg_sept);
    QVERIFY(!s.mode.flg_Aeq);
    QCOMPARE(s.derived.AequJr, choices.AequJr);
    // No derived chart is on show after any of these failures.
    QVERIFY(!modes.derivedOnShow());
    QCOMPARE(s.chart.HTTPantwort, QStringLiteral("radix reply"));
}

void TestDerivedModes::equinoxChart_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("name"); // field 1
    QTest::addColumn<QString>("field2");
    QTest::addColumn<QString>("kind");
    // The Sun names the chart an equinox at any degree, and an empty year gives the radix year
    // 1985 in field 2.
    QTest::newRow("Sun at 90: still an equinox") << 0 << "90"
                                                 << ""
                                                 << "Äquinoktium"
                                                 << "1985"
                                                 << "Ae";
    QTest::newRow("Mars 30 in 2024") << 4 << "30"
                                     << "2024"
                                     << "Ma 30º"
                                     << "Ingress"
                                     << "In";
    // A year written with " jul" appears without the mark in field 2.
    QTest::newRow("Julian year") << 0 << "0"
                                 << "1500 jul"
                                 << "Äquinoktium"
                                 << "1500"
                                 << "Ae";
}

void TestDerivedModes::equinoxChart()
{
    QFETCH(int, body);
    QFETCH(QString, degree);
    QFETCH(QString, year);
    QFETCH(QString, name);
    QFETCH(QString, field2);
    QFETCH(QString, kind);
    DerivedModes modes;
    install(modes);
    ChartState& s = m1();
    s.derived.AequPl = body;
    s.derived.AequKl = degree;
    s.derived.AequJr = year;
    m_fake.transitsReply = equinoxReply(QStringLiteral("20.03.1985, 16:13:45"));
    QVERIFY(modes.SelAequinox());
    const EingRecord& e = s.entry.Eing;
    QCOMPARE(e[EingField::VorName], name);
    QCOMPARE(e[EingField::HTitel], name);
    QCOMPARE(e[EingField::NachName], field2);
    QCOMPARE(e[EingField::OrtName], QStringLiteral("Wien"));
    QCOMPARE(s.entry.HorArt, kind);
    // Type 2 for an equinox and 3 for an ingress.
    QCOMPARE(s.entry.HTypNr, kind == QLatin1String("Ae") ? 2 : 3);
    QCOMPARE(s.entry.HorRecNr, 0);
    QVERIFY(s.mode.flg_Aeq);
    // One computation with newUT true, and, unlike the Septar, no radix computation first.
    QCOMPARE(m_fake.computeCalls, QList<bool> {true});
}

QTEST_GUILESS_MAIN(TestDerivedModes)
#include "tst_derivedmodes.moc"
