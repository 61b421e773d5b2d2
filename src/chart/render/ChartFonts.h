#pragma once
// Fonts of the chart page. The program names fonts as the chart settings do:
// "System" (texts of the page), "Courier" (degree texts) and the glyph font
// "PelvarinNormal" (astrological glyphs as letters, shipped as
// "PelvarinNormal.ttf" in the resource folder). Sizes are points of the
// 72-per-inch design page.

#include <QFont>
#include <QString>

namespace ChartFonts {

inline const QString kGlyphFamily = QStringLiteral("PelvarinNormal");
inline const QString kGlyphFileName = QStringLiteral("PelvarinNormal.ttf");

// The installed family behind a program font name: "System" is DejaVu Sans
// Condensed (Debian package fonts-dejavu-extra), "Courier" and the monospaced
// font of the data sheet, "Lucida Console", DejaVu Sans Mono;
// other names are used as they stand.
QString family(const QString& programName);

// A font of the given family whose em is `deviceSize` device units on a target
// of `dpi` dots per inch (the target's logical resolution).
QFont font(const QString& programName, double deviceSize, bool bold, int dpi);

// Registers the glyph font of `resourceDir` (default: the program's resource
// folder) with the application; called once at start-up after the
// QGuiApplication exists. Returns false when the file is missing or unreadable
// (the glyphs then fall back to plain letters).
bool loadGlyphFont(const QString& resourceDir = QString());

// True once the glyph font family is known to the font database.
bool glyphFontAvailable();

}
