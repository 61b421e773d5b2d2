#pragma once
// The settings window Einstellungen (slot Einstellungen) and the menu command
// "Einstellungen..." that opens it. Tests hand in hooks for the colour
// picker, the AC clock and the writing of the preferences.

#include "settings/ui/SettingsHooks.h"

struct AppContext;

namespace SettingsUi {
void install(AppContext& ctx, const Hooks& hooks = Hooks());
}
