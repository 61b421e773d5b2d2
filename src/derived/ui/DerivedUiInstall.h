#pragma once
// The derived charts in the program: the mode controller of the chart window
// (one per window registry), the mode actions shared by the toolbar toggles
// "BBSept", "BBAequ", "BBPlMC" (AppContext::actions under these names; checked
// while the mode's chart is shown, enabled while the saved radix copy holds a
// chart) and the dialogs Septar (slot 5), Aequinox (18), Pl2MC (19) and the
// time-step dialog Stepping1 (13).
//
// Call after ChartWindow::install.

struct AppContext;
class DerivedModes;
class WindowRegistry;

namespace DerivedUi {
void install(AppContext& ctx);
// The controller installed for `windows` (made when missing).
DerivedModes& modes(WindowRegistry& windows);
}
