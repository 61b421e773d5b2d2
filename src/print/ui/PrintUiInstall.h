#pragma once
// The print windows in the program: PrintUi::install registers the print
// preview (WindowSlot::Vorschau), the page position dialog
// (WindowSlot::Koordinaten), the print settings window (WindowSlot::Wraster)
// and the data sheet window (WindowSlot::HorDaten), registers the print kind
// "hordaten", puts the print path behind PrintProducers::open and answers the
// application's "AblageSeitenformat" (the stored page setup read, then the
// page setup dialog).

struct AppContext;

namespace PrintUi {
void install(AppContext& ctx);
}
