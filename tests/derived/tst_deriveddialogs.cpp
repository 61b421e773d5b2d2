/*
 * Qt Test cases for the derived-chart dialogs (body on angle, time step, Septar, equinox) and the
 * mode buttons on the chart window. Before each test, init resets the shared TestContext, installs
 * the chart window and the derived UI, loads one recorded chart into the fake engine and writes a
 * fixed radix into m1(). After each test, cleanup stops the clock and closes every window. Each
 * test opens windows through the registry or the menu dispatcher, clicks controls, and then checks
 * that toolbar button, menu action, mode registry and marker label agree. Leaving a mode must
 * bring back the radix entry, its record number 42 and the comment flag.
 */
#include "app/ui/DesignForm.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartEvents.h"
#include "core/EntryRecord.h"
#include "core/ui/LinkingLabel.h"
#include "derived/DerivedModes.h"
#include "derived/ui/Aequinox.h"
#include "derived/ui/DerivedUiInstall.h"
#include "derived/ui/Pl2MC.h"
#include "derived/ui/Septar.h"
#include "derived/ui/Stepping1.h"
#include "engine/AcClock.h"
#include "engine/FakeEphemerisEngine.h"
#include "support/TestContext.h"

#include <QStandardPaths>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTest>

// The derived-chart dialogs and the mode buttons of the chart window,
// offscreen, with a fake engine answering every run with a recorded chart.
class TestDerivedDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    // QTest runs these private slots in declaration order and calls init before each one and
    // cleanup after it.
    void modeButtonFollowsMode();
    void stateSetFromCodeRunsNothing();
    void newRadixTurnsButtonsOff();
    void bodyOnAngleDialog();
    void timeStepDialog();
    void timeStepFromToolbarOverChartWindow();
    void septarDialog();
    void equinoxDialogAndModeSwitch();
    // The _data slot supplies the rows that QTest feeds to the slot of the same name without the
    // suffix.
    void centredWithoutStoredPosition_data();
    void centredWithoutStoredPosition();

private:
    // Opens the chart window through the registry and lets pending events run, so its children
    // exist and are laid out before a test looks them up.
    Horoskop* openChart();
    // Looks up a child by object name and gives null when `in` is null or nothing matches; the
    // default type is QToolButton because most lookups here are mode buttons.
    template <class T = QToolButton> T* ctl(QWidget* in, const char* name)
    {
        return in ? in->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // A dialog's control on its design form (`host`: the form of that widget).
    template <class T> static T* control(const QWidget* dlg, QStringView name, QStringView host = {})
    {
        // A missing form yields null instead of reaching get, so a wrong name fails the test's
        // check rather than crashing.
        const DesignForm* form = DesignForm::of(dlg, host);
        return form ? form->get<T>(name) : nullptr;
    }
    static void setRadix();
    // The transits engine answers `reply`; the chart computation is the fake engine's.
    void useTransitsReply(const QString& reply);
    // Argument strings of every transits run, in call order; init empties the list for each test.
    QStringList m_transitsCalls;
    // Created once in initTestCase, reset in init and destroyed in cleanupTestCase, so every test
    // shares one context.
    std::unique_ptr<TestContext> m_t;
    // Reassigned in init, so the queued replies and the recorded calls start fresh for each test.
    FakeEphemerisEngine m_engine;
};

void TestDerivedDialogs::initTestCase()
{
    // Test mode sends QStandardPaths locations to test directories, so settings written by the
    // dialogs stay out of the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // The glyph font is needed for drawing chart windows; a failed check in initTestCase stops
    // every test.
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    m_t = std::make_unique<TestContext>();
}

void TestDerivedDialogs::cleanupTestCase()
{
    // The engine is unhooked first, then the context is destroyed.
    m_t->useEngine(nullptr, nullptr);
    m_t.reset();
}

void TestDerivedDialogs::init()
{
    m_t->reset();
    m_transitsCalls.clear();
    // The fixed date keeps date-dependent startup values the same on every run.
    applyStartupValues(m1(), QDate(2024, 7, 1));
    ChartWindow::install(m_t->context());
    DerivedUi::install(m_t->context());
    m_engine = FakeEphemerisEngine();
    // The recorded chart matches setRadix: 12:00 with zone "MEZ -1" gives 11:00 UT; 52.30.00 N is
    // 52.5° and 013.24.00 O is 13.4°.
    QVERIFY(m_engine.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")));
    m_t->useEngine(&m_engine, nullptr);
    // Comes last, after the engine is hooked, because setRadix emits chartChanged.
    setRadix();
}

void TestDerivedDialogs::cleanup()
{
    // Stopping the clock keeps its ticks from reaching the next test.
    AcClock::instance().StopAcUhr();
    TestContext::closeWindows();
}

void TestDerivedDialogs::setRadix()
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    e[EingField::VorName] = QStringLiteral("Erika");
    e[EingField::NachName] = QStringLiteral("Muster");
    e[EingField::GebDatum] = QStringLiteral("01.01.2000");
    e[EingField::GebZeit] = QStringLiteral("12:00:00");
    e[EingField::OrtBreite] = QStringLiteral("52.30.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::HTitel] = QStringLiteral("Radix");
    // Flags are stored as the number encoded from the current module flags.
    e[EingField::Flags] = QString::number(Module1::HFlags_Encode());
    Module1::EingToTmp();
    emit chartEvents().chartChanged(); // the modes see the saved radix
    // These two values are what a released mode must restore; the tests compare against 42 and a
    // set comment flag.
    s.entry.HorRecNr = 42;
    s.mode.Flg_Komment = true;
}

Horoskop* TestDerivedDialogs::openChart()
{
    auto* win = qobject_cast<Horoskop*>(m_t->windows().open(WindowSlot::Horoskop));
    QCoreApplication::processEvents();
    return win;
}

void TestDerivedDialogs::modeButtonFollowsMode()
{
    // The Sun on the IC needs no search: the fake engine's chart serves.
    m1().derived.sel_P = 0;
    // Body 0 with angle row 3 is the case that ends up with HorArt "So IC" once the mode is on.
    m1().derived.sel_M = 3;
    Horoskop* win = openChart();
    QToolButton* button = ctl(win, "BBPlMC");
    QAction* item = Menueleiste1().action(QStringLiteral("ExtrasPlMC"));
    QVERIFY(button && item);
    QVERIFY(button->isEnabled());
    // Button, menu action and mode registry must always match; the marker gets its own argument
    // because it stays visible after the mode is released.
    const auto agree = [&](bool shown, bool marker) {
        QCOMPARE(button->isChecked(), shown);
        QCOMPARE(item->isChecked(), shown);
        QCOMPARE(DerivedUi::modes(m_t->windows()).isShown(DerivedMode::PlMC), shown);
        QCOMPARE(ctl<LinkingLabel>(win, "PAxX")->isVisible(), marker);
    };
    agree(false, false);

    // Switching on replaces the radix with an unsaved derived chart, so the record number is 0 and
    // the comment flag is off.
    QTest::mouseClick(button, Qt::LeftButton);
    agree(true, true);
    QCOMPARE(m1().entry.HorArt, QStringLiteral("So IC"));
    QCOMPARE(m1().entry.HorRecNr, 0);
    QVERIFY(!m1().mode.Flg_Komment);

    // A click on the marker lying on the button reaches the button.
    QVERIFY(QTest::qWaitForWindowExposed(win));
    const QPoint onMarker = ctl<LinkingLabel>(win, "PAxX")->mapTo(win, QPoint(5, 5));
    // Sent to the window rather than the label, as a real click is, to show that the marker passes
    // it on to the button underneath.
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, {}, onMarker);
    agree(false, true);
    QCOMPARE(m1().entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(m1().entry.HorRecNr, 42);
    QVERIFY(m1().mode.Flg_Komment);
}

void TestDerivedDialogs::stateSetFromCodeRunsNothing()
{
    Horoskop* win = openChart();
    // Engine calls are counted before the changes, so checking the states from code can be shown
    // to run no computation.
    const int runs = int(m_engine.calls().size());
    QAction* mode = m_t->context().action(QStringLiteral("BBPlMC"));
    QVERIFY(mode);
    mode->setChecked(true);
    Menueleiste1().action(QStringLiteral("ExtrasPlMC"))->setChecked(true);
    QCOMPARE(int(m_engine.calls().size()), runs);
    QCOMPARE(m1().entry.HorRecNr, 42);
    QVERIFY(ctl(win, "BBPlMC")->isChecked());
}

void TestDerivedDialogs::newRadixTurnsButtonsOff()
{
    m1().derived.sel_M = 1; // Sun on the MC
    Horoskop* win = openChart();
    ctl(win, "BBPlMC")->click();
    QVERIFY(ctl(win, "BBPlMC")->isChecked());
    // Clearing the old flags and tmp data stands in for a new radix: buttons and menu item turn
    // off and the marker hides.
    Module1::ClearOldFlagsAndTmpX();
    QVERIFY(!ctl(win, "BBPlMC")->isChecked());
    QVERIFY(!Menueleiste1().action(QStringLiteral("ExtrasPlMC"))->isChecked());
    QVERIFY(ctl<LinkingLabel>(win, "PAxX")->isHidden());
    // No radix to derive from: the three buttons are disabled.
    for (const char* name : {"BBSept", "BBAequ", "BBPlMC"})
        QVERIFY2(!ctl(win, name)->isEnabled(), name);
}

void TestDerivedDialogs::bodyOnAngleDialog()
{
    openChart();
    m1().derived.sel_P = 0;
    m1().derived.sel_M = 1;
    // A snapshot taken before opening, to prove the dialog only reads state.
    const EingRecord before = m1().entry.Eing;
    auto* dlg = qobject_cast<Pl2MC*>(m_t->windows().open(WindowSlot::Pl2MC));
    QVERIFY(dlg);
    QCOMPARE(m1().entry.Eing, before); // opening touches nothing
    // The body list has 12 rows; row selection mirrors sel_P and sel_M.
    QCOMPARE(control<QListWidget>(dlg, u"LB_P")->count(), 12);
    QCOMPARE(control<QListWidget>(dlg, u"LB_P")->currentRow(), 0);
    QCOMPARE(control<QListWidget>(dlg, u"LB_M")->currentRow(), 1);
    QCOMPARE(control<QListWidget>(dlg, u"LB_M")->item(3)->text(), QStringLiteral("→ IC"));

    // A changed row is written to sel_M at once, before OK.
    control<QListWidget>(dlg, u"LB_M")->setCurrentRow(3);
    QCOMPARE(m1().derived.sel_M, 3);
    // QPointer becomes null when the dialog is deleted; sending DeferredDelete events runs its
    // pending deleteLater.
    QPointer<Pl2MC> guard(dlg);
    control<QPushButton>(dlg, u"BtnOk")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QCOMPARE(m1().entry.HorArt, QStringLiteral("So IC"));
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("00:00:00"));
    QVERIFY(m1().mode.flg_PAx);

    // "Abbruch" while the chart is shown: the mode off and the radix back.
    dlg = qobject_cast<Pl2MC*>(m_t->windows().open(WindowSlot::Pl2MC));
    // The reopened dialog starts at the row chosen last time, 3.
    QCOMPARE(control<QListWidget>(dlg, u"LB_M")->currentRow(), 3); // the last choice
    // BtnClose acts as "Abbruch" here, because the derived chart is showing.
    control<QPushButton>(dlg, u"BtnClose")->click();
    QVERIFY(!m1().mode.flg_PAx);
    QCOMPARE(m1().entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(m1().entry.HorRecNr, 42);
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("12:00:00"));
    QVERIFY(!Menueleiste1().action(QStringLiteral("ExtrasPlMC"))->isChecked());
}

void TestDerivedDialogs::timeStepDialog()
{
    Horoskop* win = openChart();
    // Setting a field the stepping never writes lets the final comparison cover every field, not
    // only the time.
    m1().entry.Eing[EingField::Unused] = QStringLiteral("kept");
    const EingRecord before = m1().entry.Eing;
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKorrektur"), win));
    auto* dlg = m_t->windows().find<Stepping1>(WindowSlot::Stepping1);
    QVERIFY(dlg);
    QVERIFY(dlg->parentWidget() == nullptr); // a window of its own from the menu
    QVERIFY(m1().mode.Flg_Stepp);
    QCOMPARE(control<QLineEdit>(dlg, u"Wert")->text(), QStringLiteral("1"));
    QCOMPARE(control<QComboBox>(dlg, u"PopUp1")->currentText(), QStringLiteral("Min"));
    int computed = 0;
    // The counter only counts calls made with newUT true.
    dlg->compute = [&computed](bool newUT) {
        computed += newUT ? 1 : 0;
        return true;
    };

    // One timer step with the default 1 Min moves 12:00:00 to 12:01:00.
    dlg->StepTimer_Action();
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("12:01:00"));
    // "1,5" with a decimal comma and unit index 3 gives 12:01 + 90 minutes = 13:31, so index 3
    // steps in hours.
    control<QLineEdit>(dlg, u"Wert")->setText(QStringLiteral("1,5"));
    control<QComboBox>(dlg, u"PopUp1")->setCurrentIndex(3);
    control<QRadioButton>(dlg, u"RBSinglestep", u"GroupBox1")->click();
    // QTRY_COMPARE because the single step finishes through the event loop, not inside click().
    QTRY_COMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("13:31:00"));
    // After a single step the radio button is unchecked again and the step timer is stopped.
    QVERIFY(!control<QRadioButton>(dlg, u"RBSinglestep", u"GroupBox1")->isChecked());
    QVERIFY(!dlg->findChild<QTimer*>(QStringLiteral("StepTimer"))->isActive());
    control<QLineEdit>(dlg, u"Wert")->setText(QStringLiteral("2,7"));
    // The sign toggle drops the fraction before negating: "2,7" becomes "-2".
    control<QPushButton>(dlg, u"Vorzeichen")->click();
    QCOMPARE(control<QLineEdit>(dlg, u"Wert")->text(), QStringLiteral("-2"));
    QCOMPARE(computed, 2);

    control<QPushButton>(dlg, u"BtnClose")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().entry.Eing, before); // all 23 fields
    // Closing calls compute once more with newUT true, after the entry is restored: 2 becomes 3.
    QCOMPARE(computed, 3);
    QVERIFY(!m1().mode.Flg_Stepp);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
    QVERIFY(!ctl(win, "BBKorr")->isChecked());
}

void TestDerivedDialogs::timeStepFromToolbarOverChartWindow()
{
    Horoskop* win = openChart();
    QToolButton* korr = ctl(win, "BBKorr");
    QVERIFY(korr->isEnabled());
    korr->click();
    auto* dlg = m_t->windows().find<Stepping1>(WindowSlot::Stepping1);
    QVERIFY(dlg);
    // From the toolbar the dialog is a Tool window parented to the chart window, unlike the
    // parentless window opened from the menu.
    QCOMPARE(dlg->parentWidget(), win);
    QVERIFY(dlg->windowFlags().testFlag(Qt::Tool));
    QVERIFY(korr->isChecked());
    control<QPushButton>(dlg, u"BtnOk")->click(); // "Nehmen" keeps the chart and releases the button
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!korr->isChecked());
    QVERIFY(!m1().mode.Flg_Stepp);
}

void TestDerivedDialogs::useTransitsReply(const QString& reply)
{
    DerivedModes::Runners r;
    // The reply is captured by value, so a later call installs a new reply without affecting an
    // earlier runner.
    r.transits = [this, reply](const QString& arguments) {
        m_transitsCalls << arguments;
        return reply;
    };
    DerivedUi::modes(m_t->windows()).setRunners(r);
}

void TestDerivedDialogs::septarDialog()
{
    Horoskop* win = openChart();
    useTransitsReply(QStringLiteral("10.06.1991 03:00:00 UT\n"));
    const EingRecord before = m1().entry.Eing;
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasSeptar"), win));
    auto* dlg = m_t->windows().find<Septar>(WindowSlot::Septar);
    QVERIFY(dlg);
    QCOMPARE(m1().entry.Eing, before);
    // Opening the Septar dialog starts no transits run and changes no entry field.
    QVERIFY(m_transitsCalls.isEmpty());

    // Refused: message, error colour, focus; the number for the toolbar stays.
    QTest::keyClicks(control<QLineEdit>(dlg, u"EditField1"), QStringLiteral("0"));
    // OK takes focus first, so the later check shows that a refusal moves focus back to the field.
    control<QPushButton>(dlg, u"BtnOk")->setFocus();
    control<QPushButton>(dlg, u"BtnOk")->click();
    QCOMPARE(control<QLabel>(dlg, u"err")->text(), Septar::refusedText());
    QVERIFY(control<QLineEdit>(dlg, u"EditField1")->styleSheet().contains(QLatin1String("#ffcccc"), Qt::CaseInsensitive));
    QCOMPARE(dlg->focusWidget(), control<QLineEdit>(dlg, u"EditField1"));
    // A refused entry leaves septNrStr at its old value.
    QCOMPARE(m1().derived.septNrStr, QStringLiteral("10"));
    QVERIFY(m_transitsCalls.isEmpty());
    QVERIFY(m1().windows.isOpen(WindowSlot::Septar));
    // The next change clears message and colour.
    control<QLineEdit>(dlg, u"EditField1")->clear();
    QVERIFY(control<QLabel>(dlg, u"err")->text().isEmpty());
    QVERIFY(control<QLineEdit>(dlg, u"EditField1")->styleSheet().contains(QLatin1String("#ffffff"), Qt::CaseInsensitive));

    // The accepted 7 runs transits once, titles the chart "7.Septar" and marks it as unsaved with
    // record 0.
    QTest::keyClicks(control<QLineEdit>(dlg, u"EditField1"), QStringLiteral("7"));
    control<QPushButton>(dlg, u"BtnOk")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Septar));
    QCOMPARE(m1().derived.septNrStr, QStringLiteral("7"));
    QCOMPARE(m_transitsCalls.size(), 1);
    QCOMPARE(m1().entry.Eing[EingField::HTitel], QStringLiteral("7.Septar"));
    QCOMPARE(m1().entry.HorArt, QStringLiteral("Se"));
    QCOMPARE(m1().entry.HorRecNr, 0);
    QVERIFY(ctl(win, "BBSept")->isChecked());
    QVERIFY(Menueleiste1().action(QStringLiteral("ExtrasSeptar"))->isChecked());
    QVERIFY(ctl<LinkingLabel>(win, "SeptX")->isVisible());

    // "Abbruch" while the Septar is shown: the radix with its record, the mode off.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasSeptar"), win));
    control<QPushButton>(m_t->windows().find<Septar>(WindowSlot::Septar), u"BtnCancel")->click();
    QCOMPARE(m1().entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(m1().entry.HorRecNr, 42);
    QVERIFY(!ctl(win, "BBSept")->isChecked());
    QVERIFY(ctl<LinkingLabel>(win, "SeptX")->isHidden());
    QVERIFY(!Menueleiste1().action(QStringLiteral("ExtrasSeptar"))->isChecked());
}

void TestDerivedDialogs::equinoxDialogAndModeSwitch()
{
    Horoskop* win = openChart();
    useTransitsReply(QStringLiteral("10.06.1991 03:00:00 UT\n"));
    // The Septar is switched on first, so the equinox run also covers replacing one derived mode
    // with another.
    ctl(win, "BBSept")->click();
    QVERIFY(ctl(win, "BBSept")->isChecked());

    const EingRecord before = m1().entry.Eing;
    // The tmpA copy of the entry must also stay as it was when the dialog opens.
    const EingRecord beforeCopy = m1().entry.tmpA_Eing;
    auto* dlg = qobject_cast<Aequinox*>(m_t->windows().open(WindowSlot::Aequinox));
    QVERIFY(dlg);
    QCOMPARE(m1().entry.Eing, before); // opening swaps nothing
    QCOMPARE(m1().entry.tmpA_Eing, beforeCopy);
    QCOMPARE(control<QLineEdit>(dlg, u"Jahr")->text(), QStringLiteral("2000")); // the radix's year, not the Septar's
    // 13 fixed bodies that cannot be edited; the 12-row angle box accepts typed text.
    QCOMPARE(control<QComboBox>(dlg, u"CmBoPls")->count(), 13);
    QVERIFY(!control<QComboBox>(dlg, u"CmBoPls")->isEditable());
    QCOMPARE(control<QComboBox>(dlg, u"CmBoKl")->count(), 12);

    // Refused input stays in the dialog with the error colour.
    control<QComboBox>(dlg, u"CmBoKl")->setEditText(QStringLiteral("360"));
    control<QPushButton>(dlg, u"BtnOk")->click();
    QVERIFY(control<QComboBox>(dlg, u"CmBoKl")->styleSheet().contains(QLatin1String("#ffcccc"), Qt::CaseInsensitive));
    QVERIFY(m1().windows.isOpen(WindowSlot::Aequinox));
    control<QComboBox>(dlg, u"CmBoKl")->setEditText(QStringLiteral("90"));
    // Extra text after the year is refused before any run, so the transits call count stays at the
    // Septar's one.
    control<QLineEdit>(dlg, u"Jahr")->setText(QStringLiteral("2001; -p1"));
    control<QPushButton>(dlg, u"BtnOk")->click();
    QVERIFY(control<QLineEdit>(dlg, u"Jahr")->styleSheet().contains(QLatin1String("#ffcccc"), Qt::CaseInsensitive));
    QCOMPARE(m_transitsCalls.size(), 1); // the Septar's only

    // The reply puts five blank lines between its first line and the date line.
    useTransitsReply(QStringLiteral("-loc\n\n\n\n\n\n13.07.2001, 00:02:39 UT\n"));
    control<QLineEdit>(dlg, u"Jahr")->setText(QStringLiteral("2001"));
    control<QComboBox>(dlg, u"CmBoPls")->setCurrentIndex(5);
    control<QPushButton>(dlg, u"BtnOk")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Body index 5, angle 90 and year 2001 appear as -p5, -lon90 and -b01.01.2001 in the argument
    // string.
    QCOMPARE(m_transitsCalls.last(), QStringLiteral("  -loc   -p5   -lon90   -b01.01.2001  -ut0   -N1  -fdtp"));
    QVERIFY(!m1().windows.isOpen(WindowSlot::Aequinox));
    QCOMPARE(m1().entry.Eing[EingField::VorName], QStringLiteral("Ju 90º"));
    QVERIFY(ctl(win, "BBAequ")->isChecked());
    // Only one derived chart is shown at a time: the Septar button and menu item turn off, but its
    // marker stays visible.
    QVERIFY(!ctl(win, "BBSept")->isChecked()); // one derived chart on show
    QVERIFY(ctl<LinkingLabel>(win, "SeptX")->isVisible());
    QVERIFY(ctl<LinkingLabel>(win, "AeqX")->isVisible());
    QVERIFY(!Menueleiste1().action(QStringLiteral("ExtrasSeptar"))->isChecked());
    QVERIFY(Menueleiste1().action(QStringLiteral("ExtrasAequ"))->isChecked());

    // Releasing the equinox button brings back the radix with its record number, comment flag and
    // first name.
    ctl(win, "BBAequ")->click(); // released: the radix
    QCOMPARE(m1().entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(m1().entry.HorRecNr, 42);
    QVERIFY(m1().mode.Flg_Komment);
    QCOMPARE(m1().entry.Eing[EingField::VorName], QStringLiteral("Erika"));
    QVERIFY(!ctl(win, "BBAequ")->isChecked());
}

void TestDerivedDialogs::centredWithoutStoredPosition_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("overChart");
    // Three dialogs, each placed on the screen and on the chart window, make six rows.
    for (const auto& [name, slot] : {std::pair {"Septar", WindowSlot::Septar},
             std::pair {"Aequinox", WindowSlot::Aequinox}, std::pair {"Pl2MC", WindowSlot::Pl2MC}}) {
        QTest::addRow("%s on the screen", name) << slot << false;
        QTest::addRow("%s on the chart window", name) << slot << true;
    }
}

void TestDerivedDialogs::centredWithoutStoredPosition()
{
    QFETCH(int, slot);
    QFETCH(bool, overChart);
    // availableGeometry leaves out areas reserved by the desktop, such as panels.
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (overChart) {
        Horoskop* win = openChart();
        QVERIFY(win);
        // The shift by 37,21 moves the chart's centre off the screen's centre; otherwise the two
        // cases could not be told apart.
        win->move(area.topLeft() + QPoint(37, 21)); // its centre is not the screen's
        area = win->frameGeometry();
    }
    AppWindow* dlg = m_t->windows().open(slot);
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    const QPoint off = dlg->frameGeometry().center() - area.center();
    // Up to 2 px of combined offset is accepted, to allow for rounding when a size is odd.
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

// QTEST_MAIN creates the application object and runs the test slots.
QTEST_MAIN(TestDerivedDialogs)

#include "tst_deriveddialogs.moc"
