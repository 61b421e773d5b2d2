#pragma once
// Texts turned by an angle and body glyphs on their white box: the wheel draws
// its sign glyphs, degree labels and house numbers with DrawText and its bodies
// with DrawPlanet; the transit ring and the ephemeris graph use them as well.

#include "chart/render/Graphics.h"

#include <QColor>
#include <QString>

#include <optional>

struct ChartState;
struct WheelView;

namespace Module1 {

// Text t with the middle of its baseline on (x, y), device units, turned by
// angle radians (clockwise) about that point, size in points of the page.
void DrawText(
    const QString& t, Graphics& g, int x, int y, const QString& font, int size, double angle, const QColor& c);

// The glyph of body nr (0..12: Sun..Pluto, node, south node, Lilith) around the
// device point (x, y): a white box blanking what lies under it, the glyph letter
// of the glyph font at size·scale, and with `degrees` the degree within the sign
// ("##.0", Courier) above it. Colour: transit bodies ColorTransPls; while the
// chart window is open, the rulers of the selected planet group ColorVerbund;
// with the ephemeris axes option in the ephemeris window dark grey; else
// ColorRadixPls. `view` is the chart window's view (nullptr: none).
// `longitude` is the longitude the degree text shows; without it the chart's own
// position of the body (pl, or the Lilith position for body 12).
// Throws ChartRenderError when nr has no glyph letter.
void DrawPlanet(Graphics& g, const ChartState& st, const WheelView* view, int nr, int x, int y, int size, bool transit,
    int shift, double scale, bool degrees, std::optional<double> longitude = std::nullopt);

}
