// The special search without windows: what each control writes into the
// criteria record, the orb flag and the refusals before a search, the test of
// one stored row by the criteria code, and the description line.

#include "search/SpecialSearch.h"

#include <QTest>

using namespace SpecialSearch;

// Drives the special search through its pure functions. apply folds control changes through
// reduce, starting from cleared criteria. settleOrb adjusts the orb flag, refusal gives the
// message that blocks a search, match tests one row of positions built by row, and describe
// renders the criteria line. Per the data below, Criteria hold a value in sCmd and a flag in sNr
// for slots 1 to 6 (first object, degree, orb, house, aspect, second object), and code() adds the
// set flags 1, 2, 4, 8, 16 and 32. Match cases call settleOrb and need an empty refusal before
// match.
Q_DECLARE_METATYPE(SpecialSearch::Control)

namespace {

// One change of a control: popups by row, fields by text.
struct Step {
    // Decides which slot reduce writes and which of row or text it reads.
    Control control;
    // Popup row, where 0 is the blank entry; field steps pass -1.
    int row;
    // Field text, empty for popups; an emptied field clears the flag.
    QString text;
};

// Folds the steps in order and keeps only the criteria, dropping the house enable and reset hints
// that reduce also returns; a later step on the same control overwrites an earlier one.
Criteria apply(const QList<Step>& steps, Criteria c = cleared())
{
    for (const Step& s : steps)
        c = reduce(c, {s.control, s.row, s.text}).criteria;
    return c;
}

Step obj1(int row) { return {Control::Objekt1, row, {}}; }
Step obj2(int row) { return {Control::Objekt2, row, {}}; }
Step house(int row) { return {Control::Haus, row, {}}; }
Step aspect(int row) { return {Control::Konstell, row, {}}; }
Step degree(const QString& t) { return {Control::Grad, -1, t}; }
Step orb(const QString& t) { return {Control::Orbis, -1, t}; }

// Popup rows: row 1 + index in plzt; cusps of "mit Objekt2" from row 14.
constexpr int So = 1, Mo = 2, Ve = 4, Ma = 5, Ju = 6, Mk2 = 12, Li = 13, Hs1 = 14;

// Positions of a row: cusps 1..6 and bodies as the table holds them.
Positions row(const QStringList& cusps, const QList<std::pair<int, QString>>& bodies)
{
    // Body slots not named in bodies keep whatever Positions starts with.
    Positions p;
    for (int i = 0; i < 6; ++i)
        p.cusps[size_t(i)] = readPosition(cusps.value(i));
    for (const auto& [index, text] : bodies)
        p.bodies[size_t(index)] = readPosition(text);
    return p;
}

// Cusps 1 to 6 every 30 degrees from 0, so house 1 spans 0 to 30 and house 2 spans 30 to 60.
const QStringList kEqualHouses {"000,0", "030,0", "060,0", "090,0", "120,0", "150,0"};

}

// Each _data slot fills a table and its twin runs once per row; the three standalone slots build
// their own criteria.
class TestSpecialSearch : public QObject {
    Q_OBJECT

private slots:
    void controlWritesItsCriterion_data();
    void controlWritesItsCriterion();
    void lilithTakesTheHouseOff();
    void clearSwitchesEverythingOff();
    void orbFlagFollowsDegreeAndSecondObject_data();
    void orbFlagFollowsDegreeAndSecondObject();
    void refusals_data();
    void refusals();
    void houseTest_data();
    void houseTest();
    void rowMatches_data();
    void rowMatches();
    void description_data();
    void description();
};

// Popup values are row - 1 (So 1 gives 0, Li 13 gives 12, Hs1 14 gives 13), house keeps its row (7
// gives 7), aspects map rows 1 to 4 to 0, 120, 90 and 180, and blank rows give -1 with flag 0
// except the house, which gives 0.
void TestSpecialSearch::controlWritesItsCriterion_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("flag");

    QTest::newRow("Objekt1 So") << Control::Objekt1 << So << "" << 1 << 0.0 << 1;
    QTest::newRow("Objekt1 second Mk") << Control::Objekt1 << Mk2 << "" << 1 << 11.0 << 1;
    QTest::newRow("Objekt1 Li") << Control::Objekt1 << Li << "" << 1 << 12.0 << 1;
    QTest::newRow("Objekt1 blank") << Control::Objekt1 << 0 << "" << 1 << -1.0 << 0;
    QTest::newRow("Objekt2 So") << Control::Objekt2 << So << "" << 6 << 0.0 << 32;
    QTest::newRow("Objekt2 Hs1") << Control::Objekt2 << Hs1 << "" << 6 << 13.0 << 32;
    QTest::newRow("Objekt2 Hs12") << Control::Objekt2 << Hs1 + 11 << "" << 6 << 24.0 << 32;
    QTest::newRow("Objekt2 blank") << Control::Objekt2 << 0 << "" << 6 << -1.0 << 0;
    QTest::newRow("Grad 0") << Control::Grad << -1 << "0" << 2 << 0.0 << 2;
    QTest::newRow("Grad comma") << Control::Grad << -1 << "12,5" << 2 << 12.5 << 2;
    QTest::newRow("Grad point") << Control::Grad << -1 << "12.5" << 2 << 12.5 << 2;
    // Unreadable text still sets the flag but with value 0; only an empty field drops the flag.
    QTest::newRow("Grad letters") << Control::Grad << -1 << "abc" << 2 << 0.0 << 2;
    QTest::newRow("Grad emptied") << Control::Grad << -1 << "" << 2 << 0.0 << 0;
    QTest::newRow("Orbis") << Control::Orbis << -1 << "1,5" << 3 << 1.5 << 4;
    QTest::newRow("in Haus Hs7") << Control::Haus << 7 << "" << 4 << 7.0 << 8;
    QTest::newRow("in Haus blank") << Control::Haus << 0 << "" << 4 << 0.0 << 0;
    QTest::newRow("conjunction") << Control::Konstell << 1 << "" << 5 << 0.0 << 16;
    QTest::newRow("trine") << Control::Konstell << 2 << "" << 5 << 120.0 << 16;
    QTest::newRow("square") << Control::Konstell << 3 << "" << 5 << 90.0 << 16;
    QTest::newRow("opposition") << Control::Konstell << 4 << "" << 5 << 180.0 << 16;
    QTest::newRow("aspect blank") << Control::Konstell << 0 << "" << 5 << -1.0 << 0;
}

void TestSpecialSearch::controlWritesItsCriterion()
{
    QFETCH(Control, control);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(double, value);
    QFETCH(int, flag);
    // Venus and house 7 are already set, so each row also shows that the other slots survive the
    // change.
    const Criteria before = apply({obj1(Ve), house(7)});
    const Criteria after = reduce(before, {control, row, text}).criteria;
    QCOMPARE(after.sCmd[size_t(index)], value);
    QCOMPARE(after.sNr[size_t(index)], flag);
    // Every other criterion stays (Lilith's house reset aside).
    for (int i = 1; i <= 6; ++i) {
        // Choosing Lilith as first object clears slot 4, so that slot is excluded from the
        // unchanged check.
        if (i == index || (i == 4 && row == Li && control == Control::Objekt1))
            continue;
        QCOMPARE(after.sCmd[size_t(i)], before.sCmd[size_t(i)]);
        QCOMPARE(after.sNr[size_t(i)], before.sNr[size_t(i)]);
    }
}

void TestSpecialSearch::lilithTakesTheHouseOff()
{
    // The house criterion must be set first, or the reset would leave nothing to show.
    const Criteria c = apply({house(7)});
    Reduced r = reduce(c, {Control::Objekt1, Li, {}});
    // The optional carries no value when a step leaves the house control alone; here it must hold
    // false.
    QCOMPARE(r.houseEnabled, std::optional<bool>(false));
    QVERIFY(r.houseReset);
    QCOMPARE(r.criteria.sCmd[4], 0.0);
    QCOMPARE(r.criteria.sNr[4], 0);
    // Any row afterwards, the blank one too, gives the house back.
    r = reduce(r.criteria, {Control::Objekt1, 0, {}});
    QCOMPARE(r.houseEnabled, std::optional<bool>(true));
    QVERIFY(!r.houseReset);
}

void TestSpecialSearch::clearSwitchesEverythingOff()
{
    // Flags add up: first object 1, house 8 and degree 2 give code 11.
    const Criteria c = apply({obj1(Ve), house(7), degree("100")});
    QCOMPARE(c.code(), 1 + 8 + 2);
    const Criteria fresh = cleared();
    QCOMPARE(fresh.code(), 0);
    // A cleared state marks the popup slots with -1, while the house slot holds 0.
    QCOMPARE(fresh.sCmd[1], -1.0);
    QCOMPARE(fresh.sCmd[5], -1.0);
    QCOMPARE(fresh.sCmd[6], -1.0);
    QCOMPARE(fresh.sCmd[4], 0.0);
}

// Codes before and after settleOrb: 41 becomes 45 and 10 becomes 14, gaining orb flag 4 at value
// 0; 13 becomes 9, losing the orb because neither degree nor second object is set; 7 and 53 keep
// their orb.
void TestSpecialSearch::orbFlagFollowsDegreeAndSecondObject_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("orbValue");
    QTest::newRow("Sun as second object") << QList<Step> {obj1(Mo), house(1), obj2(So)} << 45 << 0.0;
    QTest::newRow("degree 0 with a house") << QList<Step> {degree("0"), house(3)} << 14 << 0.0;
    QTest::newRow("degree 0, body and orb") << QList<Step> {obj1(Ma), degree("0"), orb("2")} << 7 << 2.0;
    QTest::newRow("orb without degree or second object") << QList<Step> {obj1(Ma), house(3), orb("2")} << 9 << 0.0;
    QTest::newRow("aspect between bodies") << QList<Step> {obj1(So), obj2(Mo), aspect(3), orb("4")} << 53 << 4.0;
}

void TestSpecialSearch::orbFlagFollowsDegreeAndSecondObject()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, code);
    QFETCH(double, orbValue);
    const Criteria c = settleOrb(apply(steps));
    QCOMPARE(c.code(), code);
    QCOMPARE(c.sCmd[3], orbValue);
}

// An empty message means the search may run. The three texts say the orb is missing, Lilith is not
// in the stored horoscopes, and a degree search needs a further criterion.
void TestSpecialSearch::refusals_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QString>("message");
    QTest::newRow("aspect without orb") << QList<Step> {obj1(So), obj2(Mo), aspect(2)} << "Es fehlt die Orbisangabe.";
    // An orb of 0 counts as missing, just like no orb at all.
    QTest::newRow("aspect with orb 0") << QList<Step> {obj1(So), obj2(Mo), aspect(2), orb("0")}
                                       << "Es fehlt die Orbisangabe.";
    QTest::newRow("Lilith first") << QList<Step> {obj1(Li), degree("10"), orb("1")}
                                  << "Lilith ist in den gespeicherten Horoskopen nicht enthalten.";
    QTest::newRow("Lilith second") << QList<Step> {obj1(So), house(2), obj2(Li)}
                                   << "Lilith ist in den gespeicherten Horoskopen nicht enthalten.";
    QTest::newRow("first body alone") << QList<Step> {obj1(Ma), orb("3")}
                                      << "Gradsuche ohne weitere Angabe macht keinen Sinn.";
    // Picking the blank row after Lilith sets slot 1 to -1 with flag 0, so the Lilith refusal no
    // longer applies.
    QTest::newRow("Lilith row, then blank") << QList<Step> {obj1(Li), obj1(0), degree("10"), house(2)} << "";
    QTest::newRow("body in house") << QList<Step> {obj1(Ma), house(10)} << "";
}

void TestSpecialSearch::refusals()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QString, message);
    QCOMPARE(refusal(apply(steps)), message);
}

// h is the zero-based house index; house h runs from cusps[h] to cusps[h + 1].
void TestSpecialSearch::houseTest_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("in");
    // Cusp 12 at 350, cusp 1 at 20.
    QTest::newRow("over 0, before 0") << 355.0 << 11 << true;
    QTest::newRow("over 0, after 0") << 10.0 << 11 << true;
    // The starting cusp belongs to the house and the ending cusp does not, so 20 belongs to house
    // index 0, not 11.
    QTest::newRow("cusp that begins the house") << 350.0 << 11 << true;
    QTest::newRow("cusp that ends the house") << 20.0 << 11 << false;
    QTest::newRow("next house from its cusp") << 20.0 << 0 << true;
    QTest::newRow("outside") << 100.0 << 11 << false;
}

void TestSpecialSearch::houseTest()
{
    QFETCH(double, x);
    QFETCH(int, h);
    QFETCH(bool, in);
    std::array<double, 13> cusps {};
    for (int i = 0; i < 12; ++i)
        cusps[size_t(i)] = std::fmod(20.0 + 30.0 * i, 360.0);
    // The thirteenth entry repeats cusp 1, so house index 11 closes at 20 and wraps across 0.
    cusps[12] = cusps[0];
    QCOMPARE(Obj_in_Hs(x, h, cusps), in);
    // Two equal cusps hold nothing.
    std::array<double, 13> equal {};
    // An all-zero array makes house 0 start and end at 0, and an empty span rejects even a
    // position on the cusp.
    QVERIFY(!Obj_in_Hs(0.0, 0, equal));
}

void TestSpecialSearch::rowMatches_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("cusps");
    QTest::addColumn<QList<std::pair<int, QString>>>("bodies");
    QTest::addColumn<bool>("matches");

    // Body index 0 is the Sun at 180 and index 1 the Moon at 2, so they are 178 apart: 2 from
    // opposition, within orb 5, but 178 from conjunction.
    const QList<std::pair<int, QString>> sunMoon {{0, "180,0"}, {1, "002,0"}};
    QTest::newRow("opposition within orb") << QList<Step> {obj1(So), obj2(Mo), aspect(4), orb("5")} << kEqualHouses
                                           << sunMoon << true;
    QTest::newRow("conjunction far off") << QList<Step> {obj1(So), obj2(Mo), aspect(1), orb("5")} << kEqualHouses
                                         << sunMoon << false;
    const QList<Step> mars200 {obj1(Ma), degree("200"), orb("1,5")};
    // 201.5 is exactly 1.5 from 200 and still matches, so the orb bound is inclusive; 201.6 falls
    // outside.
    QTest::newRow("degree within orb") << mars200 << kEqualHouses << QList<std::pair<int, QString>> {{4, "201,5"}}
                                       << true;
    QTest::newRow("degree beyond orb") << mars200 << kEqualHouses << QList<std::pair<int, QString>> {{4, "201,6"}}
                                       << false;
    // Mars at 0.5 with a trailing R is 1 from 359.5 across 0, within orb 2.
    QTest::newRow("degree through 0") << QList<Step> {obj1(Ma), degree("359.5"), orb("2")} << kEqualHouses
                                      << QList<std::pair<int, QString>> {{4, "000,5R"}} << true;
    const QList<Step> square3 {obj1(So), obj2(Mo), aspect(3), orb("3")};
    // The Moon is 87, 93 and 86.9 away from the Sun at 10, that is 3, 3 and 3.1 off the square,
    // against orb 3.
    QTest::newRow("square 87") << square3 << kEqualHouses << QList<std::pair<int, QString>> {{0, "010,0"}, {1, "097,0"}}
                               << true;
    QTest::newRow("square 93") << square3 << kEqualHouses << QList<std::pair<int, QString>> {{0, "010,0"}, {1, "103,0"}}
                               << true;
    QTest::newRow("square 86.9") << square3 << kEqualHouses
                                 << QList<std::pair<int, QString>> {{0, "010,0"}, {1, "096,9"}} << false;
    const QStringList from20 {"020,0", "050,0", "080,0", "110,0", "140,0", "170,0"};
    const QList<std::pair<int, QString>> moonSun {{0, "200,0"}, {1, "010,0"}};
    // House 12 runs from 350 to 20. The Moon (index 1) at 10 lies inside, while the Sun (index 0)
    // at 200 does not.
    QTest::newRow("Moon in house 12 over 0") << QList<Step> {obj1(Mo), house(12)} << from20 << moonSun << true;
    QTest::newRow("second object left blank") << QList<Step> {obj1(Mo), house(12), obj2(0)} << from20 << moonSun
                                              << true;
    QTest::newRow("Sun not in house 12") << QList<Step> {obj1(So), house(12)} << from20 << moonSun << false;
    const QList<Step> moonSunHouse1 {obj1(Mo), house(1), obj2(So)};
    // With a house and a second object, both bodies must lie in house 1 (0 to 30); a Sun at 40
    // fails the row.
    QTest::newRow("both in house 1") << moonSunHouse1 << kEqualHouses
                                     << QList<std::pair<int, QString>> {{0, "020,0"}, {1, "010,0"}} << true;
    QTest::newRow("second outside house 1") << moonSunHouse1 << kEqualHouses
                                            << QList<std::pair<int, QString>> {{0, "040,0"}, {1, "010,0"}} << false;
    // An empty or non-numeric position fails the row instead of counting as 0.
    QTest::newRow("empty Mars skipped") << QList<Step> {obj1(Ma), house(1)} << kEqualHouses
                                        << QList<std::pair<int, QString>> {{4, ""}} << false;
    QTest::newRow("Mars not a number") << QList<Step> {obj1(Ma), house(1)} << kEqualHouses
                                       << QList<std::pair<int, QString>> {{4, "R"}} << false;
    // Mars at 10 would lie in house 1, but an empty cusp 1 fails the row.
    QTest::newRow("missing cusp skipped") << QList<Step> {obj1(Ma), house(1)}
                                          << QStringList {"", "030,0", "060,0", "090,0", "120,0", "150,0"}
                                          << QList<std::pair<int, QString>> {{4, "010,0"}} << false;
    // Jupiter at 100.5 is 90.5 from cusp 1 at 10, within orb 1 of a square.
    QTest::newRow("cusp 1 as second object") << QList<Step> {obj1(Ju), obj2(Hs1), aspect(3), orb("1")}
                                             << QStringList {"010,0", "040,0", "070,0", "100,0", "130,0", "160,0"}
                                             << QList<std::pair<int, QString>> {{5, "100,5"}} << true;
    // A conjunction within orb 1 of Jupiter at 340.5 needs cusp 12 near 340, which is cusp 6 (160)
    // plus 180.
    QTest::newRow("cusp 12 as second object") << QList<Step> {obj1(Ju), obj2(Hs1 + 11), aspect(1), orb("1")}
                                              << QStringList {"010,0", "040,0", "070,0", "100,0", "130,0", "160,0"}
                                              << QList<std::pair<int, QString>> {{5, "340,5"}} << true;
    QTest::newRow("equal cusps hold nothing") << QList<Step> {obj1(So), house(1)}
                                              << QStringList {"000,0", "000,0", "000,0", "000,0", "000,0", "000,0"}
                                              << QList<std::pair<int, QString>> {{0, "000,0"}} << false;
    // No body is needed: 25 itself lies in house 1 (0 to 30), yet the row matches house 2 (30 to
    // 60) once orb 10 is added.
    QTest::newRow("degree plus orb in the house") << QList<Step> {degree("25"), orb("10"), house(2)} << kEqualHouses
                                                  << QList<std::pair<int, QString>> {} << true;
}

void TestSpecialSearch::rowMatches()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, cusps);
    using Bodies = QList<std::pair<int, QString>>;
    QFETCH(Bodies, bodies);
    QFETCH(bool, matches);
    const Criteria c = settleOrb(apply(steps));
    // Every row must be an accepted criteria set, so the refusal check guards the data before
    // match runs.
    QVERIFY(refusal(c).isEmpty());
    QCOMPARE(match(c, row(cusps, bodies)), matches);
}

// The code picks the sentence form and decides which fields appear; codes 0, 1 and 22 give an
// empty line. Aspect rows 2, 3 and 4 print as Trig., Qua. and Opp., and row -1 leaves the aspect
// name empty.
void TestSpecialSearch::description_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("object1");
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QString>("orb");
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("object2");
    QTest::addColumn<int>("aspectRow");
    QTest::addColumn<QString>("line");

    // Sums of flags: 9 is 1 + 8, 14 is 2 + 4 + 8, 53 is 1 + 4 + 16 + 32, 54 is 2 + 4 + 16 + 32, 63
    // sets all six, 7 is 1 + 2 + 4, 46 is 2 + 4 + 8 + 32.
    QTest::newRow("9") << 9 << "Ma" << "" << "" << "Hs10" << "" << -1 << " Pl1 = Ma  in Hs10";
    QTest::newRow("14") << 14 << "" << "120" << "1" << "Hs3" << "" << -1 << " Grad = 120\u00BA  in Hs3";
    QTest::newRow("53") << 53 << "So" << "" << "4" << "" << "Mo" << 3 << " Pl1= So  zu Pl2= Mo  in Qua. und Orb. = 4\u00BA";
    QTest::newRow("53 without aspect row") << 53 << "So" << "" << "4" << "" << "Mo" << -1
                                           << " Pl1= So  zu Pl2= Mo  in  und Orb. = 4\u00BA";
    QTest::newRow("54") << 54 << "" << "100" << "2" << "" << "Ju" << 4
                        << " Grad= 100\u00BA  zu Pl2= Ju  in Opp.  und Orb. = 2\u00BA";
    QTest::newRow("63") << 63 << "Ve" << "100" << "3" << "Hs7" << "Ju" << 2
                        << " Pl1= Ve mit Grad= 100  in Hs7  zu Pl2= Ju  in Trig.  und Orb. = 3\u00BA";
    QTest::newRow("7") << 7 << "Ma" << "200" << "1,5" << "" << "" << -1 << " Pl1= Ma  mit Grad= 200  und Orb. = 1,5";
    // Code 46 carries the orb flag, yet this line shows no orb.
    QTest::newRow("46") << 46 << "" << "5" << "" << "Hs1" << "So" << -1 << " Grd = 5\u00BA  und Pl2 = So  in Hs1";
    QTest::newRow("0") << 0 << "" << "" << "" << "" << "" << -1 << "";
    QTest::newRow("1") << 1 << "Ma" << "" << "" << "" << "" << -1 << "";
    QTest::newRow("22") << 22 << "" << "10" << "" << "" << "" << 1 << "";
}

void TestSpecialSearch::description()
{
    QFETCH(int, code);
    QFETCH(QString, object1);
    QFETCH(QString, degree);
    QFETCH(QString, orb);
    QFETCH(QString, house);
    QFETCH(QString, object2);
    QFETCH(int, aspectRow);
    QFETCH(QString, line);
    // The fields go in the order first object, degree, orb, house, second object, then aspect row.
    QCOMPARE(describe(code, {object1, degree, orb, house, object2, aspectRow}), line);
}

QTEST_GUILESS_MAIN(TestSpecialSearch)
#include "tst_specialsearch.moc"
