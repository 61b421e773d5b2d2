#pragma once
// The window side of the database: the progress window of long database work
// (slot ProgressAnzeige1) as the progress display of the database.

struct AppContext;

namespace DbUi {
void install(AppContext& ctx);
}
