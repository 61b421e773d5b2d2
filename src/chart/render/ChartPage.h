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
//
// The page only reads: the aspect matrices, the subtitle lines and the
// group-fate texts of the trigger points are worked out before drawing
// (PageContent), and the scale is a parameter. The window's states that
// follow the page (the "HA" toggle, the group-fate text windows, the focus)
// are set by the chart window when it shows the page (RenderPipeline), never
// by a drawing for the printer or a picture file.

#include "chart/render/Graphics.h"
#include "chart/render/PageContent.h"

#include <QString>

struct ChartState;
struct WheelView;
class GroupFateSource;

class ChartPage {
public:
    ChartPage(const ChartState& state, const WheelView& view, GroupFateSource* groupFate = nullptr);

    // What the page shows beyond the chart state, from the state as it is now;
    // s is the scale of the window picture (PageContent).
    PageContent content(double s) const;
    // Keeps the arrow text of the position table for the next drawing; the
    // render pipeline calls it with the content it stores.
    void remember(const PageContent& content) { m_plsFaktStr = content.plsFaktStr; }

    // Draws the page at scale s (device units per design unit) with `content`,
    // or with content(s) when none is given. Changes nothing: neither the
    // chart state nor this page. A ChartRenderError ends the drawing with the
    // page drawn up to there.
    void DrawAll(Graphics& g, double s) const;
    void DrawAll(Graphics& g, double s, const PageContent& content) const;

    // The arrow text of the position table, kept between drawings.
    const QString& plsFaktStr() const { return m_plsFaktStr; }

    // Left end of the chart-kind caption in design units for a caption of
    // `characters` letters drawn at font size `fontSize` (13·s) and scale s.
    static int captionLeft(double fontSize, qsizetype characters, double s);

private:
    void drawCaption(Graphics& g, double s) const;

    const ChartState& m_st;
    const WheelView& m_view;
    GroupFateSource* m_groupFate;
    QString m_plsFaktStr;
};
