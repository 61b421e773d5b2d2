// The running point ("LP" with its degree field) and the AC-clock button of
// the chart window.

#include "chart/window/AcClockControl.h"
#include "app/AppContext.h"
#include "chart/window/Horoskop.h"
#include "core/Calendar.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "engine/AcClock.h"

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

void Horoskop::connectAcClock()
{
    QToolButton* lp = m_BBLP;
    lp->setToolTip(QStringLiteral("Anzeige des laufenden Punktes, gemessen vom AC +- Alter."));
    lp->setChecked(false);
    QLineEdit* field = m_LPText;
    limitToDegreeText(field);
    // The button was just released, so the field always starts hidden and empty.
    if (!lp->isChecked()) {
        field->hide();
        field->clear();
    }
    field->installEventFilter(this);
    connect(lp, &QToolButton::clicked, this, &Horoskop::BBLP_Action);
    connect(m_BBACUhr, &QToolButton::clicked, this, &Horoskop::BBACUhr_Action);
}

void Horoskop::BBLP_Action(bool down)
{
    ChartState& s = m1();
    QLineEdit* field = m_LPText;
    // The age is worked out again from the birth date and today's date on each press and release,
    // even though only a press shows it.
    H_Alter = Module1::AlterAusDatum(
        s.entry.Eing[EingField::GebDatum], m_ctx.clock.today().toString(QStringLiteral("dd.MM.yyyy")));
    if (down) {
        field->setText(RunningPoint::ageText(H_Alter));
        s.display.flg_LP = true;
        field->show();
    } else {
        s.display.flg_LP = false;
        field->clear();
        field->hide();
    }
    // LPTxt follows the field, so after a release it is empty.
    s.display.LPTxt = field->text();
    ZeigeHoroskop();
}

void Horoskop::LPText_KeyDown(int key)
{
    ChartState& s = m1();
    // The text is stored on every key, but the page is redrawn only on Return or Enter.
    s.display.LPTxt = m_LPText->text();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ZeigeHoroskop();
}

void Horoskop::LPText_LostFocus()
{
    m1().display.LPTxt = m_LPText->text();
}

void Horoskop::BBACUhr_Action()
{
    DisplayOptions& display = m1().display;
    AcClockControl& control = AcClockControl::instance();
    if (m1().mode.Flg_ACUhr) {
        AcClock::instance().StopAcUhr();
        // control.stopped may put the rhythm grid back; the flag is saved first so displayChanged
        // is sent only when flg_RR really changed.
        const bool grid = display.flg_RR;
        control.stopped(display);
        setToggleEnabled("Flg_AL", true);
        if (display.flg_RR != grid)
            emit chartEvents().displayChanged(); // "RR" and the page show the grid put back
    } else {
        control.starting(display);
        AcClock::instance().RunACUhr();
    }
}

void Horoskop::stopClockIfRunning()
{
    // Either sign of a running clock stops it; on a stopped clock the call only clears Flg_ACUhr.
    if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
        AcClock::instance().StopAcUhr();
    m1().mode.Flg_ACUhr = false;
}

void Horoskop::setAcClockPressed(bool pressed)
{
    // The clock can reach a window still under construction, whose buttons may not exist yet.
    if (m_BBACUhr)
        m_BBACUhr->setChecked(pressed);
}

void Horoskop::setAspectLinesEnabled(bool enabled)
{
    setToggleEnabled("Flg_AL", enabled);
}

void Horoskop::setRhythmGridEnabled(bool enabled)
{
    setToggleEnabled("Flg_RR", enabled);
}

void Horoskop::setRunningPointEnabled(bool enabled)
{
    if (m_BBLP)
        m_BBLP->setEnabled(enabled);
}

void Horoskop::showRunningPointMark()
{
    m_BBLP->setChecked(m_ctx.state->display.flg_LP);
}
