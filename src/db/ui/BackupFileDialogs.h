#pragma once
// The file dialogs of backup and restore (QFileDialog), handed to the database
// logic through Datenbank::setBackupDialogs.

#include <functional>

namespace Datenbank {

// closeDatabaseWindows closes the horoscope list and the table editor before a
// restore; the application passes it when it installs the dialogs.
void installBackupFileDialogs(std::function<void()> closeDatabaseWindows);

}
