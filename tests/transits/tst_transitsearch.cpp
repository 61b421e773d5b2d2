/*
 * Tests the transit search without a window, from the options to the finished list. build() turns
 * the options into a tab-separated command for the transits engine, or refuses them and names a
 * field and an error text. TransitList::build() turns the engine's reply and a Context into the
 * lines of the shown list, or returns nothing when the reply cannot be read.
 * buildTurningEventLoop() makes the same list on another thread while the event loop runs. A stop
 * callback, asked every kLinesPerStopCheck lines, can end the list early. init() resets the shared
 * chart state before each test so that no row depends on an earlier one.
 */
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "transits/TransitList.h"
#include "transits/TransitSearchCommand.h"

#include <QTest>
#include <QTimer>

// These declarations let QTest::addColumn and QFETCH hold Options and Context values as data
// columns; without them the _data functions would not compile.
Q_DECLARE_METATYPE(TransitSearchCommand::Options)
Q_DECLARE_METATYPE(TransitList::Context)

// The transit search without a window: the command the options make, the
// checks that keep typed text out of it, and the result list of each mode.
class TestTransitSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void command_data();
    void command();
    void refused_data();
    void refused();
    void endDateProposal_data();
    void endDateProposal();
    void fields();
    void lists_data();
    void lists();
    void unreadableReplies_data();
    void unreadableReplies();
    void longListIsMadeAside_data();
    void longListIsMadeAside();
    void stopEndsTheList_data();
    void stopEndsTheList();
};

using namespace TransitSearchCommand;

namespace {

// Every data row starts from the default Options with only a start date set. Left unchanged, these
// options are refused (see "Sun over the empty row"), so each row that expects a command sets
// bodyB or a mode.
Options baseOptions()
{
    Options o;
    o.fromDate = QStringLiteral("1.1.2025");
    return o;
}

// The command starts with a tab and separates its words with tabs. Splitting gives an empty first
// element, which is dropped, and the rest is joined with blanks. For example "\t-loc\t-p0" becomes
// "", "-loc", "-p0" and then "-loc -p0", so the expected strings read as one command line.
QString words(const QString& trcmd)
{
    QStringList w = trcmd.split(u'\t');
    if (!w.isEmpty() && w.first().isEmpty())
        w.removeFirst();
    return w.join(u' ');
}

// The transits engine's reply to a new-moon search from 1.1.2025 to 1.2.2025.
const char* const kNewMoonReply = "-loc -p0 -P1 -b1.1.2025 -ut0 -B1.2.2025 -lon0 -fndtp -edir/x/DE431/ \n"
                                  "\n"
                                  "Starting date:     01.01.2025, 00:00:00 UT\n"
                                  "End date:          01.02.2025, 00:00:00 UT\n"
                                  "Transiting planet: Sun\n"
                                  "Reference point:   0\u00b0 after longitudinal position of Moon\n"
                                  "\n"
                                  "Sun   - Moon   29.01.2025, 12:35:59 UT    309,85684763  309,85684763\n";

// The list context of a new-moon search with DE431.
TransitList::Context newMoonContext()
{
    // bodyBRow 2 matches bodyB = 2 in the "new moons" command row. endDateSent is true because
    // kNewMoonReply carries an "End date:" header line, which the list then reads.
    TransitList::Context moons;
    moons.mode = NewMoons;
    moons.listHead = TransitList::listHead(QStringLiteral("DE431"));
    moons.endDateSent = true;
    moons.bodyBRow = 2;
    moons.angle = QStringLiteral("0");
    return moons;
}

}

// The startup values use 1.1.2025 as today, the same date baseOptions() puts in fromDate.
void TestTransitSearch::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2025, 1, 1));
}

void TestTransitSearch::command_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expected");
    // Shows whether build() reports that a degree went out; only the degree mode sets it.
    QTest::addColumn<bool>("degreeSent");

    Options venusMars = baseOptions();
    // Body A rows go out as they stand, but body B rows go out one lower: row 5 becomes -P4 and
    // row 2 becomes -P1. reverse becomes -r, and the angle goes out as -lon60.
    venusMars.bodyA = 3;
    venusMars.bodyB = 5;
    venusMars.angle = QStringLiteral("60");
    venusMars.fromDate = QStringLiteral("1.3.2025");
    venusMars.toDate = QStringLiteral("1.3.2026");
    venusMars.reverse = true;
    QTest::newRow("body over body") << venusMars
                                    << QStringLiteral("-loc -p3 -P4 -b1.3.2025 -ut0 -B1.3.2026 -lon60 -r -fndtp")
                                    << false;

    Options lilith = baseOptions();
    // In degree mode the degree, not the angle, fills -lon. Its decimal point becomes a comma
    // (200.5 becomes 200,5), bodyAText "Li" goes out as -pA, and a count of 2 sends -N2 in place
    // of the end date.
    lilith.mode = BodyOverDegree;
    lilith.bodyA = 12;
    lilith.bodyAText = QStringLiteral("Li");
    lilith.degree = QStringLiteral("200.5");
    lilith.degreeEnabled = true;
    lilith.angle = QStringLiteral("30");
    lilith.toDate = QStringLiteral("1.1.2026");
    lilith.count = QStringLiteral("2");
    QTest::newRow("Lilith over a degree, count wins")
        << lilith << QStringLiteral("-loc -pA -lon200,5 -b1.1.2025 -ut0 -N2 -fndtp") << true;

    Options jupiter = baseOptions();
    // A station search sends -s and a fixed -lon0, and its format flag is -fdtp, not -fndtp. Here
    // too the count of 4 displaces the 1.1.2027 end date.
    jupiter.mode = Stations;
    jupiter.bodyA = 5;
    jupiter.bodyAText = QStringLiteral("Ju");
    jupiter.count = QStringLiteral("4");
    jupiter.toDate = QStringLiteral("1.1.2027");
    QTest::newRow("stations") << jupiter << QStringLiteral("-loc -p5 -s -lon0 -b1.1.2025 -ut0 -N4 -fdtp") << false;

    Options solar = baseOptions();
    // Eclipse searches send no -loc or body flags; the kind follows the engine flag, and the count
    // uses a lower-case -n.
    solar.mode = SolarEclipses;
    solar.solarKind = QStringLiteral("central");
    solar.fromDate = QStringLiteral("1.1.2024");
    solar.toDate = QStringLiteral("1.1.2030");
    solar.count = QStringLiteral("2");
    QTest::newRow("solar eclipses") << solar << QStringLiteral("-solecl -central -b1.1.2024 -ut0 -n2") << false;

    // The row is copied from the solar row so that only mode, kind, count and direction differ.
    // For eclipses, reverse becomes -bwd rather than -r.
    Options lunar = solar;
    lunar.mode = LunarEclipses;
    lunar.lunarKind = QStringLiteral("partial");
    lunar.count = QStringLiteral("3");
    lunar.reverse = true;
    QTest::newRow("lunar eclipses backwards")
        << lunar << QStringLiteral("-lunecl -partial -b1.1.2024 -ut0 -bwd -n3") << false;

    Options newMoons = baseOptions();
    newMoons.mode = NewMoons;
    newMoons.bodyB = 2;
    newMoons.toDate = QStringLiteral("1.2.2025");
    // A count of "0" counts as none, so the end date 1.2.2025 goes out as -B.
    newMoons.count = QStringLiteral("0");
    QTest::newRow("new moons, zero count sends none")
        << newMoons << QStringLiteral("-loc -p0 -P1 -b1.1.2025 -ut0 -B1.2.2025 -lon0 -fndtp") << false;

    Options noAngle = baseOptions();
    noAngle.bodyB = 2;
    // With the angle cleared, no -lon goes out. With no toDate set, no -B goes out either.
    noAngle.angle.clear();
    QTest::newRow("no angle, no end date") << noAngle << QStringLiteral("-loc -p0 -P1 -b1.1.2025 -ut0 -fndtp") << false;
}

void TestTransitSearch::command()
{
    QFETCH(Options, options);
    QFETCH(QString, expected);
    QFETCH(bool, degreeSent);
    MessageSink::Recorder rec;
    const Command c = build(options);
    QVERIFY2(c.ok, qPrintable(c.error));
    // Because every word follows a tab and no blank is allowed, typed text cannot add a word of
    // its own to the command.
    QVERIFY(c.trcmd.startsWith(u'\t'));
    QVERIFY(!c.trcmd.contains(u' '));
    QCOMPARE(words(c.trcmd), expected);
    QCOMPARE(c.degreeSent, degreeSent);
    // The eclipse flag depends on the order of the modes: it is set exactly for LunarEclipses and
    // every mode after it.
    QCOMPARE(c.eclipses, options.mode >= LunarEclipses);
    QVERIFY(rec.shown.isEmpty());
}

void TestTransitSearch::refused_data()
{
    QTest::addColumn<Options>("options");
    // The column holds Field as an int, so it needs no metatype of its own.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("error");
    // This is true for refusals about the choice of bodies, shown as a message. It is false for
    // unreadable typed text, reported against the field.
    QTest::addColumn<bool>("asMessage");

    Options degree = baseOptions();
    degree.mode = BodyOverDegree;
    // Only the degree field is at fault here, so the start date and other fields must read well
    // for the refusal to name Field::Degree.
    degree.degree = QStringLiteral("12$(id)");
    degree.degreeEnabled = true;
    QTest::newRow("degree with shell text") << degree << int(Field::Degree) << wrongNumberText() << false;

    Options angle = baseOptions();
    angle.bodyB = 2;
    angle.angle = QStringLiteral("90 -x");
    QTest::newRow("angle with a second word") << angle << int(Field::Angle) << wrongNumberText() << false;

    Options noStart = baseOptions();
    noStart.bodyB = 2;
    noStart.fromDate.clear();
    QTest::newRow("empty start date") << noStart << int(Field::FromDate) << wrongDateText() << false;

    Options badEnd = baseOptions();
    badEnd.bodyB = 2;
    badEnd.toDate = QStringLiteral("1.1.2026;x");
    QTest::newRow("end date with more than a date") << badEnd << int(Field::ToDate) << wrongDateText() << false;

    Options count = baseOptions();
    count.bodyB = 2;
    count.count = QStringLiteral("2x");
    QTest::newRow("count not digits") << count << int(Field::Count) << wrongNumberText() << false;

    Options sunSun = baseOptions();
    QTest::newRow("Sun over the empty row") << sunSun << int(Field::BodyB) << sameBodiesText() << true;

    Options house = baseOptions();
    // kFirstHouseRow + 2 is the third house row, named Hs3 in the row title.
    house.bodyB = kFirstHouseRow + 2;
    QTest::newRow("Hs3 as body B") << house << int(Field::BodyB) << houseAsBodyBText() << true;

    Options node = baseOptions();
    node.mode = Stations;
    // Body row 11 with text "Mk" cannot have stations. This is refused on body A, even though the
    // mode is what makes it invalid.
    node.bodyA = 11;
    node.bodyAText = QStringLiteral("Mk");
    QTest::newRow("stations of the node") << node << int(Field::BodyA) << noStationsText() << true;
}

void TestTransitSearch::refused()
{
    QFETCH(Options, options);
    QFETCH(int, field);
    QFETCH(QString, error);
    QFETCH(bool, asMessage);
    MessageSink::Recorder rec;
    const Command c = build(options);
    QVERIFY(!c.ok);
    // A refused build leaves trcmd empty, so no partly built command can reach the engine.
    QVERIFY(c.trcmd.isEmpty());
    QCOMPARE(int(c.field), field);
    QCOMPARE(c.error, error);
    QCOMPARE(c.asMessage, asMessage);
}

void TestTransitSearch::endDateProposal_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // defaultEndDate() gives the same day one year later as dd.MM.yyyy with leading zeros: 5 March
    // 2025 becomes 05.03.2026.
    QTest::newRow("leading zeros") << QDate(2025, 3, 5) << QStringLiteral("05.03.2026");
    // There is no 29 February in 2025, so the proposal falls back to 28.02.2025.
    QTest::newRow("29 February") << QDate(2024, 2, 29) << QStringLiteral("28.02.2025");
    QTest::newRow("end of year") << QDate(2025, 12, 31) << QStringLiteral("31.12.2026");
    // A one-digit day in October to December once read as month 0 or 1.
    QTest::newRow("5 October") << QDate(2024, 10, 5) << QStringLiteral("05.10.2025");
    QTest::newRow("1 November") << QDate(2024, 11, 1) << QStringLiteral("01.11.2025");
    QTest::newRow("9 December") << QDate(2024, 12, 9) << QStringLiteral("09.12.2025");
}

// The proposal passes the window's own check and goes out as the end date.
void TestTransitSearch::endDateProposal()
{
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QCOMPARE(defaultEndDate(today), expected);
    MessageSink::Recorder rec;
    Options o = baseOptions();
    // Bodies 9 and 1 differ, so the choice of bodies is not refused and only the proposed date is
    // tested.
    o.bodyA = 9;
    o.bodyB = 1;
    o.toDate = defaultEndDate(today);
    const Command c = build(o);
    // On failure the message shows both the field error and any text sent to the message sink.
    QVERIFY2(c.ok, qPrintable(c.error + rec.shown.join(u'\n')));
    QVERIFY(c.endDateSent);
    // The date goes out unchanged after -B, leading zeros included.
    QVERIFY(words(c.trcmd).contains(QStringLiteral("-B") + expected));
    QVERIFY(rec.shown.isEmpty());
}

void TestTransitSearch::fields()
{
    // Runs of two blanks separate fields; an odd run leaves one blank in front.
    QCOMPARE(TransitList::FillTdArray(QStringLiteral("   Sun   - Moon   29.01.2025, 12:35:59 UT    309,8  ")),
        (QStringList {"Sun", " - Moon", " 29.01.2025, 12:35:59 UT", "309,8", ""}));
    // 123.5 is 120 plus 3.5, so the text shows 3.5 degrees within its sign as 03º30'00.0" with
    // two-digit degrees and a tenth of a second.
    QCOMPARE(TransitList::zodiacText(123.5), QStringLiteral("03º30'00.0\" Löw"));
    // The names of body B: both Sun rows, the true node and Lilith.
    QCOMPARE(bodyNameB(0), QStringLiteral("Sonne: "));
    QCOMPARE(bodyNameB(1), QStringLiteral("Sonne: "));
    QCOMPARE(bodyNameB(11), QStringLiteral("m. Mondkn.: "));
    QCOMPARE(bodyNameB(12), QStringLiteral("w. Mondkn.: "));
    QCOMPARE(bodyNameB(13), QStringLiteral("Lilith: "));
}

void TestTransitSearch::lists_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<TransitList::Context>("context");
    // These are the lines of the finished list, split at each newline. Each list ends in two empty
    // strings, because it ends in two newlines.
    QTest::addColumn<QStringList>("expected");

    const QString head = TransitList::listHead(QStringLiteral("DE431"));
    const TransitList::Context moons = newMoonContext();
    // The reply's longitude 309,85684763 is 300 plus 9.85684763. The 0.85684763 degrees make 51.41
    // minutes, and the 0.41 minutes make 24.7 seconds, which gives 09º51'24.7" in the row.
    QTest::newRow("new moons") << QString::fromUtf8(kNewMoonReply) << moons
                               << QStringList {"verwendete Ephemeride: DE431",
                                      "Konstellation von :    Sun zu Mond:  ± Winkel 0º",
                                      "            ab Datum :   01.01.2025, 00:00:00 UT",
                                      "           bis Datum :    01.02.2025, 00:00:00 UT", "",
                                      "Sun - Moon  am   29.01.2025, 12:35:59 UT  auf  09º51'24.7\" Was ", "", ""};

    TransitList::Context degree;
    degree.mode = BodyOverDegree;
    degree.listHead = head;
    // rdxObj is shown in brackets after the degree; the Pluto row leaves it empty and gets "()".
    degree.rdxObj = QStringLiteral("Hs10");
    // endDateSent is false, so the header has no end date line and one fewer line is read before
    // the rows.
    QTest::newRow("body over a degree, no end date")
        << QStringLiteral("cmd\n\nStarting date:     01.01.2025, 00:00:00 UT\nTransiting planet: mean Apogee\n"
                          "Reference point:   200,5\u00b0 longitude\n\n"
                          "mean Apogee   05.11.2033, 15:40:14 UT    200,50000000\n")
        << degree
        << QStringList {"verwendete Ephemeride: DE431", "Transitüberläufe von :  mean Apogee",
               "        auf Transitgrad :   20º30'00.0\" Waa (Hs10)", "\t       ab Datum :   01.01.2025, 00:00:00 UT", "",
               "", "", "mean Apogee  auf  20º30'00.0\" Waa  am   05.11.2033, 15:40:14 UT", "", ""};

    TransitList::Context stations;
    stations.mode = Stations;
    stations.listHead = head;
    // Station rows are copied as they stand, and so is the line of three blanks after them.
    QTest::newRow("stations, no end date")
        << QStringLiteral("cmd\n\nStarting date:     01.01.2025, 00:00:00 UT\nTransiting planet: Jupiter\n"
                          "Reference point:   0\u00b0/day in longitudinal direction\n\n"
                          "04.02.2025, 09:40:23 UT      0,00000000\n\n   \n")
        << stations
        << QStringList {"verwendete Ephemeride: DE431", "Zeitpunkte von :  Jupiter mit Speed =     0,0° pro Tag",
               "             ab Datum :     01.01.2025, 00:00:00 UT", "", "",
               "04.02.2025, 09:40:23 UT      0,00000000", "   ", "", ""};

    // Bounded searches that find nothing, as the transits engine answers them.
    const QString none = TransitList::noEventText();
    // The Pluto context is copied from the degree one, adding only the end date and clearing
    // rdxObj.
    TransitList::Context pluto = degree;
    pluto.endDateSent = true;
    pluto.rdxObj = QString();
    QTest::newRow("Pluto over 200 in 2024: nothing")
        << QStringLiteral("-loc -p9 -lon200 -b01.01.2024 -ut0 -B31.12.2024 -fndtp -edir/x/DE431/ \n\n"
                          "Starting date:     01.01.2024, 00:00:00 UT\nEnd date:          31.12.2024, 00:00:00 UT\n"
                          "Transiting planet: Pluto\nReference point:   200\u00b0 longitude\n\n")
        << pluto
        << QStringList {"verwendete Ephemeride: DE431", "Transitüberläufe von :  Pluto",
               "        auf Transitgrad :   20º00'00.0\" Waa ()", "\t       ab Datum :   01.01.2024, 00:00:00 UT",
               "\t      bis Datum :   31.12.2024, 00:00:00 UT", "", none, "", ""};
    // When a bounded search finds no row, noEventText() stands where the rows would be.
    QTest::newRow("new moons in one day: nothing")
        << QStringLiteral("-loc -p0 -P1 -b01.01.2024 -ut0 -B02.01.2024 -lon0 -fndtp -edir/x/DE431/ \n\n"
                          "Starting date:     01.01.2024, 00:00:00 UT\nEnd date:          02.01.2024, 00:00:00 UT\n"
                          "Transiting planet: Sun\nReference point:   0\u00b0 after longitudinal position of Moon\n\n")
        << moons
        << QStringList {"verwendete Ephemeride: DE431", "Konstellation von :    Sun zu Mond:  ± Winkel 0º",
               "            ab Datum :   01.01.2024, 00:00:00 UT", "           bis Datum :    02.01.2024, 00:00:00 UT",
               "", none, "", ""};
    TransitList::Context noStation = stations;
    noStation.endDateSent = true;
    QTest::newRow("stations in one day: nothing")
        << QStringLiteral("-loc -s -p9 -lon0 -b01.01.2024 -ut0 -B02.01.2024 -fdtp -edir/x/DE431/ \n\n"
                          "Starting date:     01.01.2024, 00:00:00 UT\nEnd date:          02.01.2024, 00:00:00 UT\n"
                          "Transiting planet: Pluto\nReference point:   0\u00b0/day in longitudinal direction\n\n")
        << noStation
        << QStringList {"verwendete Ephemeride: DE431", "Zeitpunkte von :  Pluto mit Speed =     0,0° pro Tag",
               "             ab Datum :     01.01.2024, 00:00:00 UT", "            bis Datum :     02.01.2024, 00:00:00 UT",
               "", none, "", ""};

    TransitList::Context lunar;
    lunar.mode = LunarEclipses;
    // Each lunar eclipse takes two reply lines. The kind and the date and time come from the first
    // line, whether its fields are split by tabs or by blanks, and the second line is skipped.
    QTest::newRow("lunar eclipses")
        << QStringLiteral("head line\ntotal  x  y\t14.03.2025\t06:58:46.1\nsecond line\n"
                          "total  x  y   7.09.2025  18:11:47.2\n")
        << lunar
        << QStringList {"Mondfinst.\tDatum\t\tZeit", "          total\t14.03.2025\t06:58:46.1",
               "          total\t7.09.2025\t18:11:47.2", "", ""};

    TransitList::Context solar;
    solar.mode = SolarEclipses;
    // Each solar eclipse takes three reply lines. The first line gives the kind and date, the
    // third gives the columns after it, and the middle line is skipped.
    QTest::newRow("solar eclipses")
        << QStringLiteral("head\ntotal\t08.04.2024\tx\nmiddle\nl\t104w08\t25n17\t4m28s\n")
        << solar
        << QStringList {"Sonnenfinst.  Datum\tZeit\t\t g.Länge\t\t    g.Breite\tDauer",
               "     total\t08.04.2024\t104w08       \t        25n17\t4m28s", "", ""};
}

void TestTransitSearch::lists()
{
    QFETCH(QString, reply);
    QFETCH(TransitList::Context, context);
    QFETCH(QStringList, expected);
    // With no stop callback the list is always made in full, so an empty optional here means the
    // reply could not be read.
    const std::optional<QString> list = TransitList::build(reply, context);
    QVERIFY(list);
    QCOMPARE(list->split(u'\n'), expected);
}

void TestTransitSearch::unreadableReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("mode");
    QTest::newRow("lunar line with three fields") << QStringLiteral("head\na b c\n") << int(LunarEclipses);
    QTest::newRow("lunar empty odd line") << QStringLiteral("head\n\nx\n") << int(LunarEclipses);
    QTest::newRow("solar group without third line") << QStringLiteral("head\ntotal\t08.04.2024\nmid\n") << int(SolarEclipses);
    QTest::newRow("transit header cut short") << QStringLiteral("cmd\n\nStarting date: 1.1.2025\n") << int(BodyOverBody);
    // The header lines are present, but the one row splits into only two fields, which is too few
    // for a transit row.
    QTest::newRow("transit row with two fields")
        << QStringLiteral("c\n\nS\nE\nT\nR\n\nSun  29.01.2025\n") << int(BodyOverBody);
}

void TestTransitSearch::unreadableReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, mode);
    // endDateSent is set for every row, so transit replies are read with a four-line header that
    // includes the end date.
    TransitList::Context c;
    c.mode = mode;
    c.endDateSent = true;
    QVERIFY(!TransitList::build(reply, c));
}

void TestTransitSearch::longListIsMadeAside_data()
{
    QTest::addColumn<QString>("reply");
    QString moons = QString::fromUtf8(kNewMoonReply);
    // Starting the backward search at size() - 2 skips the reply's last newline. row is therefore
    // the last line with its newline, and 29,999 copies plus the original make 30,000 rows.
    const QString row = moons.mid(moons.lastIndexOf(u'\n', moons.size() - 2) + 1);
    for (int i = 1; i < 30000; ++i)
        moons += row;
    QTest::newRow("30,000 new moons") << moons;
    // This row checks that an unreadable reply also comes back empty from the other thread.
    QTest::newRow("header cut short") << QStringLiteral("cmd\n\nStarting date: 1.1.2025\n");
}

// The list made on a thread of its own while this thread's event loop turns
// is the list build() makes, an unreadable reply included.
void TestTransitSearch::longListIsMadeAside()
{
    QFETCH(QString, reply);
    const TransitList::Context moons = newMoonContext();
    int ticks = 0;
    // The timer fires only while this thread's event loop runs, so ticks counts the turns made
    // during buildTurningEventLoop().
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    // The flag starts true, so the check below passes only if buildTurningEventLoop() writes
    // false.
    bool cancelled = true;
    const std::optional<QString> aside = TransitList::buildTurningEventLoop(reply, moons, &cancelled);
    ticker.stop();
    QVERIFY(!cancelled);
    QCOMPARE(aside, TransitList::build(reply, moons));
    // The short unreadable reply may come back before the first 1 ms tick, so ticks is only
    // checked when a list was made.
    if (aside)
        QVERIFY2(ticks > 0, "the event loop did not turn while the list was made");
}

void TestTransitSearch::stopEndsTheList_data()
{
    // The reply, its context, and at which question the list is told to stop
    // (0: never). Lines of the reply and so the questions asked: 7 header
    // lines and 6,000 rows (new moons), 12,000 lines (lunar eclipses, two a
    // row), 18,000 lines (solar eclipses, three a row).
    QTest::addColumn<QString>("reply");
    QTest::addColumn<TransitList::Context>("context");
    QTest::addColumn<int>("stopAt");
    const TransitList::Context moons = newMoonContext();
    QString moonReply = QString::fromUtf8(kNewMoonReply);
    const QString row = moonReply.mid(moonReply.lastIndexOf(u'\n', moonReply.size() - 2) + 1);
    // The reply ends up with the original row plus 5,999 copies, 6,000 rows in all, after the
    // header lines.
    for (int i = 1; i < 6000; ++i)
        moonReply += row;
    TransitList::Context lunar;
    lunar.mode = LunarEclipses;
    const QString lunarReply = QStringLiteral("head line\n")
        + QStringLiteral("total  x  y   7.09.2025  18:11:47.2\nsecond line\n").repeated(6000);
    TransitList::Context solar;
    solar.mode = SolarEclipses;
    const QString solarReply
        = QStringLiteral("head\n") + QStringLiteral("total\t08.04.2024\tx\nmiddle\nl\t104w08\t25n17\t4m28s\n").repeated(6000);

    QTest::newRow("new moons, never stopped") << moonReply << moons << 0;
    QTest::newRow("new moons, stopped at the first question") << moonReply << moons << 1;
    QTest::newRow("new moons, stopped at the 10th question") << moonReply << moons << 10;
    QTest::newRow("lunar eclipses, never stopped") << lunarReply << lunar << 0;
    QTest::newRow("lunar eclipses, stopped at the 7th question") << lunarReply << lunar << 7;
    QTest::newRow("solar eclipses, never stopped") << solarReply << solar << 0;
    QTest::newRow("solar eclipses, stopped at the 30th question") << solarReply << solar << 30;
}

// A list being made asks every kLinesPerStopCheck lines whether to go on;
// told to stop, it gives up at once: no further line is made (it would ask
// again 500 lines on) and no list comes back. Never told, it asks all the way
// through and makes the list build() makes.
void TestTransitSearch::stopEndsTheList()
{
    QFETCH(QString, reply);
    QFETCH(TransitList::Context, context);
    QFETCH(int, stopAt);
    int asked = 0;
    // The callback answers true only when its count reaches stopAt. With stopAt 0 the count starts
    // at 1 after the first question and never matches, so the list is never stopped.
    const std::optional<QString> list = TransitList::build(reply, context, [&] { return ++asked == stopAt; });
    // Counting newlines gives the number of lines in the reply, since each line, the last
    // included, ends in one.
    const int lines = int(reply.count(u'\n'));
    if (stopAt == 0) {
        // Asked about every 500 lines (a solar eclipse's three lines are not
        // parted): 12, 24 and 35 times.
        const int every = lines / TransitList::kLinesPerStopCheck;
        // A check may fall a little after each multiple of kLinesPerStopCheck, so up to two fewer
        // questions are allowed. For the solar reply, 18,001 lines / 500 gives 36, so 34 to 36
        // passes.
        QVERIFY2(asked >= every - 2 && asked <= every, qPrintable(QString::number(asked)));
        QCOMPARE(list, TransitList::build(reply, context));
        QVERIFY(list);
    } else {
        // The callback is never asked again after it says stop, so the count stays at stopAt.
        QCOMPARE(asked, stopAt);
        QVERIFY(!list);
    }
}

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication without a GUI. Its event loop is what lets
// the QTimer in longListIsMadeAside fire.
QTEST_GUILESS_MAIN(TestTransitSearch)
#include "tst_transitsearch.moc"
