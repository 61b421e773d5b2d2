/*
 * Builds one ephemeris page as a flat list of drawing items: lines, shapes, texts, planet glyphs
 * and clip marks, each tagged with a layer, and paints such lists onto a Graphics. buildPage makes
 * sure the spread is 360, 90 or 45 degrees, counts the body-line items to reserve space, and then
 * calls the draw functions in a fixed order. Each of them works on a shared Builder whose current
 * layer, colour and pen are stamped onto the next line. Positions are design units multiplied by
 * the scale `s`, so some steps inherit the pen a previous one left. paintItems replays the items
 * in list order, so later layers cover earlier ones.
 */
#include "ephemeris/EphemerisPage.h"

#include "chart/render/GlyphDrawing.h"
#include "chart/render/Graphics.h"
#include "chart/render/PainterGraphics.h"
#include "core/Angles.h"
#include "core/ChartState.h"
#include "engine/GlyphSpreading.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Item = EphemerisItem;
using Layer = EphemerisItem::Layer;

double rnd(double v)
{
    return std::round(v); // halves away from zero
}

// Truncates toward zero, so -0.7 becomes 0, not -1.
double cut(double v)
{
    return std::trunc(v);
}

const QString kSystem = QStringLiteral("System");
const QColor kBlack(0, 0, 0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGridLight(0xF5, 0xF5, 0xF5);
const QColor kGridDark(0xE5, 0xE5, 0xE5);
const QColor kAxis(0xCC, 0x66, 0xFF);
const QColor kMirror(0x66, 0x66, 0x66);
// The graph canvas's top in the window; the dashed mirror axes start 18 units
// below it.
constexpr double kCanvas1Top = 50;

// Collects the items of one page; `pen` is the pen the next line uses, as a
// layer leaves it for the next.
struct Builder {
    // Items are appended in drawing order, and that order is the order they are painted in.
    EphemerisPage page;
    Layer layer = Layer::Header;
    QColor color = kBlack;
    double pen = 1;

    // Stamps the current layer onto the item. Only line() also takes the current colour and pen;
    // boxes and texts bring their own colours.
    Item& add(Item::Kind kind)
    {
        Item& it = page.items.emplace_back();
        it.kind = kind;
        it.layer = layer;
        return it;
    }
    Item& line(double x1, double y1, double x2, double y2)
    {
        Item& it = add(Item::Kind::Line);
        it.x1 = x1;
        it.y1 = y1;
        it.x2 = x2;
        it.y2 = y2;
        it.color = color;
        it.pen = pen;
        return it;
    }
    // A white box with a black border (or none), centred at (cx, cy).
    void box(double cx, double cy, double w, double h, bool border)
    {
        // A zero border opacity draws the box without a visible border while keeping the same
        // shape.
        Item& it = add(Item::Kind::Shape);
        it.shape = Shape::rect(cx, cy, w, h);
        it.shape.fillColor = kWhite;
        it.shape.borderColor = kBlack;
        it.shape.borderOpacity = border ? 100 : 0;
    }
    // A text centred at x on the baseline y.
    void centredText(const QString& text, double x, double y, const QString& font, double size, const QColor& c)
    {
        // The text is kept on the item as well as in the shape, so EphemerisPage::texts finds it
        // even though the item is a Shape.
        Item& it = add(Item::Kind::Shape);
        it.shape = Shape::textShape(text, x, y, font, size);
        it.shape.fillColor = c;
        it.text = text;
        it.font = font;
        it.fontSize = size;
        it.x1 = x;
        it.y1 = y;
    }
    Item& glyph(int body, double x, double y, int size, bool transit, double s)
    {
        Item& it = add(Item::Kind::Glyph);
        it.body = body;
        it.x1 = x;
        it.y1 = y;
        it.glyphSize = size;
        it.transit = transit;
        it.scale = s;
        return it;
    }
};

// Only the full circle spreads crowded glyphs apart. For 90 and 45 degrees the glyphs stay on
// their raw longitudes, and the longitudes wrap later through fmod.
QList<double> spreadGlyphs(const std::array<double, 12>& lon, int spread, int lastBody)
{
    if (spread != 360)
        return QList<double>(lon.begin(), lon.end());
    return GlyphSpreading::getPlGraph(lon, 9, lastBody);
}

// Header: the chart on the left, the period on the right.
void drawHorDaten(Builder& b, const EphemerisPageInput& in, double s)
{
    // Each text's centre is estimated from its length at a quarter of the font size per character.
    // E.g. s = 1, font 12, 20 characters: the left text is centred at 20 * 12 / 4 + 10 = 70, and
    // the right one at 746 - 60 = 686.
    const double y = 24, w = 756, h = 20;
    b.layer = Layer::Header;
    b.box(w / 2 * s, y / 2 * s, w * s, h * s, false);
    const double f = rnd(12 * s);
    const double base = rnd((h - 4) * s);
    b.centredText(in.headerLeft, rnd(in.headerLeft.size() * f / 4 + 10 * s), base, kSystem, f, kBlack);
    b.centredText(in.period, rnd((w - 10) * s - in.period.size() * f / 4), base, kSystem, f, kBlack);
}

// The chart's bodies above the upper strip.
void drawHorPlaneten(Builder& b, const EphemerisPageInput& in, double s, double penP)
{
    const double y = 37, w = 756, h = 30;
    b.layer = Layer::Radix;
    b.box(w / 2 * s, y * s, w * s, h * s, true);
    const QList<double> g = spreadGlyphs(in.pl, in.ephtyp, in.lastBody);
    // Units per degree: 756 / 360 = 2.1, 756 / 90 = 8.4, 756 / 45 = 16.8.
    const double d = w / in.ephtyp;
    const double e = cut(y + h / 2 - 2);
    const double strip = in.ephtyp * d * s;
    // Bodies 0 to 10 take 11 of the 12 longitudes. fmod wraps longitudes past the spread; e.g. 90
    // degrees at s = 1: 100° gives 840 mod 756 = 84.
    for (int i = 0; i <= 10; ++i) {
        b.pen = penP;
        b.color = kBlack;
        const double xi = cut(Java::fmod(rnd(in.pl[size_t(i)] * d * s), strip));
        b.line(xi, rnd((e + 1) * s), xi, rnd((e - 3) * s));
        if (in.axes) {
            b.color = kAxis;
            b.line(xi, rnd(51 * s), xi, rnd(502 * s));
            b.color = kBlack;
        }
        const double gi = cut(Java::fmod(rnd(g.value(i) * d * s), strip));
        // A slanted stroke joins the true position to the possibly spread glyph position above it.
        b.line(xi, rnd((e - 3) * s), gi, rnd((e - 6) * s));
        b.glyph(i, gi, rnd(rnd((e - 3) * s) - 15 * s), 22, false, s);
    }
}

void drawGridLines(Builder& b, int spread, double s, double penP)
{
    const double x = 1, y = 68, w = 756, h = 437;
    const int step = 18;
    b.layer = Layer::Grid;
    b.pen = penP;
    b.color = kGridLight;
    // Horizontal lines every 18 units from 68 down to 500, that is 25 rows matching the 25 dates
    // of drawListBox1.
    for (int k = int(cut(y)); k <= y + h; k += step)
        b.line(rnd(x * s), rnd(k * s), rnd((10 + x + w) * s), rnd(k * s));
    // Columns: 360 gives 36 of 21 units, 90 gives 9 * 2 = 18 of 42 units, and 45 gives 9 of 84
    // units. Every third line is darker, and the small epsilon keeps the last line despite
    // rounding errors in the sum.
    double m = spread / 10.0;
    if (spread < 360)
        m *= 2;
    const double c = w / m;
    int index = 0;
    for (double t = 0; t <= w + x + 1e-9; t += c, ++index) {
        b.color = index % 3 == 0 ? kGridDark : kGridLight;
        b.line(rnd(t * s), rnd((y + 1) * s), rnd(t * s), rnd((y + h - 1) * s));
    }
    b.color = kBlack;
}

void drawTKRahmen(
    Builder& b, const EphemerisPageInput& in, double s, double x, double y, double w, double h, bool upper)
{
    const int spread = in.ephtyp;
    // The lower sign strip exists only for the full circle.
    if (!upper && spread != 360)
        return;
    b.layer = upper ? Layer::UpperStrip : Layer::LowerStrip;
    b.box(w / 2 * s, (y + h / 2) * s, w * s, h * s, true);
    // `l` is the number of signs less one: 11 for 360, 2 for 90 and 0.5 for 45, where rounding
    // still gives two separators and two sign texts.
    const double l = spread / 30.0 - 1;
    const double v = w / (l + 1);
    b.color = kBlack;
    // Sign separators, with the pen the layer before left; x is added in pixels.
    for (int k = 0; k <= int(rnd(l)); ++k) {
        const double sx = cut(rnd(x + k * v * s));
        b.line(sx, rnd(y * s), sx, rnd((y + h) * s));
    }
    const double glyphSize = rnd(13 * s);
    const double base = upper ? rnd((y + h - 6.5) * s) : rnd((y + h + 2 - 6.5) * s);
    for (int k = 0; k <= int(rnd(l + 0.1)); ++k)
        b.centredText(in.tkz.value(k), rnd((x + k * v + 15) * s), base, in.glyphFont, glyphSize, kBlack);
    // The degree ticks every 5 degrees are always one pixel wide. Only the upper strip of 90 or 45
    // degrees labels them, e.g. "45º".
    b.pen = 1;
    for (int d = 0; d <= spread; d += 5) {
        const double xd = cut(rnd(w / spread * d * s));
        if (upper)
            b.line(xd, rnd((y + h - 1) * s), xd, rnd((y + h - 4) * s));
        else
            b.line(xd, rnd(y * s), xd, rnd((y + 3) * s));
        if (upper && spread < 360)
            b.centredText(
                QString::number(d) + QChar(0x00BA), xd + 2, rnd((y + h - 1) * s) - 6, kSystem, rnd(7 * s), kBlack);
    }
}

// Walks the body lines in drawing order: per pass p and body b drawn, the
// segment of every two steps (`line(body, pass, x1, y1, x2, y2)`, pixels of
// the plot) and every 220th step the body's glyph (`glyph(body, pass, x, y)`).
// A segment across the strip's seam is drawn twice, once on either side.
template <class Line, class Glyph>
void forEachBodySegment(const EphemerisPageInput& in, double s, Line line, Glyph glyph)
{
    const double w = 756, h = 436;
    const double wp = rnd(w * s), hp = rnd(h * s);
    // With fewer than two steps there is no segment to draw, and neither caller adds anything.
    const int n = in.table.lastStep();
    if (n < 2)
        return;
    // Row n is the end of the period and lies on the plot's bottom edge.
    const double ay = hp / n;
    const double ax = wp / in.ephtyp;
    const double strip = in.ephtyp * ax;
    // `t` is a twelfth of the strip. A segment whose start lies in the last four twelfths and
    // whose end lies in the first five (or the reverse) is taken to cross the seam. E.g. 360 at s
    // = 1: t = 63, x1 = 740 (q 11), x2 = 10 (q 0), so lines are drawn to 766 and from -16.
    const int t = std::max(1, int(cut(strip / 12)));
    // Each further pass repeats every line shifted one pixel to the right, which thickens the
    // lines at larger scales.
    const int passes = EphemerisGraph::passCount(s);
    for (int p = 0; p < passes; ++p) {
        for (int body = 0; body < EphemerisCalc::kBodies; ++body) {
            // The check boxes are keyed from 1, so body 0 is entry 1; a body with no entry is
            // drawn.
            if (!in.cb.value(body + 1, true))
                continue;
            const QList<double>& lon = in.table.epls.at(body);
            for (int k = 0; k < n; k += 2) {
                const int k2 = std::min(k + 2, n); // an odd n ends with one step
                const double x1 = Java::fmod(rnd(lon.at(k) * ax) + p, strip);
                const double x2 = Java::fmod(rnd(lon.at(k2) * ax) + p, strip);
                const double y1 = k * ay;
                const double y2 = rnd(k2 * ay);
                const int q1 = int(cut(x1)) / t;
                const int q2 = int(cut(x2)) / t;
                if (q1 > 7 && q2 < 5) {
                    line(body, p, x1, y1, x2 + strip, y2);
                    line(body, p, x1 - strip, y1, x2, y2);
                } else if (q1 < 2 && q2 > 10) {
                    line(body, p, x1, y1, x2 - strip, y2);
                    line(body, p, x1 + strip, y1, x2, y2);
                } else {
                    line(body, p, x1, y1, x2, y2);
                }
                // Offsetting by ten steps per body staggers the glyphs: body 0 at steps 0, 220 and
                // so on, body 1 at steps 210, 430 and so on, since k is always even.
                if ((k + 10 * body) % 220 == 0)
                    glyph(body, p, cut(x1), cut(y1));
            }
        }
    }
}

void drawPlanLines(Builder& b, const EphemerisPageInput& in, double s)
{
    const double x = 1, y = 69, w = 756, h = 436;
    b.layer = Layer::BodyLines;
    const double x0 = rnd(x * s), y0 = rnd(y * s), wp = rnd(w * s), hp = rnd(h * s);
    // The clip item holds the corner in x1/y1 and the width and height in x2/y2, as paintItems
    // reads them. Segments are relative to this corner through ox/oy.
    Item& clip = b.add(Item::Kind::Clip);
    clip.x1 = x0;
    clip.y1 = y0;
    clip.x2 = wp;
    clip.y2 = hp;
    int colourOf = -1;
    forEachBodySegment(
        in, s,
        [&](int body, int p, double a1, double b1, double a2, double b2) {
            // The colour is looked up only when the body changes, which is once per body and pass.
            if (body != colourOf) {
                b.color = EphemerisGraph::bodyColor(body);
                colourOf = body;
            }
            b.pen = 1;
            Item& it = b.line(a1, b1, a2, b2);
            it.ox = x0;
            it.oy = y0;
            it.body = body;
            it.pass = p;
        },
        [&](int body, int p, double gx, double gy) {
            Item& gl = b.glyph(body, gx, gy, 18, true, s);
            gl.ox = x0;
            gl.oy = y0;
            gl.pass = p;
        });
    b.add(Item::Kind::ClearClip);
    b.color = kBlack;
}

void drawCnvs2Rahmen(Builder& b, double s)
{
    // Left, right and bottom edges only; the upper sign strip closes the top.
    const double x1 = 1, y1 = 68, x2 = 756, y2 = 504;
    b.layer = Layer::Frame;
    b.pen = 1;
    b.color = kBlack;
    b.line(x1 * s, y1 * s, x1 * s, y2 * s);
    b.line(x2 * s, y1 * s, x2 * s, y2 * s);
    b.line(x1 * s, y2 * s, x2 * s, y2 * s);
}

void drawSpPls(Builder& b, const EphemerisPageInput& in, double s)
{
    const double y = 519, w = 756, h = 30;
    b.layer = Layer::Mirror;
    // Mirrored longitudes, 360 minus each point, wrapped to the spread; they use the same spacing
    // and glyph spreading as the chart bodies.
    const std::array<double, 12> m = EphemerisGraph::Calc_SpPts(in.pl, in.ephtyp);
    b.box(w / 2 * s, y * s, w * s, h * s, true);
    const QList<double> g = spreadGlyphs(m, in.ephtyp, in.lastBody);
    const double d = w / in.ephtyp;
    const double l = cut(y - h / 2);
    b.pen = 1;
    for (int i = 0; i <= 10; ++i) {
        const double f = cut(EphemerisGraph::plFakt(m[size_t(i)], d, in.ephtyp, s));
        b.color = kMirror;
        b.line(f, rnd(l * s), f, rnd((l + 6) * s));
        const double gi = cut(EphemerisGraph::plFakt(g.value(i), d, in.ephtyp, s));
        b.line(f, rnd((l + 6) * s), gi, rnd((l + 8) * s));
        b.glyph(i, gi, rnd((l + 17) * s), 20, false, s);
        if (in.axes) {
            // Grey, then white pieces of 3 units from the top.
            const double top = cut((kCanvas1Top + 18) * s);
            // The axis runs the 437 units of the grid; white pieces 3 units long every stepK
            // pixels cut it into dashes.
            const double bottom = cut(top + 437 * s);
            b.line(f, top, f, bottom);
            b.color = kWhite;
            const double stepK = std::max(1.0, cut(6 * s));
            for (double k = top; k <= bottom; k = cut(k + stepK))
                b.line(f, k + 3 * s, f, k);
        }
    }
    // The pen is left for the lower strip's sign separators that follow.
    b.pen = rnd(std::max(1.0, s));
}

void drawHorHaeuser(Builder& b, const EphemerisPageInput& in, double s)
{
    if (in.ephtyp != 360)
        return;
    const double x = 1, y = 542, w = 756, h = 18;
    b.layer = Layer::Houses;
    b.box(w / 2 * s, y * s, w * s, h * s, true);
    const double f = cut(y + h / 2);
    b.pen = 1;
    b.color = kBlack;
    for (int i = 0; i < 12; ++i) {
        // Cusps are rounded up to whole degrees before they are placed; labels are kept from
        // running off the right edge by capping their centre at 13 units from it.
        const double c = cut(rnd((w / 360 * std::ceil(in.hs[size_t(i)]) + x) * s));
        b.line(c, rnd((f - 1) * s), c, rnd((f - h) * s));
        b.centredText(QString::number(i + 1) + QStringLiteral(".H"), rnd(std::min(c + 13 * s, (w - 13) * s)),
            rnd(rnd((f - 1) * s) - 4 * s), kSystem, cut(10 * s), kBlack);
    }
}

void drawListBox1(Builder& b, const EphemerisPageInput& in, double s)
{
    const double x = 790, y = 68, pitch = 18;
    b.layer = Layer::Dates;
    const double p = rnd(pitch * s);
    // 25 dates on the grid's 18-unit rows, each one pixel lower than its row line.
    for (int k = 0; k <= 24; ++k)
        b.centredText(in.dates.value(k), rnd(x * s), rnd(y * s + k * p) + 1, kSystem, rnd(10 * s), kBlack);
}

}

// Items of one layer in drawing order; this layer() and the two below copy the items.
QList<EphemerisItem> EphemerisPage::layer(EphemerisItem::Layer l) const
{
    QList<EphemerisItem> out;
    for (const EphemerisItem& it : items)
        if (it.layer == l)
            out.append(it);
    return out;
}

QList<EphemerisItem> EphemerisPage::lines(EphemerisItem::Layer l) const
{
    QList<EphemerisItem> out;
    for (const EphemerisItem& it : items)
        if (it.layer == l && it.kind == EphemerisItem::Kind::Line)
            out.append(it);
    return out;
}

QStringList EphemerisPage::texts(EphemerisItem::Layer l) const
{
    QStringList out;
    for (const EphemerisItem& it : items)
        if (it.layer == l && (it.kind == EphemerisItem::Kind::Text || !it.text.isEmpty()))
            out.append(it.text);
    return out;
}

namespace EphemerisGraph {

QColor bodyColor(int body)
{
    static const QRgb colours[] = {
        0xFFE137, 0xFFF833, 0x969696, 0xFF78FF, 0xFF0C11, 0x3CCE2C, 0x0D087F, 0xFFA319, 0x00B09A, 0x00D9D0, 0x000032};
    // Any body outside 0 to 10 is drawn black.
    if (body < 0 || body > 10)
        return QColor(0, 0, 0);
    return QColor::fromRgb(colours[body]);
}

// One pass more than the whole part of the scale: s = 1 gives 2, s = 2.5 gives 3, and any s below
// 1 (but at least 0) gives 1.
int passCount(double s)
{
    int n = 0;
    for (int p = 0; p <= s; ++p)
        ++n;
    return n;
}

std::array<double, 12> Calc_SpPts(const std::array<double, 12>& points, int spread)
{
    std::array<double, 12> r {};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = Java::fmod(std::abs(360.0 - points[i]), spread);
    return r;
}

double plFakt(double longitude, double d, int spread, double s)
{
    return Java::fmod(rnd(longitude * d * s), spread * d * s);
}

// Draws a crosshair at (x, y) in the ruler's colour, with pen width c but at least 1. For the
// page, screen positions are divided by screenScale (1 when it is not positive), multiplied by c
// and moved 50c down to the grid.
QList<EphemerisItem> moveAsp(int x, int y, double c, int spread, const QColor& colour, bool forPage, double screenScale)
{
    Builder b;
    b.layer = Layer::Ruler;
    b.color = colour;
    b.pen = cut(std::max(1.0, c));
    const double w = 756 * c;
    const double q = w / 4;
    double top = 10, bottom = 454 * c, base = 449 * c;
    double px = x, py = y;
    if (forPage) {
        top = 60 * c;
        bottom = 454 * c + 60 * c;
        base = 449 * c + 50 * c;
        const double from = screenScale > 0 ? screenScale : 1.0;
        px = cut(x / from * c);
        py = cut(y / from * c + 50 * c);
    }
    // For the full circle the quarter lines wrap round the strip; e.g. c = 1, px = 700: +90° lies
    // at 889 mod 756 = 133.
    const double p90 = Java::fmod(px + q, w);
    const double m90 = Java::fmod(px - q, w);
    const double p180 = Java::fmod(px + 2 * q, w);
    b.line(1, py, 762 * c, py);
    b.line(px, top, px, bottom);
    if (spread == 360) {
        b.line(p90, top, p90, bottom);
        b.line(p180, top, p180, bottom);
        b.line(m90, top, m90, bottom);
    }
    auto label = [&](const QString& text, double at) {
        Item& it = b.add(Item::Kind::Text);
        it.text = text;
        it.x1 = at;
        it.y1 = base;
        it.font = kSystem;
        it.fontSize = rnd(9 * c);
        it.color = colour;
    };
    const QChar deg(0x00BA);
    label(QStringLiteral(" 0") + deg, px);
    if (spread == 360) {
        label(QStringLiteral("+90") + deg, p90);
        label(QStringLiteral("+180") + deg, p180);
        label(QStringLiteral("-90") + deg, m90);
    }
    return b.page.items;
}

EphemerisPage buildPage(const EphemerisPageInput& input, double s)
{
    EphemerisPageInput in = input;
    // Any other spread, e.g. 30, is drawn as the full circle.
    if (in.ephtyp != 90 && in.ephtyp != 45)
        in.ephtyp = 360;
    Builder b;
    // The page's items counted first, so that it takes them all at once: the
    // body lines (tens of thousands for a long period) exactly, the other
    // layers (a few hundred, the mirror axes' dashes up to a thousand) at most.
    qsizetype bodyItems = 0;
    // The counting pass walks the same segments as drawPlanLines, so the reserve matches the body
    // lines exactly.
    forEachBodySegment(
        in, s, [&](int, int, double, double, double, double) { ++bodyItems; },
        [&](int, int, double, double) { ++bodyItems; });
    constexpr qsizetype kOtherItems = 600;
    // For 11 bodies, the dashes of one mirror axis, 437s / stepK, plus a few to spare.
    const qsizetype mirrorAxes = in.mirror && in.axes ? 11 * qsizetype(437 * s / std::max(1.0, cut(6 * s)) + 4) : 0;
    b.page.items.reserve(bodyItems + kOtherItems + mirrorAxes);
    // The order below matters: pens carry over from one layer to the next, and later layers cover
    // earlier ones.
    const double penP = rnd(std::max(1.0, s));
    b.pen = penP;
    drawHorDaten(b, in, s);
    drawHorPlaneten(b, in, s, penP);
    drawGridLines(b, in.ephtyp, s, penP);
    drawTKRahmen(b, in, s, 0, 51, 756, 19, true);
    drawPlanLines(b, in, s);
    drawCnvs2Rahmen(b, s);
    if (in.mirror)
        drawSpPls(b, in, s);
    drawTKRahmen(b, in, s, 1, 532, 756, 20, false);
    drawHorHaeuser(b, in, s);
    drawListBox1(b, in, s);
    if (in.ruler)
        b.page.items += moveAsp(in.rulerX, in.rulerY, s, in.ephtyp, in.rulerColor, true, in.screenScale);
    return b.page;
}

void paintItems(Graphics& g, const QList<EphemerisItem>& items, const ChartState& state)
{
    QPainter* painter = nullptr;
    PainterGraphics* pg = dynamic_cast<PainterGraphics*>(&g);
    bool smooth = false;
    if (pg) {
        painter = pg->painter();
        // Lines are drawn without antialiasing, and the previous hint is restored after each one,
        // so shapes, texts and glyphs keep it.
        smooth = painter->testRenderHint(QPainter::Antialiasing);
    }
    // Runs of lines one pixel wide in one colour (the body lines) go to the
    // painter in one call each, as the painter draws such lines one by one
    // anyway; the buffer serves every run.
    std::vector<QLineF> run;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const EphemerisItem& it = items.at(i);
        switch (it.kind) {
        case EphemerisItem::Kind::Line: {
            if (painter)
                painter->setRenderHint(QPainter::Antialiasing, false);
            g.setColor(it.color);
            g.setPenWidth(it.pen);
            // Lines of at most one pixel in the same colour that follow each other are sent in one
            // call; setting i to j - 1 lets the loop go on with the first item after the run.
            // Graphics other than PainterGraphics draw each line on its own.
            if (pg && it.pen <= 1) {
                run.clear();
                qsizetype j = i;
                for (; j < items.size(); ++j) {
                    const EphemerisItem& l = items.at(j);
                    if (l.kind != EphemerisItem::Kind::Line || l.pen > 1 || l.color != it.color)
                        break;
                    run.emplace_back(l.x1 + l.ox, l.y1 + l.oy, l.x2 + l.ox, l.y2 + l.oy);
                }
                pg->drawLines(run.data(), qsizetype(run.size()));
                i = j - 1;
            } else {
                g.drawLine(it.x1 + it.ox, it.y1 + it.oy, it.x2 + it.ox, it.y2 + it.oy);
            }
            if (painter)
                painter->setRenderHint(QPainter::Antialiasing, smooth);
            break;
        }
        case EphemerisItem::Kind::Shape:
            g.drawShape(it.shape, it.ox, it.oy);
            break;
        case EphemerisItem::Kind::Text:
            g.setColor(it.color);
            g.setFontName(it.font);
            g.setFontSize(it.fontSize);
            g.setBold(false);
            g.drawString(it.text, it.x1 + it.ox, it.y1 + it.oy);
            break;
        case EphemerisItem::Kind::Glyph:
            // Glyph positions are cut to whole pixels.
            Module1::DrawPlanet(g, state, nullptr, it.body, int(it.x1 + it.ox), int(it.y1 + it.oy), it.glyphSize,
                it.transit, 0, it.scale, false);
            break;
        case EphemerisItem::Kind::Clip:
            // x2 and y2 are taken as width and height, not as a second corner.
            g.setClipRect(QRectF(it.x1, it.y1, it.x2, it.y2));
            break;
        case EphemerisItem::Kind::ClearClip:
            g.clearClip();
            break;
        }
    }
}

}
