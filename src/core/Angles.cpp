/*
 * Implements the floor-based remainders and longitude differences for degrees, plus the longitude
 * under a wheel pixel. A zero divisor or non-finite input gives 0 rather than NaN.
 */
#include "core/Angles.h"

#include <cmath>
#include <numbers>

namespace Java {

double fmod(double a, double b)
{
    if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b))
        return 0.0;
    double r = std::fmod(a, b); // exact, sign of a
    // A remainder whose sign differs from b's is moved by one b: fmod(-30, 360) gives -30 from
    // std::fmod, then 330.
    if (r != 0.0 && ((r < 0) != (b < 0)))
        r += b;
    // A tiny negative remainder plus b can round to b itself.
    if (r == b)
        r = 0.0;
    return r;
}

double fmod360(double x)
{
    return fmod(x, 360.0);
}

double frac(double x)
{
    if (!std::isfinite(x))
        return 0.0;
    const double f = x - std::floor(x);
    // For a tiny negative x, x - floor(x) can round to exactly 1.0, which is mapped to 0.
    return f >= 1.0 ? 0.0 : f;
}

double arcdiff(double a, double b)
{
    double d = a - b;
    if (d < -180.0 || d > 180.0)
        d -= 360.0 * std::floor((d + 180.0) / 360.0);
    return d;
}

double arcdiffAbs(double a, double b)
{
    double d = a - b;
    // Unlike arcdiff, -180 is shifted too, so it comes out as 180.
    if (d <= -180.0 || d > 180.0)
        d -= 360.0 * std::floor((d + 180.0) / 360.0);
    return std::fabs(d);
}

double arcdiffAbs2(double a, double b)
{
    double d = a - b;
    if (d < 0.0)
        d += 360.0;
    return std::fabs(d);
}

}

namespace Module1 {

double GetTKGrad(int cx, int cy, int px, int py, double asc)
{
    const double dx = std::abs(px - cx);
    const double dy = std::abs(py - cy);
    double e;
    if (dy == 0.0)
        e = 0.000001;
    else if (dx == 0.0)
        e = 90.0;
    else
        e = std::atan(dy / dx) * 180.0 / std::numbers::pi;

    // A point straight left of centre has dy 0, hence e = 0.000001, then 360 - e. asc - e then
    // reduces to about asc, putting the ascendant on the left.
    if (cx >= px && cy <= py)
        e = 360.0 - e;
    else if (cx < px && cy >= py)
        e = 180.0 - e;
    else if (cx < px && cy < py)
        e = 180.0 + e;
    return Java::fmod(asc - e, 360.0);
}

}
