// Planet groups: the quadrant of the Sun, the sign ranges of each quadrant,
// the bodies shown at each of the eight steps for a fixture chart, the counter
// arrows, and offscreen the "Verb" button with its counter.

#include "ChartWindowFixture.h"

#include "chart/window/PlanetGroups.h"
#include "core/ui/UpDownArrows.h"
#include "core/ui/LinkingLabel.h"

#include <QToolButton>

namespace {

// The bodies the wheel draws: listed as rulers or marked.
QString shownBodies(const WheelView& v)
{
    // Indices 0 to 11 are tested in ascending order, so the result is always sorted, for example
    // "0,1,5,8", and an empty string means nothing is drawn. A body counts once even when its
    // index is in vbx and also has pls[i] == i.
    QStringList shown;
    for (int i = 0; i < 12; ++i)
        if (std::find(v.vbx.begin(), v.vbx.end(), i) != v.vbx.end() || v.pls[size_t(i)] == i)
            shown << QString::number(i);
    return shown.join(u',');
}

}

class TestPlanetGroups : public ChartWindowTest {
    Q_OBJECT

private slots:
    void quadrantOfSun_data();
    void quadrantOfSun();
    void signRanges_data();
    void signRanges();
    void stepsOfQuadrant_data();
    void stepsOfQuadrant();
    void counterWraps();

    void buttonSwitchesDisplay();
    void sunAt360ShowsFirstQuadrant();
};

void TestPlanetGroups::quadrantOfSun_data()
{
    QTest::addColumn<double>("sun");
    QTest::addColumn<int>("quadrant");
    // Multiples of 90 belong to the next quadrant: 89.99 gives 1 and 90 gives 2. Values outside
    // 0..360 are folded onto the circle first, so 360 gives 1 and -1 (that is, 359) gives 4.
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("89.99") << 89.99 << 1;
    QTest::newRow("90") << 90.0 << 2;
    QTest::newRow("179.99") << 179.99 << 2;
    QTest::newRow("270") << 270.0 << 4;
    QTest::newRow("359.99") << 359.99 << 4;
    QTest::newRow("exactly 360 is Aries") << 360.0 << 1;
    QTest::newRow("-1") << -1.0 << 4;
}

void TestPlanetGroups::quadrantOfSun()
{
    QFETCH(double, sun);
    QFETCH(int, quadrant);
    QCOMPARE(PlanetGroups::quadrantOf(sun), quadrant);
}

void TestPlanetGroups::signRanges_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("b");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // Quadrants 1 and 2 count their signs forward: q=2, b=2 is the middle sign, 120..150.
    // Quadrants 3 and 4 count backward, so b=1 is the quadrant's last sign: 240..270 in quadrant 3
    // and 330..360 in quadrant 4. A quadrant outside 1..4 gives the whole circle for 5 and the
    // empty range 0..0 for 0.
    QTest::newRow("Aries") << 1 << 1 << 0.0 << 30.0;
    QTest::newRow("Leo") << 2 << 2 << 120.0 << 150.0;
    QTest::newRow("Sagittarius first in 3") << 3 << 1 << 240.0 << 270.0;
    QTest::newRow("Libra last in 3") << 3 << 3 << 180.0 << 210.0;
    QTest::newRow("Pisces first in 4") << 4 << 1 << 330.0 << 360.0;
    QTest::newRow("Capricorn last in 4") << 4 << 3 << 270.0 << 300.0;
    QTest::newRow("quadrant 5: whole circle") << 5 << 2 << 0.0 << 360.0;
    QTest::newRow("quadrant 0: empty") << 0 << 1 << 0.0 << 0.0;
}

void TestPlanetGroups::signRanges()
{
    QFETCH(int, q);
    QFETCH(int, b);
    QFETCH(double, from);
    QFETCH(double, to);
    const PlanetGroups::Range r = PlanetGroups::signRange(q, b);
    QCOMPARE(r.from, from);
    QCOMPARE(r.to, to);
}

void TestPlanetGroups::stepsOfQuadrant_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");
    // Fixture chart, quadrant 2 (Cancer Moon, Leo Sun, Virgo Mercury): Sun 95,
    // Jupiter 100 and Neptune 119.99 in Cancer; Mercury 125 in Leo; Venus 170
    // and Uranus at exactly 150 in Virgo.
    QTest::newRow("0: no body") << 0 << "";
    // Each step keeps the bodies of the earlier steps, so the sets only grow. Step 2 adds 0, 5 and
    // 8 to the Moon, and Neptune at 119.99 still counts as Cancer because Leo starts at 120.
    QTest::newRow("1: ruler Moon") << 1 << "1";
    QTest::newRow("2: bodies in Cancer, the Sun among them") << 2 << "0,1,5,8";
    QTest::newRow("3: ruler Sun, already shown") << 3 << "0,1,5,8";
    // A sign range includes its start and excludes its end. Uranus at exactly 150 is therefore
    // outside Leo's 120..150 and first appears at step 6, with Virgo. Steps 3 and 5 add only a
    // ruler that is already shown, so those sets repeat the previous ones.
    QTest::newRow("4: bodies in Leo; 150 is Virgo's") << 4 << "0,1,2,5,8";
    QTest::newRow("5: ruler Mercury") << 5 << "0,1,2,5,8";
    QTest::newRow("6: bodies in Virgo") << 6 << "0,1,2,3,5,7,8";
    // Step 7 shows indices 0 to 10 regardless of sign, and index 11 is never shown. Any step above
    // 7 is treated as 7.
    QTest::newRow("7: Sun to node") << 7 << "0,1,2,3,4,5,6,7,8,9,10";
    QTest::newRow("above 7 as 7") << 9 << "0,1,2,3,4,5,6,7,8,9,10";
}

void TestPlanetGroups::stepsOfQuadrant()
{
    QFETCH(int, step);
    QFETCH(QString, shown);
    // Each row builds a fresh WheelView, so the selection of an earlier row cannot leak into this
    // one.
    WheelView v;
    v.vb = 2;
    PlanetGroups::selvbx(v, m1().chart.pl, step);
    QCOMPARE(shownBodies(v), shown);
    // vbx[0] must stay -1 at every step. Because shownBodies only looks for 0 to 11, that slot
    // never makes a body count as shown.
    QCOMPARE(v.vbx[0], -1);
}

void TestPlanetGroups::counterWraps()
{
    QList<int> down;
    // Starting at 7, nine steps down cross the wrap once (1, 0, then 7). Nine steps up from 0 do
    // the same at 7, 0, 1. The counter therefore stays within 0..7 in both directions.
    int n = 7;
    for (int i = 0; i < 9; ++i)
        down << (n = PlanetGroups::stepDown(n));
    QCOMPARE(down, QList<int>({6, 5, 4, 3, 2, 1, 0, 7, 6}));
    QList<int> up;
    n = 0;
    for (int i = 0; i < 9; ++i)
        up << (n = PlanetGroups::stepUp(n));
    QCOMPARE(up, QList<int>({1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

void TestPlanetGroups::buttonSwitchesDisplay()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // The counter label stays hidden until the mode is switched on. The first click starts at step
    // 7, which is why the label reads "7" and bodies 0 to 10 are all drawn.
    QVERIFY(!ctl<LinkingLabel>(win, "vbCountZahl")->isVisible());
    ctl<QToolButton>(win, "BBVerbund")->click();
    QCOMPARE(win->view().vb, 2);
    QVERIFY(ctl<QToolButton>(win, "BBVerbund")->isChecked());
    QVERIFY(ctl<UpDownArrows>(win, "VbUpDown")->isVisible());
    QVERIFY(ctl<LinkingLabel>(win, "vbCountZahl")->isVisible());
    QCOMPARE(ctl<LinkingLabel>(win, "vbCountZahl")->text(), QStringLiteral("7"));
    QCOMPARE(shownBodies(win->view()), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10"));

    ctl<UpDownArrows>(win, "VbUpDown")->upButton()->click(); // 7 wraps to 0
    QCOMPARE(win->vbcount, 0);
    QCOMPARE(ctl<LinkingLabel>(win, "vbCountZahl")->text(), QStringLiteral("0"));
    // At step 0 nothing is selected, so shownBodies returns an empty string.
    QCOMPARE(shownBodies(win->view()), QString());
    ctl<UpDownArrows>(win, "VbUpDown")->downButton()->click(); // 0 wraps to 7
    QCOMPARE(win->vbcount, 7);

    // A second click switches the mode off and hides both the arrows and the label.
    ctl<QToolButton>(win, "BBVerbund")->click();
    QCOMPARE(win->view().vb, 0);
    QVERIFY(!ctl<QToolButton>(win, "BBVerbund")->isChecked());
    QVERIFY(!ctl<UpDownArrows>(win, "VbUpDown")->isVisible());
    QVERIFY(!ctl<LinkingLabel>(win, "vbCountZahl")->isVisible());
    // Switching off stops the arrow-key poller; houses shown: nothing restarts it.
    QVERIFY(!ctl<QTimer>(win, "Timer2")->isActive());
}

void TestPlanetGroups::sunAt360ShowsFirstQuadrant()
{
    // The Sun is set before the window opens, so the chart the window reads already has it at 360,
    // which quadrantOf maps to quadrant 1.
    m1().chart.pl[0] = 360.0;
    Horoskop* win = ChartWindowFixture::openWindow();
    win->SelVerb1();
    QCOMPARE(win->view().vb, 1);
    ctl<UpDownArrows>(win, "VbUpDown")->downButton()->click(); // step 6: Mars, Venus, Mercury and Aries..Gemini bodies
    // From the starting step 7, one step down gives step 6. In quadrant 1 that places Mars (4) in
    // vbx[1] and Mercury (2) in vbx[3].
    QCOMPARE(win->view().vbx[1], 4);
    QCOMPARE(win->view().vbx[3], 2);
}

QTEST_MAIN(TestPlanetGroups)
#include "moc_ChartWindowFixture.cpp"
#include "tst_planetgroups.moc"
