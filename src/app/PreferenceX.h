#pragma once
// The one preferences store of the run. Prefs() makes it on first use, reading
// "Vendrakollo3 Preferences2.txt" in the user's preferences folder.

#include "app/NamedStrings.h"

#include <QString>

namespace PreferenceX {

// Application name the preferences file is named after.
inline constexpr const char* kAppName = "Vendrakollo3";

NamedStrings& Prefs();

// The preferences file of the application in the user's preferences folder,
// whether or not it exists: name + " Preferences2.txt", shortened to name +
// " Prefs" or the name alone when longer than 255 characters.
QString PreferencesFile(const QString& appName);

// Set by the start when the preferences folder cannot be written and the user
// was told so: the store then says nothing more of its missing file or a
// failed save.
void setFolderUnwritableTold(bool told);
bool folderUnwritableTold();

// Drops the store; the next Prefs() reads the file again. Used by tests and
// after the preferences folder has been changed.
void ResetPrefs();

}
