#pragma once
// Size and scale of the ephemeris window, as plain numbers. The window keeps
// the ratio 840 : 595 of its reference size; its height (the content below
// the menu bar) sets the drawing scale of the graph page of 840 × 555 design
// units drawn below the 50-point strip of controls. Lengths are screen pixels.

#include <QRect>
#include <QSize>

namespace EphemerisSizing {

inline constexpr int kRefWidth = 840;
inline constexpr int kRefHeight = 595;
inline constexpr int kDesignWidth = 840;
inline constexpr int kDesignHeight = 660;
inline constexpr int kMinWidth = 600;
inline constexpr int kMinHeight = 472;
inline constexpr int kMaxWidth = 3360;
inline constexpr int kMaxHeight = 2640;
inline constexpr int kControlStrip = 50; // the controls above the graph
inline constexpr int kScreenGap = 20; // a window stays this much lower than the screen

// Width over height, 840 / 595.
double w2h();
// The upper limit of the scale on a screen of this height: height / 595 + 4.
double vmax(int screenHeight);

// The window's height for a wanted height on a screen whose available height
// is `availableHeight`: at least the minimum, at most the available height
// less 20. A screen lower than the minimum plus 20 gets the available height
// less 20, so that applying the rule again changes nothing.
int windowHeight(int height, int availableHeight);
// The window's place and size for a wanted rectangle: left and top at least
// the available area's, the height by windowHeight(), the width from the
// height by the ratio (truncated), whatever the wanted width.
QRect SetWindSize(const QRect& wanted, const QRect& available);

// Pixels per design unit at a window (content) height: (height − 50) / 555,
// at most vmax.
double scaleOf(int height, double vmax);

// The ruler canvas inside the graph canvas (which starts 50 below the window
// top): its top in window coordinates is 50 + 50 × s, its height the graph
// canvas's less 91 × s, its width less 72 × s, all truncated. The rectangle
// returned is in the graph canvas's coordinates.
QRect canvas2Rect(QSize canvas1, double s);
// The same top in window coordinates (the ruler's dead band ends there).
int canvas2WindowTop(double s);

}
