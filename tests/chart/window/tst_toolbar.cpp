// The toolbar buttons of the companion windows and the chart comparison,
// offscreen, with small stand-in windows registered in their slots.

#include "ChartWindowFixture.h"

#include "core/ChartEvents.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/ui/LinkingLabel.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

class TestToolbar : public ChartWindowTest {
    Q_OBJECT

private slots:
    void missingWindowsLeaveButtonsDisabled();
    void ladenWhileClockRunsStopsIt();
    void ephemerisCloseGivesCloseBoxBack();
    void comparisonOnAndOff();
    void comparisonOffLeavesClosedListClosed();
    void comparisonEndedElsewhereReleasesButton();
    void storedChartLoadedShowsItsMarks();
    void commentNeedsStoredChart();
    void emptiedEntryReleasesComment();
    void transRemovesSecondChart();
    void infoDocksRight();
    void timeStepBlockedByTransitOverlay();
    void enableAllKeepsPressedStates();
    void leavingDerivedChartsReleasesMarks();
    void buttonFollowsWindowOfItsSlot_data();
    void buttonFollowsWindowOfItsSlot();
};

void TestToolbar::missingWindowsLeaveButtonsDisabled()
{
    // No companion is registered yet, so every button tied to a window slot starts disabled.
    // QVERIFY2 reports the object name of whichever button fails.
    Horoskop* win = ChartWindowFixture::openWindow();
    for (QToolButton* b : {ctl<QToolButton>(win, "BBSuche"), ctl<QToolButton>(win, "BBNeu"),
             ctl<QToolButton>(win, "BBEphem"), ctl<QToolButton>(win, "BBTrans"), ctl<QToolButton>(win, "BBTransP"),
             ctl<QToolButton>(win, "BBKorr"), ctl<QToolButton>(win, "BBInfo"), ctl<QToolButton>(win, "BBSichern"),
             ctl<QToolButton>(win, "BBKomm"), ctl<QToolButton>(win, "BBHsVergleich"), ctl<QToolButton>(win, "BBDruck")})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // EnableAllBBs followed by a redraw still leaves comparison, comment and print disabled. Those
    // three follow their registered slots, not the general enable call.
    win->EnableAllBBs();
    win->ZeigeHoroskop();
    QVERIFY(!ctl<QToolButton>(win, "BBHsVergleich")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBKomm")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBDruck")->isEnabled());
    // Buttons of the chart's own state stay usable.
    QVERIFY(ctl<QToolButton>(win, "BBAusl")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBVerbund")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBACUhr")->isEnabled());
    ChartWindowFixture::closeChartWindow();

    // Registering the list and entry slots enables Laden, Neu and the comparison, while Ephem
    // stays disabled because its slot is still empty. The window is reopened after each
    // registration before the buttons are checked.
    ChartWindowFixture::addCompanion(WindowSlot::SucheHoroskop);
    ChartWindowFixture::addCompanion(WindowSlot::GebDaten);
    win = ChartWindowFixture::openWindow();
    QVERIFY(ctl<QToolButton>(win, "BBSuche")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBNeu")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBHsVergleich")->isEnabled());
    QVERIFY(!ctl<QToolButton>(win, "BBEphem")->isEnabled());
    ChartWindowFixture::closeChartWindow();

    // The print button needs the preview slot.
    ChartWindowFixture::addCompanion(WindowSlot::Vorschau);
    win = ChartWindowFixture::openWindow();
    QVERIFY(ctl<QToolButton>(win, "BBDruck")->isEnabled());
}

void TestToolbar::ladenWhileClockRunsStopsIt()
{
    ChartWindowFixture::addCompanion(WindowSlot::SucheHoroskop);
    Horoskop* win = ChartWindowFixture::openWindow();
    // The clock is started while the trigger mode is on, so a single click on Laden must reset
    // both states together: the clock stops, its flags clear, ACUhr and Ausl come up and aL is
    // disabled. The list still opens.
    win->SelAusl();
    AcClock::instance().RunACUhr();
    QVERIFY(AcClock::instance().isRunning());

    ctl<QToolButton>(win, "BBSuche")->click();
    QVERIFY(!m1().mode.Flg_ACUhr);
    QCOMPARE(m1().mode.Timerflag, 0);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(!ctl<QToolButton>(win, "BBACUhr")->isChecked());
    QVERIFY(!m1().trigger.Flg_Aktp);
    QVERIFY(!ctl<QToolButton>(win, "BBAusl")->isChecked());
    QVERIFY(!ctl<QToolButton>(win, "BBaL")->isEnabled());
    QVERIFY(m1().windows.isOpen(WindowSlot::SucheHoroskop));

    ctl<QToolButton>(win, "BBSuche")->click(); // up: the list closes
    // The list is removed by a posted deferred delete, so the slot only reads as closed once those
    // events are flushed. The same flush follows every close in these tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::SucheHoroskop));
}

void TestToolbar::ephemerisCloseGivesCloseBoxBack()
{
    ChartWindowFixture::addCompanion(WindowSlot::Ephemeride2);
    Horoskop* win = ChartWindowFixture::openWindow();
    // The close-button hint is present until Ephem is pressed. It is removed while the ephemeris
    // is up and restored when the ephemeris closes, whether by its own close box or by a second
    // click, and the chart window stays visible throughout.
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);

    ctl<QToolButton>(win, "BBEphem")->click();
    QVERIFY(ctl<QToolButton>(win, "BBEphem")->isChecked());
    QVERIFY(!(win->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(win->isVisible());
    QWidget* ephemeris = ChartWindowFixture::companion(WindowSlot::Ephemeride2);
    QVERIFY(ephemeris);

    ephemeris->close(); // by its own close box
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!ctl<QToolButton>(win, "BBEphem")->isChecked());
    QVERIFY(win->isVisible());

    // Pressed and released by clicks.
    ctl<QToolButton>(win, "BBEphem")->click();
    QVERIFY(!(win->windowFlags() & Qt::WindowCloseButtonHint));
    ctl<QToolButton>(win, "BBEphem")->click();
    QVERIFY(win->windowFlags() & Qt::WindowCloseButtonHint);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ephemeride2));
}

void TestToolbar::comparisonEndedElsewhereReleasesButton()
{
    ChartWindowFixture::addCompanion(WindowSlot::SucheHoroskop);
    Horoskop* win = ChartWindowFixture::openWindow();
    QToolButton* hsv = ctl<QToolButton>(win, "BBHsVergleich");
    // The button is synced from Flg_HsV only when displayChanged is emitted. Clearing the flag by
    // itself changes nothing until the signal arrives.
    hsv->click();
    QVERIFY(hsv->isChecked());
    // Still on: a display change leaves "HsVgl" down.
    emit chartEvents().displayChanged();
    QVERIFY(hsv->isChecked());
    // Ended by the list: "HsVgl" comes up with the next display change.
    m1().mode.Flg_HsV = false;
    emit chartEvents().displayChanged();
    QVERIFY(!hsv->isChecked());
}

void TestToolbar::storedChartLoadedShowsItsMarks()
{
    ChartWindowFixture::addCompanion(WindowSlot::Kommentar);
    Horoskop* win = ChartWindowFixture::openWindow();
    QToolButton* lp = ctl<QToolButton>(win, "BBLP");
    QVERIFY(!lp->isChecked());
    // A stored chart with a comment, its running point shown: "LP" down, "Kom" focused.
    m1().display.flg_LP = true;
    m1().mode.Flg_Komment = true;
    emit chartEvents().storedChartLoaded();
    QVERIFY(lp->isChecked());
    // With Flg_Komment set, focus moves to Kom while LP is pressed.
    QCOMPARE(win->focusWidget(), ctl<QToolButton>(win, "BBKomm"));
    // Without the running point "LP" comes up.
    m1().display.flg_LP = false;
    emit chartEvents().storedChartLoaded();
    QVERIFY(!lp->isChecked());
}

void TestToolbar::comparisonOnAndOff()
{
    QList<bool> toggle;
    ChartWindowFixture::addCompanion(WindowSlot::SucheHoroskop);
    // onComparison records every comparison notification sent to the companion, so the list must
    // hold exactly one true after switching on and one false after switching off.
    FakeCompanion::onComparison = [&toggle](bool on) { toggle << on; };
    Horoskop* win = ChartWindowFixture::openWindow();
    // renderCount is sampled after opening. Switching on must not redraw until a chart is loaded,
    // while switching off must redraw.
    const int renders = win->renderCount();

    ctl<QToolButton>(win, "BBHsVergleich")->click();
    QVERIFY(m1().mode.Flg_HsV);
    QVERIFY(m1().mode.Flg_Trans);
    QVERIFY(m1().windows.isOpen(WindowSlot::SucheHoroskop));
    QCOMPARE(toggle, QList<bool>({true}));
    QCOMPARE(win->renderCount(), renders); // no redraw until a chart is loaded

    ctl<QToolButton>(win, "BBHsVergleich")->click();
    QVERIFY(!m1().mode.Flg_HsV);
    QVERIFY(!m1().mode.Flg_Trans);
    QVERIFY(!ctl<QToolButton>(win, "BBHsVergleich")->isChecked());
    QCOMPARE(toggle, QList<bool>({true, false}));
    QVERIFY(win->renderCount() > renders);
}

void TestToolbar::comparisonOffLeavesClosedListClosed()
{
    QList<bool> toggle;
    ChartWindowFixture::addCompanion(WindowSlot::SucheHoroskop);
    FakeCompanion::onComparison = [&toggle](bool on) { toggle << on; };
    Horoskop* win = ChartWindowFixture::openWindow();
    win->SelHsV();
    // The list is closed through the registry, not through the comparison button. The opened
    // counter is sampled only after that close.
    ChartWindowFixture::context().windows().close(WindowSlot::SucheHoroskop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int opened = FakeCompanion::opened;

    // The second SelHsV ends the mode without creating the list again and without a second
    // notification, so toggle still holds only the first true.
    win->SelHsV();
    QVERIFY(!m1().mode.Flg_HsV);
    QCOMPARE(FakeCompanion::opened, opened);
    QVERIFY(!m1().windows.isOpen(WindowSlot::SucheHoroskop));
    QCOMPARE(toggle, QList<bool>({true}));
}

void TestToolbar::commentNeedsStoredChart()
{
    QList<qint64> modus;
    ChartWindowFixture::addCompanion(WindowSlot::Kommentar);
    FakeCompanion::onTextFensterModus = [&modus](bool comment, qint64 nr) {
        QVERIFY(comment);
        modus << nr;
    };
    Horoskop* win = ChartWindowFixture::openWindow();
    QVERIFY(ctl<QToolButton>(win, "BBKomm")->isEnabled());
    // The recorder collects the messages shown from here on. Clicking Kom without a record number
    // must produce exactly one message, leave Kom up and never reach onTextFensterModus.
    MessageSink::Recorder messages;

    ctl<QToolButton>(win, "BBKomm")->click();
    QCOMPARE(messages.shown,
        QStringList {"Bitte zuerst das Horoskop speichern, snst kann der Kommentar nicht zugeordnet werden."});
    QVERIFY(!ctl<QToolButton>(win, "BBKomm")->isChecked());
    QVERIFY(modus.isEmpty());

    // With record number 5 the comment window is put into comment mode with that number.
    m1().entry.HorRecNr = 5;
    ctl<QToolButton>(win, "BBKomm")->click();
    QVERIFY(ctl<QToolButton>(win, "BBKomm")->isChecked());
    QCOMPARE(modus, QList<qint64>({5}));
    // Clicked again while open: pressed again, comment mode again.
    ctl<QToolButton>(win, "BBKomm")->click();
    QVERIFY(ctl<QToolButton>(win, "BBKomm")->isChecked());
    QCOMPARE(modus.size(), 2);
}

void TestToolbar::emptiedEntryReleasesComment()
{
    // The entry form emptied: the comment window closes, the comment flag is
    // cleared and the change announced; "Kom" comes up and leaves the focus chain.
    ChartWindowFixture::addCompanion(WindowSlot::Kommentar);
    Horoskop* win = ChartWindowFixture::openWindow();
    QToolButton* kom = ctl<QToolButton>(win, "BBKomm");
    m1().entry.HorRecNr = 5;
    m1().mode.Flg_Komment = true;
    kom->click();
    QVERIFY(kom->isChecked());

    ChartWindowFixture::context().windows().close(WindowSlot::Kommentar);
    m1().mode.Flg_Komment = false;
    emit chartEvents().displayChanged();
    QVERIFY(!kom->isChecked());
    // NoFocus removes Kom from the tab chain, and the kommX marker is hidden along with it.
    QCOMPARE(kom->focusPolicy(), Qt::NoFocus);
    QVERIFY(!ctl<LinkingLabel>(win, "kommX")->isVisible());
}

void TestToolbar::transRemovesSecondChart()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    ChartState& s = m1();
    s.mode.Flg_Trans = true;
    s.mode.Flg_HsV = true;
    s.mode.flg_ShowActTr = true;
    // The house widths are zeroed first, so the 30 checked afterwards can only come from SelTrans
    // recomputing the radix houses. Checking indices 0 and 11 covers the first and last house.
    s.chart.hswidth.fill(0.0);
    ctl<QToolButton>(win, "BBTrans")->setChecked(true);
    ctl<QToolButton>(win, "BBKorr")->setEnabled(false);

    win->SelTrans();
    QVERIFY(!s.mode.Flg_Trans);
    QVERIFY(!s.mode.flg_ShowActTr);
    QVERIFY(s.mode.Flg_HsV); // the comparison mode keeps its state
    QCOMPARE(s.chart.hswidth[0], 30.0); // widths of the radix houses again
    QCOMPARE(s.chart.hswidth[11], 30.0);
    QVERIFY(!ctl<QToolButton>(win, "BBTrans")->isChecked());
}

void TestToolbar::infoDocksRight()
{
    ChartWindowFixture::addCompanion(WindowSlot::Info);
    Horoskop* win = ChartWindowFixture::openWindow();
    ctl<QToolButton>(win, "BBInfo")->click();
    QWidget* info = ChartWindowFixture::companion(WindowSlot::Info);
    QVERIFY(info);
    QVERIFY(info->isVisible());
    QVERIFY(m1().windows.Flg_Textfile);
    // Info docks 2 pixels to the right of the chart window's right edge, with the same top and
    // height. For example, a window at x 100 and width 800 puts info at x 902.
    QCOMPARE(info->x(), win->x() + win->width() + 2);
    QCOMPARE(info->y(), win->y());
    QCOMPARE(info->height(), win->height());
}

void TestToolbar::enableAllKeepsPressedStates()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    ctl<QToolButton>(win, "BBAusl")->setChecked(true);
    ctl<QToolButton>(win, "BBAusl")->setEnabled(false);
    // BBRR shares the Flg_RR action, so disabling the action disables the button. EnableAllBBs
    // must re-enable the action, the button and RhPopup, while Ausl keeps its pressed state.
    ChartWindowFixture::context().context().action("Flg_RR")->setEnabled(false); // "RR" shares it
    QVERIFY(!ctl<QToolButton>(win, "BBRR")->isEnabled());
    ctl<QComboBox>(win, "RhPopup")->setEnabled(false);
    win->EnableAllBBs();
    QVERIFY(ctl<QToolButton>(win, "BBAusl")->isChecked());
    QVERIFY(ctl<QToolButton>(win, "BBAusl")->isEnabled());
    QVERIFY(ctl<QToolButton>(win, "BBRR")->isEnabled());
    QVERIFY(ctl<QComboBox>(win, "RhPopup")->isEnabled());
}

void TestToolbar::leavingDerivedChartsReleasesMarks()
{
    Horoskop* win = ChartWindowFixture::openWindow();
    for (const char* marker : {"SeptX", "PAxX", "AeqX"})
        ctl<LinkingLabel>(win, marker)->show();
    ctl<QToolButton>(win, "BBTrans")->setChecked(true);
    // ClearOldFlagsAndTmpX is called on Module1, not on the window, yet it must still hide the
    // three markers of the open window and release Trans.
    Module1::ClearOldFlagsAndTmpX();
    for (const char* marker : {"SeptX", "PAxX", "AeqX"})
        QVERIFY2(ctl<LinkingLabel>(win, marker)->isHidden(), marker);
    QVERIFY(!ctl<QToolButton>(win, "BBTrans")->isChecked());
}

void TestToolbar::timeStepBlockedByTransitOverlay()
{
    int shown = 0;
    // The factory counts how many times the stepping dialog is created. While Trans is down, a
    // click on Korr must not reach it at all.
    ChartWindowFixture::context().windows().registerWindow(WindowSlot::Stepping1, [&shown] {
        ++shown;
        return new FakeCompanion(WindowSlot::Stepping1);
    });
    Horoskop* win = ChartWindowFixture::openWindow();
    ctl<QToolButton>(win, "BBTrans")->setChecked(true);
    ctl<QToolButton>(win, "BBKorr")->setEnabled(true);
    ctl<QToolButton>(win, "BBKorr")->click();
    QCOMPARE(shown, 0); // "Trans" down: nothing opens

    ctl<QToolButton>(win, "BBTrans")->setChecked(false);
    ctl<QToolButton>(win, "BBKorr")->click(); // now up
    QCOMPARE(shown, 1);
    QVERIFY(m1().windows.isOpen(WindowSlot::Stepping1));
    // Down while the dialog is open (the menu opened it): it closes.
    ctl<QToolButton>(win, "BBKorr")->setChecked(false);
    ctl<QToolButton>(win, "BBKorr")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
    // Closing the dialog does not call the factory, so shown stays at 1.
    QCOMPARE(shown, 1);
}

void TestToolbar::buttonFollowsWindowOfItsSlot_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("clickCloses"); // else a click on an open window brings it up
    QTest::newRow("Laden") << "BBSuche" << WindowSlot::SucheHoroskop << true;
    QTest::newRow("Neu") << "BBNeu" << WindowSlot::GebDaten << true;
    QTest::newRow("Ephe") << "BBEphem" << WindowSlot::Ephemeride2 << true;
    QTest::newRow("Infos") << "BBInfo" << WindowSlot::Info << true;
    QTest::newRow("TrPt") << "BBTransP" << WindowSlot::Transitpunkte1 << false;
    QTest::newRow("Sichern") << "BBSichern" << WindowSlot::SaveHorDialog << false;
}

void TestToolbar::buttonFollowsWindowOfItsSlot()
{
    // Pressed state, the slot's shared action (the menu item's mark) and the
    // slot agree however the window opens or closes.
    QFETCH(QString, button);
    QFETCH(int, slot);
    QFETCH(bool, clickCloses);
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    Horoskop* win = ChartWindowFixture::openWindow();
    QToolButton* b = ctl<QToolButton>(win, qPrintable(button));
    QAction* action = windows.action(slot);
    QVERIFY(!b->isEnabled()); // no window in the slot yet
    QVERIFY(!action->isEnabled());

    ChartWindowFixture::addCompanion(slot);
    QVERIFY(b->isEnabled());
    // agree checks all three views together: whether a companion exists in the slot, whether the
    // button is down and whether the shared action is checked.
    const auto agree = [&](bool open) {
        QCOMPARE(ChartWindowFixture::companion(slot) != nullptr, open);
        QCOMPARE(b->isChecked(), open);
        QCOMPARE(action->isChecked(), open);
    };
    agree(false);

    // The window is opened and closed by every route in turn: menu action, close box, button,
    // registry close and registry open. Each route must update the button and the action alike.
    action->trigger(); // the menu item
    agree(true);
    ChartWindowFixture::companion(slot)->close(); // its close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    agree(false);

    b->click();
    agree(true);
    windows.close(slot); // by the code
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    agree(false);

    windows.open(slot);
    agree(true);
    b->click(); // up: the window closes, or comes up again
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // For rows with clickCloses false, a click on an already open window leaves it open, so all
    // three views still report open.
    agree(!clickCloses);
}

QTEST_MAIN(TestToolbar)
#include "moc_ChartWindowFixture.cpp"
#include "tst_toolbar.moc"
