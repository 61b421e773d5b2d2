#pragma once
// What the settings window reaches outside itself that tests replace besides
// the context's dialogs: the AC clock and the writing of the preferences. An
// empty hook takes the program's own (see Einstellungen).

#include <functional>

namespace SettingsUi {

struct Hooks {
    // Restarts the AC clock. Default: the application's runAcUhr.
    std::function<void()> runAcUhr;
    // Writes the preferences; false on failure. Default: Module1::PrefsSave.
    std::function<bool()> savePrefs;
};

}
