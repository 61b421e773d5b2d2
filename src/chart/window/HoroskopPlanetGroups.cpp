// The planet-group display of the chart window: "Verb" switches it on for the
// Sun's quadrant at step 7, the arrows beside it step through 0..7.

#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "chart/window/PlanetGroups.h"
#include "chart/window/UpDownArrows.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QTimer>
#include <QToolButton>

void Horoskop::SelVerb1()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelVerb1();
}

void HoroskopInteraction::connectPlanetGroups()
{
    m_win->BBVerbund()->setToolTip(QString());
    m_win->vbcount = 7;
    m_win->vbCountZahl()->hide();
    connect(m_win->BBVerbund(), &QToolButton::clicked, this, &HoroskopInteraction::SelVerb1);
    connect(m_win->VbUpDown(), &UpDownArrows::down, this, &HoroskopInteraction::VbUpDown_Down);
    connect(m_win->VbUpDown(), &UpDownArrows::up, this, &HoroskopInteraction::VbUpDown_Up);
}

void HoroskopInteraction::SelVerb1()
{
    WheelView& v = m_win->view();
    if (v.vb != 0) {
        m_win->Timer2()->stop();
        v.vb = 0;
        m_win->BBVerbund()->setChecked(false);
        m_win->VbUpDown()->hide();
        m_win->vbCountZahl()->hide();
    } else {
        m_win->BBVerbund()->setChecked(true);
        v.vb = PlanetGroups::quadrantOf(m1().chart.pl[0]);
        m_win->VbUpDown()->show();
        m_win->vbCountZahl()->show();
        m_win->vbcount = 7;
        m_win->vbCountZahl()->setText(QString::number(m_win->vbcount));
        selvbx(7);
    }
    redraw();
}

void HoroskopInteraction::selvbx(int n)
{
    PlanetGroups::selvbx(m_win->view(), m1().chart.pl, n);
    redraw();
}

void HoroskopInteraction::VbUpDown_Down()
{
    m_win->vbcount = PlanetGroups::stepDown(m_win->vbcount);
    selvbx(m_win->vbcount);
    m_win->vbCountZahl()->setText(QString::number(m_win->vbcount));
}

void HoroskopInteraction::VbUpDown_Up()
{
    m_win->vbcount = PlanetGroups::stepUp(m_win->vbcount, m_win->VBmaxklicks);
    selvbx(m_win->vbcount);
    m_win->vbCountZahl()->setText(QString::number(m_win->vbcount));
}
