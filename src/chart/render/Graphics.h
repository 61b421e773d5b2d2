#pragma once
// The drawing layer of the chart page. Every routine that draws the page, the
// wheel or a table draws through this interface, so one routine serves the
// screen picture, the printer page, PDF, the exported PNG and the tests.
//
// Coordinates are device units (pixels of the target); callers multiply design
// units by the page scale themselves. Font sizes are points of the design page
// at 72 per inch, i.e. a size of 12 draws a 12-device-unit em on any target:
// the QPainter back-end converts to the target's resolution.
//
// The state (colour, pen width, transparency, font name, size, bold) lives in
// the context and stays as the last routine set it. Primitives (lines,
// rectangles, ovals, polygons, strings) use that state; shapes carry their own
// colours and opacities and ignore the transparency.

#include "chart/render/Shape.h"

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class Graphics {
public:
    virtual ~Graphics() = default;

    // Size of the target in device units.
    virtual int width() const = 0;
    virtual int height() const = 0;

    void setColor(const QColor& c) { m_color = c; }
    QColor color() const { return m_color; }
    // Device units; lines are at least one device pixel wide.
    void setPenWidth(double w) { m_penWidth = w; }
    double penWidth() const { return m_penWidth; }
    // Percent, 0 (opaque) to 100 (invisible); applies to primitives only.
    void setTransparency(double percent) { m_transparency = percent; }
    double transparency() const { return m_transparency; }
    // A font name of the program: "System", "Courier", the glyph font or any
    // installed family.
    void setFontName(const QString& name) { m_fontName = name; }
    QString fontName() const { return m_fontName; }
    // Points at 72 per inch; fractional sizes are kept as given.
    void setFontSize(double points) { m_fontSize = points; }
    double fontSize() const { return m_fontSize; }
    void setBold(bool b) { m_bold = b; }
    bool bold() const { return m_bold; }

    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawRect(double x, double y, double w, double h) = 0;
    virtual void fillRect(double x, double y, double w, double h) = 0;
    virtual void drawOval(double x, double y, double w, double h) = 0;
    virtual void fillOval(double x, double y, double w, double h) = 0;
    virtual void drawPolygon(const QPolygonF& points) = 0;
    virtual void fillPolygon(const QPolygonF& points) = 0;

    // Text from a left x on baseline y. maxWidth > 0 shortens a wider text to
    // one line ending in an ellipsis.
    virtual void drawString(const QString& text, double x, double y, double maxWidth = 0) = 0;
    // Text that ends at x (starts at x minus its width), on baseline y.
    virtual void drawStringRight(const QString& text, double x, double y) = 0;
    // Advance width of text in the current font and size, device units.
    virtual double textWidth(const QString& text) const = 0;

    // A shape at its own position plus (dx, dy).
    virtual void drawShape(const Shape& shape, double dx = 0, double dy = 0) = 0;

    // Scaled picture drawing: the whole image into the target rectangle.
    virtual void drawImage(const QImage& image, const QRectF& target) = 0;

    virtual void setClipRect(const QRectF& rect) = 0;
    virtual void clearClip() = 0;

private:
    QColor m_color = Qt::black;
    double m_penWidth = 1;
    double m_transparency = 0;
    QString m_fontName = QStringLiteral("System");
    double m_fontSize = 12;
    bool m_bold = false;
};
