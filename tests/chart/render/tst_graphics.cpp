/*
 * Checks both Graphics back ends: PainterGraphics, which draws into images and PDF writers, and
 * RecordingGraphics, which stores each call as a DrawOp. Measurement tests set the same font state
 * on both and compare text widths at several image resolutions and on a 1200 dpi PDF page. Drawing
 * tests paint into white pictures from newPicture and read back pixels to check shape centring and
 * scaling, hollow ovals, text anchoring, clipping and ellipsis shortening. Recording tests check
 * that each op keeps the colour, pen and transparency current at its call.
 */
#include "chart/render/ChartFonts.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/RecordingGraphics.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTest>

class TestGraphics : public QObject {
    Q_OBJECT
private slots:
    void fontSizesArePointsOfTheDesignPage_data();
    void fontSizesArePointsOfTheDesignPage();
    void pdfTargetMeasuresInItsOwnUnits();
    void fontNamesMapToDejaVu();
    void shapeIsCentredAndScaled();
    void transparentBorderlessOval();
    void rightAlignedStringEndsAtX();
    void longStringIsShortenedWithEllipsis();
    void recordingKeepsStateOfEachCall();
    void textShapeIsCentredOnAnchor();
    void clipLimitsDrawing();
};

void TestGraphics::fontSizesArePointsOfTheDesignPage_data()
{
    QTest::addColumn<int>("dotsPerMeter");
    QTest::addColumn<double>("size");
    // Dots per metre are dpi ÷ 0.0254: 96 → 3780, 300 → 11811, and 72 → 2835.
    QTest::newRow("96 dpi image, 12 pt") << 3780 << 12.0;
    QTest::newRow("96 dpi image, fractional 15.07 pt") << 3780 << 15.07;
    QTest::newRow("300 dpi image, 12 pt") << 11811 << 12.0;
    QTest::newRow("72 dpi image, 26 pt") << 2835 << 26.0;
}

// A size is the em in device units on every target: the same text measures the
// same on the recording layer and on images of any resolution.
void TestGraphics::fontSizesArePointsOfTheDesignPage()
{
    QFETCH(int, dotsPerMeter);
    QFETCH(double, size);
    QImage img = PainterGraphics::newPicture(200, 100);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    PainterGraphics g(&img);
    RecordingGraphics rec;
    // Both back ends get the same font name and size, so their widths can be compared directly.
    for (Graphics* x : {static_cast<Graphics*>(&g), static_cast<Graphics*>(&rec)}) {
        x->setFontName("System");
        x->setFontSize(size);
    }
    const QString text = QStringLiteral("Sonne 12°34'");
    const double wImg = g.textWidth(text);
    const double wRec = rec.textWidth(text);
    // The widths must agree within 2% of the recorded width, whatever the image resolution.
    QVERIFY2(qAbs(wImg - wRec) < 0.02 * wRec, qPrintable(QString("%1 vs %2").arg(wImg).arg(wRec)));
    // DejaVu Sans Condensed: "M" advances 0.776 em (1590 of 2048 units).
    rec.setFontSize(size);
    QVERIFY(qAbs(rec.textWidth("M") - 0.776 * size) < 0.05 * size);
}

// A PDF page at 1200 dpi: the page is drawn at a device scale of 1200 / 72, so
// a 12-point text measures 12 × 1200 / 72 device units there.
void TestGraphics::pdfTargetMeasuresInItsOwnUnits()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(1200);
    PainterGraphics g(&pdf);
    RecordingGraphics rec;
    // At 1200 ÷ 72 ≈ 16.67 device units per point, 12 pt becomes a font size of 200. Dividing the
    // measured width back by the scale compares it with the recording layer in points.
    const double scale = 1200.0 / 72.0;
    g.setFontSize(12 * scale);
    rec.setFontSize(12);
    const double w = g.textWidth("Placidus");
    QVERIFY2(qAbs(w / scale - rec.textWidth("Placidus")) < 0.5, qPrintable(QString::number(w / scale)));
}

void TestGraphics::fontNamesMapToDejaVu()
{
    QCOMPARE(ChartFonts::family("System"), QString("DejaVu Sans Condensed"));
    QCOMPARE(ChartFonts::family("Courier"), QString("DejaVu Sans Mono"));
    QCOMPARE(ChartFonts::family("PelvarinNormal"), QString("PelvarinNormal"));
    const QFont f = ChartFonts::font("System", 24, true, 96);
    // The size is taken as pixels at the given dpi and converted to points: 24 × 72 ÷ 96 = 18.
    QCOMPARE(f.pointSizeF(), 18.0);
    QVERIFY(f.bold());
}

void TestGraphics::shapeIsCentredAndScaled()
{
    QImage img = PainterGraphics::newPicture(100, 100);
    {
        PainterGraphics g(&img);
        // A shape's x and y are its centre. With scale 2 the rectangle covers 20 × 12 units, and
        // the 40, 40 offset moves the centre to 50, 50, so it spans x 40–60 and y 44–56. The
        // points (38, 50) and (50, 58) therefore lie outside it.
        Shape s = Shape::rect(10, 10, 10, 6);
        s.scale = 2;
        s.fillColor = Qt::red;
        s.borderOpacity = 0;
        g.drawShape(s, 40, 40); // centre (50, 50), 20 × 12 device units
    }
    QCOMPARE(img.pixelColor(50, 50), QColor(Qt::red));
    QCOMPARE(img.pixelColor(41, 45), QColor(Qt::red));
    QCOMPARE(img.pixelColor(58, 55), QColor(Qt::red));
    QCOMPARE(img.pixelColor(38, 50), QColor(Qt::white));
    QCOMPARE(img.pixelColor(50, 58), QColor(Qt::white));
}

void TestGraphics::transparentBorderlessOval()
{
    QImage img = PainterGraphics::newPicture(60, 60);
    {
        PainterGraphics g(&img);
        Shape ring = Shape::oval(30, 30, 40, 40);
        // With zero fill opacity the interior keeps the white background, and only the 2-unit blue
        // outline is painted.
        ring.fillOpacity = 0;
        ring.borderColor = Qt::blue;
        ring.borderWidth = 2;
        g.drawShape(ring);
    }
    QCOMPARE(img.pixelColor(30, 30), QColor(Qt::white)); // hollow
    // A 40-unit oval centred at 30, 30 has radius 20, so its top edge passes through y 10.
    QCOMPARE(img.pixelColor(30, 10), QColor(Qt::blue)); // outline at radius 20
}

void TestGraphics::rightAlignedStringEndsAtX()
{
    RecordingGraphics rec;
    rec.setFontSize(9);
    rec.drawStringRight(", RecNr: 0 ", 900, 618);
    const DrawOp o = rec.texts().constFirst();
    QCOMPARE(o.align, DrawOp::Align::Right);
    QCOMPARE(o.anchorX, 900.0);
    // The left edge is 900 minus the text width, so the text ends exactly at the anchor.
    QCOMPARE(o.x + rec.textWidth(", RecNr: 0 "), 900.0);
    QCOMPARE(o.fontSize, 9.0);
}

void TestGraphics::longStringIsShortenedWithEllipsis()
{
    RecordingGraphics rec;
    rec.setFontSize(12);
    const QString longText = QStringLiteral("Ein sehr langer Ortsname, der nicht in die Spalte passt");
    // The fourth argument is the width limit: text that is too long is cut and ends in an ellipsis
    // so that it fits, and short text stays unchanged.
    rec.drawString(longText, 26, 23, 115);
    rec.drawString("Bern", 26, 40, 115);
    const auto t = rec.texts();
    QVERIFY(t[0].shownText.endsWith(QChar(0x2026)));
    QVERIFY(rec.textWidth(t[0].shownText) <= 115);
    QCOMPARE(t[1].shownText, QString("Bern"));

    // The painter back-end shortens the same way: nothing is drawn right of the limit.
    QImage img = PainterGraphics::newPicture(300, 40);
    {
        PainterGraphics g(&img);
        g.setFontSize(12);
        g.drawString(longText, 10, 25, 115);
    }
    // Drawn from x 10 with a limit of 115, the text must end by x 125, so every column from 126 on
    // stays white.
    for (int x = 126; x < 300; ++x)
        for (int y = 0; y < 40; ++y)
            QCOMPARE(img.pixelColor(x, y), QColor(Qt::white));
}

void TestGraphics::recordingKeepsStateOfEachCall()
{
    RecordingGraphics rec;
    rec.setColor(QColor(0x555555));
    rec.setPenWidth(2);
    rec.drawLine(1, 2, 3, 4);
    rec.setTransparency(30);
    rec.setColor(Qt::black);
    rec.drawLine(5, 6, 7, 8);
    const auto l = rec.lines();
    QCOMPARE(l.size(), 2);
    QCOMPARE(l[0].line, QLineF(1, 2, 3, 4));
    QCOMPARE(l[0].color, QColor(0x555555));
    QCOMPARE(l[0].penWidth, 2.0);
    // Each recorded line keeps the state at the time of its call, so setting the transparency
    // afterwards leaves the first line at 0.
    QCOMPARE(l[0].transparency, 0.0);
    QCOMPARE(l[1].transparency, 30.0);
    // The last setters stay in effect on the context after recording.
    QCOMPARE(rec.color(), QColor(Qt::black));
}

void TestGraphics::textShapeIsCentredOnAnchor()
{
    QImage img = PainterGraphics::newPicture(200, 100);
    {
        PainterGraphics g(&img);
        Shape t = Shape::textShape("MMMM", 100, 60, "System", 20);
        g.drawShape(t);
    }
    int minX = 200, maxX = -1, maxY = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            if (img.pixelColor(x, y).lightness() < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    QVERIFY(maxX > minX);
    QVERIFY(qAbs((minX + maxX) / 2.0 - 100) <= 2); // centred on x
    // The anchor y of 60 is the baseline, so the lowest ink row is about 59.
    QVERIFY(qAbs(maxY - 59) <= 1); // baseline on y
}

void TestGraphics::clipLimitsDrawing()
{
    QImage img = PainterGraphics::newPicture(50, 50);
    {
        PainterGraphics g(&img);
        g.setClipRect(QRectF(0, 0, 25, 50));
        g.setColor(Qt::red);
        g.fillRect(0, 0, 50, 50);
        // clearClip lifts the limit for later drawing. Point (30, 10) stays white because the red
        // fill was clipped at x 25.
        g.clearClip();
        g.setColor(Qt::blue);
        g.fillRect(40, 40, 10, 10);
    }
    QCOMPARE(img.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(img.pixelColor(30, 10), QColor(Qt::white));
    QCOMPARE(img.pixelColor(45, 45), QColor(Qt::blue));
}

QTEST_MAIN(TestGraphics)
#include "tst_graphics.moc"
