// The whole road from an entry record to the chart results, once with the real
// engine (compared body by body with a direct swetest run) and with recorded
// replies for the failure paths.
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessRunner.h"
#include "support/FuzzyCompare.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

// Each test fills the entry record with setRecord, installs ChartServices (either the fake engine
// with queued replies or the services from init), runs Module1::ShellAntwort and then checks the
// record fields, the chart results, the shown messages and the redraw count.
class TestChartComputation : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function and cleanup after it, so each test starts from
    // fresh chart state and fresh services.
    void init();
    void cleanup();
    void berlin2000();
    // Each _data slot feeds rows to the slot of the same name, and QTest runs that slot once per
    // row.
    void matchesSwetest_data();
    void matchesSwetest();
    void commandLineFromRecord();
    void julianDayField_data();
    void julianDayField();
    void radixUnderOverlayUsesUniversalDate();
    void failedRepliesKeepChart_data();
    void failedRepliesKeepChart();
    void placidusFailureIsShownAndUsed();
    void houseSystemName_data();
    void houseSystemName();
    void exactMomentReachesEngine_data();
    void exactMomentReachesEngine();
    void fractionOfSecondInCommand();
    void transitMomentKeepsRadix();
    void transitFailureRestoresRecord_data();
    void transitFailureRestoresRecord();
    void dataSheetDoesNotRedraw();

private:
    // Also sets ZZ to "UT 0" and SZ to "0", so local time equals UT unless a test overrides ZZ
    // afterwards.
    void setRecord(const QString& date, const QString& time, const QString& lat, const QString& lon);
    // Holds the queued replies and records every call. It is reassigned in init, so replies and
    // calls from one test never reach the next.
    FakeEphemerisEngine m_fake;
    // Counts only redraws from services that install the counting lambda. Tests that install
    // services without it leave the count at 0.
    int m_redraws = 0;
};

// Reads a recorded engine reply from the test data directory. If the file is missing, qFatal ends
// the whole test process rather than failing a single row.
static QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/engine/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

void TestChartComputation::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    // Both paths point at the resource directory. commandLineFromRecord shows that -edir is
    // PfadEphe followed by DE431/, so the real engine finds its files here.
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().tables.ephIndex = 3;
    // A fresh fake drops any reply left queued by a test that stopped early and empties the call
    // list.
    m_fake = FakeEphemerisEngine();
    m_redraws = 0;
    // These services set no engine pointer, which the trailing comment below relies on to select
    // the real engine; only the redraw counter is attached.
    ChartServices services;
    services.redraw = [this] { ++m_redraws; };
    ChartEngine::setServices(services); // the real engine
}

void TestChartComputation::cleanup()
{
    // Default services remove both the fake, which belongs to this test object, and the lambda
    // that captures this.
    ChartEngine::setServices(ChartServices());
}

void TestChartComputation::setRecord(const QString& date, const QString& time, const QString& lat, const QString& lon)
{
    EingRecord& e = m1().entry.Eing;
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::OrtBreite] = lat;
    e[EingField::OrtLaenge] = lon;
    // Because ZZ is added to local time, berlin2000 with "MEZ -1" turns 12:00 into 11:00 UT, and
    // commandLineFromRecord with "EST 5" turns 23:30 into 04:30 of the next day.
    e[EingField::ZZ] = QStringLiteral("UT 0");
    e[EingField::SZ] = QStringLiteral("0");
}

void TestChartComputation::berlin2000()
{
    MessageSink::Recorder rec;
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("12:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("MEZ -1");
    QVERIFY(Module1::ShellAntwort(true));
    // On failure, QVERIFY2 prints every shown box so the unexpected message is visible.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const ChartResults& c = m1().chart;
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::UTZeit], QStringLiteral("11:00:00"));
    // JulDatum uses a decimal comma: noon of 1.1.2000 is 2451545.0, and 11:00 UT is one
    // twenty-fourth less, 2451544.9583333.
    QCOMPARE(e[EingField::JulDatum], QStringLiteral("2451544,95833333"));
    QCOMPARE(c.jdDate, QStringLiteral("01.01.2000"));
    // Values of swetest 2.10 with the DE431 files.
    VK_COMPARE_FUZZY(c.pl[0], 280.3264424, 1e-9);
    VK_COMPARE_FUZZY(c.pl[10], 125.0428524, 1e-9);
    // pl[11] is pl[10] plus 180 (125.0428524 + 180 = 305.0428524) and is checked with a wider
    // tolerance than pl[10].
    VK_COMPARE_FUZZY(c.pl[11], 305.0428524, 1e-7);
    QCOMPARE(c.plr[6], QStringLiteral("R"));
    VK_COMPARE_FUZZY(c.Hs[0], 21.5394305, 1e-9);
    // The cusp array and hswidth both carry a thirteenth entry that repeats the first, so index 12
    // wraps to cusp 1.
    QCOMPARE(c.Hs[12], c.Hs[0]);
    // sternzeit is ramc converted from degrees to hours by dividing by 15, so an exact comparison
    // holds.
    QCOMPARE(c.sternzeit, c.ramc / 15.0);
    VK_COMPARE_FUZZY(c.hswidth[0], c.Hs[1] - c.Hs[0], 1e-9);
    QCOMPARE(c.hswidth[12], c.hswidth[0]);
    // Only a range is checked for pl_dist[0], (0, 7], while pl_dist[11] must be exactly 0.
    QVERIFY(c.pl_dist[0] > 0.0 && c.pl_dist[0] <= 7.0);
    QCOMPARE(c.pl_dist[11], 0.0);
    // One successful run gives exactly one redraw.
    QCOMPARE(m_redraws, 1);
}

void TestChartComputation::matchesSwetest_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    // The direct arguments are written by hand: day.month.year, with "jul" appended for Julian
    // dates, and -house longitude,latitude,system, where west and south are negative. For example,
    // 000.07.00 W gives -0.1166666667 (7/60) and 51.30 N gives 51.5.
    QTest::addColumn<QStringList>("direct"); // date, time and house option of a direct swetest run
    QTest::newRow("1750 London") << "15.06.1750"
                                 << "10:30:00"
                                 << "51.30.00 N"
                                 << "000.07.00 W"
                                 << QStringList {"-b15.6.1750", "-ut10:30:00", "-house-0.1166666667,51.5,P"};
    QTest::newRow("1500 Julian calendar")
        << "01.03.1500 jul"
        << "12:00:00"
        << "48.12.00 N"
        << "016.22.00 O" << QStringList {"-b1.3.1500jul", "-ut12:00:00", "-house16.3666666667,48.2,P"};
    QTest::newRow("1700 Julian calendar after 1582")
        << "01.03.1700 jul"
        << "06:00:00"
        << "59.56.00 N"
        << "030.19.00 O" << QStringList {"-b1.3.1700jul", "-ut06:00:00", "-house30.3166666667,59.9333333333,P"};
    QTest::newRow("1985 Sydney southern")
        << "20.11.1985"
        << "03:15:00"
        << "33.52.00 S"
        << "151.12.00 O" << QStringList {"-b20.11.1985", "-ut03:15:00", "-house151.2,-33.8666666667,P"};
    // At 69.65 N this row expects system letter O rather than P. houseSystemName also expects
    // Porphyrius at 69.39 N.
    QTest::newRow("1990 Tromsø above 66.59 Porphyry")
        << "24.12.1990"
        << "18:00:00"
        << "69.39.00 N"
        << "018.57.00 O" << QStringList {"-b24.12.1990", "-ut18:00:00", "-house18.95,69.65,O"};
}

// The numbers of a reply: first field of every data line.
static QList<QList<double>> numbers(const QByteArray& reply)
{
    QList<QList<double>> out;
    for (const QByteArray& line : reply.split('\n')) {
        QList<double> row;
        for (const QByteArray& f : line.split(','))
            row.append(f.trimmed().toDouble());
        out.append(row);
    }
    return out;
}

void TestChartComputation::matchesSwetest()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(QStringList, direct);
    MessageSink::Recorder rec;
    setRecord(date, time, lat, lon);
    QVERIFY(Module1::ShellAntwort(true));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));

    // These are the same program, body list and output flags that commandLineFromRecord expects
    // from the engine, without the trailing -eswe.
    QStringList args {QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/"), QStringLiteral("-p0123456789mtABCnoq")};
    args += direct;
    args += QStringList {"-g,", "-head", "-fls", "-roundsec"};
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_RESOURCE_DIR "/rev20"), args);
    QVERIFY(r.ok());
    QVERIFY2(!r.output.contains("error"), r.output.constData());
    const QList<QList<double>> n = numbers(r.output);
    const ChartResults& c = m1().chart;
    // 5e-8 is half of the seventh decimal.
    constexpr double kTol = 5e-8; // the engine writes 7 decimals
    for (int i = 0; i <= 10; ++i) {
        const QByteArray body = "body " + QByteArray::number(i);
        // compareFuzzy reports the failure itself and returns false, so the test stops at the
        // first mismatch and names the body.
        if (!VkTest::compareFuzzy(c.pl[size_t(i)], n[i][0], kTol, body.constData(), "engine", __FILE__, __LINE__))
            return;
        // The speed field decides the mark: below -0.0004 gives R, from -0.0004 to 0.0004 gives D,
        // and anything larger gives a blank. For example, -0.05 gives R, 0.0003 gives D and 1.2
        // gives a blank.
        const QString mark = n[i][1] < -0.0004 ? "R" : (n[i][1] <= 0.0004 ? "D" : " ");
        QCOMPARE(c.plr[size_t(i)], mark);
    }
    for (int i = 0; i < 12; ++i) {
        const QByteArray cusp = "cusp " + QByteArray::number(i + 1);
        // Cusp k (counted from 1) is row 16 + k of the reply.
        if (!VkTest::compareFuzzy(c.Hs[size_t(i)], n[17 + i][0], kTol, cusp.constData(), "engine", __FILE__, __LINE__))
            return;
    }
    VK_COMPARE_FUZZY(c.trueNode, n[11][0], kTol);
    VK_COMPARE_FUZZY(c.lilith, n[13][0], kTol);
    VK_COMPARE_FUZZY(c.nutation, n[14][0], kTol);
    VK_COMPARE_FUZZY(c.eklyptic, n[15][0], kTol);
    VK_COMPARE_FUZZY(c.deltaT, n[16][0], kTol);
    VK_COMPARE_FUZZY(c.ramc, n[31][0], kTol);
}

void TestChartComputation::commandLineFromRecord()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    // The recorded reply does not match this record. Only the command line and the rewritten
    // fields are checked here.
    m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    m1().tables.ephIndex = 1;
    m1().paths.PfadEphe = QStringLiteral("/data/Mein Ordner/ephe");
    // The trailing N on the date is removed from GebDatum, as the comparison below shows.
    setRecord(QStringLiteral("12.05.1950N"), QStringLiteral("23:30:00"), QStringLiteral("40.45.00 N"),
        QStringLiteral("073.59.00 W"));
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("EST 5");
    QVERIFY(Module1::ShellAntwort(true));
    QCOMPARE(m1().entry.Eing[EingField::GebDatum], QStringLiteral("12.05.1950"));
    // 23:30 EST is 04:30 UT of the next day: field 7 gives the engine date.
    QCOMPARE(m1().entry.Eing[EingField::UTDatum], QStringLiteral("13.05.1950"));
    QCOMPARE(m_fake.calls().size(), 1);
    QCOMPARE(m_fake.calls().first().program, QStringLiteral(VK_RESOURCE_DIR "/rev20"));
    // A path containing a space stays a single argument. -house carries -73.9833333333 for
    // 073.59.00 W (73 + 59/60) and 40.75 for 40.45 N. With ephIndex 1, -eswe ends the list.
    QCOMPARE(m_fake.calls().first().arguments,
        (QStringList {"-edir/data/Mein Ordner/ephe/DE431/", "-p0123456789mtABCnoq", "-b13.05.1950", "-ut04:30:00",
            "-house-73.9833333333,40.75,P", "-g,", "-head", "-fls", "-roundsec", "-eswe"}));
}

void TestChartComputation::julianDayField_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("field");
    // With UT 0, the field keeps at least one decimal and drops trailing zeros: noon gives
    // 2451545,0, and 18:00 adds 6/24 = 0.25, giving 2451545,25.
    QTest::newRow("noon, one decimal") << "12:00:00"
                                       << "2451545,0";
    QTest::newRow("18h, two decimals") << "18:00:00"
                                       << "2451545,25";
}

void TestChartComputation::julianDayField()
{
    QFETCH(QString, time);
    QFETCH(QString, field);
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    setRecord(QStringLiteral("01.01.2000"), time, QStringLiteral("52.30.00 N"), QStringLiteral("013.24.00 O"));
    QVERIFY(Module1::ShellAntwort(true));
    QCOMPARE(m1().entry.Eing[EingField::JulDatum], field);
}

// A radix computed again while an overlay is shown reads its moment as
// without one: 12.05.1950 23:30 EST (UT - 5) is 13.05.1950 04:30 UT.
void TestChartComputation::radixUnderOverlayUsesUniversalDate()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    setRecord(QStringLiteral("12.05.1950"), QStringLiteral("23:30:00"), QStringLiteral("40.45.00 N"),
        QStringLiteral("073.59.00 W"));
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("EST 5");
    // Flg_Trans is set without flg_TrNeu, so the run still computes the radix: trpl must stay as
    // it was while pl takes the reply.
    m1().mode.Flg_Trans = true; // an overlay is shown, no new transit asked for
    const auto trpl = m1().chart.trpl;
    QVERIFY(Module1::ShellAntwort(true));
    const QStringList& arguments = m_fake.calls().first().arguments;
    QVERIFY2(arguments.contains(QStringLiteral("-b13.05.1950")) && arguments.contains(QStringLiteral("-ut04:30:00")),
        qPrintable(arguments.join(u' ')));
    QCOMPARE(m1().chart.trpl, trpl);
    // 280.3264424 is the Sun line of the fixture, which proves the reply reached pl.
    VK_COMPARE_FUZZY(m1().chart.pl[0], 280.3264424, 1e-9);
}

void TestChartComputation::failedRepliesKeepChart_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shownPart");
    QByteArray good = fixture("chart_20000101_1100ut_13.4E_52.5N.txt");
    QTest::newRow("shell failure") << QByteArray("boom\n") << 3 << "Shell-Fehler code: 3";
    QTest::newRow("date out of range") << fixture("out_of_range_-20000.txt") << 0 << "seplm204.se1";
    // Cutting the good reply before the line holding 98.0986978 leaves too few lines.
    QTest::newRow("too few lines") << good.left(good.indexOf(" 98.0986978")) << 0 << "unvollständig";
    QByteArray garbled = good;
    // Replacing one digit with "x" makes one cusp unreadable as a number.
    garbled.replace(" 324.5059890", " x24.5059890");
    QTest::newRow("cusp not a number") << garbled << 0 << "keine gültige Zahl";
    QByteArray nanLilith = good;
    // NaN and ±1e308 must be rejected, and the message names the reply line: 13 for Lilith, 15 for
    // obliquity and 31 for ARMC, matching the row indexes used in matchesSwetest.
    nanLilith.replace(" 252.9275018,", " nan,");
    QTest::newRow("Lilith NaN") << nanLilith << 0 << "Zeile 13";
    QByteArray hugeObliquity = good;
    hugeObliquity.replace(" 23.4376770,", " 1e308,");
    QTest::newRow("obliquity 1e308") << hugeObliquity << 0 << "Zeile 15";
    QByteArray hugeArmc = good;
    hugeArmc.replace(" 278.8160038,", " -1e308,");
    QTest::newRow("ARMC -1e308") << hugeArmc << 0 << "Zeile 31";
    QList<QByteArray> lines = good.split('\n');
    for (int i = 17; i <= 28; ++i)
        lines[i] = " 94.1709003, 160.6134464";
    QTest::newRow("twelve equal cusps") << lines.join('\n') << 0 << "alle Häuserspitzen sind gleich";
}

void TestChartComputation::failedRepliesKeepChart()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, exitCode);
    QFETCH(QString, shownPart);
    ChartServices services;
    services.engine = &m_fake;
    services.redraw = [this] { ++m_redraws; };
    ChartEngine::setServices(services);
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    {
        MessageSink::Recorder rec;
        m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
        QVERIFY(Module1::ShellAntwort(true));
    }
    const ChartResults before = m1().chart;
    // Reset after the good run so only redraws from the failing run are counted.
    m_redraws = 0;
    MessageSink::Recorder rec;
    m_fake.enqueueOutput(reply, exitCode);
    QVERIFY(!Module1::ShellAntwort(true));
    // One failure, one box: a failed run tells its own failure, a reply that
    // cannot be read gets the computation's text with the reason.
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(shownPart));
    // Exit code 0 means the process ran but its reply could not be read. Those boxes must also
    // contain the general computation text.
    if (exitCode == 0)
        QVERIFY(rec.shown.first().contains(
            QStringLiteral("Fehler im Berechnungsteil. Eine Neuberechnung ist im Moment nicht möglich.\n"
                           "Das Programm funktioniert trotzdem.")));
    // A rejected reply must leave every result array and value as it was, and must not redraw.
    const ChartResults& after = m1().chart;
    QCOMPARE(after.pl, before.pl);
    QCOMPARE(after.Hs, before.Hs);
    QCOMPARE(after.hswidth, before.hswidth);
    QCOMPARE(after.pl_dist, before.pl_dist);
    QCOMPARE(after.plr, before.plr);
    QCOMPARE(after.ramc, before.ramc);
    QCOMPARE(after.lilith, before.lilith);
    QCOMPARE(m_redraws, 0);
}

void TestChartComputation::placidusFailureIsShownAndUsed()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    m_fake.enqueueOutput(fixture("placidus_fails_66.57N.txt"));
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), QStringLiteral("66.34.12 N"),
        QStringLiteral("013.24.00 O"));
    QVERIFY(Module1::ShellAntwort(true));
    // The run still succeeds. Exactly one message is shown, and the fallback cusps and ARMC from
    // the reply are used.
    QCOMPARE(rec.shown, QStringList {"House method Placidus failed, Porphyry calculated instead"});
    VK_COMPARE_FUZZY(m1().chart.Hs[0], 94.1709003, 1e-9);
    VK_COMPARE_FUZZY(m1().chart.ramc, 278.8160038, 1e-9);
}

void TestChartComputation::houseSystemName_data()
{
    // An empty value keeps the services from init, so the real engine runs.
    QTest::addColumn<QString>("recorded"); // recorded reply, empty: the real engine
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("cusp1");
    QTest::addColumn<double>("armc");
    QTest::newRow("recorded fallback at 66.57 N") << "placidus_fails_66.57N.txt"
                                                  << "01.01.2000"
                                                  << "66.34.12 N"
                                                  << "Porphyrius" << 94.1709003 << 278.8160038;
    // swetest 2.10: -b21.6.1980 -ut12:00:00 -house13.4,66.58,P answers with the
    // fallback message and these Porphyry cusps.
    QTest::newRow("real engine at 66.58 N") << ""
                                            << "21.06.1980"
                                            << "66.34.48 N"
                                            << "Porphyrius" << 187.2034500 << 103.2352845;
    QTest::newRow("Placidus at 52.5 N") << "chart_20000101_1100ut_13.4E_52.5N.txt"
                                        << "01.01.2000"
                                        << "52.30.00 N"
                                        << "Placidus" << 21.5394305 << 278.8160038;
    // With the Placidus fixture at 69.39 N the name still becomes Porphyrius while the cusps come
    // from the reply, so the name follows the system requested for that latitude, not the reply's
    // content.
    QTest::newRow("Porphyry asked for at 69.65 N") << "chart_20000101_1100ut_13.4E_52.5N.txt"
                                                   << "01.01.2000"
                                                   << "69.39.00 N"
                                                   << "Porphyrius" << 21.5394305 << 278.8160038;
}

// The page, the print, the export and the stored chart read HsSystem: it names
// the system of the cusps the engine gave.
void TestChartComputation::houseSystemName()
{
    QFETCH(QString, recorded);
    QFETCH(QString, date);
    QFETCH(QString, lat);
    QFETCH(QString, name);
    QFETCH(double, cusp1);
    QFETCH(double, armc);
    MessageSink::Recorder rec;
    if (!recorded.isEmpty()) {
        ChartServices services;
        services.engine = &m_fake;
        ChartEngine::setServices(services);
        m_fake.enqueueOutput(fixture(qPrintable(recorded)));
    }
    setRecord(date, QStringLiteral("12:00:00"), lat, QStringLiteral("013.24.00 O"));
    // The name of an earlier chart must not stay.
    m1().entry.HsSystem = name == QLatin1String("Placidus") ? QStringLiteral("Porphyrius") : QStringLiteral("Placidus");
    QVERIFY(Module1::ShellAntwort(true));
    QCOMPARE(m1().entry.HsSystem, name);
    // The fallback message is checked only for the 66° rows. At 69.39 N Porphyry is requested
    // directly.
    if (name == QLatin1String("Porphyrius") && lat.startsWith(QLatin1String("66")))
        QCOMPARE(rec.shown, QStringList {"House method Placidus failed, Porphyry calculated instead"});
    VK_COMPARE_FUZZY(m1().chart.Hs[0], cusp1, 5e-8);
    VK_COMPARE_FUZZY(m1().chart.ramc, armc, 5e-8);
}

void TestChartComputation::exactMomentReachesEngine_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("utField");
    QTest::addColumn<double>("expectedJd"); // 0: take field 14
    // 13°24'38" E is 53 min 38.5333 s of local mean time ahead of UT:
    // JD = 2444239.5 + (12 - 13.4105556 / 15) / 24.
    QTest::newRow("LMT 013.24.38 O") << "LMT"
                                     << "013.24.38 O"
                                     << "11:06:21" << 2444239.5 + (12.0 - (13.0 + 24.0 / 60.0 + 38.0 / 3600.0) / 15.0) / 24.0;
    QTest::newRow("LAT 013.24.00 O") << "LAT"
                                     << "013.24.00 O"
                                     << "" << 0.0;
}

// Cusps and ARMC of a chart in local mean or true time, against swetest run at
// the exact Julian day: within 0.1".
void TestChartComputation::exactMomentReachesEngine()
{
    QFETCH(QString, zone);
    QFETCH(QString, lon);
    QFETCH(QString, utField);
    QFETCH(double, expectedJd);
    MessageSink::Recorder rec;
    setRecord(QStringLiteral("01.01.1980"), QStringLiteral("12:00:00"), QStringLiteral("52.30.00 N"), lon);
    m1().entry.Eing[EingField::ZZ] = zone;
    QVERIFY(Module1::ShellAntwort(true));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const EingRecord& e = m1().entry.Eing;
    // Field 13 keeps whole seconds, field 14 the exact day.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(e[EingField::UTZeit]).hasMatch());
    if (!utField.isEmpty())
        QCOMPARE(e[EingField::UTZeit], utField);
    const double field14 = QString(e[EingField::JulDatum]).replace(u',', u'.').toDouble();
    if (expectedJd != 0.0)
        VK_COMPARE_FUZZY(field14, expectedJd, 1e-8);
    const double jd = expectedJd != 0.0 ? expectedJd : field14;

    // The swetest run gets the Julian day with 8 decimals and the longitude converted by GeoToReal
    // to 10 decimals, the same form as the engine's -house argument.
    const QStringList args {QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/"), QStringLiteral("-p0123456789mtABCnoq"),
        QStringLiteral("-bj") + QString::number(jd, 'f', 8), QStringLiteral("-ut"),
        QStringLiteral("-house%1,52.5,P").arg(Module1::GeoToReal(lon), 0, 'f', 10), QStringLiteral("-g,"),
        QStringLiteral("-head"), QStringLiteral("-fls"), QStringLiteral("-roundsec")};
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_RESOURCE_DIR "/rev20"), args);
    QVERIFY(r.ok());
    const QList<QList<double>> n = numbers(r.output);
    // One tenth of an arcsecond, expressed in degrees.
    constexpr double kArcsecTenth = 0.1 / 3600.0;
    const ChartResults& c = m1().chart;
    for (int i = 0; i < 12; ++i) {
        const QByteArray cusp = "cusp " + QByteArray::number(i + 1);
        if (!VkTest::compareFuzzy(
                c.Hs[size_t(i)], n[17 + i][0], kArcsecTenth, cusp.constData(), "engine", __FILE__, __LINE__))
            return;
    }
    VK_COMPARE_FUZZY(c.ramc, n[31][0], kArcsecTenth);
}

void TestChartComputation::fractionOfSecondInCommand()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    setRecord(QStringLiteral("01.01.1980"), QStringLiteral("12:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.38 O"));
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("LMT");
    QVERIFY(Module1::ShellAntwort(true));
    // Checking the day field: 11:06:21.4667 is 11.1059630 h, and 11.1059630 / 24 = 0.46274846,
    // giving 2444239.5 + 0.46274846 = 2444239.96274846.
    QCOMPARE(m1().entry.Eing[EingField::UTZeit], QStringLiteral("11:06:21"));
    QCOMPARE(m1().entry.Eing[EingField::JulDatum], QStringLiteral("2444239,96274846"));
    const QStringList args = m_fake.calls().first().arguments;
    // The fraction of a second that UTZeit drops still reaches the engine, with four decimals.
    QVERIFY2(args.contains(QStringLiteral("-ut11:06:21.4667")), qPrintable(args.join(u' ')));
    QVERIFY(args.contains(QStringLiteral("-b01.01.1980")));
}

// A radix computed, then a transit moment computed in its place.
static void prepareTransit(FakeEphemerisEngine& fake)
{
    ChartState& s = m1();
    fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    // A failed QVERIFY here returns only from this helper, not from the calling test, which then
    // goes on.
    QVERIFY(Module1::ShellAntwort(true));
    s.entry.Eing[EingField::VorName] = QStringLiteral("Radix");
    s.entry.Eing[EingField::Subtitle3] = QStringLiteral("radix subtitle");
    s.mode.Flg_Trans = false;
    // The record is saved while it still holds the radix (VorName "Radix", Flg_Trans false). The
    // transit name, date and flags are written only after the save.
    Module1::EingToTmpT();
    s.entry.Eing[EingField::VorName] = QStringLiteral("Transit");
    s.entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2010");
    s.mode.Flg_Trans = true;
    s.mode.flg_TrNeu = true;
    s.mode.flg_ShowActTr = true;
}

void TestChartComputation::transitMomentKeepsRadix()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    prepareTransit(m_fake);
    const ChartResults radix = m1().chart;
    const EingRecord radixRecord = m1().entry.TmpT_Eing;
    // The moment's reply: the Placidus fixture has other cusps and the same bodies;
    // shift the Sun so the overlay shows it.
    QByteArray moment = fixture("placidus_fails_66.57N.txt");
    moment.replace(" 280.3264424", " 290.5000000");
    m_fake.enqueueOutput(moment);
    QVERIFY(Module1::ShellAntwort(false, Module1::ChartRun::TransitMoment));
    const ChartState& s = m1();
    QCOMPARE(s.chart.trpl[0], 290.5);
    VK_COMPARE_FUZZY(s.chart.trpl[11], 305.0428524, 1e-7);
    QCOMPARE(s.chart.pl, radix.pl);
    QCOMPARE(s.chart.Hs, radix.Hs);
    QCOMPARE(s.chart.hswidth, radix.hswidth);
    QCOMPARE(s.chart.plr, radix.plr);
    QCOMPARE(s.chart.pl_dist, radix.pl_dist);
    QCOMPARE(s.chart.ramc, radix.ramc);
    QCOMPARE(s.chart.sternzeit, radix.sternzeit);
    QCOMPARE(s.chart.lilith, radix.lilith);
    QCOMPARE(s.chart.deltaT, radix.deltaT);
    // Fields 0 to 21 of Eing must equal the saved radix record, while TrEing keeps the transit
    // name and date.
    for (int i = 0; i < 22; ++i)
        QCOMPARE(s.entry.Eing[size_t(i)], radixRecord[size_t(i)]);
    QCOMPARE(s.entry.TrEing[EingField::VorName], QStringLiteral("Transit"));
    QCOMPARE(s.entry.TrEing[EingField::GebDatum], QStringLiteral("01.01.2010"));
}

void TestChartComputation::transitFailureRestoresRecord_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("exitCode");
    const QByteArray good = fixture("chart_20000101_1100ut_13.4E_52.5N.txt");
    QTest::newRow("empty reply") << QByteArray() << 0;
    QTest::newRow("shell failure") << QByteArray("no\n") << 1;
    // The first 200 bytes of a good reply are far too few lines.
    QTest::newRow("short reply") << good.left(200) << 0;
}

void TestChartComputation::transitFailureRestoresRecord()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, exitCode);
    ChartServices services;
    services.engine = &m_fake;
    ChartEngine::setServices(services);
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    {
        MessageSink::Recorder quiet;
        prepareTransit(m_fake);
    }
    const ChartResults radix = m1().chart;
    const EingRecord radixRecord = m1().entry.TmpT_Eing;
    MessageSink::Recorder rec;
    m_fake.enqueueOutput(reply, exitCode);
    QVERIFY(!Module1::ShellAntwort(false, Module1::ChartRun::TransitMoment));
    QCOMPARE(rec.shown.size(), 1);
    // The exit code decides which text the single box must contain.
    QVERIFY(rec.shown.first().contains(
        exitCode == 0 ? QLatin1String("Fehler im Berechnungsteil") : QLatin1String("Shell-Fehler code")));
    // After a failed moment run, the record, trpl and pl must all be back to their radix values.
    for (int i = 0; i < 22; ++i)
        QCOMPARE(m1().entry.Eing[size_t(i)], radixRecord[size_t(i)]);
    QCOMPARE(m1().chart.trpl, radix.trpl);
    QCOMPARE(m1().chart.pl, radix.pl);
}

void TestChartComputation::dataSheetDoesNotRedraw()
{
    MessageSink::Recorder rec;
    ChartServices services;
    services.engine = &m_fake;
    services.redraw = [this] { ++m_redraws; };
    ChartEngine::setServices(services);
    m_fake.enqueueOutput(fixture("chart_20000101_1100ut_13.4E_52.5N.txt"));
    setRecord(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), QStringLiteral("52.30.00 N"),
        QStringLiteral("013.24.00 O"));
    // With Flg_HorText set, a successful run must not call the redraw service.
    m1().mode.Flg_HorText = true;
    QVERIFY(Module1::ShellAntwort(true));
    QCOMPARE(m_redraws, 0);
}

QTEST_GUILESS_MAIN(TestChartComputation)
#include "tst_chartcomputation.moc"
