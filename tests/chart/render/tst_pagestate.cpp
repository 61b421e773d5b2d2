// Drawing the chart page changes nothing: the window picture, the page printed
// to PDF and the exported picture leave every field of the chart state as it
// was, byte for byte. What the page shows beyond the chart results (aspect
// matrices, subtitle lines, group-fate texts of the trigger points, the
// opposite node) is stored by the render pipeline before it draws, so the
// rest of the program reads the values the page shows.

#include "ChartStateSnapshot.h"
#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/RenderPipeline.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/Aspects.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window picture, then the page printed to PDF, then the picture export at
// twice the size, as the chart window's commands run them one after another.
void drawScreenPrintAndExport(ChartState& st, ChartPage& page)
{
    QImage picture = PainterGraphics::newPicture(916, 636);
    {
        PainterGraphics g(&picture);
        page.DrawAll(g, st.sizes.skalFaktor);
    }
    QTemporaryDir dir;
    {
        QPdfWriter writer(dir.filePath("Horoskop.pdf"));
        writer.setResolution(150);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        ChartPrint print(st, page);
        QVERIFY(print.printPage(writer));
    }
    QVERIFY(PictureExport::SaveToJpg1(st, page, QSize(458, 318), 2, dir.path()));
}

QString describe(const QStringList& fields)
{
    return QStringLiteral("changed: ") + fields.join(QStringLiteral(", "));
}

}

class TestPageState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void snapshotNamesAChangedField();
    void drawingChangesNothing_data();
    void drawingChangesNothing();
    void pipelineStoresWhatThePageShows();

private:
    ChartState m_st;
    WheelView m_view;
    FixedGroupFate m_groupFate;
};

void TestPageState::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestPageState::init()
{
    fillFixtureChart(m_st);
    // Everything the page once wrote while drawing is switched on: the age
    // point with its group-fate glyphs, house numbers, the opposite node, the
    // "PZ" toggle and a Septar title whose subtitle the page works out.
    m_st.trigger.Flg_Aktp = true;
    m_st.trigger.auslAsp = QVector<QVector<int>>(12, QVector<int>(4, 0));
    m_st.trigger.auslAsp[4][1] = 3;
    m_st.display.flg_AktLine = true;
    m_st.display.flg_HausNrn = true;
    m_st.display.Flg_sMondKn = true;
    m_st.display.flg_RR = true;
    m_st.display.flg_LP = true;
    m_st.entry.Eing[EingField::HTitel] = "3.Septar";
    m_st.entry.TrEing[EingField::Subtitle2] = "Transit 01.01.2026";
    m_st.sizes.HsNrnFntSize = 10;
    m_st.sizes.skalFaktor = 1;
    m_view = WheelView();
    m_view.BBmZDown = true;
}

void TestPageState::snapshotNamesAChangedField()
{
    const ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m_st);
    QCOMPARE(ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m_st)), QStringList());
    m_st.chart.plasp[3][4] = 7;
    m_st.entry.Eing[EingField::Subtitle1] = "neu";
    m_st.sizes.skalFaktor = -0.0;
    QCOMPARE(ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m_st)),
        (QStringList {"chart.plasp", "entry.Eing", "sizes.skalFaktor"}));
}

void TestPageState::drawingChangesNothing_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("transits");
    QTest::addColumn<bool>("shownBefore"); // the window showed the chart before
    QTest::addColumn<double>("windowScale");
    QTest::newRow("radix, never shown") << 0 << false << false << 1.0;
    QTest::newRow("radix, shown") << 0 << false << true << 1.0;
    QTest::newRow("transit overlay, never shown") << 0 << true << false << 1.0;
    QTest::newRow("transit overlay, shown, small window") << 0 << true << true << 0.6;
    QTest::newRow("wheel only, never shown") << 3 << false << false << 1.0;
    QTest::newRow("no right-hand column, shown, large window") << 4 << false << true << 1.37;
}

void TestPageState::drawingChangesNothing()
{
    QFETCH(int, layout);
    QFETCH(bool, transits);
    QFETCH(bool, shownBefore);
    QFETCH(double, windowScale);
    m_st.display.Flg_SetRahmen = layout;
    m_st.mode.Flg_Trans = transits;
    m_st.sizes.skalFaktor = windowScale;
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    if (shownBefore) {
        RenderPipeline pipeline(m_st, page);
        QVERIFY(pipeline.ZeigeHoroskop(QSize(916, 636)));
    }

    const ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m_st);
    drawScreenPrintAndExport(m_st, page);
    drawScreenPrintAndExport(m_st, page);
    const QStringList changed = ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m_st));
    QVERIFY2(changed.isEmpty(), qPrintable(describe(changed)));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
}

void TestPageState::pipelineStoresWhatThePageShows()
{
    m_st.mode.Flg_Trans = true;
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    QVERIFY(pipeline.ZeigeHoroskop(QSize(916, 636)));

    // The values the rest of the program reads, as the page showed them.
    const auto span = [](const std::array<double, 12>& a) { return std::span<const double>(a.data(), a.size()); };
    const auto& t = m_st.tables;
    const std::span<const int> aspwert(t.aspwert.constData(), size_t(t.aspwert.size()));
    const std::span<const double> orbis(t.orbis.constData(), size_t(t.orbis.size()));
    QVERIFY(m_st.chart.plasp == Aspects::Calc_Aspekte(span(m_st.chart.pl), span(m_st.chart.pl), 1, aspwert, orbis));
    QVERIFY(m_st.chart.trasp == Aspects::Calc_Aspekte(span(m_st.chart.trpl), span(m_st.chart.pl), 0, aspwert, orbis));
    QCOMPARE(m_st.chart.plasp[0][1], 1); // Sun conjunct Moon
    // Septar 3 of a birth in 1985 with 7 years per house: base 1985 − 2, from
    // 1983 + 2 · 7 to 1983 + 3 · 7.
    QCOMPARE(m_st.entry.Eing[EingField::Subtitle1], QString("      (15.06.1997 - 15.06.2004)"));
    QCOMPARE(m_st.entry.Eing[EingField::Subtitle2], QString("Transit 01.01.2026"));
    QCOMPARE(m_st.trigger.aktuell[6], QString("X"));
    QCOMPARE(m_st.trigger.aktuell[9], QString("t t"));
    QCOMPARE(m_st.sizes.sMKn, 1);
    QCOMPARE(m_st.sizes.sMKnPos, 64.5); // node 244.5 + 180
    QCOMPARE(m_st.sizes.HsNrnSize, 10);
    QVERIFY(m_st.display.flg_Pplus);

    // Shown again, printed and exported: nothing moves.
    const ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m_st);
    QVERIFY(pipeline.ZeigeHoroskop(QSize(916, 636)));
    drawScreenPrintAndExport(m_st, page);
    const QStringList changed = ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m_st));
    QVERIFY2(changed.isEmpty(), qPrintable(describe(changed)));
}

QTEST_MAIN(TestPageState)
#include "tst_pagestate.moc"
