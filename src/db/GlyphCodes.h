#pragma once
// Group-fate code texts and their glyph texts. A code text (columns GSHex and
// GSPHex) holds one hexadecimal digit per body, commas between groups:
// 0..9 Sun..Pluto, A the node, B the opposite node, C Lilith. The glyph text
// (columns GS and GSP) spells the same in the letters of the glyph font.

#include <QString>
#include <QStringList>

class SqlConnection;

namespace Datenbank {

// Each code replaced by its entry of the glyph table plz; commas, codes
// without an entry (D, E, F) and any other character stay as they are.
// Lower-case a..c count as codes.
QString HexToPlz(const QString& codes, const QStringList& plz);
// With the program's glyph table.
QString HexToPlz(const QString& codes);

// Rewrites the glyph column of every row of GSP and GS with a code from plz,
// in one transaction; rows with an empty code keep their glyph text. Does
// nothing unless fontChanged. False (nothing committed) when a table cannot be
// read or the commit fails.
bool UpDateGSPandGS(SqlConnection& db, const QStringList& plz, bool fontChanged);
// On DuvirOV() with the program's glyph table and its font-changed flag.
bool UpDateGSPandGS();

}
