/*
 * Draws the wheel layer by layer: rings and degree scales, sign boundaries, sign glyphs, house
 * cusps with their axis marks and labels, the bodies, then whichever overlays the state switches
 * on. Every position goes through the wheel-angle formulas with L0 taken from wheelRotation. The
 * drawing colour is black after each house pass and at the end.
 */
#include "chart/render/WheelRenderer.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/GlyphDrawing.h"
#include "chart/render/PageContent.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelView.h"
#include "core/Angles.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "engine/GlyphSpreading.h"

#include <algorithm>
#include <cmath>

using ChartAccess::at;
using ChartAccess::color;
using ChartAccess::roundToInt;
using ChartAccess::truncToInt;
using WheelGeometry::KreisPKoordX;
using WheelGeometry::KreisPKoordY;

// The state and view are held by reference, so the renderer must not outlive them.
WheelRenderer::WheelRenderer(const ChartState& state, const WheelView& view, double s, GroupFateSource* groupFate)
    : m_st(state)
    , m_view(view)
    , m_scale(s)
    , m_groupFate(groupFate)
{
}

double WheelRenderer::ascendant() const
{
    // The ascendant is the first house cusp; an empty cusp table makes this throw.
    return at(m_st.chart.Hs, 0, "Hs");
}

double WheelRenderer::wheelRotation() const
{
    // With the houses switched off, the hand offset of the view turns the wheel instead of the
    // ascendant.
    return m_st.display.Flg_ShowHSer ? ascendant() : m_view.ShowHsOffs;
}

void WheelRenderer::DrawHoroskop(Graphics& g, int xc, int yc)
{
    const double s = scale();
    const double L0 = wheelRotation();
    // Design centre times scale, truncated: at s = 1.5 a centre x of 458 becomes 687.
    const int cx = truncToInt(xc * s);
    const int cy = truncToInt(yc * s);
    // Inner edge of the sign ring: outer end of the cusps and the body ticks.
    const double t = (m_st.display.Flg_NoMinuteLines ? 218 : 210) * s;
    const QString glyphFont = at(m_st.tables.AstroFont, 1, "AstroFont");
    const QColor black(Qt::black);

    DrawKreise1(g, cx, cy);
    DrawMinutenkreise(g, cx, cy); // Leaves ColorCircles and pen max(1, s) for the sign boundaries

    // A sign boundary every 30° runs from just inside the outer circle to the ring's inner edge.
    // For L0 = 0 and L = 0, a = 90 and scalePoint gives (cx − ρ, cy), so 0° lies at nine o'clock.
    for (int L = 0; L < 360; L += 30) {
        const double a = L0 + 90 - L;
        const QPointF p1 = WheelGeometry::scalePoint(cx, cy, a, 260 * s - 1);
        const QPointF p2 = WheelGeometry::scalePoint(cx, cy, a, t);
        g.drawLine(p1.x(), p1.y(), p2.x(), p2.y());
    }

    // Sign glyphs in the middle of each sign, their tops pointing outward.
    const double glyphRadius = (m_st.display.Flg_NoMinuteLines ? 229 : 226) * s;
    for (int j = 0; j < 12; ++j) {
        // 75 − 30j is 90 minus the middle of sign j; with L0 = 0, j = 0 lands on longitude 15.
        // Turning by a + 180 degrees, given in radians, points each glyph's top outward.
        const double a = L0 + 75 - 30 * j;
        const QPointF p = WheelGeometry::scalePoint(cx, cy, a, glyphRadius);
        // A view value vb from 1 to 4 highlights one group of three consecutive signs: vb = 2
        // colours signs 3, 4 and 5.
        const bool inGroup = m_view.vb >= 1 && m_view.vb <= 4 && j / 3 == m_view.vb - 1;
        Module1::DrawText(at(m_st.tables.tkz, j, "tkz"), g, roundToInt(p.x()), roundToInt(p.y()), glyphFont,
            truncToInt(30 * s), (a + 180) * M_PI / 180.0,
            color(inGroup ? m_st.colors.ColorVerbund : m_st.colors.ColorRadixPls));
    }

    if (m_st.display.Flg_ShowHSer) {
        const auto degreeText = [](double cusp) { return Module1::degreeInSignText(cusp, u"#0.0"); };
        for (int i = 0; i < 12; ++i) {
            const double cusp = at(m_st.chart.Hs, i, "Hs");
            const double theta = WheelGeometry::wheelAngle(cusp, L0);
            // The four axis cusps use their own colour and a pen at least 2 wide; the others use
            // at least 1.
            const bool axis = i % 3 == 0; // AC, IC, DC, MC
            g.setColor(color(axis ? m_st.colors.ColorACMC : m_st.colors.ColorCircles));
            g.setPenWidth(axis ? std::max(2.0, s) : std::max(1.0, s));

            const QPointF a = WheelGeometry::wheelPoint(cx, cy, theta, t);
            const QPointF b = WheelGeometry::wheelPoint(cx, cy, theta, 60 * s);
            g.drawLine(roundToInt(a.x()), roundToInt(a.y()), roundToInt(b.x()), roundToInt(b.y()));

            // Only cusps 2, 3, 5 and 6 get a degree label near the hub here. The AC and MC labels
            // are placed further below, and the other cusps get none.
            if (i == 1 || i == 2 || i == 4 || i == 5)
                Module1::DrawText(degreeText(cusp), g, truncToInt(cx - KreisPKoordX(theta, 53 * s)),
                    truncToInt(cy + KreisPKoordY(theta, 57 * s)), QStringLiteral("System"), roundToInt(6 * s), 0,
                    black);

            if (m_st.display.flg_HausNrn) {
                const int n = PageContent::houseNumberSize(m_st, s);
                const double next = at(m_st.chart.Hs, i == 11 ? 0 : i + 1, "Hs");
                const double w = Java::fmod360(next - cusp);
                // The house midpoint runs from this cusp toward the next, with the twelfth house
                // ending at the first cusp. The number's angle is rounded to a whole degree.
                const double m = Java::fmod360(cusp + w / 2);
                const double thetaM = std::round(90 - L0 + m);
                Module1::DrawText(at(m_st.tables.HausNrStr, i, "HausNrStr"), g,
                    truncToInt(cx - KreisPKoordX(thetaM, 60 * s + n) + s),
                    truncToInt(cy + KreisPKoordY(thetaM, 60 * s + n) - 1 + n / 2), QStringLiteral("System"), n, 0,
                    color(m_st.colors.ColorHsNrn));
            }

            // The AC lines can be drawn horizontally because, with the houses shown, L0 is the
            // ascendant and the AC always lies at nine o'clock.
            if (i == 0) {
                // The horizon outside the disc and between the hub circles, both sides.
                g.drawLine(cx - 260 * s, cy, cx - 280 * s - 1, cy);
                g.drawLine(cx + 260 * s, cy, cx + 280 * s - 1, cy);
                g.drawLine(cx - 45 * s, cy, cx - 60 * s - 1, cy);
                g.drawLine(cx + 45 * s, cy, cx + 60 * s - 1, cy);
                Module1::DrawText(degreeText(cusp), g, truncToInt(cx - 35 * s), truncToInt(cy + 4 * s),
                    QStringLiteral("System"), roundToInt(6 * s), 0, black);
            } else if (i == 3 || i == 9) {
                const QPointF o1 = WheelGeometry::wheelPoint(cx, cy, theta, 260 * s);
                const QPointF o2 = WheelGeometry::wheelPoint(cx, cy, theta, 280 * s);
                g.drawLine(roundToInt(o1.x()), roundToInt(o1.y()), roundToInt(o2.x()), roundToInt(o2.y()));
                const QPointF h1 = WheelGeometry::wheelPoint(cx, cy, theta, 45 * s);
                const QPointF h2 = WheelGeometry::wheelPoint(cx, cy, theta, 60 * s);
                g.drawLine(h1.x(), h1.y(), h2.x(), h2.y());
                if (i == 9)
                    Module1::DrawText(degreeText(cusp), g, truncToInt(cx - KreisPKoordX(theta, 33 * s)),
                        truncToInt(cy + KreisPKoordY(theta, 35 * s)), QStringLiteral("System"), truncToInt(6 * s), 0,
                        black);
            }
        }
        g.setColor(black);
    }

    // Bodies.
    const bool degreeTexts = PageContent::degreeTexts(m_st, m_view);
    const auto& pl = m_st.chart.pl;
    // The bodies are skipped when the first and third longitudes add up to zero.
    if (at(pl, 0, "pl") + at(pl, 2, "pl") != 0) {
        // The south node takes part in the spreading on the drawing that shows it.
        const bool southNode = m_st.display.Flg_sMondKn;
        const QList<double> longitudes(pl.begin(), pl.end());
        const QList<double> R
            = GlyphSpreading::PlGraphKorr(longitudes, m_st.sizes.P_Size / 2 - 5, southNode, m_st.sizes.P_Size, s);
        // K is the base glyph radius, P_Size − 2 design units inside the ring edge; each glyph is
        // pulled further in by its spreading correction R[j].
        const int K = truncToInt(t - (m_st.sizes.P_Size - 2) * s);
        const int sMKn = PageContent::southNodeCount(m_st);
        const double sMKnPos = PageContent::southNodePos(m_st);
        // Index 11 is reached only when the south-node count adds one, and it then takes the
        // south-node position instead of pl[11].
        for (int j = 0; j <= 10 + sMKn; ++j) {
            // While a group is highlighted, a body is drawn only if it is listed in vbx or its pls
            // entry equals its own index.
            if (m_view.vb > 0) {
                const bool ruler = std::find(m_view.vbx.begin(), m_view.vbx.end(), j) != m_view.vbx.end();
                if (!ruler && at(m_view.pls, j, "pls") != j)
                    continue;
            }
            const double L = (j == 11 && sMKn == 1) ? sMKnPos : at(pl, j, "pl");
            const double theta = WheelGeometry::wheelAngle(L, L0);
            g.setColor(color(m_st.colors.ColorRadixPls));
            // The tick marks the true longitude; only the glyph beside it is moved by the
            // spreading.
            const QPointF a = WheelGeometry::wheelPoint(cx, cy, theta, t - 7 * s - 6);
            const QPointF b = WheelGeometry::wheelPoint(cx, cy, theta, t);
            g.drawLine(a.x(), a.y(), b.x(), b.y());
            const QPointF p = WheelGeometry::wheelPoint(cx, cy, theta, K - at(R, j, "PlGraphKorr"));
            Module1::DrawPlanet(g, m_st, &m_view, j, truncToInt(p.x()), truncToInt(p.y()), m_st.sizes.P_Size, false, 0,
                s, degreeTexts, L);
        }
    }

    // Overlays come after the bodies, so they paint over them.
    if (m_st.mode.transitsShown() || m_st.mode.Flg_HsV)
        DrawTransite(g, cx, cy);
    if (m_st.display.flg_GSP)
        DrawAllGSPs(g, cx, cy);
    if (m_st.trigger.Flg_Aktp)
        DrawAktP(g, cx, cy);
    g.setColor(black);
}
