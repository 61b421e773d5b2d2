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

#include <functional>

namespace PlatformPaths {
QString documents();
QString preferences();
QString applicationSupport();
QString desktop();
QString temp();
QString resources();
// Tests and the build tree point the resource folder elsewhere; empty clears.
void setResourceOverride(const QString& dir);

// True when new files can be made in `folder`: it is an existing writable
// folder, or it is missing and its nearest existing folder above is writable
// (so it can be made). A file cannot be written in place of a folder.
bool folderWritable(const QString& folder);
// The check of an existing folder; by default the system's access check.
// Tests put their own in place for a folder they cannot make read-only (root
// may write anywhere). Empty restores the system's.
using WritableCheck = std::function<bool(const QString& existingFolder)>;
void setWritableCheck(WritableCheck check);
}
