#include "chart/render/ChartAccess.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelRenderer.h"
#include "core/ChartState.h"

#include <algorithm>
#include <cmath>

using ChartAccess::color;
using ChartAccess::roundToInt;
using ChartAccess::truncToInt;

void WheelRenderer::DrawKreise1(Graphics& g, int cx, int cy)
{
    const double s = scale();
    const bool full = !m_st.display.Flg_NoMinuteLines;
    // Diameters in design units: D the innermost outline of the sign ring, E the
    // innermost outer outline.
    const int D = full ? 420 : 436;
    const int E = full ? 508 : 520;

    // One oval reused for every circle, centred on the centre rounded to even
    // device units: position round(c / 2) drawn at the same offset.
    Shape o = Shape::oval(roundToInt(cx / 2.0), roundToInt(cy / 2.0), 0, 0);
    o.scale = s;
    o.borderColor = color(m_st.colors.ColorCircles);
    o.borderOpacity = 80;
    auto circle = [&](double diameter) {
        o.width = diameter;
        o.height = diameter;
        g.drawShape(o, o.x, o.y);
    };

    o.fillColor = color(m_st.colors.ColorTK_Kreis);
    o.fillOpacity = 100;
    o.borderWidth = 0;
    circle(520);

    o.fillOpacity = 0;
    o.borderWidth = 1;
    for (int d = D; d <= 436; d += 8)
        circle(d);
    for (int d = E; d <= 520; d += 8)
        circle(d);

    o.fillColor = Qt::white;
    o.fillOpacity = 100;
    o.borderWidth = 0;
    circle(D - 2);

    o.fillOpacity = 0;
    o.borderWidth = 1;
    circle(90);
    circle(120);
    if (!full)
        circle(436 + 6 * s); // Outline of the tick band

    const double rh = m_st.trigger.rhythmus;
    if (m_st.display.flg_RR && !m_st.mode.Flg_ACUhr && rh > 1 && rh < 15) {
        o.borderColor = color(m_st.colors.ColorRR);
        circle(D - 20);
    }
}

void WheelRenderer::DrawMinLine(Graphics& g, int x1, int y1, int x2, int y2, int cx, int cy)
{
    g.drawLine(double(cx) - x1, double(cy) - y1, double(cx) - x2, double(cy) - y2);
}

void WheelRenderer::DrawMinutenkreise(Graphics& g, int cx, int cy)
{
    using WheelGeometry::KreisPKoordX;
    using WheelGeometry::KreisPKoordY;
    const double s = scale();
    const double c = wheelRotation();
    const double Ri = roundToInt(210 * s);
    const double Rm = roundToInt(218 * s);
    const double Ro = 259 * s;
    const double d = 3.5 * s;
    const double p1 = std::max(1.0, s);
    const double p2 = std::max(1.75, s);

    g.setColor(color(m_st.colors.ColorCircles));
    g.setPenWidth(p1);
    // A tick of scale angle a from radius r1 to r2, x offsets truncated.
    auto tick = [&](double a, double r1, double r2) {
        DrawMinLine(g, truncToInt(KreisPKoordX(a, r1)), KreisPKoordY(a, r1), truncToInt(KreisPKoordX(a, r2)),
            KreisPKoordY(a, r2), cx, cy);
    };

    // f runs from 90 down to −269: the tick of f marks longitude 90 − f, so the
    // marks of 5° and 10° are counted from 0° Aries whatever the rotation. Each
    // of the 360 degrees is drawn once (f = −270 would repeat f = 90).
    if (!m_st.display.Flg_NoMinuteLines) {
        for (int f = 90; f > -270; --f) {
            if (f % 5 == 0)
                tick(f + c, Rm, Ri + 0.5);
            else
                tick(f + c, Rm - d, Ri + 0.5);
        }
        for (int f = 90; f > -270; --f) {
            g.setPenWidth(f % 10 == 0 ? p2 : p1);
            tick(f + c, Ro - d, Ro);
            g.setPenWidth(p1);
        }
    } else {
        for (int f = 90; f > -270; f -= 5)
            tick(f + c, Rm + 1.35 * d, Rm + 1);
    }
}
