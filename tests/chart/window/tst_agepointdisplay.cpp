// The age point in the chart window: the rhythm popup and its rows, applying
// a rhythm, switching the age-point mode, and the trigger data recomputed for
// the chart shown. The fixture chart has equal houses from 0 degrees, so the
// points move 30 degrees per rhythm period from the first cusp.

#include "ChartWindowFixture.h"

#include "engine/RhythmChoice.h"
#include "core/MessageSink.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// Degrees computed through dates and floating division, such as 24.5 / 7 x 30, are compared with
// this margin rather than exactly.
constexpr double kDegreeTolerance = 1e-6;

// True when the two moving points stand at a and b, in either order.
bool pointsAt(double a, double b)
{
    // Only the two moving points, AuslP[1] and AuslP[2], are compared; AuslP[0] is checked on its
    // own where a test needs it.
    const auto& p = m1().trigger.AuslP;
    const auto near = [](double x, double y) { return std::fabs(x - y) < kDegreeTolerance; };
    // Either order passes, so a test need not know which slot holds the forward point;
    // pointsAt(105, 255) holds for {0, 105, 255, x} and {0, 255, 105, x}. Values are not wrapped,
    // so 360 and 0 do not match.
    return (near(p[1], a) && near(p[2], b)) || (near(p[1], b) && near(p[2], a));
}

// The two moving points as text, for the failure messages of QVERIFY2.
QString pointsText()
{
    return QStringLiteral("%1 %2").arg(m1().trigger.AuslP[1]).arg(m1().trigger.AuslP[2]);
}

}

// Derived from ChartWindowTest, so the fixture's set-up and clean-up run around the test case and
// around each test.
class TestAgePointDisplay : public ChartWindowTest {
    Q_OBJECT

private slots:
    // These three tests call the rhythm helpers directly and open no window.
    void clampRow_data();
    void clampRow();
    void invalidRhythmText();

    void popupStartsOnStoredRow();
    void rhythmChoice_data();
    void rhythmChoice();
    void rowWithoutNumberKeepsRhythm();
    void shortRowListDoesNotCrash();
    void agePointShowsTriggerPoints();
    void rhythmChangeRedrawsPoints();
    void calcAktpFromRadixBirthDuringEquinox();
    void popupPressSwitchesModeAndStopsClock();
    void auslWithoutDialogComputesPointsOfChartShown_data();
    void auslWithoutDialogComputesPointsOfChartShown();
    void auslWithDialogLeavesPointsToIt();
};

void TestAgePointDisplay::clampRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("row");
    // A row index is held to 0 .. count - 1: 7 in a list of 3 gives 2, -4 gives 0, and an empty
    // list gives -1.
    QTest::newRow("inside") << 7 << 56 << 7;
    QTest::newRow("beyond a short list") << 7 << 3 << 2;
    QTest::newRow("negative") << -4 << 3 << 0;
    QTest::newRow("empty list") << 7 << 0 << -1;
}

void TestAgePointDisplay::clampRow()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, row);
    QCOMPARE(RhythmChoice::clampRow(index, count), row);
}

void TestAgePointDisplay::invalidRhythmText()
{
    // Text whose number reads as zero and text with no number at all both give the same message.
    QCOMPARE(RhythmChoice::invalidRhythmMessage(QStringLiteral("  0 J")),
        QStringLiteral("Der gewählte Rhythmus ist 0\nRhythmus muß > 0 sein!"));
    QCOMPARE(RhythmChoice::invalidRhythmMessage(QStringLiteral("abc")),
        QStringLiteral("Der gewählte Rhythmus ist 0\nRhythmus muß > 0 sein!"));
}

void TestAgePointDisplay::popupStartsOnStoredRow()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // The start-up list has 56 rows and the stored row 7, "  7 J", sets a rhythm of 7 that is not
    // one degree per year.
    QCOMPARE(ctl<QComboBox>(win, "RhPopup")->count(), 56);
    QCOMPARE(ctl<QComboBox>(win, "RhPopup")->currentText(), QStringLiteral("  7 J"));
    QCOMPARE(m1().trigger.RhPos, 7);
    QCOMPARE(m1().trigger.rhythmus, 7.0);
    QVERIFY(!m1().trigger.Flg_GradproJahr);
}

void TestAgePointDisplay::rhythmChoice_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("degreePerYear");
    // A "G" row sets the degree-per-year flag, an "M" row gets the factor 1/12 and a "J" row the
    // factor 1.
    QTest::newRow("one degree per year") << "  1 G" << 1.0 << 1.0 << true;
    QTest::newRow("3 months") << "  3 M" << 3.0 << 1.0 / 12.0 << false;
    QTest::newRow("343 years") << " 343 J" << 343.0 << 1.0 << false;
}

void TestAgePointDisplay::rhythmChoice()
{
    QFETCH(QString, row);
    QFETCH(double, rhythm);
    QFETCH(double, factor);
    QFETCH(bool, degreePerYear);
    Horoskop* win = ChartWindowFixture::openWindow();
    const int renders = win->renderCount();
    // Choosing by text through setCurrentIndex runs the same index-change handling as a choice in
    // the popup.
    ctl<QComboBox>(win, "RhPopup")->setCurrentIndex(ctl<QComboBox>(win, "RhPopup")->findText(row));
    QCOMPARE(m1().trigger.rhythmus, rhythm);
    QCOMPARE(m1().trigger.auslfaktor, factor);
    QCOMPARE(m1().trigger.Flg_GradproJahr, degreePerYear);
    QCOMPARE(m1().trigger.RhPos, ctl<QComboBox>(win, "RhPopup")->currentIndex());
    // The rhythm change redraws the chart but opens no trigger dialog.
    QVERIFY(win->renderCount() > renders);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ausloesungen));
}

void TestAgePointDisplay::rowWithoutNumberKeepsRhythm()
{
    // Rows 2 and 3 carry no usable rhythm; row 1 is the one in force.
    m1().trigger.rhList = QStringList {"  1 G", "  7 J", "  0 J", "abc"};
    m1().trigger.RhPos = 1;
    Horoskop* win = ChartWindowFixture::openWindow();
    MessageSink::Recorder messages;
    // Each refused row leaves RhPos and the rhythm at row 1, puts the popup back on row 1 and does
    // not redraw.
    for (int row : {2, 3}) {
        const int renders = win->renderCount();
        ctl<QComboBox>(win, "RhPopup")->setCurrentIndex(row);
        QCOMPARE(m1().trigger.RhPos, 1);
        QCOMPARE(m1().trigger.rhythmus, 7.0);
        QCOMPARE(ctl<QComboBox>(win, "RhPopup")->currentIndex(), 1); // the row in force shows again
        QCOMPARE(win->renderCount(), renders);
    }
    // One message per refused row.
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(messages.shown.first(), QStringLiteral("Der gewählte Rhythmus ist 0\nRhythmus muß > 0 sein!"));
}

void TestAgePointDisplay::shortRowListDoesNotCrash()
{
    // A row list from the preferences shorter than the stored row.
    m1().trigger.rhList = QStringList {"  1 G", "  5 J", "  6 J"};
    // Row 40 is beyond the three rows; opening the window clamps it to the last row, 2, and takes
    // the rhythm 6 from that row.
    m1().trigger.RhPos = 40;
    Horoskop* win = ChartWindowFixture::openWindow();
    QCOMPARE(ctl<QComboBox>(win, "RhPopup")->currentIndex(), 2);
    QCOMPARE(m1().trigger.RhPos, 2);
    QCOMPARE(m1().trigger.rhythmus, 6.0);
}

void TestAgePointDisplay::agePointShowsTriggerPoints()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // The button switches the age-point mode on; a second click switches it off and disables BBaL
    // again.
    ctl<QToolButton>(win, "BBAusl")->click();
    QVERIFY(m1().trigger.Flg_Aktp);
    QVERIFY(ctl<QToolButton>(win, "BBAusl")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBaL")->isEnabled());
    // Reference date: the start date 01.07.2024, 24.5 years after the birth;
    // at 7 years per house that is 3.5 houses, 105 degrees either way from 0.
    QCOMPARE(m1().trigger.AuslDatum, QStringLiteral("01.07.2024"));
    // 24.5 years / 7 = 3.5 houses x 30 = 105 degrees forward from cusp 0, and 360 - 105 = 255
    // backward.
    QVERIFY2(pointsAt(105.0, 255.0), qPrintable(pointsText()));
    QCOMPARE(m1().trigger.AuslP[0], 0.0);
    QVERIFY(!m1().trigger.aktuell[0].trimmed().isEmpty());
    QVERIFY(!m1().trigger.aktuell[1].trimmed().isEmpty());

    ctl<QToolButton>(win, "BBAusl")->click();
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!ctl<QToolButton>(win, "BBAusl")->isChecked());
    QVERIFY(!ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(ctl<QComboBox>(win, "RhPopup")->isEnabled());
}

void TestAgePointDisplay::rhythmChangeRedrawsPoints()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // SelAusl switches the mode on directly, without the button.
    win->SelAusl();
    const int renders = win->renderCount();
    // 24.5 / 6 = 4.0833 houses x 30 = 122.5 degrees, and 360 - 122.5 = 237.5.
    ctl<QComboBox>(win, "RhPopup")->setCurrentIndex(ctl<QComboBox>(win, "RhPopup")->findText(QStringLiteral("  6 J")));
    QVERIFY(win->renderCount() > renders);
    // 24.5 / 6 = 4.0833 houses: 122.5 degrees either way.
    QVERIFY2(pointsAt(122.5, 237.5), qPrintable(pointsText()));
}

void TestAgePointDisplay::calcAktpFromRadixBirthDuringEquinox()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // Distinct values show whether Calc_Aktp touched the points.
    m1().trigger.AuslP = {1, 2, 3, 4};
    win->Calc_Aktp(); // mode off: nothing
    QCOMPARE(m1().trigger.AuslP[1], 2.0);

    win->SelAusl();
    // With BBAequ checked the age counts from the birth in tmpA_Eing, not from Eing, and Eing
    // keeps its date.
    m1().entry.tmpA_Eing[EingField::GebDatum] = QStringLiteral("01.07.2010");
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("20.03.2024");
    ctl<QToolButton>(win, "BBAequ")->setChecked(true);
    win->Calc_Aktp();
    // From the radix birth 01.07.2010: 14 years, 2 houses, 60 degrees.
    QVERIFY2(pointsAt(60.0, 300.0), qPrintable(pointsText()));
    QCOMPARE(m1().entry.Eing[EingField::GebDatum], QStringLiteral("20.03.2024"));
}

void TestAgePointDisplay::popupPressSwitchesModeAndStopsClock()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    // The clock's ticks write their own chart, so the fixture chart is put back after it starts.
    AcClock::instance().RunACUhr();
    QVERIFY(m1().mode.Flg_ACUhr);
    ChartWindowFixture::setEqualHouseChart(); // the clock's chart replaced the fixture
    Horoskop* i = win;
    QVERIFY(i);

    // A press while the clock runs returns false so the menu still opens, stops the clock,
    // switches the mode on and enables BBaL and BBLP.
    QVERIFY(!i->RhPopup_MouseDown()); // the popup's menu opens as usual
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(m1().trigger.Flg_Aktp);
    QVERIFY(ctl<QToolButton>(win, "BBAusl")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBLP")->isEnabled());

    // A press while the mode is on switches it off.
    i->RhPopup_MouseDown();
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!ctl<QToolButton>(win, "BBAusl")->isChecked());
}

void TestAgePointDisplay::auslWithoutDialogComputesPointsOfChartShown_data()
{
    QTest::addColumn<bool>("clockRunning");
    QTest::addColumn<double>("firstCusp");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // Reference date 01.07.2024, 24.5 years after the birth, 7 years per house:
    // 3.5 houses (105 degrees) either way from the first cusp.
    QTest::newRow("clock stopped, houses from 0") << false << 0.0 << 105.0 << 255.0;
    // First cusp 40: 40 + 105 = 145 and 40 - 105 = -65, which is 295 on the circle.
    QTest::newRow("clock stopped, houses from 40") << false << 40.0 << 145.0 << 295.0;
    QTest::newRow("clock running, houses from 0") << true << 0.0 << 105.0 << 255.0;
}

void TestAgePointDisplay::auslWithoutDialogComputesPointsOfChartShown()
{
    QFETCH(bool, clockRunning);
    QFETCH(double, firstCusp);
    QFETCH(double, a);
    QFETCH(double, b);
    Horoskop* win = ChartWindowFixture::openWindow();
    if (clockRunning) {
        AcClock::instance().RunACUhr();
        QVERIFY(AcClock::instance().isRunning());
    }
    // The chart shown now; the points left from an earlier chart.
    ChartWindowFixture::setEqualHouseChart();
    // Cusps every 30 degrees from firstCusp; i % 12 makes Hs[12] equal Hs[0].
    for (int i = 0; i < 13; ++i)
        m1().chart.Hs[size_t(i)] = std::fmod(firstCusp + (i % 12) * 30.0, 360.0);
    // Stale points and age text, so the test sees that the click recomputed both.
    m1().trigger.AuslP = {0, 1, 2, 3};
    m1().trigger.aktuell[0] = QStringLiteral("R: 0,0J");
    const int renders = win->renderCount();

    QTest::mouseClick(ctl<QToolButton>(win, "BBAusl"), Qt::LeftButton);
    QVERIFY(m1().trigger.Flg_Aktp);
    // Switching the mode on by the button also stops a running clock.
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
    QVERIFY2(pointsAt(a, b), qPrintable(pointsText()));
    QVERIFY(m1().trigger.aktuell[0] != QStringLiteral("R: 0,0J"));
    QVERIFY(win->renderCount() > renders);
    // With no trigger dialog registered, the window computes the points itself and opens nothing.
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ausloesungen));
}

void TestAgePointDisplay::auslWithDialogLeavesPointsToIt()
{
    // The trigger dialog applies its own dates when it opens.
    ChartWindowFixture::addCompanion(WindowSlot::Ausloesungen);
    Horoskop* win = ChartWindowFixture::openWindow();
    m1().trigger.AuslP = {0, 1, 2, 3};
    QTest::mouseClick(ctl<QToolButton>(win, "BBAusl"), Qt::LeftButton);
    QVERIFY(m1().trigger.Flg_Aktp);
    QVERIFY(m1().windows.isOpen(WindowSlot::Ausloesungen));
    QCOMPARE(m1().trigger.AuslP[1], 1.0);
}

// ChartWindowTest in the fixture header has Q_OBJECT, so its moc output is included here, once,
// along with this file's own.
QTEST_MAIN(TestAgePointDisplay)
#include "moc_ChartWindowFixture.cpp"
#include "tst_agepointdisplay.moc"
