// The ephemeris graph without its window: engine arguments, reading the
// engine's reply, start date and date texts, the window's sizing rule, the
// page model and its pixels, and one run of the real engine.

#include "chart/render/PainterGraphics.h"
#include "core/ChartState.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessEphemerisEngine.h"
#include "ephemeris/EphemerisPage.h"
#include "ephemeris/EphemerisRun.h"
#include "ephemeris/EphemerisSizing.h"
#include "support/FuzzyCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Recorded longitudes have seven decimals, so values are compared to within one unit of the last
// digit.
constexpr double kTol = 1e-7;

// If the file cannot be opened, the result is an empty string, which parseReply rejects as having
// no data.
QString readFixture(const QString& name)
{
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/ephemeris/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// A reply of n + 1 steps: body b at step i stands at start[b] + i degrees
// (mod 360); lines 12 and 13 of each step hold 1.0 and 2.0.
QString syntheticReply(int n, const QList<double>& start)
{
    // QList::value gives 0 for bodies that have no start value, so syntheticReply(1, {10}) puts
    // bodies 1 to 10 at i degrees.
    QString out;
    for (int i = 0; i <= n; ++i) {
        for (int b = 0; b < 11; ++b)
            out += QString::number(std::fmod(start.value(b) + i, 360.0), 'f', 7) + u'\n';
        out += QStringLiteral("1.0000000\n2.0000000\n");
    }
    return out;
}

// Rows of the given bodies; the other bodies stand at 0°.
EphemerisTable tableOf(const QList<QList<double>>& rows)
{
    // The step count is the length of the longest row. Given rows are kept as they are, rows that
    // are empty or missing stay at zeros, and any row past the eleventh is ignored.
    qsizetype steps = 0;
    for (const QList<double>& r : rows)
        steps = std::max(steps, r.size());
    EphemerisTable t;
    t.epls = QList<QList<double>>(11, QList<double>(steps, 0.0));
    for (int b = 0; b < rows.size() && b < 11; ++b)
        if (!rows.at(b).isEmpty())
            t.epls[b] = rows.at(b);
    return t;
}

EphemerisPageInput baseInput()
{
    // All twelve flags are on. The single letters stand in for the glyphs so that texts can be
    // picked out, and there are 25 date labels, as many as dateLabels makes.
    EphemerisPageInput in;
    in.cb = QVector<bool>(12, true);
    in.tkz = {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y"};
    in.dates = QStringList(25, QStringLiteral("01.01.2000"));
    return in;
}

}

class TestEphemerisLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void arguments_data();
    void arguments();
    void stepCount_data();
    void stepCount();

    void parseRecordedReply();
    void numbersReadAsTheLocaleReads();
    void failedReplies_data();
    void failedReplies();

    void periodText_data();
    void periodText();
    void dateLabels();
    void readStartDate_data();
    void readStartDate();

    void sizing_data();
    void sizing();
    void lowScreenIsStable();

    void seamSegments();
    void passes_data();
    void passes();
    void cuspAndLabel();
    void spread90Layout();
    void bodiesOffDrawNoLine();
    void oddStepCountReachesTheEnd();
    void ruler_data();
    void ruler();
    void rulerOnPage();
    void mirrorPoints_data();
    void mirrorPoints();
    void gridPixels();
    void linesPaintedAsOneByOne_data();
    void linesPaintedAsOneByOne();

    void realEngineEndOfPeriod();
};

// The startup values are set once for every test, with 07.03.2021 as today.
void TestEphemerisLogic::initTestCase()
{
    applyStartupValues(m1(), QDate(2021, 3, 7));
}

// -n is n + 1 and -s is days / n: 360 / 395 = 0.9113924, 5400 / 273 = 19.78022, 60 / 360 =
// 0.1666667. Summer flag "1" moves the UT back one more hour, from 11:00 to 10:00.
void TestEphemerisLogic::arguments_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("MEZ, 360 days at n 395")
        << "MEZ -1"
        << "0" << 395 << 360 << " -b07.03.2021 -ut11:00:00 -n396 -s0.9113924 -head -fl -p0123456789mtA";
    QTest::newRow("5400 days at n 273") << "MEZ -1"
                                        << "0" << 273 << 5400
                                        << " -b07.03.2021 -ut11:00:00 -n274 -s19.78022 -head -fl -p0123456789mtA";
    QTest::newRow("summer time, 60 days at n 360")
        << "MEZ -1"
        << "1" << 360 << 60 << " -b07.03.2021 -ut10:00:00 -n361 -s0.1666667 -head -fl -p0123456789mtA";
}

void TestEphemerisLogic::arguments()
{
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(int, n);
    QFETCH(int, days);
    QFETCH(QString, expected);
    UTInput chart;
    chart.date = QStringLiteral("01.01.1980"); // the chart's own date plays no part
    chart.time = QStringLiteral("12:00:00");
    chart.zone = zone;
    chart.summer = summer;
    chart.latitude = QStringLiteral("52.31.00 N");
    chart.longitude = QStringLiteral("013.24.00 O");
    // A copy of the input is kept, to check that universalTime leaves the chart's date and zone
    // unchanged.
    const UTInput before = chart;
    const std::optional<QString> ut = EphemerisCalc::universalTime(chart, QStringLiteral("07.03.2021"));
    QVERIFY(ut);
    QCOMPARE(EphemerisCalc::arguments(QStringLiteral("07.03.2021"), *ut, days, n), expected);
    QCOMPARE(chart.date, before.date);
    QCOMPARE(chart.zone, before.zone);
}

// The scale is (height - 50) / 555. The rows agree with n = 360 × scale rounded down, for example
// 610 / 555 × 360 = 395.7, which gives 395.
void TestEphemerisLogic::stepCount_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("n");
    QTest::newRow("minimum height 472") << (472 - 50) / 555.0 << 273;
    QTest::newRow("design height 660") << 610 / 555.0 << 395;
    QTest::newRow("height 605") << 1.0 << 360;
    QTest::newRow("height 800") << 750 / 555.0 << 486;
}

void TestEphemerisLogic::stepCount()
{
    QFETCH(double, scale);
    QFETCH(int, n);
    QCOMPARE(EphemerisCalc::stepCount(scale), n);
}

void TestEphemerisLogic::parseRecordedReply()
{
    // The real engine, 07.03.2021 11:00 UT, two steps of 0.9113924 days.
    const EphemerisReply r = EphemerisCalc::parseReply(readFixture(QStringLiteral("two_steps_20210307.txt")), 1);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.table.lastStep(), 1);
    QVERIFY(qAbs(r.table.at(0, 0) - 347.0903182) < kTol);
    QVERIFY(qAbs(r.table.at(10, 0) - 75.3920896) < kTol); // mean node
    QVERIFY(qAbs(r.table.at(0, 1) - 348.0022492) < kTol);
}

// The reply has 8 number lines, 3 lines that are no number, and 5 lines of "1.0" to fill step 0,
// then 13 lines of "2.0". Skipping the 3 leaves 26 = 2 × 13 number lines.
void TestEphemerisLogic::numbersReadAsTheLocaleReads()
{
    // Every form of number a reply may hold reads as QLocale's C locale reads
    // it, to the last bit; lines that are no number are passed over.
    const QStringList numbers
        = {" 229.3113762 ", "+12.5", "1.5e2", "-0.0000001", "359.99999999999994", "7.", "0", "\t73.0109671"};
    QStringList lines = numbers;
    lines << "12a"
          << "-"
          << "nan";
    for (int i = int(numbers.size()); i < 13; ++i)
        lines << "1.0";
    for (int i = 0; i < 13; ++i)
        lines << "2.0";
    const EphemerisReply r = EphemerisCalc::parseReply(lines.join(u'\n'), 1);
    QVERIFY2(r.ok, qPrintable(r.message));
    for (int b = 0; b < int(numbers.size()); ++b) {
        bool ok = false;
        const double expected = QLocale::c().toDouble(numbers[b].trimmed(), &ok);
        QVERIFY(ok);
        QVERIFY2(r.table.at(b, 0) == expected, qPrintable(numbers[b]));
    }
    // Body 10 of step 1 comes from the "2.0" block, which shows that step 1 starts right after the
    // thirteenth number.
    QCOMPARE(r.table.at(10, 1), 2.0);
}

// n asks for n + 1 steps of 13 lines each. For n 2 that is 39 lines, but syntheticReply(1) gives 2
// × 13 = 26 and syntheticReply(3) gives 4 × 13 = 52.
void TestEphemerisLogic::failedReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("error lines among the data, exit 0")
        << readFixture(QStringLiteral("error_moshier_3500.txt")) << 1 << "outside Moshier planet range";
    QTest::newRow("empty reply of a failed run") << QString() << 1 << "keine Daten";
    QTest::newRow("one step missing") << syntheticReply(1, {10}) << 2 << "26 von 39";
    QTest::newRow("one step too many") << syntheticReply(3, {10}) << 2 << "52 von 39";
}

void TestEphemerisLogic::failedReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, n);
    QFETCH(QString, messagePart);
    const EphemerisReply r = EphemerisCalc::parseReply(reply, n);
    QVERIFY(!r.ok);
    // A failed reply carries no table at all, so the window can keep its previous one.
    QVERIFY(r.table.isEmpty());
    QVERIFY2(r.message.contains(messagePart), qPrintable(r.message));
}

void TestEphemerisLogic::periodText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");
    // 1500 is a leap year of the Julian calendar: day 361 is 26 December.
    QTest::newRow("Julian 1500") << "01.01.1500" << 360 << "Zeitraum: 01.01.1500 - 26.12.1500";
    QTest::newRow("2021") << "07.03.2021" << 360 << "Zeitraum: 07.03.2021 - 02.03.2022";
    // 01.10.1582 plus 60 days would be 30.11, but the Gregorian reform drops ten days in October
    // 1582, so the period ends on 10.12.
    QTest::newRow("across the reform") << "01.10.1582" << 60 << "Zeitraum: 01.10.1582 - 10.12.1582";
}

void TestEphemerisLogic::periodText()
{
    QFETCH(QString, start);
    QFETCH(int, days);
    QFETCH(QString, expected);
    const std::optional<EphemerisStart> s = EphemerisCalc::readStartDate(start);
    QVERIFY(s);
    const std::optional<double> jd = EphemerisCalc::startJd(*s);
    QVERIFY(jd);
    QCOMPARE(EphemerisCalc::periodText(*jd, days), expected);
}

// 60 days over 25 labels makes 24 steps of 2.5 days. 1 January 12:00 plus 2.5 days is 4 January
// 00:00, and plus 60 days is 2 March.
void TestEphemerisLogic::dateLabels()
{
    const std::optional<double> jd = EphemerisCalc::startJd(EphemerisCalc::startOf(1, 1, 2021, 12));
    QVERIFY(jd);
    const QStringList labels = EphemerisCalc::dateLabels(*jd, 60); // every 2.5 days
    QCOMPARE(labels.size(), 25);
    QCOMPARE(labels.first(), QStringLiteral("01.01.2021"));
    QCOMPARE(labels.at(1), QStringLiteral("04.01.2021")); // 1 January 12:00 + 2.5 days
    QCOMPARE(labels.at(2), QStringLiteral("06.01.2021"));
    QCOMPARE(labels.last(), QStringLiteral("02.03.2021"));
}

// Only the exact form dd.mm.yyyy is accepted. Years before the reform follow Julian leap years, so
// 29.02.1500 is valid while 29.02.1900 is not.
void TestEphemerisLogic::readStartDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "15.08.2022" << true;
    QTest::newRow("31 February") << "31.02.2021" << false;
    QTest::newRow("29 February of a leap year") << "29.02.2020" << true;
    QTest::newRow("29 February 1500, Julian leap year") << "29.02.1500" << true;
    QTest::newRow("29 February 1900") << "29.02.1900" << false;
    QTest::newRow("too short") << "1.1.2000" << false;
    QTest::newRow("day 0") << "00.01.2000" << false;
    QTest::newRow("month 13") << "01.13.2000" << false;
    QTest::newRow("year 0") << "01.01.0000" << false;
    QTest::newRow("letters") << "ab.cd.efgh" << false;
}

void TestEphemerisLogic::readStartDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<EphemerisStart> s = EphemerisCalc::readStartDate(text);
    QCOMPARE(s.has_value(), valid);
    if (s) {
        // A valid date turns back into the same text and carries noon, 12.0 hours.
        QCOMPARE(EphemerisCalc::startText(*s), text);
        QCOMPARE(s->hours, 12.0);
    }
}

// The scale is (height - 50) / 555. Below 472 the height is raised to 472, and above the screen it
// is cut to the available height less 20: 1000 - 20 = 980, and 930 / 555 = 1.6756757. The canvas
// tops agree with 50 + 50 × scale truncated, for example 50 + 54.95, which gives 104.
void TestEphemerisLogic::sizing_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<int>("wantedHeight");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("canvas2"); // in window coordinates
    QTest::newRow("1920x1200, height 800")
        << QRect(0, 0, 1920, 1200) << 800 << QSize(1129, 800) << 1.3513514 << QRect(0, 117, 1031, 627);
    QTest::newRow("design height on a large screen")
        << QRect(0, 0, 1920, 1200) << 660 << QSize(931, 660) << 1.0990991 << QRect(0, 104, 851, 509);
    QTest::newRow("height 605") << QRect(0, 0, 1920, 1200) << 605 << QSize(854, 605) << 1.0 << QRect(0, 100, 782, 464);
    QTest::newRow("below the minimum") << QRect(0, 0, 1920, 1200) << 400 << QSize(666, 472) << 0.7603604
                                       << QRect(0, 88, 611, 352);
    QTest::newRow("taller than the screen")
        << QRect(0, 0, 1920, 1000) << 1200 << QSize(1383, 980) << 1.6756757 << QRect(0, 133, 1262, 777);
}

void TestEphemerisLogic::sizing()
{
    QFETCH(QRect, available);
    QFETCH(int, wantedHeight);
    QFETCH(QSize, size);
    QFETCH(double, scale);
    QFETCH(QRect, canvas2);
    const QRect placed = EphemerisSizing::SetWindSize(QRect(10, 10, 500, wantedHeight), available);
    QCOMPARE(placed.size(), size);
    const double s = EphemerisSizing::scaleOf(placed.height(), EphemerisSizing::vmax(available.height() + 100));
    QVERIFY(qAbs(s - scale) < 1e-6);
    // The canvas is worked out in content coordinates, the height less 50, and then moved 50 down
    // to compare in window coordinates.
    const QRect c2 = EphemerisSizing::canvas2Rect(QSize(placed.width(), placed.height() - 50), s);
    QCOMPARE(c2.translated(0, 50), canvas2);
    QCOMPARE(EphemerisSizing::canvas2WindowTop(s), canvas2.top());
}

void TestEphemerisLogic::lowScreenIsStable()
{
    // A screen whose available height less 20 is below the minimum: the rule
    // gives the available height less 20, and applying it again changes nothing.
    const QRect screen(0, 0, 1024, 450);
    // 450 - 20 = 430 lies under the minimum of 472, and the rule keeps that lower height rather
    // than growing the window.
    const QRect first = EphemerisSizing::SetWindSize(QRect(0, 0, 840, 660), screen);
    QCOMPARE(first.height(), 430);
    const QRect second = EphemerisSizing::SetWindSize(first, screen);
    QCOMPARE(second, first);
    QCOMPARE(EphemerisSizing::SetWindSize(second, screen), first);
}

void TestEphemerisLogic::seamSegments()
{
    // Spread 360 at s 1: 358° to 2° within one segment crosses the seam forwards.
    EphemerisPageInput in = baseInput();
    in.cb = QVector<bool>(12, false);
    in.cb[1] = true; // the Sun only
    in.table = tableOf({{358, 359, 2}});
    const EphemerisPage page = EphemerisGraph::buildPage(in, 1.0);
    const QList<EphemerisItem> lines = page.lines(EphemerisItem::Layer::BodyLines);
    QCOMPARE(lines.size(), 4); // two pieces in each of two passes
    const double y2 = std::round(2 * 436.0 / 2);
    const QList<QLineF> expected
        = {QLineF(752, 0, 760, y2), QLineF(-4, 0, 4, y2), QLineF(753, 0, 761, y2), QLineF(-3, 0, 5, y2)};
    for (int i = 0; i < 4; ++i) {
        const EphemerisItem& it = lines.at(i);
        QCOMPARE(QLineF(it.x1, it.y1, it.x2, it.y2), expected.at(i));
        // The second pass draws the same pieces one pixel to the right: 753 and -3.
        QCOMPARE(it.pass, i / 2);
        QCOMPARE(it.ox, 1.0); // the clipped view of the plot
        QCOMPARE(it.oy, 69.0);
        QCOMPARE(it.color, QColor(0xFF, 0xE1, 0x37));
    }
    // Backwards (retrograde): 1° to 359°.
    in.table = tableOf({{1, 0.5, 359}});
    const QList<EphemerisItem> back = EphemerisGraph::buildPage(in, 1.0).lines(EphemerisItem::Layer::BodyLines);
    // Going backwards, the second piece is shifted 756 to the right instead: 2 becomes 758 and -2
    // becomes 754.
    QCOMPARE(QLineF(back.at(0).x1, back.at(0).y1, back.at(0).x2, back.at(0).y2), QLineF(2, 0, -2, y2));
    QCOMPARE(QLineF(back.at(1).x1, back.at(1).y1, back.at(1).x2, back.at(1).y2), QLineF(758, 0, 754, y2));
}

void TestEphemerisLogic::passes_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("passes");
    QTest::newRow("s 0.9") << 0.9 << 1;
    QTest::newRow("s 1") << 1.0 << 2;
    QTest::newRow("s 1.35") << 1.35 << 2;
    QTest::newRow("s 2") << 2.0 << 3;
}

// With three steps each pass draws one segment, so the line count equals the pass count: one at
// 0.9, two at 1 and 1.35, three at 2.
void TestEphemerisLogic::passes()
{
    QFETCH(double, scale);
    QFETCH(int, passes);
    QCOMPARE(EphemerisGraph::passCount(scale), passes);
    EphemerisPageInput in = baseInput();
    in.cb = QVector<bool>(12, false);
    in.cb[5] = true; // Mars
    in.table = tableOf({{}, {}, {}, {}, {100, 101, 102}});
    const QList<EphemerisItem> lines = EphemerisGraph::buildPage(in, scale).lines(EphemerisItem::Layer::BodyLines);
    QCOMPARE(lines.size(), passes);
    QCOMPARE(lines.last().pass, passes - 1);
}

void TestEphemerisLogic::cuspAndLabel()
{
    EphemerisPageInput in = baseInput();
    // The other ten cusps stand at 0°, yet all twelve cusps and labels are still drawn.
    in.hs.fill(0);
    in.hs[0] = 100.3; // rounded up to 101°: 2.1 × 101 + 1 = 213.1
    in.hs[1] = 359.2; // at 360°: 757, its label stops at 743
    const EphemerisPage page = EphemerisGraph::buildPage(in, 1.0);
    const QList<EphemerisItem> houses = page.layer(EphemerisItem::Layer::Houses);
    QList<EphemerisItem> cusps, labels;
    for (const EphemerisItem& it : houses) {
        if (it.kind == EphemerisItem::Kind::Line)
            cusps.append(it);
        else if (!it.text.isEmpty())
            labels.append(it);
    }
    QCOMPARE(cusps.size(), 12);
    QCOMPARE(labels.size(), 12);
    // The cusp tick runs from y 550 up to 533. Its label sits 13 to the right of it, but at the
    // right edge it moves 14 to the left, to 743.
    QCOMPARE(cusps.at(0).x1, 213.0);
    QCOMPARE(cusps.at(0).y1, 550.0);
    QCOMPARE(cusps.at(0).y2, 533.0);
    QCOMPARE(labels.at(0).text, QStringLiteral("1.H"));
    QCOMPARE(labels.at(0).x1, 226.0);
    QCOMPARE(labels.at(0).y1, 546.0);
    QCOMPARE(cusps.at(1).x1, 757.0);
    QCOMPARE(labels.at(1).x1, 743.0);
    QCOMPARE(labels.at(11).text, QStringLiteral("12.H"));
}

// Spread 90 gives 19 grid columns and 19 ticks from 0º to 90º, shows only three signs, and draws
// neither the lower strip nor the houses.
void TestEphemerisLogic::spread90Layout()
{
    EphemerisPageInput in = baseInput();
    in.ephtyp = 90;
    const EphemerisPage page = EphemerisGraph::buildPage(in, 1.0);
    const QList<EphemerisItem> grid = page.lines(EphemerisItem::Layer::Grid);
    int columns = 0;
    for (const EphemerisItem& it : grid)
        if (it.x1 == it.x2)
            ++columns;
    QCOMPARE(columns, 19);
    QStringList ticks;
    for (const QString& t : page.texts(EphemerisItem::Layer::UpperStrip))
        if (t.endsWith(QChar(0x00BA)))
            ticks.append(t);
    QCOMPARE(ticks.size(), 19);
    QCOMPARE(ticks.first(), QStringLiteral("0º"));
    QCOMPARE(ticks.last(), QStringLiteral("90º"));
    QVERIFY(page.layer(EphemerisItem::Layer::LowerStrip).isEmpty());
    QVERIFY(page.layer(EphemerisItem::Layer::Houses).isEmpty());
    // Three signs: Aries, Taurus, Gemini.
    QCOMPARE(page.texts(EphemerisItem::Layer::UpperStrip).mid(0, 3), QStringList({"N", "O", "P"}));
}

// Even with every flag off, the radix strip draws 22 lines, two for each of 11 bodies.
void TestEphemerisLogic::bodiesOffDrawNoLine()
{
    EphemerisPageInput in = baseInput();
    in.cb = QVector<bool>(12, false);
    in.table = tableOf({{10, 11, 12}, {20, 21, 22}});
    const EphemerisPage page = EphemerisGraph::buildPage(in, 1.0);
    QVERIFY(page.lines(EphemerisItem::Layer::BodyLines).isEmpty());
    // The chart's bodies in the radix strip stay: a tick and a connector each.
    QCOMPARE(page.lines(EphemerisItem::Layer::Radix).size(), 22);
}

// With n 3 at scale 0.9 there is one pass and two segments. The last one ends at row 3, y =
// round(436 × 0.9) = 392.
void TestEphemerisLogic::oddStepCountReachesTheEnd()
{
    EphemerisPageInput in = baseInput();
    in.cb = QVector<bool>(12, false);
    in.cb[1] = true;
    in.table = tableOf({{10, 11, 12, 13}}); // n = 3
    const QList<EphemerisItem> lines = EphemerisGraph::buildPage(in, 0.9).lines(EphemerisItem::Layer::BodyLines);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.last().y2, std::round(436 * 0.9)); // row n on the bottom edge
}

// The verticals stand 189 pixels apart, which is 756 / 4, or 90° at scale 1. Any that fall past
// the width wrap by 756: 100 - 189 + 756 = 667, and 700 + 189 - 756 = 133. At spread 45 only the
// 0º line is drawn.
void TestEphemerisLogic::ruler_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("spread");
    QTest::addColumn<QList<double>>("verticals");
    QTest::addColumn<QStringList>("labels");
    const QStringList all = {" 0º", "+90º", "+180º", "-90º"};
    QTest::newRow("x 300") << 300 << 360 << QList<double> {300, 489, 678, 111} << all;
    QTest::newRow("x 100") << 100 << 360 << QList<double> {100, 289, 478, 667} << all;
    QTest::newRow("near the right edge") << 700 << 360 << QList<double> {700, 133, 322, 511} << all;
    QTest::newRow("spread 45") << 300 << 45 << QList<double> {300} << QStringList {" 0º"};
}

void TestEphemerisLogic::ruler()
{
    QFETCH(int, x);
    QFETCH(int, spread);
    QFETCH(QList<double>, verticals);
    QFETCH(QStringList, labels);
    const QList<EphemerisItem> items = EphemerisGraph::moveAsp(x, 200, 1.0, spread, Qt::blue, false, 1.0);
    QList<double> xs;
    QStringList texts;
    for (const EphemerisItem& it : items) {
        if (it.kind == EphemerisItem::Kind::Text) {
            texts.append(it.text);
        } else if (it.x1 == it.x2) {
            xs.append(it.x1);
            QCOMPARE(it.y1, 10.0);
            QCOMPARE(it.y2, 454.0);
        } else {
            // The horizontal line always spans 1 to 762 at the ruler's y, and each vertical runs
            // from 10 to 454.
            QCOMPARE(QLineF(it.x1, it.y1, it.x2, it.y2), QLineF(1, 200, 762, 200));
        }
    }
    QCOMPARE(xs, verticals);
    QCOMPARE(texts, labels);
}

// The page values agree with (screen value / 1.25 + 50) × 4 for y, and screen value / 1.25 × 4 for
// x. For example, (200 / 1.25 + 50) × 4 = 840 and 100 / 1.25 × 4 = 320, while the vertical's ends
// become (10 + 50) × 4 = 240 and (454 + 50) × 4 = 2056.
void TestEphemerisLogic::rulerOnPage()
{
    // Placed at (100, 200) on a screen drawn at 1.25, drawn on a page at 4.
    const QList<EphemerisItem> items = EphemerisGraph::moveAsp(100, 200, 4.0, 360, Qt::blue, true, 1.25);
    QCOMPARE(items.at(0).y1, 840.0);
    QCOMPARE(items.at(1).x1, 320.0);
    QCOMPARE(items.at(1).y1, 240.0);
    QCOMPARE(items.at(1).y2, 2056.0);
    QCOMPARE(items.last().y1, 1996.0);
    QCOMPARE(items.last().fontSize, 36.0);
}

// The rows agree with (360 - L) reduced modulo the spread: 260 mod 90 = 80, 260 mod 45 = 35, and 0
// stays 0.
void TestEphemerisLogic::mirrorPoints_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("spread");
    QTest::addColumn<double>("mirror");
    QTest::newRow("100, 360") << 100.0 << 360 << 260.0;
    QTest::newRow("100, 90") << 100.0 << 90 << 80.0;
    QTest::newRow("100, 45") << 100.0 << 45 << 35.0;
    QTest::newRow("10, 360") << 10.0 << 360 << 350.0;
    QTest::newRow("0") << 0.0 << 360 << 0.0;
}

void TestEphemerisLogic::mirrorPoints()
{
    QFETCH(double, longitude);
    QFETCH(int, spread);
    QFETCH(double, mirror);
    std::array<double, 12> pl {};
    pl[0] = longitude;
    // Only entry 0 is set and checked; the other entries stay at zero.
    QCOMPARE(EphemerisGraph::Calc_SpPts(pl, spread)[0], mirror);
}

void TestEphemerisLogic::gridPixels()
{
    // s 1, no body drawn, axes off: every third column is the darker grey.
    EphemerisPageInput in = baseInput();
    in.cb = QVector<bool>(12, false);
    QImage pic = PainterGraphics::newPicture(840, 610);
    {
        PainterGraphics g(&pic);
        EphemerisGraph::paintItems(g, EphemerisGraph::buildPage(in, 1.0).items, m1());
    }
    // Column 126 is the darker grid line, column 42 the lighter one, and 50 is the white
    // background between them.
    QCOMPARE(QColor(pic.pixel(126, 250)), QColor(0xE5, 0xE5, 0xE5));
    QCOMPARE(QColor(pic.pixel(42, 250)), QColor(0xF5, 0xF5, 0xF5));
    QCOMPARE(QColor(pic.pixel(50, 250)), QColor(Qt::white));
}

void TestEphemerisLogic::linesPaintedAsOneByOne_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("s 1, one-pixel lines") << 1.0;
    QTest::newRow("s 2.5, wider pens and three passes") << 2.5;
}

void TestEphemerisLogic::linesPaintedAsOneByOne()
{
    // The body lines go to the painter in runs; the pixels are those of each
    // item painted on its own, across the seam, mirror axes and glyphs too.
    QFETCH(double, scale);
    // Bodies starting at 350°, 355° and 5° cross the seam within 600 steps, and the mirror and
    // axes add their own items.
    EphemerisPageInput in = baseInput();
    in.table
        = EphemerisCalc::parseReply(syntheticReply(600, {350, 10, 100, 200, 300, 5, 15, 25, 35, 45, 355}), 600).table;
    in.mirror = true;
    in.axes = true;
    const QList<EphemerisItem> items = EphemerisGraph::buildPage(in, scale).items;
    // The picture size follows the scale, so at 2.5 it is 2100x1525.
    const QSize size(int(840 * scale), int(610 * scale));
    QImage runs = PainterGraphics::newPicture(size.width(), size.height());
    {
        PainterGraphics g(&runs);
        EphemerisGraph::paintItems(g, items, m1());
    }
    QImage single = PainterGraphics::newPicture(size.width(), size.height());
    {
        // Painting each item in a call of its own gives the reference picture that the batched
        // painting has to match pixel for pixel.
        PainterGraphics g(&single);
        for (const EphemerisItem& it : items)
            EphemerisGraph::paintItems(g, {it}, m1());
    }
    QVERIFY(runs == single);
}

void TestEphemerisLogic::realEngineEndOfPeriod()
{
    // Height 605 (n 360): 360 days from 07.03.2021 11:00 UT; the last row is
    // the end of the period, the Sun of 02.03.2022 11:00 UT.
    const QString resources = QStringLiteral(VK_RESOURCE_DIR);
    // The test is skipped rather than failed when the engine files are absent from the resource
    // folder.
    if (!QFileInfo::exists(resources + QStringLiteral("/rev20")))
        QSKIP("the ephemeris engine is not in the resource folder");
    ProcessEphemerisEngine engine;
    EnginePaths paths;
    paths.pfadRsc = resources;
    paths.pfadEphe = resources;
    int ephIndex = 3;
    const int n = 360;
    // 360 steps over 360 days make each step one day, so row 360 is 02.03.2022 at 11:00 UT.
    const QString args = EphemerisCalc::arguments(QStringLiteral("07.03.2021"), QStringLiteral("11:00:00"), 360, n);
    const QString reply = EngineRuns::CallAndGetSwetestResult1(engine, args, ephIndex, paths);
    const EphemerisReply r = EphemerisCalc::parseReply(reply, n);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.table.lastStep(), 360);
    QVERIFY(qAbs(r.table.at(0, 360) - 341.8352849) < kTol);
    // Row 0 matches the recorded two-step reply, so both runs start at the same instant.
    QVERIFY(qAbs(r.table.at(0, 0) - 347.0903182) < kTol);
}

QTEST_MAIN(TestEphemerisLogic)
#include "tst_ephemerislogic.moc"
