/*
 * Records drawing calls instead of rendering them. Each call builds a DrawOp through op(), which
 * copies the colour, pen, transparency and font in force, adds its own geometry or text, and
 * appends it to m_ops in call order. Text widths and shortened texts are measured on a 1 × 1 image
 * at 72 dpi. The query methods return the recorded ops filtered by type or by shape kind.
 */
#include "chart/render/RecordingGraphics.h"

#include "chart/render/ChartFonts.h"

#include <QFontMetricsF>

// m_measure only serves as the paint device for font metrics and is never drawn on; 2835 dots per
// metre times 0.0254 gives 72.009, which Qt reports as a logical dpi of 72.
RecordingGraphics::RecordingGraphics(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_measure(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    // Text is measured as on a 72-dpi target: a size of n gives an n-unit em.
    m_measure.setDotsPerMeterX(2835);
    m_measure.setDotsPerMeterY(2835);
}

QFont RecordingGraphics::currentFont() const
{
    // Built anew from the state at each call, so a measurement uses the font set when it is made.
    return ChartFonts::font(fontName(), fontSize(), bold(), m_measure.logicalDpiY());
}

DrawOp RecordingGraphics::op(DrawOp::Type type) const
{
    // Callers fill in the geometry of the call; everything else is the state snapshot.
    DrawOp o;
    o.type = type;
    o.color = color();
    o.penWidth = penWidth();
    o.transparency = transparency();
    o.fontName = fontName();
    o.fontSize = fontSize();
    o.bold = bold();
    return o;
}

void RecordingGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    DrawOp o = op(DrawOp::Type::Line);
    o.line = QLineF(x1, y1, x2, y2);
    m_ops.append(o);
}

void RecordingGraphics::drawRect(double x, double y, double w, double h)
{
    DrawOp o = op(DrawOp::Type::Rect);
    o.rect = QRectF(x, y, w, h);
    m_ops.append(o);
}

void RecordingGraphics::fillRect(double x, double y, double w, double h)
{
    DrawOp o = op(DrawOp::Type::FillRect);
    o.rect = QRectF(x, y, w, h);
    m_ops.append(o);
}

void RecordingGraphics::drawOval(double x, double y, double w, double h)
{
    DrawOp o = op(DrawOp::Type::Oval);
    o.rect = QRectF(x, y, w, h);
    m_ops.append(o);
}

void RecordingGraphics::fillOval(double x, double y, double w, double h)
{
    DrawOp o = op(DrawOp::Type::FillOval);
    o.rect = QRectF(x, y, w, h);
    m_ops.append(o);
}

void RecordingGraphics::drawPolygon(const QPolygonF& points)
{
    DrawOp o = op(DrawOp::Type::Polygon);
    o.polygon = points;
    m_ops.append(o);
}

void RecordingGraphics::fillPolygon(const QPolygonF& points)
{
    DrawOp o = op(DrawOp::Type::FillPolygon);
    o.polygon = points;
    m_ops.append(o);
}

void RecordingGraphics::drawString(const QString& text, double x, double y, double maxWidth)
{
    DrawOp o = op(DrawOp::Type::Text);
    o.text = text;
    o.shownText = text;
    // Only a positive maxWidth shortens the text; elidedText returns the text unchanged when it
    // fits, so shownText equals text then.
    if (maxWidth > 0) {
        const QFontMetricsF fm(currentFont(), &m_measure);
        o.shownText = fm.elidedText(text, Qt::ElideRight, maxWidth);
    }
    o.x = x;
    // For left-aligned text the drawn left end and the anchor are the same.
    o.anchorX = x;
    o.y = y;
    o.maxWidth = maxWidth;
    m_ops.append(o);
}

void RecordingGraphics::drawStringRight(const QString& text, double x, double y)
{
    DrawOp o = op(DrawOp::Type::Text);
    o.text = text;
    o.shownText = text;
    // The left end comes from the width in the current font: anchor 200 and width 48 give x 152.
    o.x = x - textWidth(text);
    o.anchorX = x;
    o.y = y;
    o.align = DrawOp::Align::Right;
    m_ops.append(o);
}

double RecordingGraphics::textWidth(const QString& text) const
{
    return QFontMetricsF(currentFont(), &m_measure).horizontalAdvance(text);
}

void RecordingGraphics::drawShape(const ::Shape& shape, double dx, double dy)
{
    DrawOp o = op(DrawOp::Type::Shape);
    o.shape = shape;
    o.dx = dx;
    o.dy = dy;
    m_ops.append(o);
}

void RecordingGraphics::drawImage(const QImage& image, const QRectF& target)
{
    DrawOp o = op(DrawOp::Type::Image);
    o.rect = target;
    // Only the size of the image is kept, not its pixels.
    o.imageSize = image.size();
    m_ops.append(o);
}

void RecordingGraphics::setClipRect(const QRectF& rect)
{
    // The clip is recorded, not applied: later ops are stored unclipped.
    DrawOp o = op(DrawOp::Type::Clip);
    o.rect = rect;
    m_ops.append(o);
}

void RecordingGraphics::clearClip()
{
    m_ops.append(op(DrawOp::Type::ClearClip));
}

// Copies the matching ops, keeping drawing order.
QList<DrawOp> RecordingGraphics::ops(DrawOp::Type type) const
{
    QList<DrawOp> out;
    for (const DrawOp& o : m_ops)
        if (o.type == type)
            out.append(o);
    return out;
}

QList<DrawOp> RecordingGraphics::shapes(::Shape::Kind kind) const
{
    QList<DrawOp> out;
    // The type is tested first, since ops of other types hold a default shape.
    for (const DrawOp& o : m_ops)
        if (o.type == DrawOp::Type::Shape && o.shape.kind == kind)
            out.append(o);
    return out;
}
