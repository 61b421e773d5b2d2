#pragma once
// The drawing layer on a QPainter: a QImage (screen picture, exported PNG), a
// QPrinter page or a QPdfWriter. Font sizes are converted from the 72-per-inch
// design page to the target's resolution, so a QImage at the default 96 dpi
// draws a 12-point text with a 12-pixel em, as does a 600 dpi printer page
// drawn at its own device scale.

#include "chart/render/Graphics.h"

#include <QLineF>

#include <memory>

class QPainter;
class QPaintDevice;

class PainterGraphics : public Graphics {
public:
    // Paints on `device` with a painter of its own (ended on destruction).
    explicit PainterGraphics(QPaintDevice* device);
    // Paints with a painter the caller has begun and keeps.
    explicit PainterGraphics(QPainter* painter);
    ~PainterGraphics() override;
    PainterGraphics(const PainterGraphics&) = delete;
    PainterGraphics& operator=(const PainterGraphics&) = delete;

    // A white picture for the chart page of w × h device units.
    static QImage newPicture(int w, int h, const QColor& background = Qt::white);

    int width() const override;
    int height() const override;

    void drawLine(double x1, double y1, double x2, double y2) override;
    // Lines in the present state, each as drawLine draws it, the pen set once.
    void drawLines(const QLineF* lines, qsizetype count);
    void drawRect(double x, double y, double w, double h) override;
    void fillRect(double x, double y, double w, double h) override;
    void drawOval(double x, double y, double w, double h) override;
    void fillOval(double x, double y, double w, double h) override;
    void drawPolygon(const QPolygonF& points) override;
    void fillPolygon(const QPolygonF& points) override;
    void drawString(const QString& text, double x, double y, double maxWidth = 0) override;
    void drawStringRight(const QString& text, double x, double y) override;
    double textWidth(const QString& text) const override;
    void drawShape(const Shape& shape, double dx = 0, double dy = 0) override;
    void drawImage(const QImage& image, const QRectF& target) override;
    void setClipRect(const QRectF& rect) override;
    void clearClip() override;

    QPainter* painter() const { return m_painter; }

private:
    void setup();
    void applyPen();
    void applyFont();
    int dpi() const;

    std::unique_ptr<QPainter> m_own;
    QPainter* m_painter = nullptr;
};
