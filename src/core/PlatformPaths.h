#pragma once
// The user's and the program's folders on this system.
//   documents()          the user's Documents folder
//   preferences()        the folder of the preferences file (config folder)
//   applicationSupport() the program's data folder (holds "ephe")
//   desktop(), temp()
//   resources()          the program's resource folder: "resources" next to the
//                        binary in the build tree, else the installed data folder
// None of them creates a folder.

#include <QString>

namespace PlatformPaths {
QString documents();
QString preferences();
QString applicationSupport();
QString desktop();
QString temp();
QString resources();
// Tests and the build tree point the resource folder elsewhere; empty clears.
void setResourceOverride(const QString& dir);
}
