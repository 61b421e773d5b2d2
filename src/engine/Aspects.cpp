/*
 * Fills 12 × 12 aspect matrices: for each pair, the separation of the two longitudes is compared
 * with the angles of aspect indexes 1, 3 and 4 in that order, the first within the orb wins, and
 * the sum of a pair is tested for a mirror point. Calc_Aspekte relates bodies of one chart or two,
 * with Sun and other-body orbs; Calc_AuslAsp relates bodies to trigger points with a single orb.
 * The overloads without tables read angles and orbs from m1().tables.
 */
#include "engine/Aspects.h"

#include "core/Angles.h"
#include "core/ChartState.h"

#include <cmath>

namespace Aspects {

namespace {

// When orbs overlap, the lower index wins.
constexpr int kAspectOrder[] = {1, 3, 4};
constexpr qsizetype kNode = 10; // the Moon's mean node

double at(std::span<const double> v, qsizetype i)
{
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0;
}

int aspectOf(double separation, double orb, std::span<const int> aspwert)
{
    for (int k : kAspectOrder) {
        if (size_t(k) < aspwert.size() && std::fabs(separation - aspwert[size_t(k)]) <= orb)
            return k;
    }
    return 0;
}

bool isMirror(double sum, double orb)
{
    // Worked: orb 1.5, sum 179 gives (180.5 mod 90) = 0.5 < 3, a mirror pair; sum 175 gives 86.5,
    // none.
    return Java::fmod(sum + orb, 90.0) < 2.0 * orb;
}

}

AspectMatrix Calc_Aspekte(std::span<const double> first, std::span<const double> second, int mode,
    std::span<const int> aspwert, std::span<const double> orbis)
{
    AspectMatrix m {};
    // If entries 3, 8, 9 and 10 of the first set sum to 0, no cell is computed and the matrix
    // stays all zeros.
    if (at(first, 3) + at(first, 9) + at(first, 10) + at(first, 8) == 0.0)
        return m;
    const qsizetype lastFirst = qsizetype(first.size()) - 1;
    const qsizetype lastSecond = qsizetype(second.size()) - 1;
    const double mirrorOrb = at(orbis, mode == 1 ? 3 : 6);
    // Mode 1 gives the last entry of the first set no row; row 0 takes the Sun orb, the others the
    // body orb.
    for (qsizetype i = 0; i <= lastFirst - mode && i < 12; ++i) {
        const double orb = mode == 1 ? at(orbis, i == 0 ? 1 : 2) : at(orbis, i == 0 ? 4 : 5);
        // Within one chart every body also meets the node (column 10); the
        // node's own row and the opposite node stop before it.
        const qsizetype lastColumn = mode == 1 && i < kNode ? kNode : kNode - 1;
        for (qsizetype j = 0; j <= lastColumn && j <= lastSecond; ++j) {
            if (mode == 1 && j == i)
                continue;
            int cell = aspectOf(Java::arcdiffAbs(at(first, i), at(second, j)), orb, aspwert);
            // The mirror pair of cell (i, j) is entry i of the second set with
            // entry j of the first.
            if (i <= lastSecond && j <= lastFirst && isMirror(at(second, i) + at(first, j), mirrorOrb))
                cell += 20;
            m[size_t(i)][size_t(j)] = cell;
        }
    }
    return m;
}

AspectMatrix Calc_AuslAsp(std::span<const double> first, std::span<const double> second, int mode,
    std::span<const int> aspwert, std::span<const double> orbis)
{
    AspectMatrix m {};
    if (at(first, 0) + at(first, 1) + at(first, 2) == 0.0)
        return m;
    const qsizetype lastFirst = qsizetype(first.size()) - 1;
    const qsizetype lastSecond = qsizetype(second.size()) - 1;
    const double orb = at(orbis, 0);
    for (qsizetype i = 0; i <= lastFirst - mode && i < 12; ++i) {
        // The last entry of the second set gets no column; mirror sums here pair entry i of the
        // first set with entry j of the second directly.
        for (qsizetype j = 0; j <= lastSecond - 1 && j < 12; ++j) {
            int cell = aspectOf(Java::arcdiffAbs(at(first, i), at(second, j)), orb, aspwert);
            if (isMirror(at(first, i) + at(second, j), orb))
                cell += 20;
            m[size_t(i)][size_t(j)] = cell;
        }
    }
    return m;
}

AspectMatrix Calc_Aspekte(std::span<const double> first, std::span<const double> second, int mode)
{
    const GlyphTables& t = m1().tables;
    return Calc_Aspekte(first, second, mode, t.aspwert, t.orbis);
}

AspectMatrix Calc_AuslAsp(std::span<const double> first, std::span<const double> second, int mode)
{
    const GlyphTables& t = m1().tables;
    return Calc_AuslAsp(first, second, mode, t.aspwert, t.orbis);
}

}
