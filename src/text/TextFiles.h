#pragma once
// Reading and writing the files of the text windows, without widgets: the
// text of a file (decoded as TextCodec::decodeTextFile does), whether it is
// RTF data, the names proposed when a styled text is saved, and the atomic
// write (a failed write leaves the old file as it was).

#include <QByteArray>
#include <QString>

#include <optional>

namespace TextFiles {

// The text of the file, or nothing with `error` set to the reason.
std::optional<QString> readText(const QString& path, QString* error = nullptr);
// Writes `bytes` through a temporary file that replaces the target only when
// everything was written; false with `error` set to the reason otherwise.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// True when the first five of the first 256 characters are "{\rtf" (letter
// case ignored).
bool beginsWithRtf(const QString& text);

// The name of a styled text: the part before the first "." followed by ".rtf"
// ("Mars.Venus.txt" gives "Mars.rtf").
QString rtfName(const QString& name);
// True when the part of the name between its first and second "." is "rtf"
// (letter case ignored): the save dialog then offers the RTF type.
bool namesRtf(const QString& name);

}
