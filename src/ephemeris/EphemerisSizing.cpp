/*
 * Computes the ephemeris window's place, size and drawing scale from screen figures as plain
 * numbers for the window to apply. SetWindSize clamps and places the window, scaleOf turns its
 * content height into pixels per design unit, and canvas2Rect lays out the ruler canvas at that
 * scale.
 */
#include "ephemeris/EphemerisSizing.h"

#include "ephemeris/EphemerisPage.h"

#include <algorithm>
#include <cmath>

namespace EphemerisSizing {

double w2h()
{
    return double(kRefWidth) / double(kRefHeight);
}

double vmax(int screenHeight)
{
    return double(screenHeight) / double(kRefHeight) + 4.0;
}

int windowHeight(int height, int availableHeight)
{
    const int limit = availableHeight - kScreenGap;
    // Example: an available height of 480 gives a limit of 460, below 472, so the window gets 460;
    // max(1, …) keeps the height positive on tiny screens.
    if (limit < kMinHeight)
        return std::max(1, limit);
    return std::min(limit, std::max(kMinHeight, height));
}

QRect SetWindSize(const QRect& wanted, const QRect& available)
{
    const int h = windowHeight(wanted.height(), available.height());
    // Height 595 gives width 840; height 472 gives 666.35…, truncated to 666.
    const int w = int(std::trunc(h * w2h()));
    return QRect(std::max(available.left(), wanted.left()), std::max(available.top(), wanted.top()), w, h);
}

double scaleOf(int height, double vmaxValue)
{
    // Example: content height 605 gives (605 − 50) / 555 = 1.0; vmax caps very tall windows.
    return std::min(vmaxValue, double(height - kControlStrip) / double(EphemerisGraph::kPageHeight));
}

int canvas2WindowTop(double s)
{
    return int(std::trunc(kControlStrip + kControlStrip * s));
}

QRect canvas2Rect(QSize canvas1, double s)
{
    const int top = canvas2WindowTop(s) - kControlStrip;
    // At s = 1 a canvas of 840 × 555 gives a ruler canvas at top 50, 768 wide and 464 high.
    const int height = int(std::trunc(canvas1.height() - 91 * s));
    const int width = int(std::trunc(canvas1.width() - 72 * s));
    return QRect(0, top, std::max(0, width), std::max(0, height));
}

}
