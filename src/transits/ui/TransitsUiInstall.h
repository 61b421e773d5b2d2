#pragma once
// The transit windows: the overlay dialog (slot 30) and the search window
// (slot 31), and the overlay mode's shared action "Flg_Trans" (checked while
// the chart window's "Trans" is pressed; it carries the check mark of
// "ExtrasTransite").

struct AppContext;

namespace TransitsUi {
void install(AppContext& ctx);
}
