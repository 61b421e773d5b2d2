#pragma once
// The birth-data window GebDaten (slot GebDaten) and the menu command
// "Neues Horoskop" that opens it.

struct AppContext;

namespace EntryUi {
void install(AppContext& ctx);
}
