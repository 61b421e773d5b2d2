#pragma once
// A drawing layer that records every call with the state it was drawn in, so
// tests check the exact numbers of a drawing (radii, angles, sizes, colours)
// instead of comparing pixels. Text widths come from the real fonts at the
// given size, as the QPainter back-end measures them on a 72-dpi target.

#include "chart/render/Graphics.h"

#include <QFont>
#include <QImage>
#include <QList>

struct DrawOp {
    enum class Type { Line, Rect, FillRect, Oval, FillOval, Polygon, FillPolygon, Text, Shape, Image, Clip, ClearClip };
    enum class Align { Left, Right };

    Type type = Type::Line;
    QLineF line; // Line
    QRectF rect; // Rect, FillRect, Oval, FillOval, Image (target), Clip
    QPolygonF polygon; // Polygon, FillPolygon
    // Text: the text as asked, the text as drawn (shortened with an ellipsis when
    // it exceeded maxWidth), the left x of the drawn text, the anchor x as given
    // (left end, or right end for Align::Right), the baseline y.
    QString text;
    QString shownText;
    double x = 0;
    double anchorX = 0;
    double y = 0;
    double maxWidth = 0;
    Align align = Align::Left;
    ::Shape shape; // Shape: as given
    double dx = 0; // Shape offset
    double dy = 0;
    QSize imageSize;

    // State of the context when the call was made.
    QColor color;
    double penWidth = 0;
    double transparency = 0;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
};

class RecordingGraphics : public Graphics {
public:
    explicit RecordingGraphics(int width = 916, int height = 636);

    int width() const override { return m_width; }
    int height() const override { return m_height; }

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x, double y, double w, double h) override;
    void fillRect(double x, double y, double w, double h) override;
    void drawOval(double x, double y, double w, double h) override;
    void fillOval(double x, double y, double w, double h) override;
    void drawPolygon(const QPolygonF& points) override;
    void fillPolygon(const QPolygonF& points) override;
    void drawString(const QString& text, double x, double y, double maxWidth = 0) override;
    void drawStringRight(const QString& text, double x, double y) override;
    double textWidth(const QString& text) const override;
    void drawShape(const ::Shape& shape, double dx = 0, double dy = 0) override;
    void drawImage(const QImage& image, const QRectF& target) override;
    void setClipRect(const QRectF& rect) override;
    void clearClip() override;

    const QList<DrawOp>& ops() const { return m_ops; }
    QList<DrawOp> ops(DrawOp::Type type) const;
    QList<DrawOp> lines() const { return ops(DrawOp::Type::Line); }
    QList<DrawOp> texts() const { return ops(DrawOp::Type::Text); }
    // Shapes of one kind, in drawing order.
    QList<DrawOp> shapes(::Shape::Kind kind) const;
    void clear() { m_ops.clear(); }

private:
    DrawOp op(DrawOp::Type type) const;
    QFont currentFont() const;

    int m_width;
    int m_height;
    QImage m_measure;
    QList<DrawOp> m_ops;
};
