#pragma once
// The aspect lists of the chart page: an aspect matrix turned into a glyph list
// of two sections, first the aspects of each body (aspect glyph + partner
// glyph, three pairs a row), then, after one empty row, the mirror partners of
// each body (five glyphs in a body's first row, six in each further row).
// The radix list (kind 1) stands at the right edge of the page and lists each
// pair once, under the body with the lower index; the transit list (kind 0)
// stands at the left edge and lists every transit body with all radix bodies
// it aspects or mirrors.

#include "chart/render/Graphics.h"
#include "engine/Aspects.h"

#include <QColor>
#include <QStringList>

struct ChartState;

namespace AspectList {

constexpr int kRadix = 1;
constexpr int kTransits = 0;

// The rows of a list; row 0 is never filled. The lists grow with the rows a
// chart needs, so no body is cut off while the list is built.
struct Rows {
    QStringList labels;
    QStringList values;
};

// Builds the rows of matrix m (cells (i, k): value modulo 20 the aspect, 20
// added for a mirror pair; indexes 0..10 are read) with the body glyphs plz
// and the aspect glyphs konstz. A glyph missing from a table raises
// ChartRenderError.
Rows build(const AspectMatrix& m, int kind, const QStringList& plz, const QStringList& konstz);

// The rows the page shows: rows 1 to 17 (radix) or 1 to 20 (transits), empty
// where the list is shorter; later rows are not shown.
Rows shownRows(const Rows& rows, int kind);
int shownRowCount(int kind);

// Draws the list through the table renderer at scale s, with the given row
// pitch and label colour; the values are in ColorRadixPls. An uncomputed
// chart (pl 3 + 8 + 9 + 10 sum to 0) draws nothing.
void FillAspListe1(Graphics& g, const ChartState& st, const AspectMatrix& m, int kind, int lineHeight,
    const QColor& labelColor, double s);

}
