/*
 * A focusable colour square tied by index to one entry of the swatch table: it paints that
 * setting's current colour, draws a highlight ring while it has the focus, takes the focus when
 * the mouse enters, and reports left-button presses through pressed().
 */
#include "settings/ui/ColourSwatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

ColourSwatch::ColourSwatch(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(QLatin1String(swatch().name));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

const ColourSwatches::Swatch& ColourSwatch::swatch() const
{
    // m_index must lie within the swatch table; it is not checked here.
    return ColourSwatches::swatches()[size_t(m_index)];
}

QColor ColourSwatch::colour() const
{
    // The table entry holds a pointer to a member of the colour settings, read on every call, so
    // the square follows later changes.
    return QColor::fromRgb(QRgb(m1().colors.*(swatch().colour)));
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    // The whole square in the colour, no frame of another colour.
    p.fillRect(rect().adjusted(kRing, kRing, -kRing, -kRing), colour());
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(kRing);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A 2-wide pen centred one point inside the edge covers the margin the fill left.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void ColourSwatch::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setFocus(Qt::MouseFocusReason);
}

void ColourSwatch::mousePressEvent(QMouseEvent* event)
{
    // Only the left button asks for a colour; other buttons go on to the base handling.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit pressed(this);
}

void ColourSwatch::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Only a repaint is needed here, because paintEvent draws the ring from hasFocus().
    update();
}

void ColourSwatch::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
