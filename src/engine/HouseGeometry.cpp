/*
 * Calc_HsWidths measures each house from its cusp to the next. Calc_obj_distance finds the first
 * house holding a longitude and scales the arc past that house's cusp by rhythm / width.
 * Calc_PlFakt applies this to bodies 0-10 with those widths.
 */
#include "engine/HouseGeometry.h"

#include "core/Angles.h"

namespace HouseGeometry {

namespace {

double at(std::span<const double> v, qsizetype i)
{
    // An index outside the span reads as 0.
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0;
}

}

QList<double> Calc_HsWidths(std::span<const double> cusps)
{
    QList<double> w(14, 0.0);
    for (int i = 0; i < 12; ++i)
        w[i] = Java::fmod360(at(cusps, i + 1) - at(cusps, i));
    w[12] = w[0];
    w[13] = w[1];
    return w;
}

double Calc_obj_distance(double longitude, double rhythm, std::span<const double> cusps, std::span<const double> widths)
{
    for (int i = 0; i < 12; ++i) {
        const double from = at(cusps, i);
        const double to = at(cusps, i + 1);
        const bool holds
            = (from <= longitude && longitude <= to) || (from > to && (longitude < to || longitude > from));
        if (!holds)
            continue;
        const double width = at(widths, i);
        // Two equal neighbouring cusps make a house without width: a body on
        // them stands at its start.
        if (width == 0.0)
            return 0.0;
        // Example: width 30, rhythm 6 and a body 15° past the cusp give 15 / (30 / 6) = 3.
        return Java::arcdiffAbs2(longitude, from) / (width / rhythm);
    }
    return 0.0;
}

QList<double> Calc_PlFakt(
    std::span<const double> positions, double rhythm, std::span<const double> cusps, std::span<const double> widths)
{
    QList<double> places(12, 0.0);
    for (int i = 0; i <= 10; ++i)
        places[i] = Calc_obj_distance(at(positions, i), rhythm, cusps, widths);
    return places;
}

}
