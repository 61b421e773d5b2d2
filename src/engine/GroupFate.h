#pragma once
// The group-fate texts of a chart: the glyphs of the group-fate points (table
// GSP) at the Sun, the MC and the AC, and the group-fate text of the birth day
// and country (table GS), read through a GroupFateSource.

#include "core/ChartState.h"

#include <QString>

#include <span>

class GroupFateSource;

struct GroupFateTexts {
    QString SoGSP; // GSP glyphs at the Sun
    QString MCGSP; // at the MC (cusp 10)
    QString ACGSP; // at the AC (cusp 1)
    QString GS; // GS glyphs of the birth day and country
};

namespace GroupFate {

// The day key of a date text "dd.MM.yyyy": "dd/MM".
QString dayKey(const QString& date);

// The four texts of a chart: column 5 (GSP) at pl(0), Hs(9) and Hs(0), and
// holegs of field 3 (birth date) and field 10 (country).
GroupFateTexts SetGSPs(
    GroupFateSource& source, std::span<const double> pl, std::span<const double> hs, const EingRecord& eing);

}
