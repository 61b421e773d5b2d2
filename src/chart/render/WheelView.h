#pragma once
// What the wheel drawing reads of the chart window: the wheel centre on the page,
// the hand rotation of a wheel without houses, the planet-group display and the
// state of the "PZ" toolbar toggle. The chart window owns one and keeps it up
// to date; tests and exports fill their own.

#include <array>

struct WheelView {
    int xcenter = 458; // Design units of the 916 × 636 chart page
    int ycenter = 306;
    double ShowHsOffs = 0; // Degrees: longitude at nine o'clock while the houses are hidden
    int vb = 0; // Planet group: 0 off, 1 to 4 the selected quadrant
    std::array<int, 4> vbx {-1, -1, -1, -1}; // Entry 0 is −1, 1 to 3 the ruling bodies of the quadrant
    std::array<int, 12> pls {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // pls[j] == j: body j in the group
    bool BBmZDown = false; // "PZ" pressed: degree texts above the body glyphs
};
