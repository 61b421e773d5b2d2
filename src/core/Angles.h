#pragma once
// Angle arithmetic on longitudes in degrees and the longitude under a point
// of the chart wheel.

namespace Java {

// Floor-based remainders: results in [0, 360), [0, b) for b > 0, [0, 1).
// fmod is computed exactly (std::fmod, then b added to a negative remainder),
// so whole multiples give 0: fmod(26, 12) is 2, not 1.9999999999999982.
double fmod360(double x);
double fmod(double a, double b);
double frac(double x);

// a - b folded into [-180, 180] (180 and -180 both possible at the ends).
double arcdiff(double a, double b);
// Separation of two longitudes, [0, 180].
double arcdiffAbs(double a, double b);
// Distance from b forward (counter-clockwise) to a, [0, 360).
double arcdiffAbs2(double a, double b);

}

namespace Module1 {
// Longitude under the point (px, py) of a wheel centred at (cx, cy), pixels
// with y growing downwards, the ascendant `asc` on the left horizontal and
// longitudes growing counter-clockwise. Result in [0, 360).
double GetTKGrad(int cx, int cy, int px, int py, double asc);
}
