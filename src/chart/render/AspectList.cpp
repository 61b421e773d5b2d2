/*
 * An aspect matrix becomes two sections of glyph rows through a RowWriter that only appends, and
 * shownRows then cuts out the fixed window of rows the page shows. FillAspListe1 joins the two
 * steps and hands the labels and values to TableRenderer::MyLB with a fixed layout per list kind.
 * A table index out of range raises ChartRenderError through ChartAccess::at while the rows are
 * built.
 */
#include "chart/render/AspectList.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/TableRenderer.h"
#include "core/ChartState.h"

using ChartAccess::at;

namespace AspectList {

namespace {

constexpr int kLastBody = 10; // The node; the opposite node never enters the lists

// A growing list of rows: `next()` opens a new row.
class RowWriter {
public:
    RowWriter()
    {
        // Row 0 is made empty here and never written, so the first body's row is row 1.
        m_rows.labels.append(QString());
        m_rows.values.append(QString());
    }
    void next()
    {
        m_rows.labels.append(QString());
        m_rows.values.append(QString());
    }
    QString& label() { return m_rows.labels.last(); }
    QString& value() { return m_rows.values.last(); }
    Rows take() { return std::move(m_rows); }

private:
    Rows m_rows;
};

}

Rows build(const AspectMatrix& m, int kind, const QStringList& plz, const QStringList& konstz)
{
    // For the radix list b is 1: partners start at l + 1 and the outer loop stops at 9, since body
    // 10 has no higher partner left; transits read every cell.
    const int b = kind == kRadix ? 1 : 0;
    RowWriter rows;

    for (int l = 0; l <= kLastBody - b; ++l) {
        bool first = true;
        int c = 0;
        for (int k = b == 1 ? l + 1 : 0; k <= kLastBody; ++k) {
            // The modulo strips the mirror flag: 23 lists aspect 3, while 20 and 0 list nothing.
            const int n = m[size_t(l)][size_t(k)] % 20;
            if (n <= 0)
                continue;
            if (first) {
                first = false;
                rows.next();
                rows.label() = at(plz, l, "plz");
                // c counts the glyph places of a row: 1 for the label, 2 per pair. Trace: 1→3→5→7;
                // the fourth pair finds 7 > 5 and opens a row, so each row holds three pairs.
                c = 1;
            }
            if (c > 5) {
                c = 0;
                rows.next();
            }
            c += 2;
            rows.value() += at(konstz, n, "konstz") + at(plz, k, "plz");
        }
    }

    rows.next(); // One empty row between the sections

    for (int k = 0; k <= kLastBody - b; ++k) {
        bool first = true;
        int c = 0;
        // Radix: each pair once, partners above the body; transits: every
        // radix body is a partner of every transit body.
        for (int j = b == 1 ? k + 1 : 0; j <= kLastBody; ++j) {
            // Any value of 20 or more carries the mirror flag; this section reads the transposed
            // cell [j][k].
            if (m[size_t(j)][size_t(k)] <= 19)
                continue;
            if (first) {
                first = false;
                rows.next();
                rows.label() = at(plz, k, "plz");
                // Each partner adds one place: checks at 1 to 5 allow five glyphs in the body's
                // first row, then each reset row takes six (c 1 to 6) before 6 > 5 opens the next.
                c = 1;
            }
            if (c > 5) {
                c = 0;
                rows.next();
            }
            c += 1;
            rows.value() += at(plz, j, "plz");
        }
    }
    return rows.take();
}

int shownRowCount(int kind)
{
    return kind == kRadix ? 17 : 20;
}

Rows shownRows(const Rows& rows, int kind)
{
    const int count = shownRowCount(kind);
    Rows shown;
    // Starting at 1 skips the unused row 0; a short list is padded with empty strings and rows
    // past the count are dropped.
    for (int r = 1; r <= count; ++r) {
        shown.labels.append(r < rows.labels.size() ? rows.labels.at(r) : QString());
        shown.values.append(r < rows.values.size() ? rows.values.at(r) : QString());
    }
    return shown;
}

void FillAspListe1(Graphics& g, const ChartState& st, const AspectMatrix& m, int kind, int lineHeight,
    const QColor& labelColor, double s)
{
    const auto& pl = st.chart.pl;
    if (pl[3] + pl[9] + pl[10] + pl[8] == 0)
        return;

    Rows shown = shownRows(build(m, kind, st.tables.plz, st.tables.konstz), kind);

    TableLayout layout;
    layout.x = kind == kRadix ? 766 : 6;
    layout.y = 216;
    layout.leftWidth = 27;
    layout.rightWidth = 113;
    layout.leftFont = layout.rightFont = at(st.tables.AstroFont, 1, "AstroFont");
    layout.leftSize = layout.rightSize = kind == kRadix ? 23 : 20;
    layout.lineHeight = lineHeight;
    layout.leftColor = labelColor;
    layout.rightColor = ChartAccess::color(st.colors.ColorRadixPls);
    layout.kind = 5;
    TableRenderer::MyLB(g, layout, shown.labels, shown.values, s, st);
}

}
