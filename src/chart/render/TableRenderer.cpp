/*
 * Draws one two-column text table. metrics turns the layout's design units into device values,
 * then MyLB paints a white background and walks the value list row by row, setting the left font
 * and colour before each label and the right ones before each value. The kind picks per-row
 * variants. Kinds 1 and 2 may clear rows of the caller's lists before drawing them, so those rows
 * come out empty.
 */
#include "chart/render/TableRenderer.h"

#include "chart/render/ChartAccess.h"
#include "core/ChartState.h"
#include "core/TextHelpers.h"

using ChartAccess::at;
using ChartAccess::roundToInt;
using ChartAccess::truncToInt;

namespace TableRenderer {

// Positions and widths are truncated and the pitch is rounded: at s = 1.25 a left width of 55
// gives 68 (from 68.75), and a pitch of 17 gives 21 (from 21.25).
Metrics metrics(const TableLayout& layout, double s)
{
    Metrics m;
    m.X = truncToInt(layout.x * s);
    m.Y = truncToInt(layout.y * s);
    m.W1 = truncToInt(layout.leftWidth * s);
    m.W2 = truncToInt(layout.rightWidth * s);
    m.F = roundToInt(layout.lineHeight * s);
    return m;
}

namespace {

// Rows of the data table emptied while the houses are switched off: time,
// country and zone, summer time, universal time and date.
bool blankedInDataTable(int row)
{
    return row == 3 || (row >= 7 && row <= 10);
}

// The label of row i; a shorter label list gives empty labels.
QString labelAt(const QStringList& left, int i)
{
    return i < left.size() ? left.at(i) : QString();
}

void blankRow(QStringList& left, QStringList& right, int i)
{
    if (i < left.size())
        left[i].clear();
    right[i].clear();
}

}

void MyLB(Graphics& g, const TableLayout& L, QStringList& left, QStringList& right, double s, const ChartState& st)
{
    const QColor before = g.color();
    const Metrics m = metrics(L, s);
    const int n = static_cast<int>(right.size());
    const bool housesShown = st.display.Flg_ShowHSer;
    const bool utDateRow = !st.entry.Eing[EingField::UTDatum].isEmpty();

    // The background is half a pitch short of the rows, plus a margin: 10 rows at F = 17 and s = 1
    // give 9.5 · 17 + 4 = 165.5.
    const double backgroundHeight = (n - 0.5) * m.F + 4 * s;
    if (n > 0 && backgroundHeight > 0) {
        g.setColor(Qt::white);
        g.fillRect(m.X + 1, m.Y + 1, m.W1 + m.W2 + 2 * s, backgroundHeight);
    }

    for (int i = 0; i < n; ++i) {
        const int B = m.baseline(i);
        // The left settings are set again for each row because the previous row ended with the
        // right font, colour and size.
        g.setColor(L.leftColor);
        g.setFontName(L.leftFont);
        g.setFontSize(L.leftSize * s);

        // Blanking happens before drawing, so a cleared row is drawn empty in this call and also
        // stays empty in the caller's lists.
        if (L.kind == 1) {
            if (!housesShown && blankedInDataTable(i))
                blankRow(left, right, i);
        } else if (L.kind == 2) {
            if (!housesShown && i <= 6)
                blankRow(left, right, i);
            // Row 8 also gets the ephemeris name, 3 points smaller, in the left font and colour,
            // before its own label and value.
            if (i == 8) {
                g.setFontSize((L.rightSize - 3) * s);
                g.drawString(at(st.tables.ephName, st.tables.ephIndex, "ephName"), m.X + 15, B, m.W2);
                g.setFontSize(L.leftSize * s);
            }
        } else if (L.kind == 41) {
            // The title block draws labels only and never reaches the value column. Rows after the
            // first sit one unit above the normal baseline.
            if (i == 0) {
                g.setBold(true);
                g.drawString(labelAt(left, 0), m.X, B);
                g.setBold(false);
            } else {
                g.setFontSize(roundToInt((L.leftSize - 2) * s));
                g.setColor(ChartAccess::color(i == 3 ? st.colors.ColorAktPunkt : st.colors.ColorTransPls));
                g.drawStringRight(labelAt(left, i), m.X + m.W1, m.Y - 4 + m.F * (i + 1));
            }
            continue;
        }

        // Without a universal-time date, the last data row loses its label but its value is still
        // drawn the plain way. With a date, both are 3 points smaller and raised 6 units.
        const bool lastDataRow = L.kind == 1 && i == n - 1;
        if (lastDataRow) {
            if (utDateRow) {
                g.setFontSize(roundToInt((L.leftSize - 3) * s));
                g.drawStringRight(labelAt(left, i), truncToInt(m.X + m.W1 + 2 * s), B - 6);
            }
        } else if (L.kind == 3) {
            g.setFontSize(roundToInt(L.leftSize * s));
            g.drawString(labelAt(left, i), m.X, B);
        } else {
            g.setFontSize(roundToInt(L.leftSize * s));
            g.drawStringRight(labelAt(left, i), m.X + m.W1, B);
        }

        g.setFontName(L.rightFont);
        g.setColor(L.rightColor);
        if (lastDataRow && utDateRow) {
            g.setFontSize((L.rightSize - 3) * s);
            g.drawString(right.at(i), m.X + m.W1 + 10 + 2 * s, B - 6, m.W2 - 3);
        } else if (L.kind == 3) {
            g.setFontSize(roundToInt(L.rightSize * s));
            g.drawStringRight(right.at(i), m.X + m.W2, B);
        } else {
            g.setFontSize(L.rightSize * s);
            g.drawString(right.at(i), m.X + m.W1 + 2 * s, B, m.W2);
            const int view = st.display.Flg_PlsFakt;
            // Rows 9 to 19 map to distance figures 0 to 10. View 1 shows the distance itself, and
            // any other positive view shows rhythm minus distance: rhythm 6 and distance 2.5 give
            // 3.5.
            if (L.kind == 2 && view > 0 && i >= 9 && i <= 19) {
                const double dist = at(st.chart.pl_dist, i - 9, "pl_dist");
                const double figure = view == 1 ? dist : st.trigger.rhythmus - dist;
                g.setFontSize((L.rightSize - 2) * s);
                g.drawString(TextHelpers::formatNumber(figure, u"##.0"), m.X + m.W1 + m.W2 - 18 * s, B, m.W2);
            }
        }
    }
    g.setColor(before);
}

}
