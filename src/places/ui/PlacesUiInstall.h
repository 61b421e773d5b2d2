#pragma once
// Registers the places window (slot OrteFenster), the time-zone name window
// (TZName) and the zone table window (ZZFenster) in the window registry.

struct AppContext;

namespace PlacesUi {

void install(AppContext& ctx);

}
