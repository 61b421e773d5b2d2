/*
 * Spreads the glyphs of bodies standing close together. getPlGraph sorts the bodies by their key,
 * then up to 30 times finds a run of close neighbours with getCluster1 and spreads it evenly about
 * its mean with resolveCluster1. It then maps the positions back to body indexes through key %
 * 100. PlGraphKorr sorts the same way and gives each later member of a run a growing radial
 * offset. The two-argument forms read their flags and sizes from m1().
 */
#include "engine/GlyphSpreading.h"

#include "core/Angles.h"
#include "core/ChartState.h"

#include <algorithm>
#include <cmath>

namespace GlyphSpreading {

namespace {

// Spacings this close to the minimum distance count as far enough apart, so
// that a cluster just spread is not found again because of rounding.
constexpr double kTolerance = 1e-9;

bool isClose(double a, double b, double distance)
{
    // Close means the absolute arc is below `distance`, less the tolerance.
    return Java::arcdiffAbs(a, b) < distance - kTolerance;
}

// Sort keys of bodies 0 to last, ascending.
QList<int> sortKeys(std::span<const double> longitudes, int last)
{
    QList<int> keys;
    for (int i = 0; i <= last; ++i) {
        // A body without a longitude sorts at 0. Example: longitude 123.46 for body 3 gives
        // lround(1234.6) = 1235 and key 123503, so the working position is 123.503.
        const double lon = size_t(i) < longitudes.size() ? longitudes[size_t(i)] : 0.0;
        keys.append(100 * int(std::lround(10.0 * lon)) + i);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}

Cluster getCluster1(const QList<double>& pos, double distance, int lastBody)
{
    // With fewer than 12 positions, it returns {0, 0, 0}, which reads as nothing close.
    Cluster c {0, 0, 0};
    if (pos.size() < 12)
        return c;
    const int last = lastBody;
    int run = 0;
    // From each start in turn, it counts how many following neighbours (wrapping at 12) are close.
    // It stops at the first run it finds or once the start reaches `last`, so an equal c[0] and
    // c[1] means no run.
    for (int attempt = 0; attempt < 51; ++attempt) {
        run = 0;
        while (run < last && isClose(pos.at((c[0] + run + 1) % 12), pos.at((c[0] + run) % 12), distance))
            ++run;
        if (run != 0)
            break;
        ++c[0];
        if (c[0] >= last)
            break;
    }
    c[1] = (c[0] + run) % 12;
    return c;
}

void resolveCluster1(const Cluster& cluster, QList<double>& pos, double distance)
{
    if (cluster[0] == cluster[1] || pos.size() < 12)
        return;
    const int c0 = cluster[0];
    // Counts the members, both ends included, across the wrap: a cluster {10, 1} gives ((1 - 10 +
    // 12) % 12) + 1 = 4.
    const int count = ((cluster[1] - c0 + 12) % 12) + 1;
    // The mean position, taken along the arc from the first member: each step is shared by the
    // count - l members after it. For 10, 11 and 12 this gives 10 + 1·2/3 + 1·1/3 = 11.
    double g = pos.at(c0 % 12);
    for (int l = 1; l <= count - 1; ++l)
        g += Java::arcdiff(pos.at((c0 + l) % 12), pos.at((c0 + l - 1) % 12)) * (count - l) / count;
    // The members are placed symmetrically about the mean: for a count of 3, distance 5 and mean
    // 11, they land at 6, 11 and 16.
    for (int m = 0; m <= count - 1; ++m)
        pos[(c0 + m) % 12] = g - ((count - 1) / 2.0 - m) * distance;
}

QList<double> getPlGraph(std::span<const double> longitudes, double distance, int lastBody)
{
    const QList<int> keys = sortKeys(longitudes, 11);
    QList<double> pos;
    for (int k : keys)
        pos.append(k / 1000.0);
    for (int pass = 1; pass <= 30; ++pass) {
        const Cluster c = getCluster1(pos, distance, lastBody);
        if (c[0] == c[1])
            break;
        resolveCluster1(c, pos, distance);
    }
    QList<double> result(12, 0.0);
    // key % 100 is the body index, so the result is ordered by body again.
    for (int j = 0; j < 12; ++j)
        result[keys.at(j) % 100] = pos.at(j);
    return result;
}

QList<double> PlGraphKorr(
    std::span<const double> longitudes, double distance, bool withOppositeNode, int glyphSize, double scale)
{
    const int last = withOppositeNode ? 11 : 10;
    const QList<int> keys = sortKeys(longitudes, last);
    QList<double> pos;
    for (int k : keys)
        pos.append(k / 1000.0);
    // Example: glyph size 12 at scale 1.5 gives a step of 19.5. Offsets are rounded as they add
    // up: 20, then round(39.5) = 40.
    const double step = (glyphSize + 1) * scale;
    QList<double> offsetSorted(last + 1, 0.0);
    int s = 0;
    while (s <= last) {
        double offset = 0.0;
        int k = 1;
        // Each body is compared with the run's first member, not with its neighbour, and nothing
        // wraps past the last sorted body. The run's first member keeps offset 0, and s then jumps
        // past the run.
        while (s < last && s + k <= last && isClose(pos.at(s), pos.at(s + k), distance)) {
            offset = std::round(offset + step);
            offsetSorted[s + k] = offset;
            ++k;
        }
        s += k;
    }
    QList<double> result(last + 1, 0.0);
    for (int j = 0; j <= last; ++j)
        result[keys.at(j) % 100] = offsetSorted.at(j);
    return result;
}

QList<double> getPlGraph(std::span<const double> longitudes, double distance)
{
    return getPlGraph(longitudes, distance, m1().display.Flg_sMondKn ? 11 : 10);
}

QList<double> PlGraphKorr(std::span<const double> longitudes, double distance)
{
    const ChartState& s = m1();
    return PlGraphKorr(longitudes, distance, s.display.Flg_sMondKn, s.sizes.P_Size, s.sizes.skalFaktor);
}

}
