#pragma once
// The update window (slot UpdateWin), opened by "suche Update ...".

struct AppContext;

namespace UpdateUi {
void install(AppContext& ctx);
}
