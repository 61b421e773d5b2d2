#pragma once
// Aspects between two sets of longitudes. A cell (i, j) of the 12 x 12 matrix
// relates entry i of the first set to entry j of the second: the value modulo
// 20 is the aspect index (0 none, 1 conjunction, 3 square, 4 opposition) and 20
// is added when the pair are mirror points (their sum within the mirror orb of
// a multiple of 90 degrees).

#include <QtGlobal>

#include <array>
#include <span>

using AspectMatrix = std::array<std::array<int, 12>, 12>;

namespace Aspects {

// aspwert: aspect angles in degrees, indexes 1, 3 and 4 are used (0, 90, 180).
// orbis: 0 trigger points, 1 Sun / 2 other bodies / 3 mirror within one chart,
//        4 Sun / 5 other bodies / 6 mirror between two charts.
// mode 1: both sets are the same chart (the diagonal is skipped); 0: two charts.
AspectMatrix Calc_Aspekte(std::span<const double> first, std::span<const double> second, int mode,
    std::span<const int> aspwert, std::span<const double> orbis);

// Bodies against trigger points; one orb (orbis 0) for everything.
AspectMatrix Calc_AuslAsp(std::span<const double> first, std::span<const double> second, int mode,
    std::span<const int> aspwert, std::span<const double> orbis);

// The same with the shared state's aspect angles and orbs (m1().tables).
AspectMatrix Calc_Aspekte(std::span<const double> first, std::span<const double> second, int mode);
AspectMatrix Calc_AuslAsp(std::span<const double> first, std::span<const double> second, int mode);

}
