#include "engine/HouseGeometry.h"

#include "engine/AngleMath.h"

namespace HouseGeometry {

namespace {

double at(const QList<double>& v, qsizetype i)
{
    return i >= 0 && i < v.size() ? v.at(i) : 0.0;
}

}

QList<double> Calc_HsWidths(const QList<double>& cusps)
{
    QList<double> w(14, 0.0);
    for (int i = 0; i < 12; ++i)
        w[i] = AngleMath::fmod360(at(cusps, i + 1) - at(cusps, i));
    w[12] = w[0];
    w[13] = w[1];
    return w;
}

double Calc_obj_distance(double longitude, double rhythm, const QList<double>& cusps, const QList<double>& widths)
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
        return AngleMath::arcdiffAbs2(longitude, from) / (width / rhythm);
    }
    return 0.0;
}

QList<double> Calc_PlFakt(
    const QList<double>& positions, double rhythm, const QList<double>& cusps, const QList<double>& widths)
{
    QList<double> places(12, 0.0);
    for (int i = 0; i <= 10; ++i)
        places[i] = Calc_obj_distance(at(positions, i), rhythm, cusps, widths);
    return places;
}

}
