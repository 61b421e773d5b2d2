#pragma once
// Floor-based remainders and arc differences on longitudes in degrees, in the
// exact order of operations the chart computations rely on.

#include <cmath>

namespace AngleMath {

// 0 <= result < 360 (a tiny negative x can round to exactly 360).
inline double fmod360(double x)
{
    return (x / 360.0 - std::floor(x / 360.0)) * 360.0;
}

// For b > 0: 0 <= result < b.
inline double fmod(double a, double b)
{
    return (a / b - std::floor(a / b)) * b;
}

inline double frac(double x)
{
    return x - std::floor(x);
}

// a - b folded into [-180, 180].
inline double arcdiff(double a, double b)
{
    const double d = a - b;
    if (d >= -180.0 && d <= 180.0)
        return d;
    return d - 360.0 * std::floor((d + 180.0) / 360.0);
}

// Separation of two longitudes, [0, 180].
inline double arcdiffAbs(double a, double b)
{
    double d = a - b;
    if (d <= -180.0 || d > 180.0)
        d -= 360.0 * std::floor((d + 180.0) / 360.0);
    return std::fabs(d);
}

// Arc from b forward to a, [0, 360).
inline double arcdiffAbs2(double a, double b)
{
    double d = a - b;
    if (d < 0.0)
        d += 360.0;
    return std::fabs(d);
}

}
