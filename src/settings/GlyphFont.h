#pragma once
// The glyph font and the glyph letters of the page "Fonts": the rows of the
// font popup, the search for a font's row, the 28 glyph fields against the
// glyph tables (tkz 0..11 signs, plz 0..11 bodies, konstz 1..4 aspects), and
// the character table that shows which letter gives which glyph.

#include <QString>
#include <QStringList>

struct GlyphTables;

namespace GlyphFont {

// The program's own glyph font, row 0 of the font popup.
QString builtIn();
bool isBuiltIn(const QString& font);

// Rows of the font popup: the built-in font, then the installed families in
// the system's order (the built-in font may stand there again).
QStringList fontRows(const QStringList& families);
// The first row whose text equals `font` without regard to letter case; -1.
int rowOf(const QStringList& rows, const QString& font);

inline constexpr int kSigns = 12;
inline constexpr int kBodies = 12;
inline constexpr int kAspects = 4;
inline constexpr int kFieldCount = kSigns + kBodies + kAspects;

// The 28 field texts from the tables: signs, bodies, then aspects (konstz
// elements 1..4); missing entries empty.
QStringList fieldTexts(const GlyphTables& tables);
// The 28 field texts into the tables; plz element 12 and konstz element 0
// keep their values (the lists grow when shorter).
void storeFieldTexts(const QStringList& texts, GlyphTables& tables);

// The printable characters of the Mac Roman character set in code order:
// 0x20..0x60, a line break, 0x61..0x7E, 0x80..0xFF, a line break; the fourth
// character is "§".
QString characterTable();

}
