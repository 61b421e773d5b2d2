#pragma once
// Makes the chart window the program's main window: the application shows it
// at start-up (the AC clock's first run makes it, showing the chart of the
// present moment at the home place) and for "Horoskop anzeigen", and the AC
// clock commands of the application run the clock of the chart window.

class App;

namespace HoroskopStartup {
// Call before App::start().
void plugInto(App& app);
}
