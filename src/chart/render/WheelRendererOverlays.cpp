/*
 * Draws the overlays laid on the wheel after the bodies: the transit ring outside the outer
 * circle, group-fate rings, age-point marks with arrowheads, trigger chords, rhythm ticks and the
 * running-point marker. All of them place longitudes with the ascendant as L0, not with
 * wheelRotation. Most points go through truncatedPoint, so both coordinates end up truncated.
 * DrawGSP_Grad and DrawLP take their centre from the view's xcenter and ycenter, not from the
 * centre passed by the caller.
 */
#include "chart/render/ChartAccess.h"
#include "chart/render/GlyphDrawing.h"
#include "chart/render/PageContent.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelRenderer.h"
#include "chart/render/WheelView.h"
#include "core/Angles.h"
#include "core/ChartState.h"
#include "engine/GlyphSpreading.h"
#include "engine/GroupFateSource.h"

#include <algorithm>
#include <cmath>

using ChartAccess::at;
using ChartAccess::color;
using ChartAccess::roundToInt;
using ChartAccess::truncToInt;

namespace {

// Point of wheel angle θ at device radius ρ with its x truncated toward zero.
QPointF truncatedPoint(double cx, double cy, double theta, double rho)
{
    // wheelPoint already truncates the vertical offset; this makes x match.
    const QPointF p = WheelGeometry::wheelPoint(cx, cy, theta, rho);
    return QPointF(std::trunc(p.x()), p.y());
}

// Transit bodies whose glyphs are pushed apart closer than this, degrees.
constexpr double kTransitSpreading = 4.5;

}

// Each transit body gets a tick at its true longitude from 271 to 260 design units, a connector
// from the tick's outer end to radius 275 at its spread longitude, and a glyph of size 25 at
// radius 291.
void WheelRenderer::DrawTransite(Graphics& g, double cx, double cy)
{
    const double s = scale();
    const auto& trpl = m_st.chart.trpl;
    // The whole ring is skipped when the first and third transit longitudes add up to zero; the
    // colour is then left unchanged.
    if (at(trpl, 0, "trpl") + at(trpl, 2, "trpl") != 0) {
        const double asc = ascendant();
        // All 12 bodies take part in the spreading, the south node included.
        const QList<double> P
            = GlyphSpreading::getPlGraph(QList<double>(trpl.begin(), trpl.end()), kTransitSpreading, 11);
        // The pen width is the scale rounded to whole units, so it can be 0 below s = 0.5.
        g.setPenWidth(std::round(s));
        g.setColor(color(m_st.colors.ColorTransPls));
        for (int i = 0; i <= 10; ++i) {
            const double lon = at(trpl, i, "trpl");
            const double theta = WheelGeometry::wheelAngle(lon, asc);
            const QPointF a = WheelGeometry::wheelPoint(cx, cy, theta, 271 * s);
            const QPointF b = WheelGeometry::wheelPoint(cx, cy, theta, 260 * s);
            g.drawLine(std::round(a.x()), std::round(a.y()), std::round(b.x()), std::round(b.y()));

            const double spread = WheelGeometry::wheelAngle(at(P, i, "getPlGraph"), asc);
            const QPointF c = WheelGeometry::wheelPoint(cx, cy, spread, 275 * s);
            g.drawLine(a.x(), a.y(), c.x(), c.y());

            const QPointF glyph = WheelGeometry::wheelPoint(cx, cy, spread, 291 * s);
            // The degree text of a transit glyph shows the transit body's own position.
            Module1::DrawPlanet(g, m_st, &m_view, i, roundToInt(glyph.x()), roundToInt(glyph.y()), 25, true, 0, s,
                PageContent::degreeTexts(m_st, m_view), lon);
        }
        g.setColor(Qt::black);
    }
}

// The flag is checked here again, so a direct call with the flag off draws nothing. A missing
// source or a failed read ends the page with ChartRenderError.
void WheelRenderer::DrawAllGSPs(Graphics& g, int cx, int cy)
{
    if (!m_st.display.flg_GSP)
        return;
    if (!m_groupFate)
        throw ChartRenderError(QStringLiteral("Die Gruppenschicksalspunkte konnten nicht gelesen werden: "
                                              "keine Datenbank."));
    const auto points = m_groupFate->allPoints();
    if (!points)
        throw ChartRenderError(QStringLiteral("Die Gruppenschicksalspunkte konnten nicht gelesen werden: %1")
                                   .arg(m_groupFate->errorText()));
    // Points whose hex code does not map to a positive value are skipped.
    for (const GroupFateSource::Point& p : *points)
        if (GroupFateSource::hexCode(p.hex) > 0)
            DrawGSP_Grad(g, kOuterRadius, p.degree, cx, cy);
}

// The cx and cy parameters are ignored in favour of the view's centre.
void WheelRenderer::DrawGSP_Grad(Graphics& g, int r, double degree, int cx, int cy)
{
    Q_UNUSED(cx);
    Q_UNUSED(cy);
    const double s = scale();
    // The centre as the chart window gives it, so marker and wheel always agree.
    const int x0 = truncToInt(m_view.xcenter * s);
    const int y0 = truncToInt(m_view.ycenter * s);
    const double theta = Java::fmod360(degree + 90 - ascendant());
    // Six units outside r: from DrawAllGSPs that gives radius 266, which is 399 device units at s
    // = 1.5.
    const int R = truncToInt((r + 6) * s);
    const QPointF p = truncatedPoint(x0, y0, theta, R);

    // A 4 × 4 oval scaled with the wheel and with fill opacity 0, so only its outline shows.
    Shape ring = Shape::oval(p.x(), p.y(), 4, 4);
    ring.scale = s;
    ring.borderWidth = 1;
    ring.borderColor = color(m_st.colors.ColorGSP_Grad);
    ring.borderOpacity = 100;
    ring.fillColor = color(m_st.colors.ColorGSP_Grad);
    ring.fillOpacity = 0;
    g.drawShape(ring, 0, 0);
    g.setColor(Qt::black);
}

void WheelRenderer::DrawAktLine(Graphics& g, int r1, int r2, double longitude, int cx, int cy, int direction)
{
    const double s = scale();
    // At s = 1 with r1 = 265 and r2 = 288, R1 = 255 and R2 = 283, so the line runs from radius 249
    // to 283.
    const double R1 = roundToInt((r1 - 10) * s);
    const double R2 = roundToInt((r2 - 5) * s);
    const double theta = WheelGeometry::wheelAngle(longitude, ascendant());
    g.setColor(color(m_st.colors.ColorAktGrad));

    const QPointF inner = truncatedPoint(cx, cy, theta, R1 - 6);
    const QPointF outer = truncatedPoint(cx, cy, theta, R2);
    g.drawLine(inner.x(), inner.y(), outer.x(), outer.y());

    // Arrowhead: two barbs trailing 2 degrees behind the point's direction.
    const QPointF a = truncatedPoint(cx, cy, theta, R2 - 6 * s);
    const QPointF b1 = truncatedPoint(cx, cy, theta - 2 * direction, R2 - 4 * s);
    const QPointF b2 = truncatedPoint(cx, cy, theta - 2 * direction, R2 - 7 * s);
    g.drawLine(a.x(), a.y(), b1.x(), b1.y());
    g.drawLine(a.x(), a.y(), b2.x(), b2.y());
    g.setColor(Qt::black);
}

void WheelRenderer::DrawAktP(Graphics& g, double cx, double cy)
{
    const int x = truncToInt(cx);
    const int y = truncToInt(cy);
    const auto& P = m_st.trigger.AuslP;
    // Point 0 sits further out without an arrowhead; points 1 and 2 carry opposite arrowheads.
    DrawAktLine(g, 265, 288, at(P, 0, "AuslP"), x, y, 0);
    DrawAktLine(g, 260, 283, at(P, 1, "AuslP"), x, y, 1);
    DrawAktLine(g, 260, 283, at(P, 2, "AuslP"), x, y, -1);
}

void WheelRenderer::DrawAuslLines(Graphics& g, int cx, int cy)
{
    g.setColor(color(m_st.colors.ColorAktGrad));
    const auto& table = m_st.trigger.auslAsp;
    // The trigger aspect table is empty until the first trigger computation; a
    // missing cell counts as "no aspect".
    auto code = [&table](int body, int point) {
        if (body < 0 || body >= table.size() || point < 0 || point >= table[body].size())
            return 0;
        return table[body][point];
    };
    for (int i = 0; i <= 10 + PageContent::southNodeCount(m_st); ++i) {
        for (int j = 1; j <= 3; ++j) {
            // Only codes above 1 draw. For each such body and trigger pair, the chord and an
            // inward mark are drawn: with r1 = 262 and r2 = 213 at s = 1, the mark runs from
            // radius 246 down to 208.
            if (code(i, j) > 1) {
                const double trigger = at(m_st.trigger.AuslP, j, "AuslP");
                DrawAuslLine(g, at(m_st.chart.pl, i, "pl"), trigger, cx, cy);
                DrawAktLine(g, 262, 213, trigger, cx, cy, 0);
            }
        }
    }
    g.setColor(Qt::black);
}

void WheelRenderer::DrawAuslLine(Graphics& g, double bodyLongitude, double triggerLongitude, int cx, int cy)
{
    const double s = scale();
    const double asc = ascendant();
    g.setPenWidth(std::max(1.0, s));
    // Both chord ends lie on radius 210, rounded after scaling (315 at s = 1.5). The trigger end
    // is rounded to a whole degree, the body end is not.
    const double R = roundToInt(210 * s);
    const QPointF a = truncatedPoint(cx, cy, WheelGeometry::wheelAngle(bodyLongitude, asc), R);
    const QPointF b = truncatedPoint(cx, cy, WheelGeometry::wheelAngle(std::round(triggerLongitude), asc), R);
    g.setColor(color(m_st.colors.ColorAktGrad));
    g.drawLine(a.x(), a.y(), b.x(), b.y());
    g.setColor(Qt::black);
}

void WheelRenderer::DrawRhRaster(Graphics& g, int cx, int cy)
{
    const double rh = m_st.trigger.rhythmus;
    // Written as a negated comparison so a rhythm that is not a number also returns without
    // drawing.
    if (!(rh < 15))
        return;
    const double s = scale();
    const double Ro = truncToInt((m_st.display.Flg_NoMinuteLines ? 218 : 210) * s);
    const double Ri = Ro - 8 * s;
    g.setColor(color(m_st.colors.ColorRR));
    g.setPenWidth(std::max(1.0, s));
    // Colour ColorRR and transparency 30 are left set after the call.
    g.setTransparency(30);
    const double asc = ascendant();
    for (int i = 0; i < 12; ++i) {
        // Each house gets rh − 1 ticks evenly across its width: rhythm 6 and a 30° house give
        // ticks 5, 10, 15, 20 and 25 degrees past the cusp.
        const double step = at(m_st.chart.hswidth, i, "hswidth") / rh;
        const double cusp = at(m_st.chart.Hs, i, "Hs");
        for (int j = 1; j <= rh - 1; ++j) {
            const double theta = WheelGeometry::wheelAngle(cusp + j * step, asc);
            const QPointF a = WheelGeometry::wheelPoint(cx, cy, theta, Ri);
            const QPointF b = WheelGeometry::wheelPoint(cx, cy, theta, Ro);
            g.drawLine(std::round(a.x()), std::round(a.y()), std::round(b.x()), std::round(b.y()));
        }
    }
}

void WheelRenderer::DrawLP(Graphics& g, double longitude, const QString& label)
{
    const double s = scale();
    const int cx = truncToInt(m_view.xcenter * s);
    const int cy = truncToInt(m_view.ycenter * s);
    const double theta = Java::fmod360(90 - ascendant() + longitude);
    // The stem runs 12 design units inward from the marker centre and is drawn in whatever colour
    // is current.
    const QPointF P = truncatedPoint(cx, cy, theta, 271.5 * s);
    const QPointF Q = truncatedPoint(cx, cy, theta, (271.5 - 12) * s);
    g.drawLine(P.x(), P.y(), Q.x(), Q.y());

    // A 12 × 12 disc, scaled with the wheel, with the light grey fill drawn over the stem's outer
    // end.
    Shape marker = Shape::oval(P.x(), P.y(), 12, 12);
    marker.scale = s;
    marker.borderWidth = 1;
    marker.borderColor = color(m_st.colors.ColorLP);
    marker.borderOpacity = 100;
    marker.fillColor = QColor(0xEA, 0xEA, 0xEA);
    marker.fillOpacity = 100;
    g.drawShape(marker, 0, 0);

    if (!label.isEmpty()) {
        // Baseline a little below the centre, so the one-character label sits
        // in the middle of the marker at every scale.
        Shape text = Shape::textShape(label, P.x(), P.y() + 2.5 * s, QStringLiteral("System"), 9 * s);
        text.fillColor = Qt::black;
        g.drawShape(text, 0, 0);
    }
}
