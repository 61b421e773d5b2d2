#pragma once
// The text windows: the comment window (slot Kommentar), the file windows
// (slot TextFenster, the newest one), the text-info browser (slot Info), the
// application's command that opens a file in a new window, and the text sink
// other parts write lists into.

struct AppContext;

namespace TextUi {
void install(AppContext& ctx);
}
