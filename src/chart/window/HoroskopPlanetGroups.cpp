// The planet-group display of the chart window: "Verb" switches it on for the
// Sun's quadrant at step 7, the arrows beside it step through 0..7.

#include "chart/window/Horoskop.h"
#include "chart/window/PlanetGroups.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QTimer>
#include <QToolButton>

// The count starts at 7, so switching the display on shows the full group. The label stays hidden
// until the button turns the display on.
void Horoskop::connectPlanetGroups()
{
    m_BBVerbund->setToolTip(QString());
    vbcount = 7;
    m_vbCountZahl->hide();
    connect(m_BBVerbund, &QToolButton::clicked, this, &Horoskop::SelVerb1);
    connect(m_VbUpDown, &UpDownArrows::down, this, &Horoskop::VbUpDown_Down);
    connect(m_VbUpDown, &UpDownArrows::up, this, &Horoskop::VbUpDown_Up);
}

void Horoskop::SelVerb1()
{
    WheelView& v = m_view;
    // vb is 0 while the display is off and a quadrant 1..4 while it is on, so a non-zero vb means
    // this click switches it off.
    if (v.vb != 0) {
        m_Timer2.stop();
        v.vb = 0;
        m_BBVerbund->setChecked(false);
        m_VbUpDown->hide();
        m_vbCountZahl->hide();
    } else {
        m_BBVerbund->setChecked(true);
        // quadrantOf never returns 0, so vb becomes non-zero here; a Sun at 100° gives 100 / 90 +
        // 1 = quadrant 2.
        v.vb = PlanetGroups::quadrantOf(m1().chart.pl[0]);
        m_VbUpDown->show();
        m_vbCountZahl->show();
        vbcount = 7;
        m_vbCountZahl->setText(QString::number(vbcount));
        selvbx(7);
    }
    ZeigeHoroskop();
}

void Horoskop::selvbx(int n)
{
    PlanetGroups::selvbx(m_view, m1().chart.pl, n);
    ZeigeHoroskop();
}

void Horoskop::VbUpDown_Down()
{
    // stepDown wraps 0 to 7, so repeated presses run 7, 6 .. 0, 7. The marks are recomputed before
    // the label shows the new count.
    vbcount = PlanetGroups::stepDown(vbcount);
    selvbx(vbcount);
    m_vbCountZahl->setText(QString::number(vbcount));
}

void Horoskop::VbUpDown_Up()
{
    // stepUp wraps 7 to 0 and caps the count at VBmaxklicks before the modulo.
    vbcount = PlanetGroups::stepUp(vbcount, VBmaxklicks);
    selvbx(vbcount);
    m_vbCountZahl->setText(QString::number(vbcount));
}
