#pragma once
// The chart window library in the program: ChartWindow::install registers the
// chart window (WindowSlot::Horoskop) in the window registry and makes it the
// program's main window, makes the display toggles (DisplayToggles, put into
// AppContext::actions under their flag names) and the AC clock's view of the
// window, and connects the chart computation's redraw to the window. The
// application shows the window at start-up (the AC clock's first run makes it,
// showing the chart of the present moment at the home place) and for
// "Horoskop anzeigen"; the AC clock commands of the application run the clock.
//
// Call once after AppUi::install and before App::start(); again after a
// context was reset (tests).

struct AppContext;

namespace ChartWindow {
void install(AppContext& ctx);
}
