#pragma once
// The planet-group display: one quarter of the zodiac, the one the Sun stands
// in, with the rulers of its three signs and the bodies standing in them added
// step by step (0 to 7). Works on the wheel's view (vb, vbx, pls), which the
// wheel drawing reads.
//
// Quadrants: 1 Aries-Gemini, 2 Cancer-Virgo, 3 Libra-Sagittarius,
// 4 Capricorn-Pisces. In 1 and 2 the signs count forward from the start of the
// quadrant, in 3 and 4 backward from its end.

#include "chart/render/WheelView.h"

#include <span>

namespace PlanetGroups {

// Quadrant 1..4 of the Sun's longitude, reduced into [0, 360) first, so 360
// is quadrant 1.
int quadrantOf(double sunLongitude);

// Longitude range [from, to) of sign b (1..3) of quadrant q; q 5 is the whole
// circle, any other q an empty range.
struct Range {
    double from = 0;
    double to = 0;
};
Range signRange(int q, int b);

// Ruler entries of quadrant q for a level: 0 none, 1..3 the first rulers, 4 all
// three and every body from the Sun to the node marked.
void setvbx(WheelView& v, int q, int level);
// Marks the bodies Sun..Pluto standing in sign b of quadrant q that are not
// listed as rulers.
void setAllOf(WheelView& v, std::span<const double> pl, int q, int b);
// Marks of step n of quadrant v.vb (negative: nothing shown; above 7: as 7).
void selvbx(WheelView& v, std::span<const double> pl, int n);

// Counter arrows, wrapping: down 7, 6 .. 0, 7; up 0, 1 .. 7, 0.
int stepDown(int count);
int stepUp(int count, int maxClicks = 8);

}
