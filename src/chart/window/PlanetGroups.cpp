/*
 * Works out which bodies the wheel marks for the planet-group display of one quadrant. selvbx
 * clears pls and replays steps 0..n in order, each building on the last. Steps 1, 3 and 5 list
 * one, two or three rulers in vbx. Steps 2, 4 and 6 add the bodies standing in sign 1, 2 or 3 that
 * are not listed rulers. Step 7 marks every body from the Sun to the node. stepUp and stepDown
 * give the arrows their wrapping counter.
 */
#include "chart/window/PlanetGroups.h"

#include "core/Angles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace PlanetGroups {

namespace {

// Rulers of the three signs of each quadrant in step order (body indices:
// 0 Sun, 1 Moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus,
// 8 Neptune, 9 Pluto).
constexpr std::array<std::array<int, 3>, 4> kRulers {{
    {4, 3, 2}, // Aries Mars, Taurus Venus, Gemini Mercury
    {1, 0, 2}, // Cancer Moon, Leo Sun, Virgo Mercury
    {5, 9, 3}, // Sagittarius Jupiter, Scorpio Pluto, Libra Venus
    {8, 7, 6}, // Pisces Neptune, Aquarius Uranus, Capricorn Saturn
}};

constexpr int kNode = 10;
constexpr int kPluto = 9;

}

int quadrantOf(double sunLongitude)
{
    // fmod360 yields [0, 360), so the truncated quotient is 0..3; 359.9 gives 3 + 1 = 4, and -10
    // becomes 350, also quadrant 4.
    return int(Java::fmod360(sunLongitude)) / 90 + 1;
}

Range signRange(int q, int b)
{
    if (q == 1 || q == 2)
        return {double((q - 1) * 90 + (b - 1) * 30), double((q - 1) * 90 + b * 30)};
    if (q == 3 || q == 4)
        return {double(q * 90 - b * 30), double(q * 90 - (b - 1) * 30)};
    if (q == 5)
        return {0, 360};
    return {};
}

void setvbx(WheelView& v, int q, int level)
{
    if (q >= 1 && q <= 4) {
        const auto& r = kRulers[size_t(q - 1)];
        // vbx[0] stays -1, so rulers occupy slots 1..3. For a q outside 1..4, vbx keeps its
        // previous contents before the level is applied.
        v.vbx = {-1, r[0], r[1], r[2]};
    }
    switch (level) {
    case 0:
        v.vbx = {-1, -1, -1, -1};
        break;
    case 1:
        v.vbx[2] = -1;
        v.vbx[3] = -1;
        break;
    case 2:
        v.vbx[3] = -1;
        break;
    // Level 4 keeps all three rulers and additionally marks every index 0..10 in pls.
    case 4:
        for (int i = 0; i <= kNode; ++i)
            v.pls[size_t(i)] = i;
        break;
    default:
        break;
    }
}

void setAllOf(WheelView& v, std::span<const double> pl, int q, int b)
{
    const Range r = signRange(q, b);
    for (int i = 0; i <= kPluto && i < int(pl.size()); ++i) {
        // Only rulers already listed are skipped. At step 2 only the first ruler is listed, so the
        // second and third can still be marked as bodies in sign 1.
        if (std::find(v.vbx.begin(), v.vbx.end(), i) != v.vbx.end())
            continue;
        const double lon = pl[size_t(i)];
        // The range is half-open, so a body at exactly 60° belongs to the next sign, not this one.
        if (lon >= r.from && lon < r.to)
            v.pls[size_t(i)] = i;
    }
}

void selvbx(WheelView& v, std::span<const double> pl, int n)
{
    for (int i = 0; i <= kNode; ++i)
        v.pls[size_t(i)] = -1;
    const int q = v.vb;
    // The steps are cumulative, hence every step up to n is run. A negative n runs none and leaves
    // all pls marks cleared.
    for (int j = 0; j <= std::min(n, 7); ++j) {
        switch (j) {
        case 0:
            setvbx(v, q, 0);
            break;
        case 1:
            setvbx(v, q, 1);
            break;
        case 2:
            setAllOf(v, pl, q, 1);
            break;
        case 3:
            setvbx(v, q, 2);
            break;
        case 4:
            setAllOf(v, pl, q, 2);
            break;
        case 5:
            setvbx(v, q, 3);
            break;
        case 6:
            setAllOf(v, pl, q, 3);
            break;
        case 7:
            setvbx(v, q, 4);
            break;
        }
    }
}

int stepDown(int count)
{
    // 0 is lifted to 8 so that it steps to 7; other counts drop by one and never below 0.
    if (count == 0)
        count = 8;
    return std::max(count - 1, 0);
}

int stepUp(int count, int maxClicks)
{
    // 7 becomes -1 so that it steps to 0. The capped result is then taken modulo 8, so with the
    // default cap of 8, 7 + 1 = 8 wraps to 0.
    if (count == 7)
        count = -1;
    return std::min(count + 1, maxClicks) % 8;
}

}
