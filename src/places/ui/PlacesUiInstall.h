#pragma once
// Registers the places window (slot OrteFenster) in the window registry.

struct AppContext;

namespace PlacesUi {

void install(AppContext& ctx);

}
