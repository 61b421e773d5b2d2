#pragma once
// House widths and the place of a body within its house. The place is 0 at the
// house's own cusp and grows in proportion to the arc up to `rhythm` (years of
// the age point per house) at the next cusp.

#include <QList>

#include <span>

namespace HouseGeometry {

// cusps: 0-11 cusps of houses 1-12, 12 cusp 1 again. Result 0-13: width of
// house i + 1 in degrees [0, 360); 12 and 13 repeat houses 1 and 2.
QList<double> Calc_HsWidths(std::span<const double> cusps);

// Places of bodies 0-10 (Sun to node); entry 11 (opposite node) stays 0.
QList<double> Calc_PlFakt(
    std::span<const double> positions, double rhythm, std::span<const double> cusps, std::span<const double> widths);

// The place of one longitude in the first house (1 to 12) that holds it; 0 when
// none holds it or the house has no width.
double Calc_obj_distance(
    double longitude, double rhythm, std::span<const double> cusps, std::span<const double> widths);

}
