#pragma once
// The ephemeris window Ephemeride2 (slot Ephemeride2). Its menu item
// "ExtrasEphemeride" and the chart window's "Ephe" are the slot's action; the
// application's answer to the item opens the window.

#include "ephemeris/ui/Ephemeride2.h"

struct AppContext;

namespace EphemerisUi {
// `services` replaces the screen, the clock and the AC clock start (tests);
// empty members take the program's own.
void install(AppContext& ctx, EphemerisWindowServices services = {});
}
