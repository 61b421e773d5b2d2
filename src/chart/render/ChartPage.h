#pragma once
// The whole chart page of the current chart: frames, wheel, data table,
// position table or transit aspect list, group-fate table, title block, radix
// aspect list, the age-point tables with the trigger lines, the chart-kind
// caption under the wheel centre, the rhythm grid and the running point.
// One routine draws it into any drawing back-end at any scale, so the window
// picture, the printed page, the exported picture and the tests are the same
// page.
//
// What the page shows by frame layout (the wheel, the age-point elements, the
// caption, the rhythm grid and the running point follow their own switches):
//   3      frames and wheel only
//   4      no right-hand column (group-fate table, title block, radix list)
//   6      neither the position table nor the right-hand column
//   other  everything
// With a transit overlay the transit aspect list takes the position table's
// place; with the houses switched off the right-hand column and the caption
// are left out.

#include "chart/render/Graphics.h"

#include <QString>

#include <functional>

struct ChartState;
struct WheelView;
class GroupFateSource;

// What the page asks of the chart window while it draws. Each may be empty.
struct ChartPageHooks {
    // Brings the group-fate text windows of the two moving trigger points up
    // to date (age point shown).
    std::function<void()> auslTexte;
    // The chart window takes the keyboard focus (age point shown).
    std::function<void()> takeFocus;
    // The "HA" toolbar toggle: enabled, and pressed when `press` is true.
    std::function<void(bool enabled, bool press)> setHAToggle;
};

class ChartPage {
public:
    ChartPage(ChartState& state, const WheelView& view, GroupFateSource* groupFate = nullptr);

    void setHooks(ChartPageHooks hooks) { m_hooks = std::move(hooks); }

    // Draws the page at scale s (device units per design unit). The page scale
    // skalFaktor of the chart state is s while the page is drawn and is put
    // back afterwards, also when an error ends the drawing. Writes the aspect
    // matrices plasp and trasp (outside layout 3) and fields 17 to 19 of the
    // entry record (title block). A ChartRenderError ends the drawing with the
    // page drawn up to there.
    void DrawAll(Graphics& g, double s);

    // The arrow text of the position table, kept between drawings.
    const QString& plsFaktStr() const { return m_plsFaktStr; }

    // Left end of the chart-kind caption in design units for a caption of
    // `characters` letters drawn at font size `fontSize` (13·s) and scale s.
    static int captionLeft(double fontSize, qsizetype characters, double s);

private:
    void drawCaption(Graphics& g, double s);

    ChartState& m_st;
    const WheelView& m_view;
    GroupFateSource* m_groupFate;
    ChartPageHooks m_hooks;
    QString m_plsFaktStr;
};
