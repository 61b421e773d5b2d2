#pragma once
// Size and scale of the chart window, as plain numbers. All lengths are screen
// points (Qt logical pixels); "height" is the height of the window's own area
// below a menu bar that sits inside the window.
//
// The chart page is 916 x 636 design units. It is drawn into the canvas, which
// starts 70 points below the window's top edge and reaches 4 points below its
// bottom edge, so the canvas is always the window height less 66. On screen the
// page scale follows the height only and the width follows the scale.

#include <QRect>

namespace HoroskopGeometry {

constexpr int kPageWidth = 916; // w: design width of the page
constexpr int kBaseHeight = 690; // h: window height at which the scale is exactly 1
constexpr int kDesignHeight = 702; // window height of the design
constexpr int kCanvasTop = 70;
constexpr int kCanvasMargin = 66; // window height less canvas height
constexpr int kMinWidth = 305;
constexpr int kMinHeight = 262;
constexpr int kMaxWidth = 9160;
constexpr int kMaxHeight = 7020;
constexpr int kScreenBottomGap = 40; // a restored window stays this much shorter than the screen

// skalFaktor: the smaller of vmax and (height - 66) / (h - 66).
double scaleFactor(int windowHeight, double vmax, int h = kBaseHeight);
// Window width for a scale: the whole part of w x scale + 1.
int widthForScale(double scale, int w = kPageWidth);
// vmax: the available screen height divided by h.
double maxScale(int availableHeight, int h = kBaseHeight);

struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a window stored as (left, top, width, height) goes on a screen whose
// available area is `available`: the height is cut to the available height less
// 40 (a stored height below the minimum gives the minimum), the width follows
// the height by w2h, and the window is moved onto the available area so that
// its title bar is on the screen whatever was stored. The stored width has no
// effect.
Placement fitToScreen(
    int left, int top, int width, int height, const QRect& available, double w2h, int minHeight = kMinHeight);

}
