#pragma once
// The rows of the rhythm popup ("  7 J" years per house, "  3 M" months per
// house, "  1 G" one degree per year) and the checks of a choice.

#include <QString>
#include <QStringList>

class QDate;

namespace RhythmChoice {

// A stored row index kept within a list of `count` rows; -1 for an empty list.
// Row lists come from the preferences and may be shorter than the index.
int clampRow(int index, int count);

// The rhythm of a row: its leading number (blanks skipped, the unit letter
// ignored); 0 when the row has none.
double rowNumber(const QString& row);

// The message for a row whose number is not above 0.
QString invalidRhythmMessage(const QString& row);

// The reference date text of the age point for a date: "dd.MM.yyyy".
QString dateText(const QDate& date);

}
