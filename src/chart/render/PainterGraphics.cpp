/*
 * Implements the Graphics drawing calls on a QPainter: one it creates on a device and ends itself,
 * or one the caller has begun and keeps. Each primitive first sets pen, brush and opacity from the
 * present Graphics state through applyPen, and text calls also set the font through ChartFonts at
 * the device's vertical logical dpi, so a state change takes effect on the next call. drawShape
 * and drawImage instead save and restore the painter around their own colours, frame and full
 * opacity.
 */
#include "chart/render/PainterGraphics.h"

#include "chart/render/ChartFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Scales the colour's own alpha by the percentage clamped to 0..100: alpha 1.0 at 40 gives 0.4,
// and 150 counts as 100.
QColor withOpacity(QColor c, double percent)
{
    c.setAlphaF(std::clamp(percent, 0.0, 100.0) / 100.0 * c.alphaF());
    return c;
}

}

PainterGraphics::PainterGraphics(QPaintDevice* device)
    : m_own(std::make_unique<QPainter>(device))
    , m_painter(m_own.get())
{
    setup();
}

PainterGraphics::PainterGraphics(QPainter* painter)
    : m_painter(painter)
{
    setup();
}

PainterGraphics::~PainterGraphics()
{
    // Only the painter made here is ended; a painter passed in stays active for its caller.
    if (m_own && m_own->isActive())
        m_own->end();
}

QImage PainterGraphics::newPicture(int w, int h, const QColor& background)
{
    // A zero or negative size becomes one pixel; the fill is skipped when the image could not be
    // allocated, and the null image is returned.
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    if (!img.isNull())
        img.fill(background);
    return img;
}

void PainterGraphics::setup()
{
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

int PainterGraphics::width() const
{
    return m_painter->device() ? m_painter->device()->width() : 0;
}

int PainterGraphics::height() const
{
    return m_painter->device() ? m_painter->device()->height() : 0;
}

int PainterGraphics::dpi() const
{
    // Without a device, fonts are sized as on the 72-per-inch design page.
    return m_painter->device() ? m_painter->device()->logicalDpiY() : 72;
}

void PainterGraphics::applyPen()
{
    // A line is at least one device pixel wide (a pen width of s rounded can be 0).
    QPen pen(color(), std::max(1.0, penWidth()), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    // Transparency is a percentage, 0 opaque and 100 invisible: 25 gives opacity 0.75. The opacity
    // stays on the painter until the next applyPen.
    m_painter->setOpacity(1.0 - std::clamp(transparency(), 0.0, 100.0) / 100.0);
}

void PainterGraphics::applyFont()
{
    m_painter->setFont(ChartFonts::font(fontName(), fontSize(), bold(), dpi()));
}

void PainterGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    applyPen();
    m_painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterGraphics::drawLines(const QLineF* lines, qsizetype count)
{
    if (count <= 0)
        return;
    // Each line through its own call, as drawLine draws it; only the pen is
    // set once for all.
    applyPen();
    for (qsizetype i = 0; i < count; ++i)
        m_painter->drawLine(lines[i]);
}

void PainterGraphics::drawRect(double x, double y, double w, double h)
{
    applyPen();
    m_painter->drawRect(QRectF(x, y, w, h));
}

void PainterGraphics::fillRect(double x, double y, double w, double h)
{
    applyPen();
    // Fills with color() directly; applyPen is still needed for the opacity.
    m_painter->fillRect(QRectF(x, y, w, h), color());
}

void PainterGraphics::drawOval(double x, double y, double w, double h)
{
    applyPen();
    m_painter->drawEllipse(QRectF(x, y, w, h));
}

void PainterGraphics::fillOval(double x, double y, double w, double h)
{
    applyPen();
    // The pen is removed after applyPen, so the fill gets no outline that would widen it by half a
    // pen width.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(color());
    m_painter->drawEllipse(QRectF(x, y, w, h));
}

void PainterGraphics::drawPolygon(const QPolygonF& points)
{
    applyPen();
    m_painter->drawPolygon(points);
}

void PainterGraphics::fillPolygon(const QPolygonF& points)
{
    applyPen();
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(color());
    m_painter->drawPolygon(points);
}

void PainterGraphics::drawString(const QString& text, double x, double y, double maxWidth)
{
    if (text.isEmpty())
        return;
    applyPen();
    applyFont();
    QString shown = text;
    // A maxWidth of 0 or less draws the whole text; otherwise the text is cut at the right with an
    // ellipsis to fit.
    if (maxWidth > 0) {
        const QFontMetricsF fm(m_painter->font(), m_painter->device());
        shown = fm.elidedText(text, Qt::ElideRight, maxWidth);
    }
    m_painter->drawText(QPointF(x, y), shown);
}

void PainterGraphics::drawStringRight(const QString& text, double x, double y)
{
    if (text.isEmpty())
        return;
    // Measured with the same font that applyFont sets, so the text's right end lands at x.
    drawString(text, x - textWidth(text), y);
}

double PainterGraphics::textWidth(const QString& text) const
{
    const QFont f = ChartFonts::font(fontName(), fontSize(), bold(), dpi());
    return QFontMetricsF(f, m_painter->device()).horizontalAdvance(text);
}

void PainterGraphics::drawShape(const Shape& s, double dx, double dy)
{
    m_painter->save();
    // Shapes ignore the transparency state left by applyPen; only their own opacities apply.
    m_painter->setOpacity(1.0);
    m_painter->translate(s.x + dx, s.y + dy);
    // The rotation is in radians and turns about the shape's point, since the translation comes
    // first.
    if (s.rotation != 0)
        m_painter->rotate(s.rotation * 180.0 / M_PI);

    if (s.kind == Shape::Kind::Text) {
        if (!s.text.isEmpty()) {
            const QFont f = ChartFonts::font(s.fontName, s.fontSize * s.scale, s.bold, dpi());
            const double w = QFontMetricsF(f, m_painter->device()).horizontalAdvance(s.text);
            m_painter->setFont(f);
            m_painter->setPen(QPen(withOpacity(s.fillColor, s.fillOpacity)));
            // The text is centred horizontally on the shape's point, with its baseline there.
            m_painter->drawText(QPointF(-w / 2.0, 0), s.text);
        }
        m_painter->restore();
        return;
    }

    const double w = s.width * s.scale;
    const double h = s.height * s.scale;
    // The rectangle is centred on the origin, so scale grows the shape about its point.
    const QRectF r(-w / 2.0, -h / 2.0, w, h);
    const double bw = s.borderWidth * s.scale;
    // A scaled border width of 0 or a border opacity of 0 draws no outline.
    if (bw > 0 && s.borderOpacity > 0)
        m_painter->setPen(
            QPen(withOpacity(s.borderColor, s.borderOpacity), bw, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    else
        m_painter->setPen(Qt::NoPen);
    if (s.fillOpacity > 0)
        m_painter->setBrush(withOpacity(s.fillColor, s.fillOpacity));
    else
        m_painter->setBrush(Qt::NoBrush);

    switch (s.kind) {
    case Shape::Kind::Oval:
        m_painter->drawEllipse(r);
        break;
    case Shape::Kind::Rect:
        m_painter->drawRect(r);
        break;
    case Shape::Kind::RoundRect:
        // Qt takes radii, so each is half the scaled corner width or height.
        m_painter->drawRoundedRect(r, s.cornerWidth * s.scale / 2.0, s.cornerHeight * s.scale / 2.0, Qt::AbsoluteSize);
        break;
    case Shape::Kind::Text:
        break;
    }
    m_painter->restore();
}

void PainterGraphics::drawImage(const QImage& image, const QRectF& target)
{
    if (image.isNull())
        return;
    m_painter->save();
    m_painter->setOpacity(1.0);
    // The whole image is scaled into target.
    m_painter->drawImage(target, image, QRectF(image.rect()));
    m_painter->restore();
}

void PainterGraphics::setClipRect(const QRectF& rect)
{
    m_painter->setClipRect(rect);
}

void PainterGraphics::clearClip()
{
    // Turns off any clip, whether set by setClipRect or through painter() directly.
    m_painter->setClipping(false);
}
