/*
 * Makes the chart window the application's main window and sends the application's AC clock start
 * and stop commands to the shared clock.
 */
#include "chart/window/HoroskopStartup.h"

#include "app/ui/App.h"
#include "chart/window/Horoskop.h"
#include "engine/AcClock.h"

namespace HoroskopStartup {

void plugInto(App& app)
{
    Horoskop::installHooks();
    app.setMainWindowFactory([] { return static_cast<QWidget*>(Horoskop::instance()); },
        [] { return static_cast<QWidget*>(Horoskop::existing()); });
    app.runAcUhr = [] { AcClock::instance().RunACUhr(); };
    app.stopAcUhr = [] { AcClock::instance().StopAcUhr(); };
}

}
