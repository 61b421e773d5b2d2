#pragma once
// Print presets: named placements of a printed page, one text of five fields
// joined by "#": name, frame layout (Flg_SetRahmen when the entry was last
// written; recorded only), X and Y of the page canvas on the preview page in
// points, page scale in percent (kept as text). The list lives in
// m1().print.prtModi and the preferences under "DruckModi".

#include <QString>
#include <QStringList>

namespace PrintPresets {

// Field n (1-based): the text between the (n-1)-th and the n-th "#"; empty
// when the entry has fewer fields.
QString field(const QString& entry, int n);

// The number at the start of a text (leading blanks skipped, a sign, digits,
// a point and more digits); 0 when the text does not start with one. "62,5"
// reads 62, "250px" 250.
double leadingNumber(const QString& text);
// The same cut to its whole part toward zero: "-3.2" is -3, "-0.9" is 0.
int leadingInt(const QString& text);

// The list a start and the fallback install, and the list of "Reset All"
// (row 0 at X 13).
QStringList defaults();
QStringList resetList();

// The row text of an entry: its name, "?" for an empty entry.
QString rowText(const QString& entry);
// An entry written back: name#frame#x#y#scale.
QString entry(const QString& name, int frame, int x, int y, const QString& scale);

// A name the list can keep: no "#" (it would shift the fields), no TAB, CR or
// LF (the preferences store keeps the list one line, joined by TAB).
bool isValidName(const QString& name);

// True when row `row` of `list` can be applied: the list has it and the entry
// is not empty.
bool applies(const QStringList& list, int row);

// The row selected when the print settings open: for the ephemeris the row
// named "Ephemeride" when the list has one, else row 3; otherwise `prtMStart`.
// A row the list does not have gives row 0.
int startRow(const QStringList& list, int prtMStart, bool ephemeris);

}
