/*
 * ChartPage keeps references to the chart state and the wheel view and one kept arrow text;
 * DrawAll draws everything in a fixed order, frames and wheel first, then the tables and lists,
 * then the age-point, caption, rhythm-grid and running-point overlays. Everything that must be
 * worked out before drawing comes from a PageContent, either passed in or made by content() from
 * the state and the arrow text kept by remember(). Every drawing only reads the state, so the same
 * page can be drawn into different back-ends and scales.
 */
#include "chart/render/ChartPage.h"

#include "chart/render/AspectList.h"
#include "chart/render/ChartAccess.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PageFrames.h"
#include "chart/render/PageTables.h"
#include "chart/render/TableRenderer.h"
#include "chart/render/WheelRenderer.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/TextHelpers.h"

using ChartAccess::at;
using ChartAccess::color;
using ChartAccess::truncToInt;

ChartPage::ChartPage(const ChartState& state, const WheelView& view, GroupFateSource* groupFate)
    : m_st(state)
    , m_view(view)
    , m_groupFate(groupFate)
{
}

int ChartPage::captionLeft(double fontSize, qsizetype characters, double s)
{
    // Example at s = 1, font size 13 and 5 letters: w = 65, and 458 − 65 / 3 = 436.33, truncated
    // to 436.
    const int w = truncToInt(fontSize * static_cast<double>(characters));
    return truncToInt(458 - w / (3 * s));
}

namespace {

void drawTable(Graphics& g, PageTables::Table t, double s, const ChartState& st)
{
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, s, st);
}

}

PageContent ChartPage::content(double s) const
{
    // The arrow text kept by remember() from the last stored content goes into the new content.
    return PageContent::compute(m_st, m_view, m_groupFate, s, m_plsFaktStr);
}

void ChartPage::DrawAll(Graphics& g, double s) const
{
    DrawAll(g, s, content(s));
}

void ChartPage::DrawAll(Graphics& g, double s, const PageContent& content) const
{
    const ChartState& st = m_st;
    const int layout = st.display.Flg_SetRahmen;
    const bool transits = st.mode.transitsShown();
    const bool houses = st.display.Flg_ShowHSer;
    // The centre in device units, for the routines that take device coordinates; DrawHoroskop
    // takes the design-unit centre.
    const int cx = truncToInt(m_view.xcenter * s);
    const int cy = truncToInt(m_view.ycenter * s);

    PageFrames::DrawRahmen(g, st, s);
    WheelRenderer wheel(st, m_view, s, m_groupFate);
    wheel.DrawHoroskop(g, m_view.xcenter, m_view.ycenter);

    // Layout 3 skips every table and list; the switches below still apply.
    if (layout != 3) {
        drawTable(g, PageTables::dataTable(st), s, st);
        if (transits)
            AspectList::FillAspListe1(
                g, st, content.transitAspects(st), AspectList::kTransits, 19, color(st.colors.ColorTransPls), s);
        if (layout != 6 && !transits) {
            // A local copy is handed on, since content is only available as const.
            QString arrow = content.plsFaktStr;
            drawTable(g, PageTables::positionTable(st, arrow), s, st);
        }
        if (houses && layout != 4 && layout != 6) {
            drawTable(g, PageTables::groupFateTable(st), s, st);
            drawTable(g, PageTables::titleBlock(st, content.subtitleLines(st)), s, st);
            AspectList::FillAspListe1(
                g, st, content.radixAspects(st), AspectList::kRadix, 22, color(st.colors.ColorRadixPls), s);
        }
    }

    if (st.trigger.Flg_Aktp) {
        const QString left = content.triggerText(st, 6);
        const QString right = content.triggerText(st, 7);
        // The glyph table is drawn only when at least one side has text; the data table is drawn
        // whenever Flg_Aktp is set.
        if (!left.isEmpty() || !right.isEmpty())
            drawTable(g, PageTables::triggerGlyphTable(st, left, right), s, st);
        drawTable(g, PageTables::triggerDataTable(st), s, st);
        if (st.display.flg_AktLine)
            wheel.DrawAuslLines(g, cx, cy);
    }

    if (st.display.flg_HorArt && houses && st.mode.Timerflag == 0)
        drawCaption(g, s);

    if (st.display.flg_RR && !st.mode.Flg_ACUhr)
        wheel.DrawRhRaster(g, cx, cy);

    if (st.display.flg_LP && !st.mode.Flg_ACUhr) {
        // Three lines are drawn: one at the first Hs value A, and at A + d and A − d with the two
        // arrow characters, d being the leading number of LPTxt.
        const double A = at(st.chart.Hs, 0, "Hs");
        const double d = TextHelpers::leadingNumber(st.display.LPTxt);
        wheel.DrawLP(g, A, QString());
        wheel.DrawLP(g, A + d, QString(QChar(0x293C)));
        wheel.DrawLP(g, A - d, QString(QChar(0x293B)));
    }
}

void ChartPage::drawCaption(Graphics& g, double s) const
{
    const QString& kind = m_st.entry.HorArt;
    // Grey for the caption only; the colour is set back to black at the end.
    g.setColor(color(0x999999));
    g.setFontName(QStringLiteral("System"));
    g.setFontSize(13 * s);
    // The left end comes back in design units, so it is scaled once more when drawn.
    const int left = captionLeft(g.fontSize(), kind.size(), s);
    g.drawString(kind, left * s, (306 + 4) * s);
    g.setColor(Qt::black);
}
