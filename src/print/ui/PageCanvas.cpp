/*
 * Draws the page picture stretched over the whole widget, plus a dotted frame while focused. Every
 * press and Qt double click goes through one path that asks the click detector, timed by `clock`,
 * whether it completes a double click.
 */
#include "print/ui/PageCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

PageCanvas::PageCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_elapsed.start();
    clock = [this] { return m_elapsed.elapsed(); };
}

void PageCanvas::paintEvent(QPaintEvent*)
{
    const QImage image = picture ? picture() : QImage();
    QPainter p(this);
    if (!image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Source and target rectangles differ in size whenever the canvas was resized for another
        // page scale, so the picture is scaled to fill the canvas.
        p.drawImage(QRectF(rect()), image, QRectF(image.rect()));
    }
    if (hasFocus()) {
        QPen pen(palette().highlight().color());
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the right and bottom edges of the frame fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PageCanvas::mousePressEvent(QMouseEvent* event)
{
    press(event);
}

void PageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here rather than to mousePressEvent, so both go
    // through press and the detector sees every press time.
    press(event);
}

void PageCanvas::press(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_click.press(clock()))
        emit doubleClicked(pos);
    emit pressed(pos);
    event->ignore();
}
