#pragma once
// The ephemeris graph page: 840 × 555 design units drawn at a scale s (pixels
// per unit). buildPage() lays the page out as a list of items (lines, boxes,
// texts, glyphs) in drawing order, from its inputs only; paintPage() draws the
// items through the drawing layer, so the screen picture, the exported
// pictures, the printed page and the tests share one layout. Building and
// painting change no shared state.
//
// Layers from the top: header (chart and period), radix strip (the chart's
// bodies), grid, upper zodiac strip, body lines, plot frame, mirror points,
// lower zodiac strip and house strip (spread 360 only), date labels, and the
// aspect ruler where it was placed (pictures and pages only; on screen it is
// drawn over the picture by the window).
//
// rnd rounds halves away from zero, mod is the floor modulo in [0, b).

#include "chart/render/Shape.h"
#include "ephemeris/EphemerisRun.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class Graphics;
struct ChartState;

struct EphemerisPageInput {
    EphemerisTable table; // epls of the last run
    int ephtyp = 360; // spread: 360, 90 or 45 degrees across the strip
    QVector<bool> cb; // body b drawn when cb[b + 1]; missing entries count as set
    std::array<double, 12> pl {}; // the chart's bodies when the window opened (eph_pl)
    std::array<double, 18> hs {}; // its cusps (eph_hs)
    int lastBody = 10; // the last body of the glyph spreading (11 with the opposite node)
    bool axes = false; // Flg_Axes
    bool mirror = false; // flg_DrawSPPls
    QString headerLeft; // chart kind, names, date
    QString period; // "Zeitraum: ..."
    QStringList dates; // ephdat(0..24)
    QStringList tkz; // sign glyph letters, Aries first
    QString glyphFont; // AstroFont(1)
    // The aspect ruler in a picture or page: placed (Flg_Asp) at (xx, yy) of
    // the ruler canvas of a window drawn at screenScale (org_skf).
    bool ruler = false;
    int rulerX = 0;
    int rulerY = 0;
    double screenScale = 1.0;
    QColor rulerColor = QColor(0x00, 0x80, 0xFF);
};

struct EphemerisItem {
    enum class Kind { Line, Shape, Text, Glyph, Clip, ClearClip };
    enum class Layer { Header, Radix, Grid, UpperStrip, BodyLines, Frame, Mirror, LowerStrip, Houses, Dates, Ruler };

    Kind kind = Kind::Line;
    Layer layer = Layer::Header;
    // Line: from (x1, y1) to (x2, y2); Text: left end x1, baseline y1;
    // Glyph: centre x1, y1. Pixels of the view whose origin is (ox, oy).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double ox = 0, oy = 0;
    QColor color = Qt::black;
    double pen = 1;
    ::Shape shape; // Shape (boxes and centred texts), Clip (its rect as x, y, w, h)
    QString text; // Text
    QString font;
    double fontSize = 0;
    int body = -1; // Glyph and body-line items
    int pass = -1; // body lines: the pass (pixels shifted right)
    int glyphSize = 0;
    bool transit = false;
    double scale = 1; // Glyph
};

Q_DECLARE_TYPEINFO(EphemerisItem, Q_RELOCATABLE_TYPE);

struct EphemerisPage {
    QList<EphemerisItem> items;
    QList<EphemerisItem> layer(EphemerisItem::Layer l) const;
    QList<EphemerisItem> lines(EphemerisItem::Layer l) const;
    QStringList texts(EphemerisItem::Layer l) const; // texts of Text items and text shapes
};

namespace EphemerisGraph {

inline constexpr int kPageWidth = 840;
inline constexpr int kPageHeight = 555;
// The high-resolution picture: 844 × 559 units at scale 4.
inline constexpr int kPictWidth = 844;
inline constexpr int kPictHeight = 559;
inline constexpr double kPictScale = 4.0;

// Colours of the body lines, Sun to the lunar node.
QColor bodyColor(int body);

// Passes of the body lines at scale s: p = 0, 1, ... while p <= s.
int passCount(double s);

// The mirror points: |360 − λ| mod spread for the twelve longitudes.
std::array<double, 12> Calc_SpPts(const std::array<double, 12>& points, int spread);
// Strip position of a longitude at d units per degree: rnd(λ × d × s) mod (spread × d × s).
double plFakt(double longitude, double d, int spread, double s);

// The aspect ruler at (x, y) of the ruler canvas, at scale c. On screen
// (forPage false) it is in ruler-canvas pixels; for a picture or page the
// point is carried from the screen (drawn at screenScale) onto the page.
QList<EphemerisItem> moveAsp(
    int x, int y, double c, int spread, const QColor& colour, bool forPage, double screenScale);

// The whole page at scale s.
EphemerisPage buildPage(const EphemerisPageInput& in, double s);

// Draws items through g; glyphs through the chart's glyph drawing (colours
// and glyph letters of `state`). Lines are drawn without smoothing, so a line
// of one pixel covers one pixel column.
void paintItems(Graphics& g, const QList<EphemerisItem>& items, const ChartState& state);

}
