// Presses on the chart canvas and the wheel rotation: the hit areas and the
// degree under the pointer as numbers, then offscreen the contextual presses,
// the degree field, its arrows, the held arrow keys and the drag file.

#include "ChartWindowFixture.h"

#include "chart/render/PictureExport.h"
#include "chart/window/ChartMouse.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartEvents.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QSignalSpy>
#include <QImageReader>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr double kDegreeTolerance = 0.05; // a day of age at 7 years per house
}

// Fixture base for the chart window tests; Qt Test runs each private slot in declaration order and
// feeds every `_data` slot's rows to the slot of the same name.
class TestMouse : public ChartWindowTest {
    Q_OBJECT

private slots:
    void hitAreas_data();
    void hitAreas();
    void degreeUnderPointer_data();
    void degreeUnderPointer();
    void rotationFromText_data();
    void rotationFromText();
    void rotationSteps_data();
    void rotationSteps();
    void triggerDateFromText();

    // The slots from here on open a real chart window through `ChartWindowFixture` and act on its
    // widgets and model state.
    void contextualPress_data();
    void contextualPress();
    void wheelPressWithHousesHiddenCountsFromRotation();
    void wheelPressHandsDateToTriggerDialog();
    void degreeFieldTurnsWheel();
    void arrowsTurnByOneDegree();
    void heldArrowKeysTurnWheel();
    void arrowKeysIgnoredWhileHousesShown();
    void dragFileHasSafeName();
};

// The rows mark which areas contain each point at a given scale; the four rows at scale 1 put the
// table at x 38 to 188 and y 202 to 602, halving the scale-2 figures below. A point lying exactly
// on a border counts as outside that area. Examples are x 168 on the wheel's left edge and y 602
// on the table's bottom edge. The overlap strip from x 168 to 188 belongs to both areas.
void TestMouse::hitAreas_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<bool>("positions");
    QTest::newRow("wheel centre") << 458.0 << 306.0 << 1.0 << true << false;
    QTest::newRow("overlap strip") << 178.0 << 300.0 << 1.0 << true << true;
    QTest::newRow("on the wheel's left border") << 168.0 << 300.0 << 1.0 << false << true;
    QTest::newRow("on the table's bottom border") << 100.0 << 602.0 << 1.0 << false << false;
    QTest::newRow("table only") << 100.0 << 400.0 << 1.0 << false << true;
    QTest::newRow("top-left corner") << 5.0 << 5.0 << 1.0 << false << false;
    // At scale 2 the table runs from x 76 to 376, y 404 to 1204.
    QTest::newRow("table at scale 2") << 200.0 << 800.0 << 2.0 << false << true;
    // Canvas points scale with the factor: the scale-1 centre (458, 306) times 0.5 gives (229,
    // 153).
    QTest::newRow("wheel centre at scale 0.5") << 229.0 << 153.0 << 0.5 << true << false;
}

void TestMouse::hitAreas()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, scale);
    QFETCH(bool, wheel);
    QFETCH(bool, positions);
    // Both areas are queried separately for the same point, so the overlap row expects true twice.
    QCOMPARE(ChartMouse::inArea(ChartMouse::kWheelArea, x, y, scale), wheel);
    QCOMPARE(ChartMouse::inArea(ChartMouse::kPositionsArea, x, y, scale), positions);
}

// Every point lies 200 pixels from the wheel centre (458, 306). The left column is the longitude
// shown at the left of the wheel.
void TestMouse::degreeUnderPointer_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("degree");
    // Longitudes grow counter-clockwise from the left of the wheel.
    QTest::newRow("left of centre") << QPoint(258, 306) << 100.0 << 100.0;
    QTest::newRow("below centre") << QPoint(458, 506) << 100.0 << 190.0;
    QTest::newRow("right of centre") << QPoint(658, 306) << 100.0 << 280.0;
    // Going counter-clockwise, the top is 270 degrees past the left: 100 + 270 = 370, reduced by
    // 360 to 10.
    QTest::newRow("above centre wraps") << QPoint(458, 106) << 100.0 << 10.0;
}

void TestMouse::degreeUnderPointer()
{
    QFETCH(QPoint, point);
    QFETCH(double, left);
    QFETCH(double, degree);
    const double got = ChartMouse::degreeAt(point.x(), point.y(), 1.0, left);
    // On failure the message prints the computed degree to 8 decimals.
    QVERIFY2(std::fabs(got - degree) < 1e-4, qPrintable(QString::number(got, 'f', 8)));
}

// The rewrite column holds the text the degree field should be replaced with, and is empty when
// the typed text may stay. Values above 360 are reduced by whole turns, and 360 itself is kept.
// Comma and point are both read as decimal separators, and an empty text means offset 0.
void TestMouse::rotationFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("rewrite");
    QTest::newRow("empty") << "" << 0.0 << "";
    QTest::newRow("40") << "40" << 40.0 << "";
    QTest::newRow("400 reduced") << "400" << 40.0 << "40";
    QTest::newRow("360 stays") << "360" << 360.0 << "";
    QTest::newRow("decimal comma") << "40,5" << 40.5 << "";
    QTest::newRow("decimal point") << "40.5" << 40.5 << "";
    // 999.9 minus two turns of 720 gives 279.9, and the rewrite is written with a decimal comma.
    QTest::newRow("999.9 reduced") << "999.9" << 279.9 << "279,9";
}

void TestMouse::rotationFromText()
{
    QFETCH(QString, text);
    QFETCH(double, offset);
    QFETCH(QString, rewrite);
    const ChartMouse::RotationFromText r = ChartMouse::rotationFromText(text);
    // A tolerance is used because 999.9 - 720 in binary floating point is not exactly 279.9.
    QVERIFY(std::fabs(r.offset - offset) < 1e-9);
    QCOMPARE(r.rewrite, rewrite);
}

// Stepping wraps within one turn: 0 - 1 gives 359, and 359.5 + 1 = 360.5 gives 0.5, shown as
// "0,5".
void TestMouse::rotationSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("text");
    QTest::newRow("down at 0") << 0.0 << -1 << "359";
    QTest::newRow("up at 359.5") << 359.5 << +1 << "0,5";
    // 360.9 - 360 is not exactly 0.9 in binary, so the text must be rounded to come out as "0,9".
    QTest::newRow("up at 359.9, no binary noise") << 359.9 << +1 << "0,9";
    QTest::newRow("up at 40") << 40.0 << +1 << "41";
}

void TestMouse::rotationSteps()
{
    QFETCH(double, from);
    QFETCH(int, delta);
    QFETCH(QString, text);
    // Both functions are chained, so a row fails if either the wrap or the formatting is off.
    QCOMPARE(ChartMouse::rotationText(ChartMouse::stepRotation(from, delta)), text);
}

void TestMouse::triggerDateFromText()
{
    // The date at the end of the line is returned without the labels and padding before it.
    QCOMPARE(ChartMouse::triggerDate(QStringLiteral("  AC  Hs 4     12.03.2031")), QStringLiteral("12.03.2031"));
    // A negative year keeps its minus sign and leading zeros.
    QCOMPARE(ChartMouse::triggerDate(QStringLiteral("Hs 1 01.01.-0500")), QStringLiteral("01.01.-0500"));
}

// agePoint is expected in both `Flg_Aktp` and the checked state of the `BBAusl` button; plsFakt is
// the expected `Flg_PlsFakt`. A table press sets plsFakt, a wheel press sets the age point, and
// the overlap strip sets both.
void TestMouse::contextualPress_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("agePoint");
    QTest::addColumn<int>("plsFakt");
    // Canvas points; the scale is set to exactly 1 for the test.
    QTest::newRow("positions table, right button") << QPoint(100, 400) << false << false << 1;
    QTest::newRow("positions table, control key") << QPoint(100, 400) << true << false << 1;
    QTest::newRow("overlap strip") << QPoint(178, 300) << false << true << 1;
    QTest::newRow("wheel") << QPoint(458, 200) << false << true << 0;
    QTest::newRow("outside both") << QPoint(5, 5) << false << false << 0;
    QTest::newRow("on the table's border") << QPoint(38, 400) << false << false << 0;
}

void TestMouse::contextualPress()
{
    QFETCH(QPoint, point);
    QFETCH(bool, control);
    QFETCH(bool, agePoint);
    QFETCH(int, plsFakt);
    Horoskop* win = ChartWindowFixture::openWindow();
    m1().sizes.skalFaktor = 1.0;
    // Counting renders before the press lets the check below show that every contextual press
    // redraws, even rows outside both areas.
    const int renders = win->renderCount();
    // The two press forms, control with the left button or the right button alone, are expected to
    // behave the same.
    if (control)
        QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::LeftButton, Qt::ControlModifier, point);
    else
        QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::RightButton, Qt::NoModifier, point);
    QCOMPARE(m1().trigger.Flg_Aktp, agePoint);
    QCOMPARE(ctl<QToolButton>(win, "BBAusl")->isChecked(), agePoint);
    QCOMPARE(m1().display.Flg_PlsFakt, plsFakt);
    QVERIFY(win->renderCount() > renders);
    // A plain press does nothing.
    const int after = win->renderCount();
    // The plain left press reuses the same point; neither the render count nor `Flg_PlsFakt` may
    // change.
    QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(win->renderCount(), after);
    QCOMPARE(m1().display.Flg_PlsFakt, plsFakt);
}

void TestMouse::wheelPressWithHousesHiddenCountsFromRotation()
{
    // Houses are hidden before the window opens, so a wheel press counts from the rotation offset
    // instead of the cusps.
    m1().display.Flg_ShowHSer = false;
    Horoskop* win = ChartWindowFixture::openWindow();
    m1().sizes.skalFaktor = 1.0;
    win->view().ShowHsOffs = 100;
    // Left of the wheel centre: the degree at the left, 100, not the first cusp 0.
    QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::RightButton, Qt::NoModifier, QPoint(258, 306));
    QVERIFY(m1().trigger.Flg_Aktp);
    // Equal houses from 0, 7 years per house: 100 degrees are reached at
    // 100 / 30 x 7 = 23.33 years, on 01.05.2023; the redraw computes the
    // points for that date, one of them at 100 degrees.
    QCOMPARE(m1().trigger.AuslDatum.right(7), QStringLiteral("05.2023"));
    const auto& p = m1().trigger.AuslP;
    // Either of the two entries may be the one landing at 100 degrees, so the check passes if one
    // is within the tolerance.
    QVERIFY2(std::fabs(p[1] - 100) < kDegreeTolerance || std::fabs(p[2] - 100) < kDegreeTolerance,
        qPrintable(QStringLiteral("%1 %2").arg(p[1]).arg(p[2])));
}

void TestMouse::wheelPressHandsDateToTriggerDialog()
{
    // The companion slot is registered and the spy attached before the window opens, so the first
    // press is already observed.
    ChartWindowFixture::addCompanion(WindowSlot::Ausloesungen);
    QSignalSpy picked(&chartEvents(), &ChartEvents::triggerDatePicked);
    Horoskop* win = ChartWindowFixture::openWindow();
    m1().sizes.skalFaktor = 1.0;
    // Left of the centre with the houses shown: the first cusp, 0 degrees,
    // reached at birth.
    QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::RightButton, Qt::NoModifier, QPoint(258, 306));
    QVERIFY(m1().trigger.Flg_Aktp);
    QVERIFY(m1().windows.isOpen(WindowSlot::Ausloesungen));
    // One `triggerDatePicked` signal is expected per press. Its arguments are the date string and
    // an integer, which is 0 here.
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("01.01.2000"));
    QCOMPARE(picked.at(0).at(1).toInt(), 0);
    // A second press keeps the mode on and the dialog open.
    QTest::mouseClick(ctl<HoroskopCanvas>(win, "Canvas1"), Qt::RightButton, Qt::NoModifier, QPoint(458, 506));
    QVERIFY(m1().trigger.Flg_Aktp);
    QCOMPARE(picked.size(), 2);
}

void TestMouse::degreeFieldTurnsWheel()
{
    m1().display.Flg_ShowHSer = false;
    Horoskop* win = ChartWindowFixture::openWindow();
    // With houses hidden the degree field is shown and editable; with them shown it is hidden.
    QVERIFY(ctl<QLineEdit>(win, "Grad")->isVisible());
    QVERIFY(ctl<QLineEdit>(win, "Grad")->isEnabled());
    const int renders = win->renderCount();
    // The keys arrive one at a time, and after the third the text "400" is reduced and rewritten
    // to "40".
    QTest::keyClicks(ctl<QLineEdit>(win, "Grad"), QStringLiteral("400"));
    QCOMPARE(ctl<QLineEdit>(win, "Grad")->text(), QStringLiteral("40"));
    QCOMPARE(win->view().ShowHsOffs, 40.0);
    QVERIFY(win->renderCount() > renders);
    // `setText` alone changes the offset, so the field reacts to text set in code as well as to
    // typing.
    ctl<QLineEdit>(win, "Grad")->setText(QStringLiteral("360"));
    QCOMPARE(ctl<QLineEdit>(win, "Grad")->text(), QStringLiteral("360"));
    QCOMPARE(win->view().ShowHsOffs, 360.0);
    // Clearing the field is the empty-text case and gives offset 0.
    ctl<QLineEdit>(win, "Grad")->clear();
    QCOMPARE(win->view().ShowHsOffs, 0.0);
}

void TestMouse::arrowsTurnByOneDegree()
{
    m1().display.Flg_ShowHSer = false;
    Horoskop* win = ChartWindowFixture::openWindow();
    // The offset starts at 0, so one step down wraps to 359, and the field text follows.
    ctl<UpDownArrows>(win, "ACUpDown")->downButton()->click();
    QCOMPARE(win->view().ShowHsOffs, 359.0);
    QCOMPARE(ctl<QLineEdit>(win, "Grad")->text(), QStringLiteral("359"));
    // One step up from 359 wraps back to 0.
    ctl<UpDownArrows>(win, "ACUpDown")->upButton()->click();
    QCOMPARE(win->view().ShowHsOffs, 0.0);
    QCOMPARE(ctl<QLineEdit>(win, "Grad")->text(), QStringLiteral("0"));
}

void TestMouse::heldArrowKeysTurnWheel()
{
    m1().display.Flg_ShowHSer = false;
    Horoskop* win = ChartWindowFixture::openWindow();
    Horoskop* i = win;
    QVERIFY(i);
    // After the stop, `Timer2_Action` only runs when the test calls it.
    ctl<QTimer>(win, "Timer2")->stop(); // the test drives the polls
    win->view().ShowHsOffs = 10;

    QTest::keyPress(win, Qt::Key_Up);
    int renders = win->renderCount();
    i->Timer2_Action();
    i->Timer2_Action();
    // Each poll with Up held adds 1: 10 + 1 + 1 = 12.
    QCOMPARE(win->view().ShowHsOffs, 12.0);
    QCOMPARE(win->renderCount(), renders + 2); // one render per changed poll

    QTest::keyPress(win, Qt::Key_Down); // both held: down, then up
    renders = win->renderCount();
    // With both keys held each poll applies -1 and then +1, so the offset stays at 12 and nothing
    // is redrawn.
    i->Timer2_Action();
    QCOMPARE(win->view().ShowHsOffs, 12.0);
    QCOMPARE(win->renderCount(), renders);

    QTest::keyRelease(win, Qt::Key_Up);
    i->Timer2_Action();
    // Only Down remains held, so one poll gives 12 - 1 = 11.
    QCOMPARE(win->view().ShowHsOffs, 11.0);
    QTest::keyRelease(win, Qt::Key_Down);
    renders = win->renderCount();
    // With no key held a poll changes nothing and does not redraw.
    i->Timer2_Action();
    QCOMPARE(win->view().ShowHsOffs, 11.0);
    QCOMPARE(win->renderCount(), renders);
    // The poll keeps the poller running.
    QVERIFY(ctl<QTimer>(win, "Timer2")->isActive());
}

void TestMouse::arrowKeysIgnoredWhileHousesShown()
{
    // Houses are left shown here, so the degree field is hidden and held arrow keys must not turn
    // the wheel.
    Horoskop* win = ChartWindowFixture::openWindow();
    Horoskop* i = win;
    QVERIFY(i);
    QVERIFY(!ctl<QLineEdit>(win, "Grad")->isVisible());
    QTest::keyPress(win, Qt::Key_Up);
    const int renders = win->renderCount();
    i->Timer2_Action();
    QTest::keyRelease(win, Qt::Key_Up);
    QCOMPARE(win->view().ShowHsOffs, 0.0);
    // The offset stays 0 and the render count is unchanged after the poll.
    QCOMPARE(win->renderCount(), renders);
}

void TestMouse::dragFileHasSafeName()
{
    // Both name fields contain path separators, "..", and a colon.
    m1().entry.Eing[EingField::VorName] = QStringLiteral("../../etc");
    m1().entry.Eing[EingField::NachName] = QStringLiteral("a/b:c");
    Horoskop* win = ChartWindowFixture::openWindow();
    // The recorder is created before the write so any message raised during it appears in the
    // failure text.
    MessageSink::Recorder messages;
    const QString file = win->writeDragFile();
    // An empty path means the drag file could not be written.
    QVERIFY2(!file.isEmpty(), qPrintable(messages.shown.join('\n')));
    const QFileInfo info(file);
    // The file name must equal what `PictureExport` builds from the two names with a "jpg"
    // extension, and must contain no slash.
    QCOMPARE(info.fileName(),
        PictureExport::exportFileName(
            m1().entry.Eing[EingField::VorName], m1().entry.Eing[EingField::NachName], QStringLiteral("jpg")));
    QVERIFY(!info.fileName().contains(u'/'));
    // Both sides are canonicalized, which resolves ".." and symbolic links, so the comparison
    // holds even when the temp folder is a link. A missing file would give an empty canonical path
    // and fail.
    QVERIFY(info.canonicalFilePath().startsWith(QFileInfo(PlatformPaths::temp()).canonicalFilePath()));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The image is checked to be JPEG data of the same size as the window's buffer.
    QCOMPARE(reader.size(), win->buffer.size());
    // The file is removed afterwards so repeated runs leave nothing in the temp folder.
    QFile::remove(file);
}

// Creates the application object and runs every slot. The `.moc` include is needed because the
// `Q_OBJECT` class is defined in this source file.
QTEST_MAIN(TestMouse)
#include "moc_ChartWindowFixture.cpp"
#include "tst_mouse.moc"
