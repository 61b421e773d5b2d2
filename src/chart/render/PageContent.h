#pragma once
// What the chart page shows beyond the chart results, worked out from the chart
// state before the page is drawn: the aspect matrices of the two aspect lists,
// the subtitle lines of the title block, the group-fate texts at the moving
// trigger points, the opposite node on the wheel and the arrow of the position
// table. Drawing only reads it, so a page drawn for the printer or a picture
// file changes nothing the window shows. The chart window's render pipeline
// stores it into the chart state (store()), where the rest of the program
// reads these values, before it draws the window picture.

#include "engine/Aspects.h"

#include <QString>

#include <array>
#include <optional>

struct ChartState;
struct WheelView;
class GroupFateSource;

struct PageContent {
    // plasp: radix against radix (outside frame layout 3).
    std::optional<AspectMatrix> plasp;
    // trasp: transit bodies against radix bodies (outside frame layout 3 while
    // a transit overlay is shown).
    std::optional<AspectMatrix> trasp;
    // Fields 17 to 19 of the entry record as the title block shows them, when
    // the page sets them: field 18 from the overlay's record while a transit
    // overlay or house comparison is shown, then HUntertitel while the
    // right-hand column is shown.
    std::optional<std::array<QString, 3>> subtitles;
    // aktuell(6) to (9): group-fate glyphs at the moving trigger points 2 and 1,
    // then "GSPTKG GSPText" at points 1 and 2 (age point shown).
    std::optional<std::array<QString, 4>> triggerTexts;
    // sMKn and sMKnPos: the opposite node drawn as body 11 (chart computed).
    std::optional<int> sMKn;
    std::optional<double> sMKnPos;
    // HsNrnSize: house-number size in device units at the scale given (houses
    // and house numbers shown).
    std::optional<int> HsNrnSize;
    // "PZ" pressed: flg_Pplus is set.
    bool pPlus = false;
    // The arrow text of the position table, kept between drawings.
    QString plsFaktStr;

    // Reads only: `st` the chart state, `view` the chart window's view,
    // `groupFate` the group-fate look-ups (nullptr: none), `s` the scale of
    // the window picture, `previousArrow` the arrow text of the last drawing.
    static PageContent compute(const ChartState& st, const WheelView& view, GroupFateSource* groupFate, double s,
        const QString& previousArrow);

    // Writes the values above that are set into the chart state.
    void store(ChartState& st) const;

    // Values as the drawing uses them: from the content where it has them,
    // else from the chart state.
    const AspectMatrix& radixAspects(const ChartState& st) const;
    const AspectMatrix& transitAspects(const ChartState& st) const;
    std::array<QString, 3> subtitleLines(const ChartState& st) const;
    QString triggerText(const ChartState& st, int index) const; // index 6..9

    // Bodies drawn after the node: 1 while the opposite node is shown on a
    // computed chart, 0 without it, sMKn of the state before a chart exists.
    static int southNodeCount(const ChartState& st);
    // Where the opposite node is drawn: the node + 180, degrees [0, 360).
    static double southNodePos(const ChartState& st);
    // House-number size in device units at scale `s`.
    static int houseNumberSize(const ChartState& st, double s);
    // Degree texts above the body glyphs: flg_Pplus, or "PZ" pressed.
    static bool degreeTexts(const ChartState& st, const WheelView& view);
};
