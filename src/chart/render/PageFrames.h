#pragma once
// The five rounded frames that divide the chart page (data table, position
// table, wheel, title block with group-fate table, radix aspect list), the
// footer with the signature and the record number, and the subtitle line of a
// Septar chart (the stretch of life, one rhythm long, that the chart stands
// for). Frames and footer are drawn at the page scale skalFaktor.

#include "chart/render/Graphics.h"
#include "chart/render/Shape.h"

#include <QRect>
#include <QString>

#include <array>

struct ChartState;

namespace PageFrames {

// Outline of frame 1..5 in design units (left, top, width, height).
QRect frameRect(int frame);

// Sets the outline colour of frame 1..5 for the frame layout: layout 0 all in
// ColorFrames, layout 1 all but the wheel frame 3, every other layout white
// (the outline is still drawn, in white).
void RahmenOn(int frame, Shape& shape, const ChartState& st);

// The footer text: signature, ", RecNr: ", the record number and one blank.
QString footerText(const ChartState& st);

// Frames 1 to 5 at scale s, then the footer (not in layout 3 and not while
// the page is composed for printing). Leaves the drawing colour black.
void DrawRahmen(Graphics& g, const ChartState& st, double s);

// The subtitle fields 17 to 19 after the page's rules, from their values
// `current`: for a Septar chart (field 16 starts with a number N ≠ 0) field 17
// becomes the life period "      (dd.MM.From - dd.MM.To)"; a radix chart
// empties field 17 unless a transit overlay is shown. Field 18 is emptied
// without a transit overlay, field 19 without the age point.
std::array<QString, 3> subtitles(const ChartState& st, std::array<QString, 3> current);

// Rewrites the subtitle fields 17 to 19 of the entry record by subtitles().
void HUntertitel(ChartState& st);

}
