/*
 * Works out, from the chart state, the values the page shows. compute fills optional fields only
 * where the current display and mode call for them. store later copies exactly those fields back
 * into the state. The accessors give the drawing the content's value when it is set and the
 * state's otherwise, so drawing for a printer or file leaves the state untouched.
 */
#include "chart/render/PageContent.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/PageFrames.h"
#include "chart/render/PageTables.h"
#include "chart/render/WheelView.h"
#include "core/Angles.h"
#include "core/ChartState.h"
#include "engine/GroupFateSource.h"

#include <span>

namespace {

// Compares the list `first` with the radix bodies, using the aspect values and orbs of the tables;
// compute passes mode 0 for transits and 1 for radix against radix.
AspectMatrix aspects(const ChartState& st, const std::array<double, 12>& first, int mode)
{
    const auto& t = st.tables;
    return Aspects::Calc_Aspekte(std::span<const double>(first.data(), first.size()),
        std::span<const double>(st.chart.pl.data(), st.chart.pl.size()), mode,
        std::span<const int>(t.aspwert.constData(), size_t(t.aspwert.size())),
        std::span<const double>(t.orbis.constData(), size_t(t.orbis.size())));
}

bool chartComputed(const ChartState& st)
{
    // A chart counts as computed when the Sun and Mercury longitudes do not sum to 0. A state with
    // both at 0 counts as not computed.
    return st.chart.pl[0] + st.chart.pl[2] != 0;
}

}

int PageContent::southNodeCount(const ChartState& st)
{
    // Before a chart exists, the count stored in the state is kept.
    if (!chartComputed(st))
        return st.sizes.sMKn;
    return st.display.Flg_sMondKn ? 1 : 0;
}

double PageContent::southNodePos(const ChartState& st)
{
    // A node at 250° gives 430, wrapped to 70°.
    return Java::fmod360(st.chart.pl[10] + 180);
}

int PageContent::houseNumberSize(const ChartState& st, double s)
{
    // The font size of the state times the page scale: 12 × 1.5 gives 18.
    return ChartAccess::truncToInt(st.sizes.HsNrnFntSize * s);
}

bool PageContent::degreeTexts(const ChartState& st, const WheelView& view)
{
    return st.display.flg_Pplus || view.BBmZDown;
}

PageContent PageContent::compute(
    const ChartState& st, const WheelView& view, GroupFateSource* groupFate, double s, const QString& previousArrow)
{
    PageContent c;
    const int layout = st.display.Flg_SetRahmen;
    const bool transits = st.mode.transitsShown();
    const bool houses = st.display.Flg_ShowHSer;

    // The wheel.
    if (houses && st.display.flg_HausNrn)
        c.HsNrnSize = houseNumberSize(st, s);
    // Only records whether "PZ" is pressed; store sets flg_Pplus when this is true and never
    // clears it.
    c.pPlus = view.BBmZDown;
    if (chartComputed(st)) {
        c.sMKn = southNodeCount(st);
        if (st.display.Flg_sMondKn)
            c.sMKnPos = southNodePos(st);
    }
    // Starts from fields 17 to 19 of the record. With a transit overlay or house comparison, field
    // 18 comes from the overlay record, and the lines are set so store writes them even when
    // layout 3 skips the rewrite below.
    std::array<QString, 3> subtitles;
    for (int i = 0; i < 3; ++i)
        subtitles[size_t(i)] = st.entry.Eing[size_t(EingField::Subtitle1 + i)];
    if (transits || st.mode.Flg_HsV) {
        subtitles[1] = st.entry.TrEing[EingField::Subtitle2];
        c.subtitles = subtitles;
    }
    if (st.trigger.Flg_Aktp) {
        // Group-fate glyphs and texts of the two moving points: 6 and 9 belong
        // to point 2, 7 and 8 to point 1.
        const auto& P = st.trigger.AuslP;
        auto lookup
            = [groupFate](double lon, int column) { return groupFate ? groupFate->lookup(lon, column) : QString(); };
        // Order matches aktuell(6) to (9): glyph at point 2, glyph at point 1, then "GSPTKG
        // GSPText" at points 1 and 2. Without a source, the last two are a single blank.
        c.triggerTexts = std::array<QString, 4> {
            lookup(P[2], 5),
            lookup(P[1], 5),
            lookup(P[1], 3) + QLatin1Char(' ') + lookup(P[1], 6),
            lookup(P[2], 3) + QLatin1Char(' ') + lookup(P[2], 6),
        };
    }

    // The tables and lists.
    c.plsFaktStr = previousArrow;
    // Layout 3 computes no aspect lists and no subtitle rewrite; plasp and trasp stay unset and
    // the accessors fall back to the state's matrices.
    if (layout != 3) {
        if (transits)
            c.trasp = aspects(st, st.chart.trpl, 0);
        c.plasp = aspects(st, st.chart.pl, 1);
        // Layout 6 and transit display keep the previous arrow.
        if (layout != 6 && !transits)
            c.plsFaktStr = PageTables::positionArrow(st, previousArrow);
        // Fed the local lines, so an overlay's field 18 goes through the subtitle rules.
        if (houses && layout != 4 && layout != 6)
            c.subtitles = PageFrames::subtitles(st, subtitles);
    }
    return c;
}

void PageContent::store(ChartState& st) const
{
    // Only set fields overwrite the state; unset ones leave its values as they were.
    if (HsNrnSize)
        st.sizes.HsNrnSize = *HsNrnSize;
    if (pPlus)
        st.display.flg_Pplus = true;
    if (sMKn)
        st.sizes.sMKn = *sMKn;
    if (sMKnPos)
        st.sizes.sMKnPos = *sMKnPos;
    if (triggerTexts)
        for (int i = 0; i < 4; ++i)
            st.trigger.aktuell[size_t(6 + i)] = (*triggerTexts)[size_t(i)];
    if (trasp)
        st.chart.trasp = *trasp;
    if (plasp)
        st.chart.plasp = *plasp;
    if (subtitles)
        for (int i = 0; i < 3; ++i)
            st.entry.Eing[size_t(EingField::Subtitle1 + i)] = (*subtitles)[size_t(i)];
}

const AspectMatrix& PageContent::radixAspects(const ChartState& st) const
{
    return plasp ? *plasp : st.chart.plasp;
}

const AspectMatrix& PageContent::transitAspects(const ChartState& st) const
{
    return trasp ? *trasp : st.chart.trasp;
}

std::array<QString, 3> PageContent::subtitleLines(const ChartState& st) const
{
    if (subtitles)
        return *subtitles;
    const auto& E = st.entry.Eing;
    return {E[EingField::Subtitle1], E[EingField::Subtitle2], E[EingField::Subtitle3]};
}

QString PageContent::triggerText(const ChartState& st, int index) const
{
    // Indices outside 6..9 always read the state.
    if (triggerTexts && index >= 6 && index <= 9)
        return (*triggerTexts)[size_t(index - 6)];
    return st.trigger.aktuell[size_t(index)];
}
