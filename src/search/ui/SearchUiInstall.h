#pragma once
// The horoscope list (slot SucheHoroskop) and the save dialog (slot
// SaveHorDialog), and the menu command "Horoskope ..." that opens and closes
// the list in chart mode.

struct AppContext;

namespace SearchUi {
void install(AppContext& ctx);
}
