#pragma once
// Look of the settings window's pages. Rectangles of the design are window
// points (72 per inch, used as pixels); a page of the tab panel starts
// kPageLeft to the right of and kPageTop below the window's corner (the tab
// panel's place, its frame and its tab bar), so a page's design form takes
// that corner as its origin.

#include "app/ui/DesignForm.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace SettingsLayout {

inline constexpr int kPageLeft = 16;
inline constexpr int kPageTop = 34;
// A page's size in the fixed window: the tab panel (504 x 471) less its frame
// and tab bar.
inline constexpr QSize kPageSize {500, 435};

// The design form of a page: rows in window points.
inline DesignForm* pageForm(QWidget* page)
{
    return new DesignForm(page, kPageSize, QPoint(kPageLeft, kPageTop));
}

// A page rectangle of a design rectangle in window points (for painting).
inline QRect onPage(const QRect& design)
{
    return design.translated(-kPageLeft, -kPageTop);
}

// Black text on white, the look of the window's text fields.
inline void whiteField(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
}

// The white rounded rectangle that holds a page's controls (a black line,
// corners 16 wide and 16 high), `box` in page points; from a paint event.
inline void paintBox(QWidget* page, const QRect& box)
{
    QPainter p(page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(box.left() + 0.5, box.top() + 0.5, box.width(), box.height()), 8, 8);
}

}
