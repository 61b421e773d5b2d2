#pragma once
// Placement of the settings window's controls. Positions of the design are
// window points (72 per inch, used as pixels); a page of the tab panel starts
// kPageLeft to the right of and kPageTop below the window's corner (the tab
// panel's place, its frame and its tab bar).

#include <QRect>
#include <QWidget>

namespace SettingsLayout {

inline constexpr int kPageLeft = 16;
inline constexpr int kPageTop = 34;

// A control placed on its page by its design rectangle in window points.
inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(left - kPageLeft, top - kPageTop, width, height);
}

}
