#pragma once
// Placement and look of the settings window's controls. Positions of the
// design are window points (72 per inch, used as pixels); a page of the tab
// panel starts kPageLeft to the right of and kPageTop below the window's
// corner (the tab panel's place, its frame and its tab bar).

#include <QPainter>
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

// The control's font at `size` pixels (design points used as pixels).
inline void setPixelSize(QWidget* w, int size)
{
    QFont f = w->font();
    f.setPixelSize(size);
    w->setFont(f);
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
