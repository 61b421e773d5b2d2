// The running point ("LP" with its degree field) and the AC-clock button of
// the chart window.

#include "chart/window/AcClockControl.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "core/Calendar.h"
#include "core/ChartState.h"
#include "engine/AcClock.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

void HoroskopInteraction::connectAcClock()
{
    QToolButton* lp = m_win->BBLP();
    lp->setToolTip(QStringLiteral("Anzeige des laufenden Punktes, gemessen vom AC +- Alter."));
    lp->setChecked(false);
    QLineEdit* field = m_win->LPText();
    // Up to three digits and one decimal ("##9.9").
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}([.,]\\d?)?$")), field));
    if (!lp->isChecked()) {
        field->hide();
        field->clear();
    }
    m_lpText = field;
    field->installEventFilter(this);
    connect(lp, &QToolButton::clicked, this, &HoroskopInteraction::BBLP_Action);
    connect(m_win->BBACUhr(), &QToolButton::clicked, this, &HoroskopInteraction::BBACUhr_Action);
}

void HoroskopInteraction::BBLP_Action(bool down)
{
    ChartState& s = m1();
    QLineEdit* field = m_win->LPText();
    m_win->H_Alter = Module1::AlterAusDatum(
        s.entry.Eing[EingField::GebDatum], QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    if (down) {
        field->setText(RunningPoint::ageText(m_win->H_Alter));
        s.display.flg_LP = true;
        field->show();
    } else {
        s.display.flg_LP = false;
        field->clear();
        field->hide();
    }
    s.display.LPTxt = field->text();
    redraw();
}

void HoroskopInteraction::LPText_KeyDown(int key)
{
    ChartState& s = m1();
    s.display.LPTxt = m_win->LPText()->text();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        redraw();
}

void HoroskopInteraction::LPText_LostFocus()
{
    m1().display.LPTxt = m_win->LPText()->text();
}

void HoroskopInteraction::BBACUhr_Action()
{
    AcClockControl::Actions actions;
    actions.run = [] { AcClock::instance().RunACUhr(); };
    actions.stop = [] { AcClock::instance().StopAcUhr(); };
    actions.enableAspectButton = [this] {
        if (Horoskop* win = Horoskop::existing())
            if (QToolButton* al = win->BBaL())
                al->setEnabled(true);
    };
    AcClockControl::instance().click(m1().display, m1().mode.Flg_ACUhr, actions);
}
