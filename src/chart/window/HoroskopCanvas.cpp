/*
 * Shows the last chart page handed over by setBackdrop, drawn at the top-left on a white ground,
 * and reports each mouse press as the mouseDown signal before the normal press handling; it never
 * renders the page itself.
 */
#include "chart/window/HoroskopCanvas.h"

#include <QMouseEvent>
#include <QPainter>

HoroskopCanvas::HoroskopCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The white fill covers every pixel, so Qt can skip erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HoroskopCanvas::setBackdrop(const QImage& picture)
{
    m_backdrop = picture;
    update();
}

void HoroskopCanvas::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_backdrop.isNull())
        p.drawImage(0, 0, m_backdrop);
}

void HoroskopCanvas::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint(), event->button(), event->modifiers());
    QWidget::mousePressEvent(event);
}
