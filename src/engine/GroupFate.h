#pragma once
// Group-fate look-ups: the glyph text of table GS for a birth day and country,
// and the rows of table GSP (group-fate points) at a zodiac degree.

#include "core/ChartState.h"

#include <QString>

#include <span>

class SqlConnection;

struct GroupFateTexts {
    QString SoGSP; // GSP glyphs at the Sun
    QString MCGSP; // at the MC (cusp 10)
    QString ACGSP; // at the AC (cusp 1)
    QString GS; // GS glyphs of the birth day and country
};

namespace GroupFate {

// The day key of a date text "dd.MM.yyyy": "dd/MM".
QString dayKey(const QString& date);

// Column 4 (GS) of the first GS row whose GSDat ends with the day key of `date`
// and whose GSLand ends with the trimmed country; a single blank when none.
QString holegs(SqlConnection& db, const QString& date, const QString& country);

// Column `column` (1-6) of the first GSP row found at degree - 0.3, - 0.2 ...
// + 0.3 in this order; empty when none. GSPGrad is compared with the degree
// written by the pattern "###.0", with a comma or a point as decimal mark.
QString holegspTxt(SqlConnection& db, double degree, int column);

// The four texts of a chart.
GroupFateTexts SetGSPs(
    SqlConnection& db, std::span<const double> pl, std::span<const double> hs, const EingRecord& eing);

}
