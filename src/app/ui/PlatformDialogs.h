#pragma once
// The platform's dialogs behind AppContext::dialogs: Qt's file, folder and
// colour dialogs, and a pause.

struct AppDialogs;

namespace PlatformDialogs {

AppDialogs make();
// Sets each service of `dialogs` that is still empty to the platform's.
void fillMissing(AppDialogs& dialogs);

}
