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
#include "engine/Aspects.h"

#include <span>

using ChartAccess::at;
using ChartAccess::color;
using ChartAccess::truncToInt;

ChartPage::ChartPage(ChartState& state, const WheelView& view, GroupFateSource* groupFate)
    : m_st(state)
    , m_view(view)
    , m_groupFate(groupFate)
{
}

int ChartPage::captionLeft(double fontSize, qsizetype characters, double s)
{
    const int w = truncToInt(fontSize * static_cast<double>(characters));
    return truncToInt(458 - w / (3 * s));
}

namespace {

void drawTable(Graphics& g, PageTables::Table t, double s, const ChartState& st)
{
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, s, st);
}

AspectMatrix aspects(const ChartState& st, const std::array<double, 12>& first, int mode)
{
    const auto& t = st.tables;
    return Aspects::Calc_Aspekte(std::span<const double>(first.data(), first.size()),
        std::span<const double>(st.chart.pl.data(), st.chart.pl.size()), mode,
        std::span<const int>(t.aspwert.constData(), size_t(t.aspwert.size())),
        std::span<const double>(t.orbis.constData(), size_t(t.orbis.size())));
}

}

void ChartPage::DrawAll(Graphics& g, double s)
{
    ScaleGuard scale(m_st, s);
    ChartState& st = m_st;
    const int layout = st.display.Flg_SetRahmen;
    const bool transits = st.mode.Flg_Trans;
    const bool houses = st.display.Flg_ShowHSer;
    const int cx = truncToInt(m_view.xcenter * s);
    const int cy = truncToInt(m_view.ycenter * s);

    PageFrames::DrawRahmen(g, st);
    WheelRenderer wheel(st, m_view, m_groupFate);
    wheel.DrawHoroskop(g, m_view.xcenter, m_view.ycenter);

    if (layout != 3) {
        drawTable(g, PageTables::dataTable(st), s, st);
        if (transits) {
            st.chart.trasp = aspects(st, st.chart.trpl, 0);
            AspectList::FillAspListe1(g, st, st.chart.trasp, AspectList::kTransits, 19, color(st.colors.ColorTransPls));
        }
        st.chart.plasp = aspects(st, st.chart.pl, 1);
        if (layout != 6 && !transits)
            drawTable(g, PageTables::positionTable(st, m_plsFaktStr), s, st);
        if (houses && layout != 4 && layout != 6) {
            drawTable(g, PageTables::groupFateTable(st), s, st);
            PageFrames::HUntertitel(st);
            drawTable(g, PageTables::titleBlock(st), s, st);
            AspectList::FillAspListe1(g, st, st.chart.plasp, AspectList::kRadix, 22, color(st.colors.ColorRadixPls));
        }
    }

    if (st.trigger.Flg_Aktp) {
        const auto& a = st.trigger.aktuell;
        if (!a[6].isEmpty() || !a[7].isEmpty())
            drawTable(g, PageTables::triggerGlyphTable(st), s, st);
        drawTable(g, PageTables::triggerDataTable(st), s, st);
        if (m_hooks.auslTexte)
            m_hooks.auslTexte();
        if (m_hooks.takeFocus)
            m_hooks.takeFocus();
        if (st.display.flg_AktLine)
            wheel.DrawAuslLines(g, cx, cy);
    }

    if (st.display.flg_HorArt && houses && st.mode.Timerflag == 0) {
        if (m_hooks.setHAToggle)
            m_hooks.setHAToggle(true, true);
        drawCaption(g, s);
    } else if (st.mode.Flg_ACUhr) {
        if (m_hooks.setHAToggle)
            m_hooks.setHAToggle(false, false);
    }

    if (st.display.flg_RR && !st.mode.Flg_ACUhr)
        wheel.DrawRhRaster(g, cx, cy);

    if (st.display.flg_LP && !st.mode.Flg_ACUhr) {
        const double A = at(st.chart.Hs, 0, "Hs");
        const double d = TextHelpers::leadingNumber(st.display.LPTxt);
        wheel.DrawLP(g, A, QString());
        wheel.DrawLP(g, A + d, QString(QChar(0x293C)));
        wheel.DrawLP(g, A - d, QString(QChar(0x293B)));
    }
}

void ChartPage::drawCaption(Graphics& g, double s)
{
    const QString& kind = m_st.entry.HorArt;
    g.setColor(color(0x999999));
    g.setFontName(QStringLiteral("System"));
    g.setFontSize(13 * s);
    const int left = captionLeft(g.fontSize(), kind.size(), s);
    g.drawString(kind, left * s, (306 + 4) * s);
    g.setColor(Qt::black);
}
