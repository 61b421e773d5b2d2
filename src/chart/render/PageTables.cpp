/*
 * Builds the page's text tables from the chart state without drawing them. Each Table holds a
 * layout plus label and value lists kept at equal length. The layout gives the position in design
 * units, the column widths, the kind, the font sizes and the line height. Glyph columns use
 * AstroFont entry 1. positionTable also updates the caller's arrow text.
 */
#include "chart/render/PageTables.h"

#include "chart/render/ChartAccess.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/TextHelpers.h"

using ChartAccess::at;
using ChartAccess::color;

namespace PageTables {

namespace {

TableLayout layout(int x, int y, int w1, int w2, int kind, int leftSize, int rightSize, int lineHeight)
{
    TableLayout L;
    L.x = x;
    L.y = y;
    L.leftWidth = w1;
    L.rightWidth = w2;
    L.kind = kind;
    L.leftSize = leftSize;
    L.rightSize = rightSize;
    L.lineHeight = lineHeight;
    return L;
}

QString glyphFont(const ChartState& st)
{
    return at(st.tables.AstroFont, 1, "AstroFont");
}

}

Table dataTable(const ChartState& st)
{
    const auto& E = st.entry.Eing;
    Table t;
    t.layout = layout(4, 9, 20, 115, 1, 12, 12, 17);
    // Row 9 shows "SZ …" only when field SZ starts with a nonzero number; otherwise it is an empty
    // row, so there are always 11 rows.
    const bool summerTime = TextHelpers::leadingNumber(E[EingField::SZ]) != 0;
    t.values = {
        E[EingField::VorName],
        E[EingField::NachName],
        E[EingField::GebDatum],
        E[EingField::GebZeit],
        E[EingField::OrtName],
        E[EingField::OrtLaenge],
        E[EingField::OrtBreite],
        E[EingField::Land] + QLatin1Char(' ') + E[EingField::ZZ],
        summerTime ? QStringLiteral("SZ ") + E[EingField::SZ] : QString(),
        QStringLiteral("UT ") + E[EingField::UTZeit],
        E[EingField::UTDatum],
    };
    // One empty label per value keeps the two lists the same length.
    for (int i = 0; i < t.values.size(); ++i)
        t.labels.append(QString());
    return t;
}

QString positionArrow(const ChartState& st, const QString& previous)
{
    // 0 gives no arrow, 1 and 2 an arrow after 27 blanks, and any other value keeps the previous
    // text.
    switch (st.display.Flg_PlsFakt) {
    case 0:
        return QString();
    case 1:
        return QString(27, QLatin1Char(' ')) + QChar(0x293B);
    case 2:
        return QString(27, QLatin1Char(' ')) + QChar(0x293C);
    default:
        return previous;
    }
}

Table positionTable(const ChartState& st, QString& arrow)
{
    arrow = positionArrow(st, arrow);
    const int view = st.display.Flg_PlsFakt;
    // RealToGradTK gets mode 0 when Flg_PlsFakt is 0 and mode 8 otherwise.
    const int mode = view == 0 ? 0 : 8;
    const auto& c = st.chart;
    auto position = [mode](double longitude) { return Module1::RealToGradTK(longitude, mode); };

    Table t;
    t.layout = layout(4, 216, 38, 103, 2, 12, 12, 17);
    // 22 rows: 0 house system, 1 to 6 cusps, 7 empty, 8 arrow, 9 to 19 bodies, 20 and 21 empty.
    t.labels = QStringList(22);
    t.values = QStringList(22);
    t.values[0] = st.entry.HsSystem;
    // Each pair maps a row to a cusp index of Hs: AC 0, 2 1, 3 2, MC 9, 11 10, 12 11.
    const int cuspRows[6][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 9}, {5, 10}, {6, 11}};
    const char* cuspLabels[6] = {"AC ", "2 ", "3 ", "MC ", "11 ", "12 "};
    for (int r = 0; r < 6; ++r) {
        t.labels[cuspRows[r][0]] = QLatin1String(cuspLabels[r]);
        t.values[cuspRows[r][0]] = position(at(c.Hs, cuspRows[r][1], "Hs"));
    }
    t.values[8] = arrow;
    const char* bodyLabels[11] = {"SO ", "MO ", "ME ", "VE ", "MA ", "JU ", "SA ", "UR ", "NE ", "PL ", "MK "};
    for (int b = 0; b <= 10; ++b) {
        t.labels[9 + b] = QLatin1String(bodyLabels[b]);
        QString value = position(at(c.pl, b, "pl"));
        // The Sun row has no plr text; the other bodies add theirs after a blank.
        if (b > 0)
            value += QLatin1Char(' ') + at(c.plr, b, "plr");
        t.values[9 + b] = value;
    }
    return t;
}

Table groupFateTable(const ChartState& st)
{
    const auto& c = st.chart;
    Table t;
    t.layout = layout(766, 80, 30, 110, 4, 12, 21, 22);
    t.layout.rightFont = glyphFont(st);
    t.labels = {QStringLiteral("So:"), QStringLiteral("MC:"), QStringLiteral("AC:"), QStringLiteral("GS:"), QString()};
    // GS is split at its sixth character, which is dropped: "ABCDE,FGH" gives "ABCDE" and "FGH".
    t.values = {c.SoGSP, c.MCGSP, c.ACGSP, c.GS.left(5), c.GS.mid(6)};
    return t;
}

Table titleBlock(const ChartState& st)
{
    const auto& E = st.entry.Eing;
    // Uses fields 17 to 19 as stored in the record.
    return titleBlock(st, {E[EingField::Subtitle1], E[EingField::Subtitle2], E[EingField::Subtitle3]});
}

Table titleBlock(const ChartState& st, const std::array<QString, 3>& subtitles)
{
    Table t;
    // The right column is 0 wide and its four values are empty; the labels carry the title with a
    // leading blank and the three subtitles.
    t.layout = layout(766, 12, 140, 0, 41, 12, 0, 17);
    t.labels = {QLatin1Char(' ') + st.entry.Eing[EingField::HTitel], subtitles[0], subtitles[1], subtitles[2]};
    t.values = QStringList(4);
    return t;
}

Table triggerGlyphTable(const ChartState& st, const QString& left, const QString& right)
{
    Table t;
    t.layout = layout(640, 10, 13, 80, 3, 11, 16, 17);
    t.layout.rightFont = glyphFont(st);
    t.layout.leftColor = t.layout.rightColor = color(st.colors.ColorAktGrad);
    t.labels = {QStringLiteral("L: "), QStringLiteral("R: ")};
    t.values = {left, right};
    return t;
}

Table triggerDataTable(const ChartState& st)
{
    const auto& a = st.trigger.aktuell;
    Table t;
    t.layout = layout(170, 10, 10, 110, 3, 10, 10, 13);
    t.layout.leftColor = t.layout.rightColor = color(st.colors.ColorAktGrad);
    // Flg_GradproJahr picks between the "D:" and "Rx:" label sets; the values are aktuell(0) to
    // (3) either way.
    if (st.trigger.Flg_GradproJahr)
        t.labels = {QStringLiteral("D: "), QStringLiteral("R:  "), QStringLiteral("L:  "), QStringLiteral("Fk: ")};
    else
        t.labels = {QStringLiteral("Rx: "), QStringLiteral("  R: "), QStringLiteral("  L: "), QStringLiteral("Fk: ")};
    t.values = {a[0], a[1], a[2], a[3]};
    return t;
}

}
