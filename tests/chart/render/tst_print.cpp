// Printing the chart page: sizes of the page pictures and the window picture,
// the scale of a composition, the print command's page pictures, and the page
// printed to PDF and turned back into a picture with pdftoppm.

#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Dark pixels inside a rectangle of a picture.
int inkIn(const QImage& img, const QRect& r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += img.pixelColor(x, y).lightness() < 200;
    return ink;
}

}

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pictureSizes_data();
    void pictureSizes();
    void compositionScale_data();
    void compositionScale();
    void compositionsAppendPairs();
    void printCommand_data();
    void printCommand();
    void printedPdfShowsThePage();
    void errorWhilePrintingRestoresTheWindow();

private:
    ChartState m_st;
    WheelView m_view;
    FixedGroupFate m_groupFate;
};

void TestPrint::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestPrint::init()
{
    fillFixtureChart(m_st);
}

void TestPrint::pictureSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("c1w2h");
    QTest::addColumn<double>("prtscale");
    QTest::addColumn<QSize>("small");
    QTest::addColumn<QSize>("large");
    // Canvas 916 × 636 and a 300 dpi printer (300 / 72): W 914, H trunc(634.61…)
    // = 634, large R(3808.33…) × R(2641.66…).
    QTest::newRow("300 dpi") << 916 << 916.0 / 636 << 300.0 / 72 << QSize(914, 634) << QSize(3808, 2642);
    QTest::newRow("width above 914") << 2000 << 916.0 / 636 << 1.0 << QSize(914, 634) << QSize(914, 634);
    QTest::newRow("smaller width") << 500 << 2.0 << 2.0 << QSize(500, 250) << QSize(1000, 500);
    QTest::newRow("600 dpi, wide canvas") << 916 << 1000.0 / 500 << 600.0 / 72 << QSize(914, 457) << QSize(7617, 3808);
}

void TestPrint::pictureSizes()
{
    QFETCH(int, width);
    QFETCH(double, c1w2h);
    QFETCH(double, prtscale);
    QFETCH(QSize, small);
    QFETCH(QSize, large);
    const PrintGeometry::PictureSizes p = PrintGeometry::pageSizes(width, c1w2h, prtscale);
    QCOMPARE(p.small, small);
    QCOMPARE(p.large, large);
    // The window picture of the print command at 300 dpi: R(3816.66…) × R(2650).
    QCOMPARE(PrintGeometry::windowPictureSize(QSize(916, 636), 300.0 / 72), QSize(3817, 2650));
}

void TestPrint::compositionScale_data()
{
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("expected");
    const double p = 300.0 / 72;
    QTest::newRow("design size") << 1.0 << p;
    QTest::newRow("larger window") << 2.5 << p;
    QTest::newRow("smaller window") << 0.6 << 0.6 * p;
}

void TestPrint::compositionScale()
{
    QFETCH(double, window);
    QFETCH(double, expected);
    QCOMPARE(PrintGeometry::compositionScale(window, 300.0 / 72), expected);
}

void TestPrint::compositionsAppendPairs()
{
    // The wanted height plays no part; each composition appends one pair and
    // puts the window scale back.
    m_st.sizes.prtscale = 1.5;
    m_st.sizes.skalFaktor = 0.8;
    ChartPage page(m_st, m_view, &m_groupFate);
    ChartPrint print(m_st, page);
    PagePictures pictures;
    const double c1w2h = 916.0 / 636;
    QVERIFY(print.picturedraw_canvas(pictures, 916, 634, "myLBs", c1w2h));
    QVERIFY(print.picturedraw_canvas(pictures, 916, 1, "myLBs", c1w2h));
    QCOMPARE(pictures.PictGross.size(), 2);
    QCOMPARE(pictures.PictKlein.size(), 2);
    QCOMPARE(pictures.PictGross[0].size(), QSize(1371, 951));
    QCOMPARE(pictures.PictGross[1].size(), pictures.PictGross[0].size());
    QCOMPARE(pictures.PictKlein[1].size(), QSize(914, 634));
    QCOMPARE(m_st.sizes.skalFaktor, 0.8);
    QCOMPARE(m_st.sizes.scale, 1.5);
    // Both compositions drew at 0.8 × 1.5: the same page twice.
    QCOMPARE(pictures.PictGross[0], pictures.PictGross[1]);
    // A window smaller than design size prints the page smaller from the top
    // left: the right-hand frames (x from 763 · 1.2) are inside, nothing
    // beyond the page's right edge at 916 · 1.2.
    QVERIFY(inkIn(pictures.PictGross[0], QRect(int(763 * 1.2), 10, 20, 200)) > 0);
    QCOMPARE(inkIn(pictures.PictGross[0], QRect(int(916 * 1.2) + 2, 0, 250, 900)), 0);
}

void TestPrint::printCommand_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<bool>("readsSetup");
    QTest::newRow("page size unknown") << 0 << 0 << true;
    QTest::newRow("width unknown") << 0 << 800 << true;
    QTest::newRow("page size known") << 500 << 800 << false;
}

void TestPrint::printCommand()
{
    QFETCH(int, pageWidth);
    QFETCH(int, pageHeight);
    QFETCH(bool, readsSetup);
    m_st.print.DruckseiteW = pageWidth;
    m_st.print.DruckseiteH = pageHeight;
    m_st.sizes.prtscale = 2;
    int setupReads = 0;
    bool footerFlagWhileReading = false;
    auto readSetup = [&] {
        ++setupReads;
        footerFlagWhileReading = m_st.mode.flg_horprt;
        m_st.sizes.prtscale = 1.5;
    };
    ChartPage page(m_st, m_view, &m_groupFate);
    ChartPrint print(m_st, page);
    PagePictures pictures;
    QVERIFY(print.PreviewDrucken(pictures, QSize(916, 636), 916.0 / 636, readSetup));
    QCOMPARE(setupReads, readsSetup ? 1 : 0);
    QCOMPARE(footerFlagWhileReading, readsSetup);
    const double p = readsSetup ? 1.5 : 2;
    QCOMPARE(pictures.PictGross.size(), 1);
    QCOMPARE(pictures.PictGross[0].size(), QSize(qRound(914 * p), qRound(634 * p)));
    QCOMPARE(pictures.fensterpicture.size(), QSize(qRound(916 * p), qRound(636 * p)));
    // PictGross(0) one design unit in from the top left of the window picture.
    const int inset = qRound(p);
    QCOMPARE(pictures.fensterpicture.copy(inset, inset, 400, 300), pictures.PictGross[0].copy(0, 0, 400, 300));
    // No footer on the printed page: its place (ending at x 900, baseline 618)
    // stays white.
    QCOMPARE(inkIn(pictures.PictGross[0], QRect(int(770 * p), int(609 * p), int(125 * p), int(12 * p))), 0);
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
    QVERIFY(!m_st.mode.flg_horprt);
}

void TestPrint::printedPdfShowsThePage()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Horoskop.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        ChartPage page(m_st, m_view, &m_groupFate);
        ChartPrint print(m_st, page);
        QVERIFY(print.printPage(writer));
    }
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
    QVERIFY(!m_st.mode.flg_horprt);
    QVERIFY(QFileInfo(pdf).size() > 1000);

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QProcess run;
    run.start(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, dir.filePath("seite")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    const QImage img(dir.filePath("seite.png"));
    // A4 landscape at 72 dpi: 842 × 595 points.
    QCOMPARE(img.size(), QSize(842, 595));
    QFile::remove(QDir::current().filePath("render-print.png"));
    QVERIFY(img.save(QDir::current().filePath("render-print.png")));
    // The page fits the printable area (277 mm of 916 design units): scale
    // 277 / 25.4 · 72 / 916 = 0.857 on the 72 dpi picture, 28.35 points of
    // margin. The wheel's horizon line crosses the centre row; the data table
    // and the position table hold text; nothing lies beyond the page.
    const double k = 277 / 25.4 * 72 / 916;
    const int m = qRound(10 / 25.4 * 72);
    const QPoint centre(m + qRound(458 * k), m + qRound(306 * k));
    QVERIFY(inkIn(img, QRect(centre.x() - 265 * k, centre.y() - 1, 10, 3)) > 0);
    QVERIFY(inkIn(img, QRect(m + 10 * k, m + 10 * k, 130 * k, 180 * k)) > 100);
    QVERIFY(inkIn(img, QRect(m + 10 * k, m + 220 * k, 130 * k, 370 * k)) > 100);
    QCOMPARE(inkIn(img, QRect(0, 0, img.width(), m - 2)), 0);
    // No footer on a printed page.
    QCOMPARE(inkIn(img, QRect(m + 770 * k, m + 609 * k, 125 * k, 12 * k)), 0);
}

void TestPrint::errorWhilePrintingRestoresTheWindow()
{
    QTemporaryDir dir;
    m_st.tables.AstroFont = QStringList {""};
    m_st.sizes.skalFaktor = 1.25;
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    ChartPrint print(m_st, page);
    {
        QPdfWriter writer(dir.filePath("x.pdf"));
        QVERIFY(!print.printPage(writer, 50));
    }
    PagePictures pictures;
    m_st.sizes.prtscale = 1;
    QVERIFY(!print.PreviewDrucken(pictures, QSize(916, 636), 916.0 / 636, {}));
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(m_st.sizes.skalFaktor, 1.25);
    QVERIFY(!m_st.mode.flg_horprt);

    // No printer setup could be read: said so, and no pictures.
    m_st.sizes.prtscale = 0;
    PagePictures none;
    QVERIFY(!print.PreviewDrucken(none, QSize(916, 636), 916.0 / 636, {}));
    QVERIFY(none.PictGross.isEmpty() && none.fensterpicture.isNull());
    QCOMPARE(messages.shown.size(), 3);
    QVERIFY(messages.shown[2].startsWith("Die Einstellungen des Druckers"));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
