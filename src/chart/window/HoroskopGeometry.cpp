/*
 * Plain arithmetic for the chart window's size and scale, with no widget involved: the page scale
 * from the window height, the window width from that scale, and where a stored window lands on a
 * screen.
 */
#include "chart/window/HoroskopGeometry.h"

#include <algorithm>
#include <cmath>

namespace HoroskopGeometry {

double scaleFactor(int windowHeight, double vmax, int h)
{
    // With h = 690 a window 690 high gives (690 - 66) / (690 - 66) = 1, and one 378 high gives 312
    // / 624 = 0.5, unless vmax is smaller.
    const double byHeight = double(windowHeight - kCanvasMargin) / double(h - kCanvasMargin);
    return std::min(vmax, byHeight);
}

int widthForScale(double scale, int w)
{
    // For example, scale 0.5 gives the whole part of 458 + 1, which is 459.
    return int(std::trunc(w * scale + 1.0));
}

double maxScale(int availableHeight, int h)
{
    return double(availableHeight) / double(h);
}

Placement fitToScreen(int left, int top, int width, int height, const QRect& available, double w2h, int minHeight)
{
    Q_UNUSED(width);
    Placement p;
    p.height = std::max(minHeight, height);
    if (height >= minHeight)
        p.height = std::min(available.height() - kScreenBottomGap, height);
    // With 700 available and a stored height of 900, the height becomes 700 - 40 = 660; a stored
    // 200 stays at the minimum 262.
    p.height = std::max(minHeight, p.height);
    p.width = int(std::trunc(p.height * w2h));

    // Keep the whole window on the available area where it fits, else its
    // top-left corner, so the title bar can always be reached.
    const int rightmost = available.x() + available.width() - p.width;
    const int lowest = available.y() + available.height() - p.height;
    p.left = std::max(available.x(), std::min(left, rightmost));
    p.top = std::max(available.y(), std::min(top, lowest));
    return p;
}

}
