/*
 * Fills the four group-fate texts from a GroupFateSource: column 5 at the Sun, at cusp 10 and at
 * cusp 1, plus the GS text for the birth date and country. Missing pl or hs entries read as 0.
 */
#include "engine/GroupFate.h"

#include "engine/GroupFateSource.h"

namespace GroupFate {

QString dayKey(const QString& date)
{
    // Takes characters 0-1 and 3-4 without checking the format: "07.03.1990" gives "07/03".
    return date.mid(0, 2) + u'/' + date.mid(3, 2);
}

GroupFateTexts SetGSPs(
    GroupFateSource& source, std::span<const double> pl, std::span<const double> hs, const EingRecord& eing)
{
    GroupFateTexts t;
    auto at = [](std::span<const double> v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    t.SoGSP = source.lookup(at(pl, 0), 5);
    t.MCGSP = source.lookup(at(hs, 9), 5);
    t.ACGSP = source.lookup(at(hs, 0), 5);
    t.GS = source.holegs(eing[EingField::GebDatum], eing[EingField::Land]);
    return t;
}

}
