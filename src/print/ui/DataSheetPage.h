#pragma once
// Draws the data sheet (DataSheet::tables) through the chart page's table
// renderer at scale `s`: 1 for the window's picture, the printer scale for a
// page picture. The producer of the print kind "hordaten" draws with it.

class Graphics;
struct ChartState;

namespace DataSheetPage {
void draw(Graphics& g, const ChartState& st, double s);
}
