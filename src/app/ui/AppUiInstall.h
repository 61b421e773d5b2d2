#pragma once
// The window layer of the application: the window registry and the shared
// window actions of the main menu bar, the menu commands of the application,
// About (slot About), the error report, the message boxes and the file dialogs
// of the database backup, and the rule that a modal window holds the
// timers writing the chart (ChartTimers). The first install() that main() runs.

struct AppContext;

namespace AppUi {
// Needs a running App (ctx.app) for its commands; makes ctx.windows when it
// is empty (owned by the application object, else by nobody: the caller's).
void install(AppContext& ctx);
}
