#pragma once
// The print windows in the program: PrintUi::install registers the print
// preview (WindowSlot::Vorschau), the page position dialog
// (WindowSlot::Koordinaten) and the print settings window
// (WindowSlot::Wraster), puts the print path behind PrintProducers::open and
// answers the application's "AblageSeitenformat" (the stored page setup read,
// then the page setup dialog).

struct AppContext;

namespace PrintUi {
void install(AppContext& ctx);
}
