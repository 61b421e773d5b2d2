#pragma once
// The trigger library in the program: TriggersUi::install registers the
// trigger dialog (WindowSlot::Ausloesungen) and the group-fate windows
// (GSPInfo, GSPInfo2), makes the menu item "Auslösungen ..." the action of the
// dialog's slot (the chart window's "Ausl" shares it), and lets the group-fate
// windows follow each screen drawing of the age point and close when a window
// that takes over from the chart window opens (the birth-data window, the
// horoscope list, the settings, the ephemeris window, the table editor, the
// text-info browser).
//
// Call after ChartWindow::install and before the chart window is made.

struct AppContext;
class WindowRegistry;

namespace TriggersUi {

void install(AppContext& ctx);

// Closes both group-fate windows while the chart window is open.
void chkGSPInfoOpen(WindowRegistry& windows);

}
