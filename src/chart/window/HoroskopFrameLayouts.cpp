// The frame-layout view of the chart window: "Darst" switches it on, the
// arrows and the held arrow keys step the layout 0..6; every layout chosen is
// applied at once, saved in the preferences and drawn.

#include "app/PrefKeys.h"
#include "chart/window/FrameLayouts.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "chart/window/UpDownArrows.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QTimer>
#include <QToolButton>

void HoroskopInteraction::connectFrameLayouts()
{
    m_win->BBAnsicht()->setToolTip(QString());
    m_win->ASzahl()->setText(QString::number(m1().display.Flg_SetRahmen));
    m_win->ASzahl()->show();
    connect(m_win->BBAnsicht(), &QToolButton::clicked, this, [this] {
        m_win->Timer2()->start();
        SelAnsicht();
    });
    connect(m_win->ASUpDown(), &UpDownArrows::down, this, &HoroskopInteraction::ASUpDown_Down);
    connect(m_win->ASUpDown(), &UpDownArrows::up, this, &HoroskopInteraction::ASUpDown_Up);
}

void HoroskopInteraction::SelAnsicht()
{
    ChartState& s = m1();
    if (s.mode.Flg_Nackt) {
        s.mode.Flg_Nackt = false;
        s.display.Flg_SetRahmen = m_win->AScount;
        m_win->BBAnsicht()->setChecked(false);
        m_win->ASUpDown()->hide();
        m_win->ASzahl()->hide();
        m_win->Timer2()->stop();
    } else {
        s.mode.Flg_Nackt = true;
        m_win->BBAnsicht()->setChecked(true);
        m_win->ASUpDown()->show();
        m_win->ASzahl()->show();
        m_win->ASzahl()->setText(QString::number(s.display.Flg_SetRahmen));
        m_win->AScount = s.display.Flg_SetRahmen;
        SelASx(s.display.Flg_SetRahmen);
    }
    redraw();
    m_win->raise();
}

void HoroskopInteraction::SelASx(int n)
{
    m1().display.Flg_SetRahmen = n;
    m_win->ASzahl()->setText(QString::number(n));
    Module1::PrefsSave();
    redraw();
    m_win->raise();
}

void HoroskopInteraction::ASUpDown_Down()
{
    m_win->AScount = FrameLayouts::stepDown(m_win->AScount, m_win->ASmaxklicks);
    m_win->ASzahl()->setText(QString::number(m_win->AScount));
    SelASx(m_win->AScount);
}

void HoroskopInteraction::ASUpDown_Up()
{
    m_win->AScount = FrameLayouts::stepUp(m_win->AScount, m_win->ASmaxklicks);
    m_win->ASzahl()->setText(QString::number(m_win->AScount));
    SelASx(m_win->AScount);
}

int HoroskopInteraction::ASPfeiltaste(int n)
{
    const int next = FrameLayouts::arrowKeys(n, m_keys.downHeld(), m_keys.upHeld(), m_win->ASmaxklicks);
    if (m_keys.downHeld() || m_keys.upHeld())
        m_win->ASzahl()->setText(QString::number(next));
    return next;
}

void HoroskopInteraction::frameLayoutStep()
{
    const int before = m_win->AScount;
    m_win->AScount = ASPfeiltaste(m_win->AScount);
    if (m_win->AScount != before)
        SelASx(m_win->AScount);
}
