/*
 * Wrapping steps of the frame layout number, one step per call.
 */
#include "chart/window/FrameLayouts.h"

#include <algorithm>

namespace FrameLayouts {

int stepDown(int n, int maxLayout)
{
    n = std::max(n - 1, -1);
    return n < 0 ? maxLayout : n;
}

int stepUp(int n, int maxLayout)
{
    // With maxLayout 6, an input of 5 becomes 6, which is returned as 0, so stepUp never returns
    // 6.
    n = std::min(n + 1, maxLayout);
    return n == maxLayout ? 0 : n;
}

int arrowKeys(int n, bool downHeld, bool upHeld, int maxLayout)
{
    if (downHeld) {
        --n;
        if (n < 0)
            n = maxLayout;
    }
    // When both keys are held they cancel: 3 goes down to 2, then back up to 3.
    if (upHeld) {
        ++n;
        if (n > maxLayout)
            n = 0;
    }
    return n;
}

}
