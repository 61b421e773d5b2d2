/*
 * Pairs starting and stopped around one run of the clock: starting copies flg_RR into bkp_flg_RR
 * and sets the mark, and stopped copies it back and clears the mark.
 */
#include "chart/window/AcClockControl.h"

#include "core/TextHelpers.h"

void AcClockControl::starting(DisplayOptions& display)
{
    display.bkp_flg_RR = display.flg_RR;
    m_backedUp = true;
}

void AcClockControl::stopped(DisplayOptions& display)
{
    // Once the mark is cleared, a second stop without a new start changes nothing.
    if (m_backedUp) {
        display.flg_RR = display.bkp_flg_RR;
        m_backedUp = false;
    }
}

AcClockControl& AcClockControl::instance()
{
    static AcClockControl control;
    return control;
}

namespace RunningPoint {

QString ageText(double years)
{
    return TextHelpers::formatNumber(years, u"##0.0");
}

}
