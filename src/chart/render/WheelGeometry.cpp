/*
 * Converts a degree angle and a radius into offsets from the wheel centre; subtracting the quarter
 * turn makes x equal r·sin a and y equal −r·cos a.
 */
#include "chart/render/WheelGeometry.h"

#include "chart/render/ChartAccess.h"

#include <cmath>

namespace WheelGeometry {

double KreisPKoordX(double a, double r)
{
    return r * std::cos(a * M_PI / 180.0 - kQuarterTurn);
}

int KreisPKoordY(double a, double r)
{
    return ChartAccess::truncToInt(r * std::sin(a * M_PI / 180.0 - kQuarterTurn));
}

QPointF wheelPoint(double cx, double cy, double theta, double rho)
{
    return QPointF(cx - KreisPKoordX(theta, rho), cy + KreisPKoordY(theta, rho));
}

QPointF scalePoint(double cx, double cy, double alpha, double rho)
{
    return QPointF(cx - KreisPKoordX(alpha, rho), cy - KreisPKoordY(alpha, rho));
}

}
