// The frame-layout view of the chart window: "Darst" switches it on, the
// arrows and the held arrow keys step the layout 0..6; every layout chosen is
// applied at once, saved in the preferences and drawn.

#include "app/PrefKeys.h"
#include "chart/window/FrameLayouts.h"
#include "chart/window/Horoskop.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QTimer>
#include <QToolButton>

// Shows the stored layout number right away and clears the tooltip of "Darst".
void Horoskop::connectFrameLayouts()
{
    m_BBAnsicht->setToolTip(QString());
    m_ASzahl->setText(QString::number(m1().display.Flg_SetRahmen));
    m_ASzahl->show();
    // The timer is restarted first because switching the view off stops it, and the held-key
    // polling has to run again.
    connect(m_BBAnsicht, &QToolButton::clicked, this, [this] {
        m_Timer2.start();
        SelAnsicht();
    });
    connect(m_ASUpDown, &UpDownArrows::down, this, &Horoskop::ASUpDown_Down);
    connect(m_ASUpDown, &UpDownArrows::up, this, &Horoskop::ASUpDown_Up);
}

// Switching off writes the counter back into Flg_SetRahmen. Switching on takes the counter from
// Flg_SetRahmen and applies it at once through SelASx, which saves the preferences and draws.
void Horoskop::SelAnsicht()
{
    ChartState& s = m1();
    if (s.mode.Flg_Nackt) {
        s.mode.Flg_Nackt = false;
        s.display.Flg_SetRahmen = AScount;
        m_BBAnsicht->setChecked(false);
        m_ASUpDown->hide();
        m_ASzahl->hide();
        m_Timer2.stop();
    } else {
        s.mode.Flg_Nackt = true;
        m_BBAnsicht->setChecked(true);
        m_ASUpDown->show();
        m_ASzahl->show();
        m_ASzahl->setText(QString::number(s.display.Flg_SetRahmen));
        AScount = s.display.Flg_SetRahmen;
        SelASx(s.display.Flg_SetRahmen);
    }
    ZeigeHoroskop();
    raise();
}

// Each call writes the preferences, so every step of the arrows or keys is kept.
void Horoskop::SelASx(int n)
{
    m1().display.Flg_SetRahmen = n;
    m_ASzahl->setText(QString::number(n));
    Module1::PrefsSave();
    ZeigeHoroskop();
    raise();
}

void Horoskop::ASUpDown_Down()
{
    AScount = FrameLayouts::stepDown(AScount, ASmaxklicks);
    m_ASzahl->setText(QString::number(AScount));
    SelASx(AScount);
}

void Horoskop::ASUpDown_Up()
{
    AScount = FrameLayouts::stepUp(AScount, ASmaxklicks);
    m_ASzahl->setText(QString::number(AScount));
    SelASx(AScount);
}

int Horoskop::ASPfeiltaste(int n)
{
    // The counter text changes only while an arrow key is held; otherwise the layout number is
    // returned untouched.
    const int next = FrameLayouts::arrowKeys(n, m_keys.downHeld(), m_keys.upHeld(), ASmaxklicks);
    if (m_keys.downHeld() || m_keys.upHeld())
        m_ASzahl->setText(QString::number(next));
    return next;
}

// The 50 ms timer calls this on every tick; only a real change saves the preferences and redraws,
// so an idle timer costs nothing.
void Horoskop::frameLayoutStep()
{
    const int before = AScount;
    AScount = ASPfeiltaste(AScount);
    if (AScount != before)
        SelASx(AScount);
}
