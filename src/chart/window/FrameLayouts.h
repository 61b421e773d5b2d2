#pragma once
// Stepping the frame layout number (0 to 6) in the chart window's
// frame-layout view: the arrows and the held arrow keys.

namespace FrameLayouts {

constexpr int kMaxLayout = 6;

// Down arrow: 6, 5 .. 0, 6.
int stepDown(int n, int maxLayout = kMaxLayout);
// Up arrow: 0, 1 .. 5, 0 (6 is reached only downwards).
int stepUp(int n, int maxLayout = kMaxLayout);
// Held arrow keys at one poll: down first, then up; each wraps within 0..6.
int arrowKeys(int n, bool downHeld, bool upHeld, int maxLayout = kMaxLayout);

}
