/*
 * Builds text shapes and hands each to the Graphics layer with no offset. DrawText makes one
 * opaque, rotated text shape. DrawPlanet reads the body's glyph letter and the glyph font from the
 * chart tables, blanks a white box under the glyph, and picks the colour from the transit flag and
 * the open windows. With `degrees` it then reuses the same text shape for a Courier degree label
 * above the glyph.
 */
#include "chart/render/GlyphDrawing.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/Conversions.h"

#include <algorithm>

namespace Module1 {

void DrawText(const QString& t, Graphics& g, int x, int y, const QString& font, int size, double angle, const QColor& c)
{
    Shape s = Shape::textShape(t, x, y, font, size);
    s.fillColor = c;
    s.fillOpacity = 100;
    s.rotation = angle;
    g.drawShape(s, 0, 0);
}

void DrawPlanet(Graphics& g, const ChartState& st, const WheelView* view, int nr, int x, int y, int size, bool transit,
    int shift, double scale, bool degrees, std::optional<double> longitude)
{
    using ChartAccess::roundToInt;
    // The table read comes first, so when nr has no glyph letter the error is raised before
    // anything is drawn.
    const QString glyph = ChartAccess::at(st.tables.plz, nr, "plz");

    // White box under the glyph (and the degree text).
    Shape box
        = Shape::rect(x, roundToInt(y + 3 - shift), roundToInt((size - 4) * scale), roundToInt((size - 5) * scale));
    // With degree texts the box starts at y − shift and is size·scale high, so it also covers the
    // label drawn 9·scale above y. For size 20, scale 1 and shift 0, the box moves from y+3 with
    // height 15 to y with height 20.
    if (degrees) {
        box.y = roundToInt(y - shift);
        box.height = roundToInt(size * scale);
    }
    box.borderOpacity = 0;
    box.fillColor = Qt::white;
    box.fillOpacity = 100;
    g.drawShape(box, 0, 0);

    QColor c = ChartAccess::color(st.colors.ColorRadixPls);
    // Transit wins over everything else. While the chart window is open, the ephemeris branch is
    // never tried, even for a body outside the group.
    if (transit) {
        c = ChartAccess::color(st.colors.ColorTransPls);
    } else if (st.windows.isOpen(WindowSlot::Horoskop)) {
        if (view && view->vb > 0 && std::find(view->vbx.begin(), view->vbx.end(), nr) != view->vbx.end())
            c = ChartAccess::color(st.colors.ColorVerbund);
    } else if (st.display.Flg_Axes && st.windows.isOpen(WindowSlot::Ephemeride2)) {
        c = QColor(0x16, 0x16, 0x16);
    }

    const QString font = ChartAccess::at(st.tables.AstroFont, 1, "AstroFont");
    Shape text = Shape::textShape(glyph, x, y + ((size - 2) / 2) * scale, font, roundToInt(size * scale));
    text.fillColor = c;
    g.drawShape(text, 0, 0);

    // The longitude passed in wins; body 12 takes the stored Lilith position instead of a pl
    // entry.
    if (degrees) {
        double lon = 0;
        if (longitude)
            lon = *longitude;
        else if (nr == 12)
            lon = st.chart.lilith;
        else
            lon = ChartAccess::at(st.chart.pl, nr, "pl");
        // The glyph shape is reused, so the label keeps the glyph's colour and x.
        text.y = y - 9 * scale;
        text.text = Module1::degreeInSignText(lon, u"##.0");
        text.fontName = QStringLiteral("Courier");
        text.fontSize = roundToInt(8 * scale);
        g.drawShape(text, 0, 0);
    }
}

}
