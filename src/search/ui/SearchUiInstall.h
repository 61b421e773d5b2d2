#pragma once
// The horoscope list (slot SucheHoroskop), the save dialog (slot
// SaveHorDialog) and the special search (slot SucheSpezial), the menu command
// "Horoskope ..." that opens and closes the list in chart mode and
// "SucheSpezial" that opens the list and the special search.

struct AppContext;

namespace SearchUi {
void install(AppContext& ctx);
}
