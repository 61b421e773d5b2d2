/*
 * Paints the window's last graph picture at the top-left corner, then has the window draw the
 * aspect ruler over it. When no picture exists yet, only the ruler is painted.
 */
#include "ephemeris/ui/EphemerisCanvas.h"

#include "chart/render/PainterGraphics.h"
#include "ephemeris/ui/Ephemeride2.h"

#include <QPainter>

EphemerisCanvas::EphemerisCanvas(Ephemeride2* window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
{
    setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void EphemerisCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& pic = m_window->picture();
    if (!pic.isNull())
        painter.drawImage(0, 0, pic);
    PainterGraphics g(&painter);
    m_window->drawRulerOnScreen(g);
}
