// The table renderer: positions, sizes and background of a table at several
// scales, the rows of each layout kind, the tables of the page built from the
// chart state.

#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/PageTables.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/TableRenderer.h"
#include "core/ChartState.h"

#include <QTest>

namespace {

// Tolerance for positions that the renderer derives from products with the scale; sizes of the
// background use the looser 1e-6.
constexpr double kEps = 1e-9;

// Data-table geometry in design units shared by numbersAtScale and universalDateRow; every
// expected number in those tests derives from x 4, y 9, widths 20 and 115 and pitch 17.
TableLayout dataLayout()
{
    TableLayout L;
    L.x = 4;
    L.y = 9;
    L.leftWidth = 20;
    L.rightWidth = 115;
    L.lineHeight = 17;
    L.kind = 1;
    return L;
}

// All recorded texts equal to the given string, in drawing order; callers take value(0), which
// yields a default DrawOp when nothing matched, so a missing text fails on its fields.
QList<DrawOp> textsAt(const RecordingGraphics& g, const QString& text)
{
    QList<DrawOp> out;
    for (const DrawOp& op : g.texts())
        if (op.text == text)
            out.append(op);
    return out;
}

}

class TestTable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void numbersAtScale_data();
    void numbersAtScale();
    void housesOffBlanksDataRows();
    void universalDateRow();
    void positionTableExtras_data();
    void positionTableExtras();
    void ageTableAlignsValuesAtItsOwnWidth();
    void titleBlockDrawsLabelsOnly();
    void colourAfterwardsAndShortLabelList();
    void dataTableTexts_data();
    void dataTableTexts();
    void positionTableTexts();
    void groupFateAndTriggerTables();

private:
    // Refilled from the fixture before each test by init, so changes a test makes do not carry
    // over.
    ChartState m_st;
};

void TestTable::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestTable::init()
{
    fillFixtureChart(m_st);
}

// The background rule the rows follow: x and y one past X and Y, width W1 + W2 + 2s, height 10.5 ·
// F + 4s; scale 2 gives 40 + 230 + 4 = 274 and 357 + 8 = 365.
void TestTable::numbersAtScale_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<QRectF>("background");
    QTest::addColumn<double>("baseline0");
    QTest::addColumn<double>("labelRight");
    QTest::addColumn<double>("valueLeft");
    QTest::addColumn<double>("labelSize");
    QTest::addColumn<double>("valueSize");
    QTest::addColumn<double>("pitch");
    // Data table at (4, 9), widths 20 / 115, pitch 17, 11 rows; size 12.
    // Scale 1: X 4, Y 9, F 17; background (5, 10), 137 wide, 10.5 × 17 + 4 high.
    QTest::newRow("1") << 1.0 << QRectF(5, 10, 137, 182.5) << 23.0 << 24.0 << 26.0 << 12.0 << 12.0 << 17.0;
    // Scale 2: X 8, Y 18, F 34; baseline 18 − 3 + 34 (the −3 is not doubled);
    // values from 8 + 40 + 4.
    QTest::newRow("2") << 2.0 << QRectF(9, 19, 274, 365) << 49.0 << 48.0 << 52.0 << 24.0 << 24.0 << 34.0;
    // Scale 1.3: X 5 (5.2), Y 11 (11.7), W1 26, W2 149 (149.5), F 22 (22.1);
    // labels at 15.6 rounded to 16, values at 15.6.
    QTest::newRow("1.3") << 1.3 << QRectF(6, 12, 177.6, 236.2) << 30.0 << 31.0 << 33.6 << 16.0 << 15.6 << 22.0;
    // Row pitch 17 at 1.37 gives 23 (23.29), at 1.6 27 (27.2).
    QTest::newRow("1.37") << 1.37 << QRectF(6, 13, 27 + 157 + 2.74, 10.5 * 23 + 5.48) << 32.0 << 32.0 << 5 + 27 + 2.74
                          << 16.0 << 12 * 1.37 << 23.0;
    // At 1.6 X = trunc(6.4) = 6 and Y = trunc(14.4) = 14, so the baseline is 14 − 3 + 27 = 38, the
    // labels end at 6 + 32 = 38 and their size rounds 19.2 to 19.
    QTest::newRow("1.6") << 1.6 << QRectF(7, 15, 32 + 184 + 3.2, 10.5 * 27 + 6.4) << 38.0 << 38.0 << 6 + 32 + 3.2
                         << 19.0 << 19.2 << 27.0;
}

void TestTable::numbersAtScale()
{
    QFETCH(double, s);
    QFETCH(QRectF, background);
    QFETCH(double, baseline0);
    QFETCH(double, labelRight);
    QFETCH(double, valueLeft);
    QFETCH(double, labelSize);
    QFETCH(double, valueSize);
    QFETCH(double, pitch);

    // Eleven rows as the data table has; labels start as empty strings and are then numbered.
    QStringList labels(11);
    QStringList values;
    for (int i = 0; i < 11; ++i) {
        labels[i] = QString("L%1").arg(i);
        values.append(QString("V%1").arg(i));
    }
    m_st.entry.Eing[EingField::UTDatum] = "16.06.1985";
    RecordingGraphics g;
    TableRenderer::MyLB(g, dataLayout(), labels, values, s, m_st);

    // Exactly one fill: the white background, drawn whatever the scale.
    const auto fills = g.ops(DrawOp::Type::FillRect);
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].color, QColor(Qt::white));
    QVERIFY2(std::fabs(fills[0].rect.x() - background.x()) < kEps
            && std::fabs(fills[0].rect.y() - background.y()) < kEps
            && std::fabs(fills[0].rect.width() - background.width()) < 1e-6
            && std::fabs(fills[0].rect.height() - background.height()) < 1e-6,
        qPrintable(QString("background %1 %2 %3 %4")
                       .arg(fills[0].rect.x())
                       .arg(fills[0].rect.y())
                       .arg(fills[0].rect.width())
                       .arg(fills[0].rect.height())));

    const DrawOp label0 = textsAt(g, "L0").value(0);
    QCOMPARE(label0.align, DrawOp::Align::Right);
    QCOMPARE(label0.anchorX, labelRight);
    QCOMPARE(label0.y, baseline0);
    QCOMPARE(label0.fontSize, labelSize);
    const DrawOp value0 = textsAt(g, "V0").value(0);
    // The value column starts 2s right of the label column's end, unrounded: 5 + 26 + 2.6 = 33.6
    // at scale 1.3.
    QVERIFY(std::fabs(value0.anchorX - valueLeft) < 1e-9);
    QCOMPARE(value0.y, baseline0);
    QVERIFY(std::fabs(value0.fontSize - valueSize) < 1e-9);
    // The value's width limit is the right width truncated at the scale: 115 · 1.3 = 149.5 gives
    // 149.
    QCOMPARE(value0.maxWidth, double(int(115 * s)));
    // Row i stands i row pitches lower.
    QCOMPARE(textsAt(g, "V5").value(0).y, baseline0 + 5 * pitch);
}

void TestTable::housesOffBlanksDataRows()
{
    m_st.display.Flg_ShowHSer = false;
    PageTables::Table t = PageTables::dataTable(m_st);
    for (int i = 0; i < 11; ++i)
        t.labels[i] = QString("L%1").arg(i);
    RecordingGraphics g;
    // MyLB gets the lists by reference and blanks the house rows in them while drawing, so the
    // checks below read the lists after rendering.
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, 1, m_st);
    for (int i = 0; i < 11; ++i) {
        const bool blank = i == 3 || i >= 7;
        QCOMPARE(t.labels[i].isEmpty(), blank);
        QCOMPARE(t.values[i].isEmpty(), blank || (i == 10));
    }
    // The background still covers all eleven rows.
    QCOMPARE(g.ops(DrawOp::Type::FillRect).value(0).rect.height(), 10.5 * 17 + 4);
}

void TestTable::universalDateRow()
{
    // With a universal-time date its row sits 6 units higher in sizes less 3;
    // without one the last label is left out and the value stands plainly.
    QStringList labels(11, "x");
    labels[10] = "UT-Datum";
    QStringList values(11, "y");
    values[10] = "16.06.1985";
    m_st.entry.Eing[EingField::UTDatum] = "16.06.1985";
    RecordingGraphics g;
    // Copies, because MyLB can change the lists it is given; the second drawing starts again from
    // the same contents.
    QStringList l = labels, v = values;
    TableRenderer::MyLB(g, dataLayout(), l, v, 2, m_st);
    const DrawOp label = textsAt(g, "UT-Datum").value(0);
    // At scale 2 the label starts where values start, X + W1 + 2s = 8 + 40 + 4 = 52, and sits 6
    // above the last row's baseline 18 − 3 + 374.
    QCOMPARE(label.anchorX, double(int(8 + 40 + 4)));
    QCOMPARE(label.y, 18 - 3 + 34 * 11 - 6.0);
    QCOMPARE(label.fontSize, 18.0);
    const DrawOp value = textsAt(g, "16.06.1985").value(0);
    // The date moves 10 units right of the value column, to 62, and its width limit shrinks by 3
    // from W2 = 230.
    QCOMPARE(value.anchorX, 8 + 40 + 10 + 4.0);
    QCOMPARE(value.y, label.y);
    QCOMPARE(value.fontSize, 18.0);
    QCOMPARE(value.maxWidth, 230.0 - 3);

    m_st.entry.Eing[EingField::UTDatum].clear();
    RecordingGraphics plain;
    l = labels;
    v = values;
    TableRenderer::MyLB(plain, dataLayout(), l, v, 2, m_st);
    QVERIFY(textsAt(plain, "UT-Datum").isEmpty());
    // Without the date the value keeps the last row's baseline 389 and the plain value column at
    // 52.
    QCOMPARE(textsAt(plain, "16.06.1985").value(0).y, 18 - 3 + 34 * 11.0);
    QCOMPARE(textsAt(plain, "16.06.1985").value(0).anchorX, 52.0);
}

void TestTable::positionTableExtras_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("figure");
    // pl_dist(0) 3.27: view 1 shows it, view 2 the rest of the rhythm 7.
    QTest::newRow("view 0") << 0 << QString();
    QTest::newRow("view 1") << 1 << QString("3,3");
    QTest::newRow("view 2") << 2 << QString("3,7");
}

void TestTable::positionTableExtras()
{
    QFETCH(int, view);
    QFETCH(QString, figure);
    m_st.display.Flg_PlsFakt = view;
    m_st.chart.pl_dist[0] = 3.27;
    m_st.tables.ephIndex = 3;
    QString arrow;
    PageTables::Table t = PageTables::positionTable(m_st, arrow);
    RecordingGraphics g;
    const double s = 2;
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, s, m_st);
    // Expected position-table geometry at scale 2, in whole units after truncation.
    const int X = 8, W1 = 76, W2 = 206, Y = 432, F = 34;

    // Index 3 in ephIndex yields this text, drawn at X + 15 on row 9's baseline 429 + 306 = 735 in
    // size 9s and limited to W2.
    const DrawOp eph = textsAt(g, "DE431").value(0);
    QCOMPARE(eph.anchorX, X + 15.0);
    QCOMPARE(eph.y, double(Y - 3 + F * 9));
    QCOMPARE(eph.fontSize, 9 * s);
    QCOMPARE(eph.maxWidth, double(W2));

    // Figures stand at the right end of rows 9 to 19 only.
    QList<DrawOp> figures;
    // Figures are recognised by their anchor, 18s in from the table's right end: 8 + 76 + 206 − 36
    // = 254.
    for (const DrawOp& op : g.texts())
        if (std::fabs(op.anchorX - (X + W1 + W2 - 18 * s)) < kEps)
            figures.append(op);
    // Eleven figures, rows 9 to 19, with baselines from Y − 3 + F · 10 = 769 up to F · 20 = 1109;
    // view 0 draws none.
    QCOMPARE(figures.size(), view == 0 ? 0 : 11);
    if (view > 0) {
        QCOMPARE(figures[0].text, figure);
        QCOMPARE(figures[0].y, double(Y - 3 + F * 10));
        QCOMPARE(figures[0].fontSize, 10 * s);
        QCOMPARE(figures[10].y, double(Y - 3 + F * 20));
    }
}

void TestTable::ageTableAlignsValuesAtItsOwnWidth()
{
    PageTables::Table t = PageTables::triggerDataTable(m_st);
    RecordingGraphics g;
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, 1.37, m_st);
    // X = trunc(170 · 1.37) = 232, W2 = trunc(110 · 1.37) = 150: values end at
    // X + W2, not X + W1 + W2; both sizes rounded (10 · 1.37 = 13.7 → 14).
    const DrawOp label = textsAt(g, "Rx: ").value(0);
    QCOMPARE(label.align, DrawOp::Align::Left);
    QCOMPARE(label.anchorX, 232.0);
    QCOMPARE(label.fontSize, 14.0);
    const DrawOp value = textsAt(g, "40,6 J").value(0);
    QCOMPARE(value.align, DrawOp::Align::Right);
    QCOMPARE(value.anchorX, 232.0 + 150);
    QCOMPARE(value.fontSize, 14.0);
    // Values take this colour in the age table.
    QCOMPARE(value.color, QColor(0x50, 0x5A, 0xFF));
}

void TestTable::titleBlockDrawsLabelsOnly()
{
    m_st.entry.Eing[EingField::Subtitle1] = "eins";
    m_st.entry.Eing[EingField::Subtitle2] = "zwei";
    m_st.entry.Eing[EingField::Subtitle3] = "drei";
    PageTables::Table t = PageTables::titleBlock(m_st);
    t.values = {"v0", "v1", "v2", "v3"};
    RecordingGraphics g;
    TableRenderer::MyLB(g, t.layout, t.labels, t.values, 1, m_st);
    const auto texts = g.texts();
    // Four texts although four values were set: the title block draws its labels only.
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts[0].text, QString(" Radix"));
    QVERIFY(texts[0].bold);
    // The bold title stands at X 766 on baseline 12 − 3 + 17 = 26.
    QCOMPARE(texts[0].anchorX, 766.0);
    QCOMPARE(texts[0].y, 12 - 3 + 17.0);
    const QColor transit(0x50, 0x5A, 0xFF), current(0xFF, 0x64, 0x00);
    const QColor colours[] = {transit, transit, current};
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(!texts[i].bold);
        QCOMPARE(texts[i].align, DrawOp::Align::Right);
        QCOMPARE(texts[i].anchorX, 766.0 + 140);
        // The subtitles sit 4 instead of 3 above each row's lower edge, one row per subtitle after
        // the title.
        QCOMPARE(texts[i].y, 12 - 4 + 17.0 * (i + 1));
        QCOMPARE(texts[i].fontSize, 10.0);
        QCOMPARE(texts[i].color, colours[i - 1]);
    }
}

void TestTable::colourAfterwardsAndShortLabelList()
{
    RecordingGraphics g;
    g.setColor(QColor(1, 2, 3));
    QStringList labels {"a"};
    QStringList values {"1", "2", "3"};
    TableLayout L;
    L.x = 766;
    L.y = 80;
    L.leftWidth = 30;
    L.rightWidth = 110;
    L.kind = 4;
    L.leftColor = Qt::red;
    TableRenderer::MyLB(g, L, labels, values, 1, m_st);
    // The colour in force before the call comes back afterwards, though the labels were drawn red.
    QCOMPARE(g.color(), QColor(1, 2, 3));
    // Only one label for three values: all values are still drawn.
    QCOMPARE(textsAt(g, "3").size(), 1);
    QCOMPARE(textsAt(g, "a").value(0).color, QColor(Qt::red));

    QStringList none;
    RecordingGraphics empty;
    TableRenderer::MyLB(empty, L, none, none, 1, m_st);
    // Empty lists draw nothing at all, not even the background.
    QVERIFY(empty.ops().isEmpty());
}

void TestTable::dataTableTexts_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("row7");
    QTest::addColumn<QString>("row8");
    // Row 7 joins country and zone with a blank, so with both empty it holds a single blank; row 8
    // shows the summer time only when it is 1.
    QTest::newRow("summer time 1") << "DE"
                                   << "MEZ -1"
                                   << "1"
                                   << "DE MEZ -1"
                                   << "SZ 1";
    QTest::newRow("summer time 0") << "DE"
                                   << "MEZ -1"
                                   << "0"
                                   << "DE MEZ -1" << QString();
    QTest::newRow("all empty") << QString() << QString() << QString() << " " << QString();
}

void TestTable::dataTableTexts()
{
    QFETCH(QString, country);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(QString, row7);
    QFETCH(QString, row8);
    auto& E = m_st.entry.Eing;
    E[EingField::Land] = country;
    E[EingField::ZZ] = zone;
    E[EingField::SZ] = summer;
    const PageTables::Table t = PageTables::dataTable(m_st);
    QCOMPARE(t.values.size(), 11);
    // Data-table labels come out as eleven empty strings; values are taken from the fixture chart.
    QCOMPARE(t.labels, QStringList(11));
    QCOMPARE(t.values.mid(0, 7),
        (QStringList {"Anna", "Muster", "15.06.1985", "11:20:00", "Zürich", "008.32.00 O", "47.22.00 N"}));
    QCOMPARE(t.values[7], row7);
    QCOMPARE(t.values[8], row8);
    // Row 9 is the universal time with its prefix, row 10 stays empty.
    QCOMPARE(t.values[9], QString("UT 09:20:00"));
    QCOMPARE(t.values[10], QString());
}

void TestTable::positionTableTexts()
{
    QString arrow;
    m_st.display.Flg_PlsFakt = 2;
    PageTables::Table t = PageTables::positionTable(m_st, arrow);
    // The arrow is 27 blanks and U+293C; it goes back through the reference parameter and into
    // value row 8.
    QCOMPARE(arrow, QString(27, ' ') + QChar(0x293C));
    QCOMPARE(t.values[8], arrow);
    QCOMPARE(t.labels[1], QString("AC "));
    QCOMPARE(t.labels[4], QString("MC "));
    QCOMPARE(t.labels[19], QString("MK "));
    QCOMPARE(t.values.size(), 22);
    QCOMPARE(t.values[0], QString("Placidus"));
    // Mode 8 in views 1 and 2: one decimal of a degree.
    QCOMPARE(t.values[9], QString("10,0º  Wid"));
    QCOMPARE(t.values[11], QString("26,5º  Löw R"));

    // A view outside 0 to 2 keeps the arrow of the previous drawing.
    m_st.display.Flg_PlsFakt = 3;
    t = PageTables::positionTable(m_st, arrow);
    QCOMPARE(t.values[8], QString(27, ' ') + QChar(0x293C));

    // View 0: no arrow, degrees, minutes and seconds; the Moon's normal motion
    // mark is a blank, so its row ends in two blanks.
    m_st.display.Flg_PlsFakt = 0;
    t = PageTables::positionTable(m_st, arrow);
    // View 0 clears the arrow passed in.
    QVERIFY(arrow.isEmpty());
    QCOMPARE(t.values[9], QString("10º00'00\" Wid"));
    QCOMPARE(t.values[10], QString("11º30'00\" Wid  "));
    QCOMPARE(t.values[20], QString());
}

void TestTable::groupFateAndTriggerTables()
{
    PageTables::Table gsp = PageTables::groupFateTable(m_st);
    // The group table takes its values from the fixture and names its right-hand font in the
    // layout.
    QCOMPARE(gsp.values, (QStringList {"A", "B", "C", "12345", "Gruppe"}));
    QCOMPARE(gsp.layout.rightFont, QString("PelvarinNormal"));
    m_st.chart.GS = " ";
    gsp = PageTables::groupFateTable(m_st);
    // A GS of one blank gives rows 3 and 4 as a blank and an empty string.
    QCOMPARE(gsp.values.mid(3), (QStringList {" ", ""}));

    m_st.trigger.Flg_GradproJahr = true;
    // The flag chooses between two sets of four labels.
    QCOMPARE(PageTables::triggerDataTable(m_st).labels, (QStringList {"D: ", "R:  ", "L:  ", "Fk: "}));
    m_st.trigger.Flg_GradproJahr = false;
    QCOMPARE(PageTables::triggerDataTable(m_st).labels, (QStringList {"Rx: ", "  R: ", "  L: ", "Fk: "}));
}

QTEST_MAIN(TestTable)
#include "tst_table.moc"
