// The composition of the chart page: which blocks each frame layout shows with
// and without a transit overlay, houses and age point; which aspect matrices
// the page content holds; the chart-kind caption; the running point; the AC
// clock; the page scale after an error; texts of the tables and aspect lists
// drawn whole at scale 1 and 1.37.
//
// Blocks are recognised by the white background each table lays under its
// rows: its top left corner is one device unit right of and below the table's
// place (Xs + 1, Ys + 1).

#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartRenderError.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"

#include <QTest>

#include <cmath>

namespace {

struct Blocks {
    bool data = false;
    bool position = false;
    bool transitList = false;
    bool groupFate = false;
    bool title = false;
    bool radixList = false;
    bool triggerGlyphs = false;
    bool triggerData = false;
    bool caption = false;
    bool footer = false;
    int frames = 0;
};

bool hasBackground(const RecordingGraphics& g, double x, double y)
{
    for (const DrawOp& op : g.ops(DrawOp::Type::FillRect))
        if (op.color == QColor(Qt::white) && std::fabs(op.rect.x() - x) < 1e-9 && std::fabs(op.rect.y() - y) < 1e-9)
            return true;
    return false;
}

Blocks blocksOf(const RecordingGraphics& g, const QString& kind)
{
    Blocks b;
    b.data = hasBackground(g, 5, 10);
    b.position = hasBackground(g, 5, 217);
    b.transitList = hasBackground(g, 7, 217);
    b.groupFate = hasBackground(g, 767, 81);
    b.title = hasBackground(g, 767, 13);
    b.radixList = hasBackground(g, 767, 217);
    b.triggerGlyphs = hasBackground(g, 641, 11);
    b.triggerData = hasBackground(g, 171, 11);
    for (const DrawOp& op : g.texts()) {
        if (op.text == kind && op.color == QColor(0x99, 0x99, 0x99))
            b.caption = true;
        if (op.text.contains(QLatin1String(", RecNr: ")))
            b.footer = true;
    }
    for (const DrawOp& op : g.shapes(Shape::Kind::RoundRect))
        b.frames += op.shape.borderColor != QColor(Qt::white);
    return b;
}

}

class TestPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void blocksByLayout_data();
    void blocksByLayout();
    void triggerGlyphTableNeedsAGlyph();
    void triggerLinesOnlyWithTheAgePoint_data();
    void triggerLinesOnlyWithTheAgePoint();
    void caption_data();
    void caption();
    void acClockHidesCaptionGridAndRunningPoint();
    void runningPointLongitudes();
    void scaleAfterAnError();
    void textsDrawnWhole_data();
    void textsDrawnWhole();
    void drawingScaleIsThePageScale();

private:
    ChartState m_st;
    WheelView m_view;
    FixedGroupFate m_groupFate;
};

void TestPage::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestPage::init()
{
    fillFixtureChart(m_st);
}

void TestPage::blocksByLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("transits");
    QTest::addColumn<bool>("houses");
    QTest::addColumn<bool>("agePoint");
    for (int layout : {0, 3, 4, 6})
        for (bool transits : {false, true})
            for (bool houses : {true, false})
                for (bool agePoint : {false, true})
                    QTest::addRow("layout %d%s%s%s", layout, transits ? ", transits" : "", houses ? "" : ", houses off",
                        agePoint ? ", age point" : "")
                        << layout << transits << houses << agePoint;
}

void TestPage::blocksByLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, transits);
    QFETCH(bool, houses);
    QFETCH(bool, agePoint);
    m_st.display.Flg_SetRahmen = layout;
    m_st.mode.Flg_Trans = transits;
    m_st.display.Flg_ShowHSer = houses;
    m_st.trigger.Flg_Aktp = agePoint;
    // Marks in the aspect matrices show that drawing leaves them alone.
    m_st.chart.plasp[11][11] = 99;
    m_st.chart.trasp[11][11] = 99;

    ChartPage page(m_st, m_view, &m_groupFate);
    const PageContent content = page.content(1);
    RecordingGraphics g;
    page.DrawAll(g, 1);
    const Blocks b = blocksOf(g, m_st.entry.HorArt);

    const bool tables = layout != 3;
    QCOMPARE(b.data, tables);
    QCOMPARE(b.transitList, tables && transits);
    QCOMPARE(b.position, tables && !transits && layout != 6);
    const bool rightColumn = tables && houses && layout != 4 && layout != 6;
    QCOMPARE(b.groupFate, rightColumn);
    QCOMPARE(b.title, rightColumn);
    QCOMPARE(b.radixList, rightColumn);
    QCOMPARE(b.triggerGlyphs, agePoint);
    QCOMPARE(b.triggerData, agePoint);
    QCOMPARE(b.caption, houses);
    QCOMPARE(b.footer, layout != 3);
    QCOMPARE(b.frames, layout == 0 ? 5 : 0);
    // The aspect matrices are worked out outside layout 3 (the transit one
    // with an overlay), before drawing; the drawing itself writes neither.
    QCOMPARE(content.plasp.has_value(), tables);
    QCOMPARE(content.trasp.has_value(), tables && transits);
    QCOMPARE(m_st.chart.plasp[11][11], 99);
    QCOMPARE(m_st.chart.trasp[11][11], 99);
}

void TestPage::triggerGlyphTableNeedsAGlyph()
{
    // Without group-fate points at the moving trigger points the glyph table is
    // left out; the data table of the age point is drawn.
    m_st.trigger.Flg_Aktp = true;
    ChartPage page(m_st, m_view, nullptr);
    RecordingGraphics g;
    page.DrawAll(g, 1);
    QVERIFY(m_st.trigger.aktuell[6].isEmpty() && m_st.trigger.aktuell[7].isEmpty());
    QVERIFY(!hasBackground(g, 641, 11));
    QVERIFY(hasBackground(g, 171, 11));
}

void TestPage::triggerLinesOnlyWithTheAgePoint_data()
{
    QTest::addColumn<bool>("agePoint");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("chords");
    QTest::newRow("age point, lines on") << true << true << 1;
    QTest::newRow("age point, lines off") << true << false << 0;
    QTest::newRow("lines on without the age point") << false << true << 0;
}

void TestPage::triggerLinesOnlyWithTheAgePoint()
{
    QFETCH(bool, agePoint);
    QFETCH(bool, lines);
    QFETCH(int, chords);
    // Mars (body 4) squares trigger point 1: one chord in ColorAktGrad at radius 210.
    m_st.trigger.auslAsp = QVector<QVector<int>>(12, QVector<int>(4, 0));
    m_st.trigger.auslAsp[4][1] = 3;
    m_st.trigger.Flg_Aktp = agePoint;
    m_st.display.flg_AktLine = lines;
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g;
    page.DrawAll(g, 1);
    int found = 0;
    for (const DrawOp& op : g.lines())
        found += op.color == QColor(0x50, 0x5A, 0xFF)
            && std::fabs(op.line.length() - 2 * 210 * std::sin(M_PI * (130 - 98.5) / 360)) < 2;
    QCOMPARE(found, chords);
}

void TestPage::caption_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("baseline");
    QTest::addColumn<double>("size");
    // "Ra" at size 13: w = 26·s, left = trunc(458 − 26/3) = 449 design units.
    QTest::newRow("scale 1") << 1.0 << 449.0 << 310.0 << 13.0;
    QTest::newRow("scale 2") << 2.0 << 898.0 << 620.0 << 26.0;
    QTest::newRow("scale 1.5") << 1.5 << 673.5 << 465.0 << 19.5;
}

void TestPage::caption()
{
    QFETCH(double, scale);
    QFETCH(double, x);
    QFETCH(double, baseline);
    QFETCH(double, size);
    QCOMPARE(m_st.entry.HorArt, QStringLiteral("Ra"));
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g(int(916 * scale), int(636 * scale));
    page.DrawAll(g, scale);
    const auto texts = g.texts();
    const auto it = std::find_if(texts.begin(), texts.end(), [](const DrawOp& op) { return op.text == "Ra"; });
    QVERIFY(it != texts.end());
    QCOMPARE(it->anchorX, x);
    QCOMPARE(it->y, baseline);
    QCOMPARE(it->fontSize, size);
    QCOMPARE(it->fontName, QStringLiteral("System"));
    QCOMPARE(it->maxWidth, 0.0);
}

void TestPage::acClockHidesCaptionGridAndRunningPoint()
{
    m_st.display.flg_RR = true;
    m_st.display.flg_LP = true;
    auto markers = [](const RecordingGraphics& g) {
        int n = 0;
        for (const DrawOp& op : g.shapes(Shape::Kind::Oval))
            n += op.shape.width == 12 && op.shape.fillColor == QColor(0xEA, 0xEA, 0xEA);
        return n;
    };
    ChartPage page(m_st, m_view, &m_groupFate);

    RecordingGraphics stopped;
    page.DrawAll(stopped, 1);
    QCOMPARE(markers(stopped), 3);
    const int linesStopped = int(stopped.lines().size());

    m_st.mode.Flg_ACUhr = true;
    m_st.mode.Timerflag = 2;
    RecordingGraphics running;
    page.DrawAll(running, 1);
    QCOMPARE(markers(running), 0);
    QVERIFY(!blocksOf(running, "Ra").caption);
    // The rhythm grid's ticks are gone as well (7 − 1 ticks in each of 12 houses,
    // and the 3 marker lines of the running point).
    QCOMPARE(int(running.lines().size()), linesStopped - 12 * 6 - 3);
}

void TestPage::runningPointLongitudes()
{
    // LPTxt "30" with the ascendant at 100: markers at 100 (no label), 130
    // ("⤼") and 70 ("⤻"), in this order, at radius 271.5 around the centre.
    m_st.display.flg_LP = true;
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g;
    page.DrawAll(g, 1);
    QList<DrawOp> markers;
    for (const DrawOp& op : g.shapes(Shape::Kind::Oval))
        if (op.shape.width == 12 && op.shape.fillColor == QColor(0xEA, 0xEA, 0xEA))
            markers.append(op);
    QCOMPARE(markers.size(), 3);
    const double expected[3] = {100, 130, 70};
    for (int i = 0; i < 3; ++i) {
        const QPointF p = WheelGeometry::wheelPoint(458, 306, WheelGeometry::wheelAngle(expected[i], 100), 271.5);
        QVERIFY2(std::fabs(markers[i].shape.x - p.x()) <= 1 && std::fabs(markers[i].shape.y - p.y()) <= 1,
            qPrintable(QString("marker %1 at %2, %3").arg(i).arg(markers[i].shape.x).arg(markers[i].shape.y)));
    }
    QStringList labels;
    for (const DrawOp& op : g.shapes(Shape::Kind::Text))
        if (op.shape.text == QString(QChar(0x293C)) || op.shape.text == QString(QChar(0x293B)))
            labels.append(op.shape.text);
    QCOMPARE(labels, (QStringList {QString(QChar(0x293C)), QString(QChar(0x293B))}));
}

void TestPage::scaleAfterAnError()
{
    // A glyph table without the glyph font entry ends the drawing; the page
    // scale is the one from before the drawing.
    m_st.sizes.skalFaktor = 0.75;
    m_st.tables.AstroFont = QStringList {""};
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g;
    QVERIFY_THROWS_EXCEPTION(ChartRenderError, page.DrawAll(g, 8));
    QCOMPARE(m_st.sizes.skalFaktor, 0.75);
}

void TestPage::drawingScaleIsThePageScale()
{
    // The frames read the page scale; drawing at 2 while the window shows 1
    // still draws the frames at 2.
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g(1832, 1272);
    page.DrawAll(g, 2);
    const auto frames = g.shapes(Shape::Kind::RoundRect);
    QCOMPARE(frames.size(), 5);
    QCOMPARE(frames[0].shape.x, 156.0);
    QCOMPARE(frames[0].shape.scale, 2.0);
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
}

void TestPage::textsDrawnWhole_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("transits");
    QTest::newRow("scale 1") << 1.0 << false;
    QTest::newRow("scale 1.37") << 1.37 << false;
    QTest::newRow("scale 1, transit list") << 1.0 << true;
    QTest::newRow("scale 1.37, transit list") << 1.37 << true;
}

void TestPage::textsDrawnWhole()
{
    QFETCH(double, scale);
    QFETCH(bool, transits);
    // The widest position the table shows: Neptune retrograde at 29°59'59"
    // Libra. Uranus at 190.5 opposes the Sun (10): the Sun's row holds three
    // pairs (conjunction Moon, square Mars, opposition Uranus). Transit Sun at
    // 100 squares the Sun and the Moon and meets Mars: three pairs as well.
    m_st.chart.pl[8] = 210 - 1.0 / 3600;
    m_st.chart.plr[8] = "R";
    m_st.chart.pl[7] = 190.5;
    m_st.chart.trpl[0] = 100;
    m_st.mode.Flg_Trans = transits;
    ChartPage page(m_st, m_view, &m_groupFate);
    RecordingGraphics g(int(916 * scale), int(636 * scale));
    page.DrawAll(g, scale);

    const QStringList& plz = m_st.tables.plz;
    const QStringList& konstz = m_st.tables.konstz;
    const QString widest = QString::fromUtf8("29º59'59\" Waa R");
    const QString radixSun = konstz[1] + plz[1] + konstz[3] + plz[4] + konstz[4] + plz[7];
    const QString transitSun = konstz[3] + plz[0] + konstz[3] + plz[1] + konstz[1] + plz[4];
    QStringList texts;
    for (const DrawOp& op : g.texts()) {
        QVERIFY2(op.shownText == op.text, qPrintable(QString("\"%1\" drawn as \"%2\"").arg(op.text, op.shownText)));
        texts.append(op.text);
    }
    QCOMPARE(texts.contains(widest), !transits); // the transit list takes the position table's place
    QVERIFY(texts.contains(radixSun));
    QCOMPARE(texts.contains(transitSun), transits);

    // The page to look at, as the window shows it.
    QImage picture = PainterGraphics::newPicture(int(916 * scale), int(636 * scale));
    {
        PainterGraphics p(&picture);
        page.DrawAll(p, scale);
    }
    const QString name = QString("render-page-%1%2.png").arg(scale).arg(transits ? "-transits" : "");
    QVERIFY(picture.save(QDir::current().filePath(name)));
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
