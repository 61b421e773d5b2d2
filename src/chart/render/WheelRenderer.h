#pragma once
// The zodiac wheel of the chart page: rings and degree scales, sign boundaries
// and glyphs, house cusps with the axes and their degree labels, house numbers,
// the bodies, and the overlays drawn on the wheel (transit ring, group-fate
// points, age point, trigger lines, rhythm grid, running point).
//
// Every routine draws at the scale s given to the renderer into the given
// graphics and only reads the chart state; centres are device units unless a
// parameter says design units. Colours, pens and fonts are left as each
// routine's description says. A chart table read outside its entries raises
// ChartRenderError, which ends the page at that point (see PageDrawing).
//
// Sources: WheelRenderer.cpp (signs, houses, bodies), WheelRendererRings.cpp
// (rings, scales), WheelRendererOverlays.cpp (the overlays).

#include "chart/render/Graphics.h"

#include <QList>

struct ChartState;
struct WheelView;
class GroupFateSource;

class WheelRenderer {
public:
    // s: device units per design unit. `groupFate` may be null: the group-fate
    // points then count as unreadable.
    WheelRenderer(const ChartState& state, const WheelView& view, double s, GroupFateSource* groupFate = nullptr);

    // Design radius of the outer circle of the wheel.
    static constexpr int kOuterRadius = 260;

    // The whole wheel around the design centre (xc, yc), normally (458, 306).
    void DrawHoroskop(Graphics& g, int xc, int yc);

    // Rings: sign-ring disc and outlines, white inner disc, hub circles, rhythm circle.
    void DrawKreise1(Graphics& g, int cx, int cy);
    // Degree scales on the sign ring; leaves colour ColorCircles and pen max(1, s).
    void DrawMinutenkreise(Graphics& g, int cx, int cy);
    // Line from (cx − x1, cy − y1) to (cx − x2, cy − y2).
    static void DrawMinLine(Graphics& g, int x1, int y1, int x2, int y2, int cx, int cy);

    // Transit overlay ring outside the wheel.
    void DrawTransite(Graphics& g, double cx, double cy);
    // Every drawable group-fate point as a hollow ring at radius 266.
    void DrawAllGSPs(Graphics& g, int cx, int cy);
    void DrawGSP_Grad(Graphics& g, int r, double degree, int cx, int cy);

    // Age point: the three trigger marks (their group-fate texts aktuell(6..9)
    // are worked out with the page content, PageContent).
    void DrawAktP(Graphics& g, double cx, double cy);
    // One radial trigger mark between design radii r1 − 10 and r2 − 5; direction
    // 1, 0 or −1 turns its arrowhead toward higher or lower longitudes.
    void DrawAktLine(Graphics& g, int r1, int r2, double longitude, int cx, int cy, int direction);
    // Chords from every body in aspect to a moving trigger point to that point.
    void DrawAuslLines(Graphics& g, int cx, int cy);
    void DrawAuslLine(Graphics& g, double bodyLongitude, double triggerLongitude, int cx, int cy);

    // Rhythm grid: one tick per year inside every house.
    void DrawRhRaster(Graphics& g, int cx, int cy);
    // Running-point marker at a longitude with an optional one-character label.
    void DrawLP(Graphics& g, double longitude, const QString& label);

    // Longitude at nine o'clock: the ascendant while the houses are shown, else
    // the hand rotation.
    double wheelRotation() const;

private:
    double scale() const { return m_scale; }
    double ascendant() const;

    const ChartState& m_st;
    const WheelView& m_view;
    double m_scale;
    GroupFateSource* m_groupFate;
};
