#pragma once
// The AAF commands: the application's "AblageAAFlesen" and "AblageAAFsichern"
// (the chart window passes its menu command on to the application).

struct AppContext;

namespace TablesUi {
void install(AppContext& ctx);
}
