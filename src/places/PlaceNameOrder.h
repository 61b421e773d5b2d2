#pragma once
// The order of place names in the place list: each name folded to ASCII
// (accents dropped, "ß" -> "ss", "Æ" -> "AE" ...), letter case ignored, and
// names that fold alike ordered by their original text, so the order is
// strict and the same on every machine ("Aachen" < "Ärzen" < "Zürich" <
// "Zwickau").

#include "db/SqlTableModel.h"

#include <QString>

namespace PlaceNameOrder {

// The name in ASCII letters where a letter has an ASCII base; other
// characters stay as they are.
QString asciiFold(const QString& name);

// Negative when a sorts before b, 0 only for equal texts, positive after.
int compare(const QString& a, const QString& b);
inline bool less(const QString& a, const QString& b)
{
    return compare(a, b) < 0;
}

// The comparator of the place list: column 0 (ID) by number, column 1
// (OrtName) by compare(), any other column by the model's own rule for it.
SqlTableModel::Comparator listComparator(const SqlTableModel* model);

}
