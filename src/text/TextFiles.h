#pragma once
// Reading and writing the files of the text windows, without widgets: the
// text of a file (decoded as TextCodec::decodeTextFile does, RTF data read
// from the bytes), whether it is RTF data, the names proposed when a styled
// text is saved, and the atomic write (a failed write leaves the old file as
// it was).
//
// The text windows open files of up to kMaxFileSize bytes; a larger one is
// refused before it is read. Within the limit a file never gives more text
// than the RTF reader keeps, so both kinds of file stop at the same size.

#include "text/RtfDocument.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

namespace TextFiles {

inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The refusal of a file larger than `limit`, naming its size and the limit;
// empty when it fits (or cannot be sized: reading then tells why).
QString sizeRefusal(const QString& path, qint64 limit = kMaxFileSize);

// The bytes of the file, or nothing with `error` set to the reason (also the
// size refusal, before anything is read). Read in blocks: `cancel` is looked
// at between them (nothing is returned once it is set), `bytesRead` counts.
std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr, qint64 limit = kMaxFileSize,
    const std::atomic<bool>* cancel = nullptr, std::atomic<qint64>* bytesRead = nullptr);
// The text of the file, or nothing with `error` set to the reason.
std::optional<QString> readText(const QString& path, QString* error = nullptr, qint64 limit = kMaxFileSize);

// A file's content as the text windows take it.
struct Content {
    // The text begins with "{\rtf": a save names the file ".rtf".
    bool styled = false;
    // The runs of RTF data in a file of the RTF type; otherwise `plain` holds the text.
    std::optional<RtfDocument> rtf;
    QString plain;
};
// RTF data in a file of the RTF type (`rtfType`) are read from the bytes, so
// that 8-bit text is taken in the data's own code page; anything else is
// decoded as a text file.
Content decodeContent(const QByteArray& bytes, bool rtfType);
// Writes `bytes` as WholeFile::write does (the old file stays when anything
// fails); false with `error` set to the German reason otherwise.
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
