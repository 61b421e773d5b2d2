#pragma once
// The angle convention of the zodiac wheel. A longitude L is drawn at the wheel
// angle θ = 90 − L0 + L, L0 being the longitude shown at nine o'clock; the point
// at device radius ρ is (cx − KreisPKoordX(θ, ρ), cy + KreisPKoordY(θ, ρ)),
// i.e. x = cx − ρ·cos(L − L0), y = cy + ρ·sin(L − L0) with the vertical offset
// truncated toward zero. Longitudes grow counter-clockwise on the screen. The
// degree scales use the mirror form with α = L0 + 90 − L and cy − KreisPKoordY.

#include <QPointF>

namespace WheelGeometry {

// π/2 as the wheel's formulas write it (13 decimals).
constexpr double kQuarterTurn = 1.5707963267949;

// a degrees, r device units: r · sin a.
double KreisPKoordX(double a, double r);
// −r · cos a, truncated toward zero.
int KreisPKoordY(double a, double r);

// Wheel angle of a longitude with L0 at the left, degrees (not reduced).
inline double wheelAngle(double longitude, double l0)
{
    return 90.0 - l0 + longitude;
}

// Point of wheel angle θ at device radius ρ around (cx, cy), unrounded x.
QPointF wheelPoint(double cx, double cy, double theta, double rho);
// Point of scale angle α (= L0 + 90 − L) at device radius ρ.
QPointF scalePoint(double cx, double cy, double alpha, double rho);

}
