#pragma once
// A shape of the drawing layer: an oval, a rectangle or a rounded rectangle
// anchored at its centre, or a text anchored with its horizontal middle and its
// baseline on the position. The shape is drawn at an offset added to its
// position. `scale` enlarges width, height, corner sizes, outline width and
// font size together; the position itself is not scaled.

#include <QColor>
#include <QString>

struct Shape {
    enum class Kind { Oval, Rect, RoundRect, Text };

    Kind kind = Kind::Oval;
    double x = 0; // Device units: centre, or text anchor (middle of the baseline)
    double y = 0;
    double width = 0; // Before scaling
    double height = 0;
    double scale = 1;

    QColor fillColor = Qt::white;
    double fillOpacity = 100; // Percent, 0 = no fill
    QColor borderColor = Qt::black;
    double borderOpacity = 100; // Percent, 0 = no outline
    double borderWidth = 1; // Before scaling, 0 = no outline

    double cornerWidth = 0; // Rounded rectangles: ellipse of one corner, before scaling
    double cornerHeight = 0;
    int cornerSegments = 0; // Line segments per corner arc (smoothness of a polygonal outline)

    QString text; // Text shapes
    QString fontName;
    double fontSize = 12; // Points of the design page (= device units at scale 1)
    bool bold = false;
    double rotation = 0; // Radians, positive turns clockwise on the screen

    static Shape oval(double x, double y, double w, double h)
    {
        Shape s;
        s.kind = Kind::Oval;
        s.x = x;
        s.y = y;
        s.width = w;
        s.height = h;
        return s;
    }
    static Shape rect(double x, double y, double w, double h)
    {
        Shape s = oval(x, y, w, h);
        s.kind = Kind::Rect;
        return s;
    }
    static Shape roundRect(double x, double y, double w, double h, double cornerW, double cornerH)
    {
        Shape s = oval(x, y, w, h);
        s.kind = Kind::RoundRect;
        s.cornerWidth = cornerW;
        s.cornerHeight = cornerH;
        return s;
    }
    static Shape textShape(const QString& text, double x, double y, const QString& font, double size)
    {
        Shape s;
        s.kind = Kind::Text;
        s.x = x;
        s.y = y;
        s.text = text;
        s.fontName = font;
        s.fontSize = size;
        s.fillColor = Qt::black;
        s.borderOpacity = 0;
        return s;
    }
};
