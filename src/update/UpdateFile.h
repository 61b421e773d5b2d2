#pragma once
// The update description file the update server publishes ("/Updates/VK3.upd")
// and the version comparison.
//
// Format: UTF-8 text, one entry per line, key "=" value. A line starting with
// "//" is a comment; a line without "=" or starting with "=" is ignored. The key
// is the text before the first "=", trimmed and upper-cased; the value the text
// up to a second "=" (a value cannot hold "="), trimmed. Entries are applied
// from the last line up, so of a key given twice the upper line wins; a key
// outside the table makes the file invalid, leaving the lines below it stored.

#include <QByteArray>
#include <QString>

#include <array>

namespace UpdateFile {

// Slots of the description file's values.
enum Slot { Name = 0, Version, Url, RequireConfirm, ConfirmTitle, ConfirmMessage, FileType, CheckMd5, Md5Sum };
using Info = std::array<QString, 9>;

// Reads the file's text into `info` ("REQUIRE CONFIRM" becomes "True" for "Ja"
// in any letter case, else "false"). False at a key outside the table.
bool parse(const QByteArray& text, Info& info);

// The longest leading decimal number of `text` ("3.541" 3.541, "3.5.40" 3.5,
// "3.10" 3.1); 0 when the text does not start with one.
double leadingVersion(const QString& text);

// The running program's version in the same decimal form: major +
// non-release / 1000 (3.540).
double currentVersion();

}
