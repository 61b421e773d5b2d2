#pragma once
// The sort rules of lists over table Horoskope, one pure comparator that the
// horoscope list and the table editor hand to SqlTableModel's comparator hook:
//   ID, HRecNr (columns 0, 1)         whole numbers (the number at the start
//                                     of the text, none reads as 0)
//   VorName, NachName, OrtName (2, 3, 6)  German collation
//   GebDatum (4)                      signed year, month, day; " jul" or
//                                     " greg" behind the year is ignored; a
//                                     cell that is no date sorts first
// Every rule is a strict order: equal keys compare equal in both directions,
// so a stable sort keeps their rows in place.

#include "db/SqlTableModel.h"

#include <QString>

#include <optional>

namespace HoroskopSort {

// Whole numbers: 999 before 10000, "12.9" equal to "12".
int compareWholeNumbers(const QString& a, const QString& b);

// The rule of a list column of Horoskope (column 0 = ID): negative when a
// sorts before b, 0 when equal, positive after; nothing for a column without
// a rule of its own (the caller's own order decides).
std::optional<int> compareCells(int column, const QString& a, const QString& b);

// The rule of each list column: the rules of compareCells, and for the other
// columns the order of their declared type (cusps, bodies and Flags as
// numbers, the texts in German collation). The horoscope list sorts by it.
SqlTableModel::SortRule listRule(int column);

// The same order as a comparator of two cells.
SqlTableModel::Comparator listComparator();

}
