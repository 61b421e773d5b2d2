// The "AC-Uhr" button and the running point "LP": the rhythm-grid flag kept
// and put back around a run of the clock, the age text, and offscreen the
// clock ticking every 4000 ms with a fake clock and stopping again.

#include "ChartWindowFixture.h"

#include "chart/window/AcClockControl.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

class TestAcClockControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init()
    {
        QVERIFY(m_fixture.setUp());
        AcClockControl::instance().reset();
    }
    void cleanup() { m_fixture.tearDown(); }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }

    void rhythmGridKeptAroundRun_data();
    void rhythmGridKeptAroundRun();
    void ageText_data();
    void ageText();

    void buttonStartsTickingClockAndStopsIt();
    void stopWithoutButtonStartKeepsUsersGrid();
    void runningPointShowsAge();

private:
    ChartWindowFixture m_fixture;
};

void TestAcClockControl::rhythmGridKeptAroundRun_data()
{
    QTest::addColumn<bool>("startWithButton");
    QTest::addColumn<bool>("gridAtStart");
    QTest::addColumn<bool>("gridWhileRunning");
    QTest::addColumn<bool>("gridAfterStop");
    QTest::newRow("started by the button, grid on") << true << true << false << true;
    QTest::newRow("started by the button, grid off") << true << false << true << false;
    // A clock started at start-up or from the menu: nothing was kept.
    QTest::newRow("started elsewhere, grid on") << false << true << true << true;
    QTest::newRow("started elsewhere, grid off") << false << false << false << false;
}

void TestAcClockControl::rhythmGridKeptAroundRun()
{
    QFETCH(bool, startWithButton);
    QFETCH(bool, gridAtStart);
    QFETCH(bool, gridWhileRunning);
    QFETCH(bool, gridAfterStop);
    AcClockControl control;
    DisplayOptions display;
    display.flg_RR = gridAtStart;
    if (startWithButton)
        control.starting(display);
    display.flg_RR = gridWhileRunning;
    control.stopped(display);
    QCOMPARE(display.flg_RR, gridAfterStop);
    // A second stop puts nothing back.
    display.flg_RR = !gridAfterStop;
    control.stopped(display);
    QCOMPARE(display.flg_RR, !gridAfterStop);
}

void TestAcClockControl::ageText_data()
{
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("text");
    QTest::newRow("45.26") << 45.26 << "45,3";
    QTest::newRow("0") << 0.0 << "0,0";
    QTest::newRow("9.96 rounds up") << 9.96 << "10,0";
    QTest::newRow("120") << 120.0 << "120,0";
}

void TestAcClockControl::ageText()
{
    QFETCH(double, years);
    QFETCH(QString, text);
    QCOMPARE(RunningPoint::ageText(years), text);
}

void TestAcClockControl::buttonStartsTickingClockAndStopsIt()
{
    m1().display.flg_RR = true;
    Horoskop* win = ChartWindowFixture::openWindow();
    // A fake clock: every look at it is four seconds later.
    QDateTime now(QDate(2024, 7, 1), QTime(10, 0, 0), Qt::UTC);
    AcClock::instance().setClock([&now] { return now = now.addSecs(4); });

    ctl<QToolButton>(win, "BBACUhr")->click();
    QVERIFY(m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 2);
    QVERIFY(AcClock::instance().isRunning());
    QCOMPARE(AcClock::instance().timer().interval(), 4000);
    QVERIFY(ctl<QToolButton>(win, "BBACUhr")->isChecked());
    QAction* menuItem = MenuRegistry::instance().action(QStringLiteral("ExtrasACUhr"));
    QVERIFY(menuItem);
    QVERIFY(menuItem->isChecked()); // the menu mark shows the running clock
    QVERIFY(!ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBRR")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBLP")->isEnabled());
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("12:00:04"));

    // Ticks renew the chart of the moment; the test shortens the period.
    const int renders = win->renderCount();
    AcClock::instance().setInterval(20);
    QTRY_VERIFY_WITH_TIMEOUT(win->renderCount() >= renders + 2, 10000);
    QVERIFY(m1().entry.Eing[EingField::GebZeit] > QStringLiteral("12:00:04"));
    AcClock::instance().setInterval(AcClock::kIntervalMs);

    m1().display.flg_RR = false; // as the clock run shows it
    ctl<QToolButton>(win, "BBACUhr")->click();
    QVERIFY(!m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
    QVERIFY(!menuItem->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBLP")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBRR")->isEnabled());
    QVERIFY(m1().display.flg_RR);
    QVERIFY(ctl<QToolButton>(win, "BBRR")->isChecked());
}

void TestAcClockControl::stopWithoutButtonStartKeepsUsersGrid()
{
    m1().display.flg_RR = true;
    Horoskop* win = ChartWindowFixture::openWindow();
    AcClock::instance().RunACUhr(); // as at the end of start-up
    QVERIFY(m1().mode.Flg_ACUhr);
    ctl<QToolButton>(win, "BBACUhr")->click();
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(m1().display.flg_RR);
    QVERIFY(ctl<QToolButton>(win, "BBaL")->isEnabled());
}

void TestAcClockControl::runningPointShowsAge()
{
    // The age counts to the day of the context's clock.
    ChartWindowFixture::context().context().clock.now = [] { return QDateTime(QDate(2024, 7, 1), QTime(9, 30)); };
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.07.1979");
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(!ctl<QLineEdit>(win, "LPText")->isVisible());
    ctl<QToolButton>(win, "BBLP")->click();
    QVERIFY(m1().display.flg_LP);
    QVERIFY(ctl<QLineEdit>(win, "LPText")->isVisible());
    QCOMPARE(ctl<QLineEdit>(win, "LPText")->text(), QStringLiteral("45,0"));
    QCOMPARE(m1().display.LPTxt, QStringLiteral("45,0"));
    QCOMPARE(win->H_Alter, 45.0);

    // Typing alone redraws nothing; Return redraws with the number typed.
    ctl<QLineEdit>(win, "LPText")->clear();
    const int renders = win->renderCount();
    QTest::keyClicks(ctl<QLineEdit>(win, "LPText"), QStringLiteral("120.0"));
    QCOMPARE(win->renderCount(), renders);
    QTest::keyClick(ctl<QLineEdit>(win, "LPText"), Qt::Key_Return);
    QCOMPARE(m1().display.LPTxt, QStringLiteral("120.0"));
    QVERIFY(win->renderCount() > renders);

    ctl<QToolButton>(win, "BBLP")->click();
    QVERIFY(!m1().display.flg_LP);
    QVERIFY(ctl<QLineEdit>(win, "LPText")->text().isEmpty());
    QVERIFY(m1().display.LPTxt.isEmpty());
    QVERIFY(!ctl<QLineEdit>(win, "LPText")->isVisible());
}

QTEST_MAIN(TestAcClockControl)
#include "tst_acclockcontrol.moc"
