#pragma once
// The settings window Einstellungen (slot Einstellungen) and the menu command
// "Einstellungen..." that opens it. Tests hand in hooks for the AC clock and
// the writing of the preferences; the colour and folder choosers are the
// context's dialogs.

#include "settings/ui/SettingsHooks.h"

struct AppContext;

namespace SettingsUi {
void install(AppContext& ctx, const Hooks& hooks = Hooks());
}
