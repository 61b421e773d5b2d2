#pragma once
// The seven orb fields of the page "Orbis" and the list Module1.orbis they
// stand for (degrees): 0 the trigger points, 1..3 the radix (Sun, other
// bodies, mirror points), 4..6 the transits in the same order.
//
// A field shows its orb with the user's decimal mark and no trailing zeros
// ("3,5", "7" under a German locale); it is read with either mark, and a text
// without a number gives 0. Typing is limited to one digit, one decimal mark
// ("," or ".") and one digit after it (two for the trigger points); a value
// the program puts in is shown whole.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace OrbFields {

inline constexpr int kCount = 7;

struct Field {
    const char* name; // control name
    int decimals; // digits after the decimal mark while typing
    const char* placeholder; // shown in an emptied field
    const char* caption; // row caption
    const char* column; // column heading
};

// The fields for the elements 0..6.
const std::array<Field, kCount>& fields();

// The text of an orb in its field.
QString text(double orb, const QLocale& locale = QLocale());
// An orb read from its field.
double value(const QString& text);
// The seven orbs from the texts of the fields 0..6 (missing texts give 0).
QVector<double> read(const QStringList& texts);
// What may be typed into a field with `decimals` digits after the mark, as a
// regular expression of the whole text.
QString typingPattern(int decimals);

}
