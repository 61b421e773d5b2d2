// The trigger dialog offscreen beside a real chart window: pages and popups in
// step with the chart window's rhythm popup, the dates kept over a closing,
// the ways of closing, the date arrows and "aktuell", a date picked on the
// wheel, and the start point in effect. Calc_Ausl is recorded through the
// dialog's seam; the tests look at its last call.

#include "ChartWindowFixture.h"

#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartEvents.h"
#include "core/MessageSink.h"
#include "core/ui/UpDownArrows.h"
#include "engine/AgePoint.h"
#include "triggers/ui/Ausloesungen.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Arguments of one Calc_Ausl call as the seam records them. init resets this to {}, so the fields
// keep these defaults until the dialog calls the seam.
struct CalcCall {
    QString datum;
    // -99 can't match any index a test expects (3, 9, 22), so checking start after no Calc_Ausl
    // call fails instead of passing by chance.
    int start = -99;
    double degree = 0;
};

}

// Each test gets a freshly set-up fixture, the triggers UI installed in its context and a
// Calc_Ausl seam that records and forwards. Data-driven tests run once per row of their _data
// function.
class TestAusloesungen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagesKeepRhythmAndStartPoint();
    void datesSurviveClosing();
    void closing_data();
    void closing();
    void abbruchSwitchesAgePointOff_data();
    void abbruchSwitchesAgePointOff();
    void openingShowsModePage_data();
    void openingShowsModePage();
    void startPointOfShownPage();
    void dateArrows_data();
    void dateArrows();
    void aktuell_data();
    void aktuell();
    void wheelPickWritesBothDates();
    void lilithAsStartPoint();
    void bodyStartShownOnRhythmPage();

private:
    // Opens a chart window only if none exists, so tests that opened one themselves keep it. Then
    // it opens the dialog through the window registry and processes events, so work the opening
    // queues is done before the checks. The qobject_cast gives null if the slot holds something
    // else.
    Ausloesungen* openDialog();
    // The local date of the context's clock, at noon.
    static void setToday(QDate day)
    {
        // Replaces the clock with a fixed noon of that day. The first opening and the "aktuell"
        // buttons take their date from it, e.g. init's 1 July 2024 shows as "01.07.2024".
        ChartWindowFixture::context().context().clock.now = [day] { return QDateTime(day, QTime(12, 0)); };
    }
    // The menu command whose checked state follows the dialog being open; closing expects it
    // unchecked after every way of closing.
    static QAction* menuItem() { return Menueleiste1().action(QStringLiteral("ExtrasAusloesungen")); }

    ChartWindowFixture m_fixture;
    // Overwritten by each seam call, so tests see only the arguments of the most recent Calc_Ausl.
    CalcCall m_last;
    int m_calls = 0;
};

void TestAusloesungen::initTestCase()
{
    // One-time setup for the whole run; a failure here stops every test.
    QVERIFY(m_fixture.setUpOnce());
}

void TestAusloesungen::init()
{
    QVERIFY(m_fixture.setUp());
    // Must follow setUp, since it installs into the context that setUp has just prepared.
    TriggersUi::install(ChartWindowFixture::context().context());
    m_last = {};
    m_calls = 0;
    // Records the call, then forwards it to AgePoint::Calc_Ausl, so the dialog and chart still get
    // real results while the test can read the arguments. The lambda holds this; cleanup clears
    // the seam after each test.
    Ausloesungen::setCalcAusl([this](const QString& datum, std::span<const double> bodies,
                                  std::span<const double> cusps, double rhythm, int start, double degree) {
        m_last = {datum, start, degree};
        ++m_calls;
        AgePoint::Calc_Ausl(datum, bodies, cusps, rhythm, start, degree);
    });
    // Every test starts on 1 July 2024 unless it moves the clock itself, as aktuell does.
    setToday(QDate(2024, 7, 1));
}

void TestAusloesungen::cleanup()
{
    // Teardown runs while the seam still records; it is cleared only afterwards.
    m_fixture.tearDown();
    Ausloesungen::setCalcAusl({});
}

void TestAusloesungen::cleanupTestCase()
{
    m_fixture.tearDownOnce();
}

Ausloesungen* TestAusloesungen::openDialog()
{
    if (!ChartWindowFixture::existingWindow())
        ChartWindowFixture::openWindow();
    auto* dialog = qobject_cast<Ausloesungen*>(ChartWindowFixture::context().windows().open(WindowSlot::Ausloesungen));
    QCoreApplication::processEvents();
    return dialog;
}

void TestAusloesungen::pagesKeepRhythmAndStartPoint()
{
    // Page switches carry the choices across: rhythm index 21 ("  36 J", leading spaces included)
    // and start index 9 ("Hs10"). The degree page shows start 9 and sets rhythm 0 in state and in
    // the chart's popup; the rhythm page brings back 21.
    Ausloesungen* dialog = openDialog();
    QVERIFY(dialog);
    Horoskop* chart = ChartWindowFixture::existingWindow();
    auto* tabs = ctl<QTabWidget>(dialog, "TabPanel1");
    auto* rhythm = ctl<QComboBox>(dialog, "RhythmusBox");
    QCOMPARE(tabs->currentIndex(), 0);
    rhythm->setCurrentIndex(21);
    QCOMPARE(rhythm->currentText(), QStringLiteral("  36 J"));
    ctl<QComboBox>(dialog, "StartpunktRthm")->setCurrentIndex(9);
    QCOMPARE(ctl<QComboBox>(dialog, "StartpunktRthm")->currentText(), QStringLiteral("Hs10"));

    tabs->setCurrentIndex(1);
    QCOMPARE(ctl<QComboBox>(dialog, "StartpunktGrad")->currentIndex(), 9);
    QCOMPARE(m1().trigger.RhPos, 0);
    QCOMPARE(ctl<QComboBox>(chart, "RhPopup")->currentIndex(), 0);
    QVERIFY(m1().trigger.Flg_GradproJahr);
    QCOMPARE(m_last.start, 9);
    // On the degree page the recomputation ran with start 9 and degree -1, the value for "no start
    // degree".
    QCOMPARE(m_last.degree, -1.0);

    tabs->setCurrentIndex(0);
    QCOMPARE(rhythm->currentIndex(), 21);
    QCOMPARE(m1().trigger.RhPos, 21);
    QCOMPARE(ctl<QComboBox>(chart, "RhPopup")->currentIndex(), 21);
    // Leaving the degree page clears the degree-per-year flag that entering it set.
    QVERIFY(!m1().trigger.Flg_GradproJahr);
    QCOMPARE(m_last.start, 9);
}

void TestAusloesungen::datesSurviveClosing()
{
    Ausloesungen* dialog = openDialog();
    // The first opening of a run shows today.
    QCOMPARE(ctl<QLineEdit>(dialog, "aktPDatum")->text(), QStringLiteral("01.07.2024"));
    QLineEdit* field = ctl<QLineEdit>(dialog, "aktPDatum");
    // Cleared first, so the typed keys replace today's date instead of adding to it.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("03.07.2019"));
    QCOMPARE(field->text(), QStringLiteral("03.07.2019"));
    QTest::mouseClick(ctl<QPushButton>(dialog, "BtnOk"), Qt::LeftButton);
    QCOMPARE(m_last.datum, QStringLiteral("03.07.2019"));
    dialog->close();
    // Runs pending deferred deletions, so the next openDialog builds a new dialog, not the one
    // just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialog = openDialog();
    // The reopened dialog shows the date applied with OK, and its opening computes with it again.
    QCOMPARE(ctl<QLineEdit>(dialog, "aktPDatum")->text(), QStringLiteral("03.07.2019"));
    QCOMPARE(m_last.datum, QStringLiteral("03.07.2019"));
}

void TestAusloesungen::closing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close box") << "close box";
    QTest::newRow("menu command in front") << "menu";
    QTest::newRow("Ausl of the chart window") << "Ausl";
    QTest::newRow("AC clock") << "clock";
}

void TestAusloesungen::closing()
{
    QFETCH(QString, way);
    Ausloesungen* dialog = openDialog();
    Horoskop* chart = ChartWindowFixture::existingWindow();
    // Preconditions: button, menu item and Flg_Ausl all show the dialog as open before any way of
    // closing.
    QVERIFY(ctl<QToolButton>(chart, "BBAusl")->isChecked());
    QVERIFY(menuItem()->isChecked());
    QVERIFY(m1().trigger.Flg_Ausl);
    // Both group-fate windows open.
    m1().trigger.aktuell[8] = QStringLiteral("5º Bergsturz");
    m1().trigger.aktuell[9] = QStringLiteral("17º Messe");
    // Filling entries 8 and 9 of "aktuell" and signalling a drawn age point opens both group-fate
    // windows, which the closing must also shut.
    emit chartEvents().agePointDrawn();
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo2));
    // Cleared here, so the later check counts only engine calls made by the closing itself.
    m_fixture.engine().clearCalls();

    if (way == QLatin1String("close box"))
        dialog->close();
    else if (way == QLatin1String("menu"))
        QVERIFY(dialog->menuAction(QStringLiteral("ExtrasAusloesungen")));
    else if (way == QLatin1String("Ausl"))
        QTest::mouseClick(ctl<QToolButton>(chart, "BBAusl"), Qt::LeftButton);
    else
        AcClock::instance().RunACUhr();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!m1().windows.isOpen(WindowSlot::Ausloesungen));
    QVERIFY(!ctl<QToolButton>(chart, "BBAusl")->isChecked());
    QVERIFY(!menuItem()->isChecked());
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
    QVERIFY(!m1().trigger.Flg_Ausl);
    QVERIFY(!m1().trigger.flg_ready);
    // The AC-clock way is held only to the checks above; Flg_Aktp and the engine calls are checked
    // for the other three ways.
    if (way != QLatin1String("clock")) {
        QVERIFY(!m1().trigger.Flg_Aktp);
        QVERIFY(m_fixture.engine().calls().isEmpty()); // closing computes no chart
    }
}

void TestAusloesungen::abbruchSwitchesAgePointOff_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Abbruch") << false;
    QTest::newRow("Escape") << true;
}

void TestAusloesungen::abbruchSwitchesAgePointOff()
{
    QFETCH(bool, escape);
    Ausloesungen* dialog = openDialog();
    QVERIFY(m1().trigger.Flg_Aktp);
    // Queues a prepared chart file, so the one engine call the cancel makes has an answer. The
    // calls are cleared after queuing, so only that call is counted.
    QVERIFY(m_fixture.engine().enqueueFile(
        QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")));
    m_fixture.engine().clearCalls();
    // Escape is sent to the date field, so it has to reach the dialog through a focused child.
    if (escape)
        QTest::keyClick(ctl<QLineEdit>(dialog, "aktPDatum"), Qt::Key_Escape);
    else
        QTest::mouseClick(ctl<QPushButton>(dialog, "BtnClose"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_fixture.engine().calls().size(), 1); // the chart from the entry record
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ausloesungen));
    QVERIFY(!ctl<QToolButton>(ChartWindowFixture::existingWindow(), "BBAusl")->isChecked());
    QVERIFY(!menuItem()->isChecked());
}

void TestAusloesungen::openingShowsModePage_data()
{
    QTest::addColumn<bool>("degreeMode");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("visibleDate");
    QTest::newRow("houses") << false << 0 << "aktPDatum";
    QTest::newRow("one degree per year") << true << 1 << "aktPDatum1";
}

void TestAusloesungen::openingShowsModePage()
{
    QFETCH(bool, degreeMode);
    QFETCH(int, page);
    QFETCH(QString, visibleDate);
    // The mode as a choice in the chart window's rhythm popup leaves it.
    Horoskop* chart = ChartWindowFixture::openWindow();
    // Index 0 is the degree-per-year choice (RhPos 0 goes with Flg_GradproJahr in
    // pagesKeepRhythmAndStartPoint); index 3 is one of the house rhythms.
    ctl<QComboBox>(chart, "RhPopup")->setCurrentIndex(degreeMode ? 0 : 3);
    QCOMPARE(m1().trigger.Flg_GradproJahr, degreeMode);
    // A start degree set before opening, to show that the opening resets it to -1 whichever page
    // it opens on.
    m1().trigger.offsGrad = 12.0;
    Ausloesungen* dialog = openDialog();
    QCOMPARE(ctl<QTabWidget>(dialog, "TabPanel1")->currentIndex(), page);
    QVERIFY(ctl<QLineEdit>(dialog, visibleDate.toLatin1().constData())->isVisible());
    QCOMPARE(m1().trigger.Flg_GradproJahr, degreeMode);
    // The hidden degree fields leave no start degree.
    QCOMPARE(m1().trigger.offsGrad, -1.0);
    QCOMPARE(m_last.degree, -1.0);
    QVERIFY(!ctl<QLineEdit>(dialog, "aktPGrad")->isVisible());
    QVERIFY(!ctl<QLineEdit>(dialog, "aktPGrad1")->isEnabled());
}

void TestAusloesungen::startPointOfShownPage()
{
    // Last applied: house 4 on the rhythm page, the Sun on the other.
    m1().trigger.aktStartpRh = 3;
    // The degree page's 12 must not leak in: the dialog opens on the rhythm page, so AuslOffs and
    // the call use 3.
    m1().trigger.aktStartpGr = 12;
    Ausloesungen* dialog = openDialog();
    QCOMPARE(ctl<QComboBox>(dialog, "StartpunktRthm")->currentIndex(), 3);
    QCOMPARE(m1().trigger.AuslOffs, 3.0);
    QCOMPARE(m_last.start, 3);
}

void TestAusloesungen::dateArrows_data()
{
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");
    // Gregorian reform: one day up from 04.10.1582 lands on 15.10.1582, skipping the ten dropped
    // dates.
    QTest::newRow("day up across the reform") << "UpDownTag"
                                              << "aktPDatum" << true << "04.10.1582"
                                              << "15.10.1582";
    // Astronomical year numbering: one day before 01.01.0001 is 31.12.0000, not a year 1 BC.
    QTest::newRow("day down into year 0") << "UpDownTag"
                                          << "aktPDatum" << false << "01.01.0001"
                                          << "31.12.0000";
    // The month step from 31.01.2021 lands on 02.03.2021, thirty days on, not on a calendar date
    // of February.
    QTest::newRow("month up") << "UpDownMonat"
                              << "aktPDatum" << true << "31.01.2021"
                              << "02.03.2021";
    // 2000 has 366 days, so a year step from 01.01.2000 at 06:00 UT lands on 31.12.2000, not on
    // 01.01.2001.
    QTest::newRow("year up at 06 UT") << "UpDownJahr"
                                      << "aktPDatum" << true << "01.01.2000"
                                      << "31.12.2000";
    // 2021 is no leap year, so a day down from 01.03.2021 is 28.02.2021.
    QTest::newRow("degree page day down") << "UpDownTag1"
                                          << "aktPDatum1" << false << "01.03.2021"
                                          << "28.02.2021";
}

void TestAusloesungen::dateArrows()
{
    QFETCH(QString, arrows);
    QFETCH(QString, field);
    QFETCH(bool, up);
    QFETCH(QString, from);
    QFETCH(QString, expected);
    Ausloesungen* dialog = openDialog();
    // Fields named with a trailing 1 live on the degree page, so that page is shown before the
    // arrows are clicked.
    if (field.endsWith(u'1'))
        ctl<QTabWidget>(dialog, "TabPanel1")->setCurrentIndex(1);
    // Fixes the entry's UT time and the Gregorian calendar, so each row steps from the same time
    // of day. The last check shows that crossing the reform leaves Flg_Jul off.
    m1().entry.Eing[EingField::UTZeit] = QStringLiteral("06:00:00");
    m1().entry.Flg_Jul = false;
    QLineEdit* date = ctl<QLineEdit>(dialog, field.toLatin1().constData());
    date->setText(from);
    auto* pair = ctl<UpDownArrows>(dialog, arrows.toLatin1().constData());
    QVERIFY(pair);
    QTest::mouseClick(up ? pair->upButton() : pair->downButton(), Qt::LeftButton);
    QCOMPARE(date->text(), expected);
    QCOMPARE(m_last.datum, expected);
    QVERIFY(!m1().entry.Flg_Jul);
}

void TestAusloesungen::aktuell_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::newRow("rhythm page") << 0 << "aktuell"
                                 << "aktPDatum";
    QTest::newRow("degree page") << 1 << "aktuell1"
                                 << "aktPDatum1";
}

void TestAusloesungen::aktuell()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, field);
    // The stored date is what the opening shows on either page; the button must then replace it
    // with the moved clock's day.
    m1().trigger.aktP = QStringLiteral("03.07.2019");
    Ausloesungen* dialog = openDialog();
    ctl<QTabWidget>(dialog, "TabPanel1")->setCurrentIndex(page);
    QCOMPARE(ctl<QLineEdit>(dialog, field.toLatin1().constData())->text(), QStringLiteral("03.07.2019"));
    setToday(QDate(2026, 12, 13));
    QTest::mouseClick(ctl<QPushButton>(dialog, button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(ctl<QLineEdit>(dialog, field.toLatin1().constData())->text(), QStringLiteral("13.12.2026"));
    QCOMPARE(m_last.datum, QStringLiteral("13.12.2026"));
}

void TestAusloesungen::wheelPickWritesBothDates()
{
    Horoskop* chart = ChartWindowFixture::openWindow();
    // With scale 1.0, pixel (258, 306) falls left of the wheel centre, on the first house cusp.
    m1().sizes.skalFaktor = 1.0;
    // Left of the wheel centre with the houses shown: the first cusp, reached
    // at birth; the dialog opens on the press.
    QTest::mouseClick(ctl<HoroskopCanvas>(chart, "Canvas1"), Qt::RightButton, Qt::NoModifier, QPoint(258, 306));
    // find, not openDialog: the right press itself must have opened the dialog.
    auto* dialog = ChartWindowFixture::context().windows().find<Ausloesungen>(WindowSlot::Ausloesungen);
    QVERIFY(dialog);
    // The first cusp is reached at birth, so both pages' fields, the call and AuslDatum all get
    // 01.01.2000.
    QCOMPARE(ctl<QLineEdit>(dialog, "aktPDatum")->text(), QStringLiteral("01.01.2000"));
    QCOMPARE(ctl<QLineEdit>(dialog, "aktPDatum1")->text(), QStringLiteral("01.01.2000"));
    QCOMPARE(m_last.datum, QStringLiteral("01.01.2000"));
    QCOMPARE(m1().trigger.AuslDatum, QStringLiteral("01.01.2000"));
}

void TestAusloesungen::lilithAsStartPoint()
{
    // Runs without the seam, so m_last is not checked here; only the start point's longitude is.
    Ausloesungen::setCalcAusl({});
    m1().chart.lilith = 200.5;
    Ausloesungen* dialog = openDialog();
    ctl<QTabWidget>(dialog, "TabPanel1")->setCurrentIndex(1);
    auto* start = ctl<QComboBox>(dialog, "StartpunktGrad");
    start->setCurrentIndex(24);
    QCOMPARE(start->currentText(), QStringLiteral("Li"));
    // Choosing "Li" (index 24) copies the lilith longitude 200.5 into AuslP[0].
    QCOMPARE(m1().trigger.AuslP[0], 200.5);
}

// A body chosen on "1 Grad/Jahr" stays the start on the rhythm page, and that
// page's popup shows it, also in the next dialog; a cusp chosen there takes over.
void TestAusloesungen::bodyStartShownOnRhythmPage()
{
    Ausloesungen* dialog = openDialog();
    auto* tabs = ctl<QTabWidget>(dialog, "TabPanel1");
    auto* rhythmStart = ctl<QComboBox>(dialog, "StartpunktRthm");
    tabs->setCurrentIndex(1);
    // Index 22 on the degree page is the body shown as "Mk" on the rhythm page.
    ctl<QComboBox>(dialog, "StartpunktGrad")->setCurrentIndex(22);
    QCOMPARE(m_last.start, 22);

    tabs->setCurrentIndex(0);
    QCOMPARE(rhythmStart->currentText(), QStringLiteral("Mk"));
    QCOMPARE(m1().trigger.AuslOffs, 22.0);
    QCOMPARE(m_last.start, 22);
    QCOMPARE(m1().trigger.aktStartpRh, 22);
    tabs->setCurrentIndex(1);
    QCOMPARE(ctl<QComboBox>(dialog, "StartpunktGrad")->currentIndex(), 22);

    // Closed and opened again on the rhythm page.
    tabs->setCurrentIndex(0);
    dialog->close();
    // Deleted before reopening, so the "Mk" start that follows comes from the kept state, not from
    // the old dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = openDialog();
    rhythmStart = ctl<QComboBox>(dialog, "StartpunktRthm");
    QCOMPARE(rhythmStart->currentText(), QStringLiteral("Mk"));
    QCOMPARE(m_last.start, 22);

    // Index 3 on the rhythm page is "Hs4"; it replaces the body in both the call and aktStartpRh.
    rhythmStart->setCurrentIndex(3);
    QCOMPARE(m_last.start, 3);
    QCOMPARE(rhythmStart->currentText(), QStringLiteral("Hs4"));
    QCOMPARE(m1().trigger.aktStartpRh, 3);
}

QTEST_MAIN(TestAusloesungen)
#include "moc_ChartWindowFixture.cpp"
#include "tst_ausloesungen.moc"
