// The aspect lists: rows of the aspect and mirror sections for the fixture
// chart and for hand-made matrices, row capacities, lists longer than the
// page shows, the transit mirror partners, and what the page draws.

#include "tst_pagefixture.h"

#include "chart/render/AspectList.h"
#include "chart/render/ChartFonts.h"
#include "chart/render/RecordingGraphics.h"
#include "core/ChartState.h"
#include "engine/Aspects.h"

#include <QTest>

#include <span>

class TestAspectList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowsOfTheFixtureChart();
    void rowsOfAMatrix_data();
    void rowsOfAMatrix();
    void transitMirrorPartnersBelowTheBody();
    void fullMatrixGrowsBeyondThePage_data();
    void fullMatrixGrowsBeyondThePage();
    void drawnLists_data();
    void drawnLists();
    void uncomputedChartDrawsNothing();

private:
    ChartState m_st;
};

namespace {

using Rows = QList<std::pair<QString, QString>>;

Rows rowsOf(const AspectList::Rows& r)
{
    Rows out;
    for (int i = 1; i < r.labels.size(); ++i)
        out.append({r.labels[i], r.values[i]});
    while (!out.isEmpty() && out.last() == std::pair<QString, QString>())
        out.removeLast();
    return out;
}

}

void TestAspectList::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestAspectList::init()
{
    fillFixtureChart(m_st);
}

void TestAspectList::rowsOfTheFixtureChart()
{
    // Sun conjunct Moon and square Mars, Moon opposite Saturn, Venus in mirror
    // position to Jupiter: glyphs Sun a, Moon b, Venus d, Mars e, Jupiter f,
    // Saturn g; conjunction 1, square 3, opposition 5.
    const auto& t = m_st.tables;
    const AspectMatrix m = Aspects::Calc_Aspekte(std::span<const double>(m_st.chart.pl.data(), 12),
        std::span<const double>(m_st.chart.pl.data(), 12), 1, std::span<const int>(t.aspwert.constData(), 6),
        std::span<const double>(t.orbis.constData(), 8));
    const AspectList::Rows rows = AspectList::build(m, AspectList::kRadix, t.plz, t.konstz);
    QCOMPARE(rowsOf(rows), (Rows {{"a", "1b3e"}, {"b", "5g"}, {"", ""}, {"d", "f"}}));
    const AspectList::Rows shown = AspectList::shownRows(rows, AspectList::kRadix);
    QCOMPARE(shown.labels.size(), 17);
    QCOMPARE(shown.values.size(), 17);
    QCOMPARE(shown.values[0], QString("1b3e"));
    QCOMPARE(shown.labels[3], QString("d"));
}

void TestAspectList::rowsOfAMatrix_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QList<int>>>("cells"); // {row, column, value}
    QTest::addColumn<Rows>("expected");
    const int R = AspectList::kRadix, T = AspectList::kTransits;
    QTest::newRow("no aspects") << R << QList<QList<int>> {} << Rows {};
    // Glyphs: bodies a to j and n (node), aspects 1 (conjunction), 3 (square),
    // 5 (opposition).
    // A body with four aspects fills two rows: three pairs, then one pair
    // under a blank label.
    QTest::newRow("four aspects") << R << QList<QList<int>> {{0, 2, 1}, {0, 3, 3}, {0, 4, 4}, {0, 5, 1}}
                                  << Rows {{"a", "1c3d5e"}, {"", "1f"}};
    // Six mirror partners: five in the body's first row, the sixth after it.
    QTest::newRow("six mirror partners") << R
                                         << QList<QList<int>> {{1, 0, 20}, {2, 0, 20}, {3, 0, 20}, {4, 0, 20},
                                                {5, 0, 20}, {6, 0, 20}}
                                         << Rows {{"", ""}, {"a", "bcdef"}, {"", "g"}};
    // 21, 23 and 24 count in both sections, 20 only among the mirror pairs.
    QTest::newRow("both sections") << R
                                   << QList<QList<int>> {{0, 1, 21}, {1, 0, 21}, {2, 3, 23}, {3, 2, 24}, {6, 4, 20}}
                                   << Rows {{"a", "1b"}, {"c", "3d"}, {"", ""}, {"a", "b"}, {"c", "d"}, {"e", "g"}};
    // Transits: every transit body with the radix bodies of any index.
    QTest::newRow("transit aspects") << T << QList<QList<int>> {{3, 0, 1}, {3, 3, 4}, {10, 9, 3}}
                                     << Rows {{"d", "1a5d"}, {"n", "3j"}};
}

void TestAspectList::rowsOfAMatrix()
{
    QFETCH(int, kind);
    QFETCH(QList<QList<int>>, cells);
    QFETCH(Rows, expected);
    AspectMatrix m {};
    for (const auto& c : cells)
        m[size_t(c[0])][size_t(c[1])] = c[2];
    const auto& t = m_st.tables;
    QCOMPARE(rowsOf(AspectList::build(m, kind, t.plz, t.konstz)), expected);
}

void TestAspectList::transitMirrorPartnersBelowTheBody()
{
    // Cell (j, k) marks transit body k in mirror position to radix body j.
    // Transit Venus (3) with radix Moon (1) and radix Venus (3); transit Moon
    // (1) with radix Moon (1). Partners below the body's own index are listed.
    AspectMatrix m {};
    m[1][3] = 20;
    m[3][3] = 20;
    m[1][1] = 24;
    const auto& t = m_st.tables;
    const Rows rows = rowsOf(AspectList::build(m, AspectList::kTransits, t.plz, t.konstz));
    QCOMPARE(rows, (Rows {{"b", "5b"}, {"", ""}, {"b", "b"}, {"d", "bd"}}));
}

void TestAspectList::fullMatrixGrowsBeyondThePage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rows");
    // Every cell an aspect and a mirror pair. Radix: bodies 0 to 9 with 10 − l
    // partners (ceil(n / 3) rows each) = 4+3+3+3+2+2+2+1+1+1 = 22 rows, the
    // empty row, then mirror rows (first row 5, further rows 6 partners):
    // 10 − k partners → 2+2+2+2+2+1+1+1+1+1 = 15 rows; 38 in all.
    QTest::newRow("radix") << int(AspectList::kRadix) << 38;
    // Transits: 11 bodies × 11 partners: 4 aspect rows and 2 mirror rows each.
    QTest::newRow("transits") << int(AspectList::kTransits) << 11 * 4 + 1 + 11 * 2;
}

void TestAspectList::fullMatrixGrowsBeyondThePage()
{
    QFETCH(int, kind);
    QFETCH(int, rows);
    AspectMatrix m;
    for (auto& row : m)
        row.fill(21);
    const auto& t = m_st.tables;
    const AspectList::Rows all = AspectList::build(m, kind, t.plz, t.konstz);
    QCOMPARE(int(all.labels.size()) - 1, rows);
    QCOMPARE(all.values.last(), kind == AspectList::kRadix ? QString("n") : QString("fghijn"));
    const AspectList::Rows shown = AspectList::shownRows(all, kind);
    QCOMPARE(int(shown.values.size()), AspectList::shownRowCount(kind));
    QCOMPARE(shown.values, all.values.mid(1, AspectList::shownRowCount(kind)));

    RecordingGraphics g;
    AspectList::FillAspListe1(g, m_st, m, kind, 22, Qt::black, 1);
    int drawnValues = 0;
    for (const DrawOp& op : g.texts())
        drawnValues += !op.text.isEmpty() && op.align == DrawOp::Align::Left;
    QCOMPARE(drawnValues, AspectList::shownRowCount(kind));
}

void TestAspectList::drawnLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("size");
    QTest::addColumn<QColor>("labelColour");
    QTest::addColumn<int>("rows");
    QTest::newRow("radix, scale 1") << 1 << 22 << 1.0 << 766.0 << 23.0 << QColor(Qt::black) << 17;
    QTest::newRow("transits, scale 1") << 0 << 19 << 1.0 << 6.0 << 20.0 << QColor(0x50, 0x5A, 0xFF) << 20;
    QTest::newRow("radix, scale 2") << 1 << 22 << 2.0 << 1532.0 << 46.0 << QColor(Qt::black) << 17;
}

void TestAspectList::drawnLists()
{
    QFETCH(int, kind);
    QFETCH(int, lineHeight);
    QFETCH(double, s);
    QFETCH(double, x);
    QFETCH(double, size);
    QFETCH(QColor, labelColour);
    QFETCH(int, rows);
    AspectMatrix m {};
    m[0][1] = 1;
    RecordingGraphics g;
    AspectList::FillAspListe1(g, m_st, m, kind, lineHeight, labelColour, s);
    const auto fills = g.ops(DrawOp::Type::FillRect);
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].rect.x(), x + 1);
    QCOMPARE(fills[0].rect.y(), 216 * s + 1);
    QCOMPARE(fills[0].rect.height(), (rows - 0.5) * std::round(lineHeight * s) + 4 * s);
    const auto texts = g.texts();
    QCOMPARE(texts.size(), 2 * rows);
    QCOMPARE(texts[0].text, QString("a"));
    QCOMPARE(texts[0].color, labelColour);
    QCOMPARE(texts[0].fontName, QString("PelvarinNormal"));
    QCOMPARE(texts[0].fontSize, size);
    QCOMPARE(texts[0].anchorX, x + int(27 * s));
    QCOMPARE(texts[1].text, QString("1b"));
    QCOMPARE(texts[1].color, QColor(Qt::black));
    QCOMPARE(texts[1].maxWidth, double(int(113 * s)));
}

void TestAspectList::uncomputedChartDrawsNothing()
{
    m_st.chart.pl.fill(0);
    AspectMatrix m {};
    m[0][1] = 1;
    RecordingGraphics g;
    AspectList::FillAspListe1(g, m_st, m, AspectList::kRadix, 22, Qt::black, 1);
    QVERIFY(g.ops().isEmpty());
}

QTEST_MAIN(TestAspectList)
#include "tst_aspectlist.moc"
