#pragma once
// The table renderer of the chart page (MyLB): two parallel text lists, labels
// and values, drawn as a two-column table on a white background at a place of
// the page and a scale. Every table of the page and both aspect lists go
// through it; the data sheet window uses it for its blocks as well.
//
// Positions, widths and the row pitch are design units of the 916 × 636 page;
// X, Y, W1 and W2 are them times the scale, truncated; the row pitch F is
// rounded; row i stands on the baseline Y − 3 + F·(i + 1). The small constants
// −3, −4, −6, +1, +10 and +15 are device units added after scaling.

#include "chart/render/Graphics.h"

#include <QColor>
#include <QString>
#include <QStringList>

struct ChartState;

// How a table is placed and drawn. `kind` chooses the layout: 1 data table,
// 2 position table, 3 age-point tables, 41 title block; every other value
// (4 group-fate table, 5 aspect lists, 11 data sheet) the plain layout.
struct TableLayout {
    int x = 0; // Design units
    int y = 0;
    int leftWidth = 0;
    int rightWidth = 0;
    QString leftFont = QStringLiteral("System");
    QString rightFont = QStringLiteral("System");
    int leftSize = 12; // Points at scale 1
    int rightSize = 12;
    int lineHeight = 17; // Row pitch, design units
    QColor leftColor = Qt::black;
    QColor rightColor = Qt::black;
    int kind = 0;
};

namespace TableRenderer {

// Device values of a table at scale s.
struct Metrics {
    int X = 0;
    int Y = 0;
    int W1 = 0;
    int W2 = 0;
    int F = 0;
    int baseline(int row) const { return Y - 3 + F * (row + 1); }
};
Metrics metrics(const TableLayout& layout, double s);

// Draws the table; the number of rows is the number of values. With the houses
// switched off, kinds 1 and 2 blank rows of the caller's lists in place. A
// label list shorter than the value list reads as empty labels. The drawing
// colour is the same after the call as before; font name, size and bold stay
// as the last row set them. Kind 1 and 2 read the chart state (houses shown,
// universal-time date, ephemeris name, house-distance view and figures).
void MyLB(
    Graphics& g, const TableLayout& layout, QStringList& left, QStringList& right, double s, const ChartState& st);

}
