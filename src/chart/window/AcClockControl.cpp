#include "chart/window/AcClockControl.h"

#include "core/TextHelpers.h"

void AcClockControl::click(DisplayOptions& display, bool running, const Actions& actions)
{
    if (running) {
        if (actions.stop)
            actions.stop();
        if (m_backedUp) {
            display.flg_RR = display.bkp_flg_RR;
            m_backedUp = false;
        }
        if (actions.enableAspectButton)
            actions.enableAspectButton();
    } else {
        display.bkp_flg_RR = display.flg_RR;
        m_backedUp = true;
        if (actions.run)
            actions.run();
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
