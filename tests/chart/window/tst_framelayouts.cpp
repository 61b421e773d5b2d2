// Frame-layout view: the arrow and arrow-key steps as numbers, and offscreen
// the "Darst" button, its arrows and the held arrow keys, each layout applied,
// saved in the preferences and drawn.

#include "ChartWindowFixture.h"

#include "chart/window/FrameLayouts.h"
#include "core/ui/UpDownArrows.h"
#include "core/ui/LinkingLabel.h"

#include <QToolButton>

// Tests the step rules for frame layouts 0 to 6 as plain numbers, then drives the "Darst" view,
// its arrows and the held arrow keys in an opened chart window.
class TestFrameLayouts : public ChartWindowTest {
    Q_OBJECT

private slots:
    void arrows_data();
    void arrows();
    void arrowKeys_data();
    void arrowKeys();

    void viewOnAndOff();
    void heldKeysStepLayout();
};

void TestFrameLayouts::arrows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("up");
    // Down from 0 wraps to 6, while up from 6 wraps to 0.
    QTest::newRow("0") << 0 << 6 << 1;
    QTest::newRow("3") << 3 << 2 << 4;
    // The up arrow skips layout 6 and goes from 5 straight to 0, but the up key in arrowKeys goes
    // from 5 to 6.
    QTest::newRow("5: up never shows 6") << 5 << 4 << 0;
    QTest::newRow("6") << 6 << 5 << 0;
}

void TestFrameLayouts::arrows()
{
    QFETCH(int, from);
    QFETCH(int, down);
    QFETCH(int, up);
    QCOMPARE(FrameLayouts::stepDown(from), down);
    QCOMPARE(FrameLayouts::stepUp(from), up);
}

void TestFrameLayouts::arrowKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("to");
    QTest::newRow("down at 0") << 0 << true << false << 6;
    QTest::newRow("up at 6") << 6 << false << true << 0;
    QTest::newRow("up at 5") << 5 << false << true << 6;
    // With both keys held, or with neither, the layout stays where it was, so the window has
    // nothing to apply.
    QTest::newRow("both held") << 3 << true << true << 3;
    QTest::newRow("none held") << 3 << false << false << 3;
}

void TestFrameLayouts::arrowKeys()
{
    QFETCH(int, from);
    QFETCH(bool, down);
    QFETCH(bool, up);
    QFETCH(int, to);
    QCOMPARE(FrameLayouts::arrowKeys(from, down, up), to);
}

void TestFrameLayouts::viewOnAndOff()
{
    // Layout 2 is set before the window opens, so the label shows it at once while the arrows stay
    // hidden until the view is switched on.
    m1().display.Flg_SetRahmen = 2;
    Horoskop* win = ChartWindowFixture::openWindow();
    QCOMPARE(ctl<LinkingLabel>(win, "ASzahl")->text(), QStringLiteral("2"));
    QVERIFY(ctl<LinkingLabel>(win, "ASzahl")->isVisible());
    QVERIFY(!ctl<UpDownArrows>(win, "ASUpDown")->isVisible());

    // Switching the view on sets Flg_Nackt, shows the arrows, copies the current layout 2 into
    // AScount and starts Timer2, which polls the arrow keys.
    ctl<QToolButton>(win, "BBAnsicht")->click();
    QVERIFY(m1().mode.Flg_Nackt);
    QVERIFY(ctl<QToolButton>(win, "BBAnsicht")->isChecked());
    QVERIFY(ctl<UpDownArrows>(win, "ASUpDown")->isVisible());
    QCOMPARE(win->AScount, 2);
    QVERIFY(ctl<QTimer>(win, "Timer2")->isActive());

    const int renders = win->renderCount();
    // One click on the up arrow goes 2 to 3, updates the label, writes 3 under "Flg_Rahmen" in the
    // preferences and redraws.
    ctl<UpDownArrows>(win, "ASUpDown")->upButton()->click();
    QCOMPARE(m1().display.Flg_SetRahmen, 3);
    QCOMPARE(ctl<LinkingLabel>(win, "ASzahl")->text(), QStringLiteral("3"));
    qint64 stored = -1;
    QVERIFY(PreferenceX::Prefs().Get(QStringLiteral("Flg_Rahmen"), stored));
    QCOMPARE(stored, 3);
    QVERIFY(win->renderCount() > renders);
    for (int i = 0; i < 4; ++i)
        ctl<UpDownArrows>(win, "ASUpDown")->downButton()->click(); // 2, 1, 0, 6
    QCOMPARE(m1().display.Flg_SetRahmen, 6);

    // Another window changes the layout meanwhile; leaving the view puts back
    // the number chosen in it.
    m1().display.Flg_SetRahmen = 1;
    // Leaving the view hides the arrows and the label and stops the poll timer.
    ctl<QToolButton>(win, "BBAnsicht")->click();
    QVERIFY(!m1().mode.Flg_Nackt);
    QCOMPARE(m1().display.Flg_SetRahmen, 6);
    QVERIFY(!ctl<UpDownArrows>(win, "ASUpDown")->isVisible());
    QVERIFY(!ctl<LinkingLabel>(win, "ASzahl")->isVisible());
    QVERIFY(!ctl<QTimer>(win, "Timer2")->isActive());
}

void TestFrameLayouts::heldKeysStepLayout()
{
    // No layout is set here, so the view opens with the fixture's layout 0 in AScount.
    Horoskop* win = ChartWindowFixture::openWindow();
    Horoskop* i = win;
    QVERIFY(i);
    ctl<QToolButton>(win, "BBAnsicht")->click();
    ctl<QTimer>(win, "Timer2")->stop(); // the test drives the polls
    QCOMPARE(win->AScount, 0);

    // With Down held, one poll steps 0 to 6, as in the "down at 0" row, and applies that number to
    // Flg_SetRahmen.
    QTest::keyPress(win, Qt::Key_Down);
    i->Timer2_Action();
    QCOMPARE(win->AScount, 6);
    QCOMPARE(m1().display.Flg_SetRahmen, 6);
    QTest::keyPress(win, Qt::Key_Up);
    const int renders = win->renderCount();
    i->Timer2_Action(); // both held: nothing applied
    QCOMPARE(win->AScount, 6);
    QCOMPARE(win->renderCount(), renders);
    // With Down released and Up still held, the next poll steps 6 to 0, as in the "up at 6" row.
    QTest::keyRelease(win, Qt::Key_Down);
    i->Timer2_Action();
    QCOMPARE(win->AScount, 0);
    // Releasing Up means the window ends the test with no key held.
    QTest::keyRelease(win, Qt::Key_Up);
}

QTEST_MAIN(TestFrameLayouts)
#include "moc_ChartWindowFixture.cpp"
#include "tst_framelayouts.moc"
