// The toolbar buttons of the companion windows and the chart comparison,
// offscreen, with small stand-in windows that register in their slots.

#include "ChartWindowFixture.h"

#include "core/MessageSink.h"
#include "core/ui/LinkingLabel.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// An accessor as the companion windows offer it: the open window of the slot,
// or a new one.
std::function<QWidget*()> accessor(int slot)
{
    return [slot]() -> QWidget* {
        if (QWidget* open = companionWindow(slot))
            return open;
        auto* w = new FakeCompanion(slot);
        w->resize(200, 300);
        return w;
    };
}

}

class TestToolbar : public ChartWindowTest {
    Q_OBJECT

private slots:
    void missingWindowsLeaveButtonsDisabled();
    void ladenWhileClockRunsStopsIt();
    void ephemerisCloseGivesCloseBoxBack();
    void comparisonOnAndOff();
    void comparisonOffLeavesClosedListClosed();
    void commentNeedsStoredChart();
    void transRemovesSecondChart();
    void infoDocksRight();
    void timeStepBlockedByTransitOverlay();
    void enableAllKeepsPressedStates();
};

void TestToolbar::missingWindowsLeaveButtonsDisabled()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    for (QToolButton* b : {win->BBSuche(), win->BBNeu(), win->BBEphem(), win->BBTrans(), win->BBTransP(), win->BBKorr(),
             win->BBInfo(), win->BBSichern(), win->BBKomm(), win->BBHsVergleich()})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    win->EnableAllBBs();
    win->ZeigeHoroskop();
    QVERIFY(!win->BBHsVergleich()->isEnabled());
    QVERIFY(!win->BBKomm()->isEnabled());
    // Buttons of the chart's own state stay usable.
    QVERIFY(win->BBAusl()->isEnabled());
    QVERIFY(win->BBVerbund()->isEnabled());
    QVERIFY(win->BBACUhr()->isEnabled());
    ChartWindowFixture::closeChartWindow();

    chartCompanionWindows().SucheHoroskop = accessor(WindowSlot::SucheHoroskop);
    chartCompanionWindows().GebDaten = accessor(WindowSlot::GebDaten);
    win = ChartWindowFixture::openWindow();
    QVERIFY(win->BBSuche()->isEnabled());
    QVERIFY(win->BBNeu()->isEnabled());
    QVERIFY(win->BBHsVergleich()->isEnabled());
    QVERIFY(!win->BBEphem()->isEnabled());
}

void TestToolbar::ladenWhileClockRunsStopsIt()
{
    chartCompanionWindows().SucheHoroskop = accessor(WindowSlot::SucheHoroskop);
    Horoskop* win = ChartWindowFixture::openWindow();
    win->SelAusl();
    AcClock::instance().RunACUhr();
    QVERIFY(AcClock::instance().isRunning());

    win->BBSuche()->click();
    QVERIFY(!m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(!win->BBACUhr()->isChecked());
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!win->BBAusl()->isChecked());
    QVERIFY(!win->BBaL()->isEnabled());
    QVERIFY(m1().windows.isOpen(WindowSlot::SucheHoroskop));

    win->BBSuche()->click(); // up: the list closes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::SucheHoroskop));
}

void TestToolbar::ephemerisCloseGivesCloseBoxBack()
{
    chartCompanionWindows().Ephemeride2 = accessor(WindowSlot::Ephemeride2);
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);

    win->BBEphem()->click();
    QVERIFY(win->BBEphem()->isChecked());
    QVERIFY(!(win->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(win->isVisible());
    QWidget* ephemeris = companionWindow(WindowSlot::Ephemeride2);
    QVERIFY(ephemeris);

    ephemeris->close(); // by its own close box
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!win->BBEphem()->isChecked());
    QVERIFY(win->isVisible());

    // Pressed and released by clicks.
    win->BBEphem()->click();
    QVERIFY(!(win->windowFlags() & Qt::WindowCloseButtonHint));
    win->BBEphem()->click();
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ephemeride2));
}

void TestToolbar::comparisonOnAndOff()
{
    QList<bool> toggle;
    chartCompanionWindows().SucheHoroskop = accessor(WindowSlot::SucheHoroskop);
    chartCompanionWindows().setListComparison = [&toggle](QWidget*, bool on) { toggle << on; };
    Horoskop* win = ChartWindowFixture::openWindow();
    const int renders = win->renderCount();

    win->BBHsVergleich()->click();
    QVERIFY(m1().mode.Flg_HsV);
    QVERIFY(m1().mode.Flg_Trans);
    QVERIFY(m1().windows.isOpen(WindowSlot::SucheHoroskop));
    QCOMPARE(toggle, QList<bool>({true}));
    QCOMPARE(win->renderCount(), renders); // no redraw until a chart is loaded

    win->BBHsVergleich()->click();
    QVERIFY(!m1().mode.Flg_HsV);
    QVERIFY(!m1().mode.Flg_Trans);
    QVERIFY(!win->BBHsVergleich()->isChecked());
    QCOMPARE(toggle, QList<bool>({true, false}));
    QVERIFY(win->renderCount() > renders);
}

void TestToolbar::comparisonOffLeavesClosedListClosed()
{
    QList<bool> toggle;
    chartCompanionWindows().SucheHoroskop = accessor(WindowSlot::SucheHoroskop);
    chartCompanionWindows().setListComparison = [&toggle](QWidget*, bool on) { toggle << on; };
    Horoskop* win = ChartWindowFixture::openWindow();
    win->SelHsV();
    closeCompanionWindow(WindowSlot::SucheHoroskop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int opened = FakeCompanion::opened;

    win->SelHsV();
    QVERIFY(!m1().mode.Flg_HsV);
    QCOMPARE(FakeCompanion::opened, opened);
    QVERIFY(!m1().windows.isOpen(WindowSlot::SucheHoroskop));
    QCOMPARE(toggle, QList<bool>({true}));
}

void TestToolbar::commentNeedsStoredChart()
{
    QList<qint64> modus;
    chartCompanionWindows().TextFensterModus = [&modus](bool comment, qint64 nr) {
        QVERIFY(comment);
        modus << nr;
    };
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(win->BBKomm()->isEnabled());
    MessageSink::Recorder messages;

    win->BBKomm()->click();
    QCOMPARE(messages.shown,
        QStringList {"Bitte zuerst das Horoskop speichern, snst kann der Kommentar nicht zugeordnet werden."});
    QVERIFY(!win->BBKomm()->isChecked());
    QVERIFY(modus.isEmpty());

    m1().entry.HorRecNr = 5;
    win->BBKomm()->click();
    QVERIFY(win->BBKomm()->isChecked());
    QCOMPARE(modus, QList<qint64>({5}));
    // Clicked again while open: pressed again, comment mode again.
    win->BBKomm()->click();
    QVERIFY(win->BBKomm()->isChecked());
    QCOMPARE(modus.size(), 2);
}

void TestToolbar::transRemovesSecondChart()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    ChartState& s = m1();
    s.mode.Flg_Trans = true;
    s.mode.Flg_HsV = true;
    s.mode.flg_ShowActTr = true;
    s.chart.hswidth.fill(0.0);
    win->BBTrans()->setChecked(true);
    win->BBKorr()->setEnabled(false);

    win->SelTrans();
    QVERIFY(!s.mode.Flg_Trans);
    QVERIFY(!s.mode.flg_ShowActTr);
    QVERIFY(s.mode.Flg_HsV); // the comparison mode keeps its state
    QCOMPARE(s.chart.hswidth[0], 30.0); // widths of the radix houses again
    QCOMPARE(s.chart.hswidth[11], 30.0);
    QVERIFY(!win->BBTrans()->isChecked());
}

void TestToolbar::infoDocksRight()
{
    chartCompanionWindows().Info = accessor(WindowSlot::Info);
    Horoskop* win = ChartWindowFixture::openWindow();
    win->BBInfo()->click();
    QWidget* info = companionWindow(WindowSlot::Info);
    QVERIFY(info);
    QVERIFY(info->isVisible());
    QVERIFY(m1().windows.Flg_Textfile);
    QCOMPARE(info->x(), win->x() + win->width() + 2);
    QCOMPARE(info->y(), win->y());
    QCOMPARE(info->height(), win->height());
}

void TestToolbar::enableAllKeepsPressedStates()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    win->BBAusl()->setChecked(true);
    win->BBAusl()->setEnabled(false);
    win->BBRR()->setEnabled(false);
    win->RhPopup()->setEnabled(false);
    win->EnableAllBBs();
    QVERIFY(win->BBAusl()->isChecked());
    QVERIFY(win->BBAusl()->isEnabled());
    QVERIFY(win->BBRR()->isEnabled());
    QVERIFY(win->RhPopup()->isEnabled());
}

void TestToolbar::timeStepBlockedByTransitOverlay()
{
    int shown = 0;
    Horoskop::companions().showStepping1 = [&shown] {
        ++shown;
        new FakeCompanion(WindowSlot::Stepping1);
    };
    Horoskop* win = ChartWindowFixture::openWindow();
    win->BBTrans()->setChecked(true);
    win->BBKorr()->setEnabled(true);
    win->BBKorr()->click();
    QCOMPARE(shown, 0); // "Trans" down: nothing opens

    win->BBTrans()->setChecked(false);
    win->BBKorr()->click(); // now up
    QCOMPARE(shown, 1);
    QVERIFY(m1().windows.isOpen(WindowSlot::Stepping1));
    // Down while the dialog is open (the menu opened it): it closes.
    win->BBKorr()->setChecked(false);
    win->BBKorr()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
    QCOMPARE(shown, 1);
}

QTEST_MAIN(TestToolbar)
#include "moc_ChartWindowFixture.cpp"
#include "tst_toolbar.moc"
