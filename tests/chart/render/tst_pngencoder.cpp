// The PNG encoder of the picture export: every picture reads back pixel for
// pixel, whatever its format, size, transparency, compression level and the
// number of strips compressed side by side.

#include "chart/render/PngEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTest>

namespace {

// A picture with edges, gradients and text, so every strip holds something.
QImage sample(QSize size, QImage::Format format, bool transparent)
{
    // Draws at premultiplied ARGB whatever the requested format and converts only at the end, so
    // every row starts from the same drawing and differs only in how its pixels are stored.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A transparent picture starts fully clear (alpha 0), so the encoder sees both empty and
    // covered pixels.
    img.fill(transparent ? QColor(0, 0, 0, 0) : QColor(Qt::white));
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, size.width(), size.height());
        // Alpha 40 at the red end gives partly transparent pixels along the gradient when
        // transparency is asked for.
        g.setColorAt(0, QColor(255, 0, 0, transparent ? 40 : 255));
        g.setColorAt(1, QColor(0, 0, 255, 255));
        p.setBrush(g);
        p.setPen(QPen(QColor(10, 200, 30), 3));
        p.drawEllipse(QRectF(2, 2, size.width() - 4, size.height() - 4));
        p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, QStringLiteral("29º59'59\" Waa R"));
    }
    return img.convertToFormat(format);
}

// Reads the bytes back through QImageReader with the format forced to png; a failed read gives a
// null image, which then fails the size check.
QImage decode(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

}

class TestPngEncoder : public QObject {
    Q_OBJECT
private slots:
    void readsBackPixelForPixel_data();
    void readsBackPixelForPixel();
    void nullPicture();
};

// Rows vary one thing at a time against the first: size and strip count, compression level 0 and
// 9, stored pixel format, and transparency with and without premultiplication.
void TestPngEncoder::readsBackPixelForPixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("rgba"); // colour type 6 expected, else 2
    const int pm = QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("page picture, export level") << QSize(916, 636) << pm << false << 1 << 0 << false;
    QTest::newRow("one strip") << QSize(300, 200) << pm << false << 1 << 1 << false;
    QTest::newRow("strips of unequal height") << QSize(257, 1001) << pm << false << 1 << 7 << false;
    QTest::newRow("more threads than strips") << QSize(40, 70) << pm << false << 1 << 16 << false;
    QTest::newRow("one pixel") << QSize(1, 1) << pm << false << 1 << 0 << false;
    QTest::newRow("stored, not compressed") << QSize(320, 240) << pm << false << 0 << 3 << false;
    QTest::newRow("best compression") << QSize(320, 240) << pm << false << 9 << 3 << false;
    QTest::newRow("RGB32") << QSize(320, 240) << int(QImage::Format_RGB32) << false << 1 << 3 << false;
    QTest::newRow("RGB888") << QSize(321, 241) << int(QImage::Format_RGB888) << false << 1 << 3 << false;
    QTest::newRow("transparent") << QSize(320, 240) << pm << true << 1 << 3 << true;
    QTest::newRow("transparent, not premultiplied")
        << QSize(320, 240) << int(QImage::Format_ARGB32) << true << 1 << 3 << true;
    QTest::newRow("transparent, one strip") << QSize(320, 240) << pm << true << 6 << 1 << true;
}

void TestPngEncoder::readsBackPixelForPixel()
{
    QFETCH(QSize, size);
    QFETCH(int, format);
    QFETCH(bool, transparent);
    QFETCH(int, level);
    QFETCH(int, threads);
    QFETCH(bool, rgba);
    const QImage picture = sample(size, QImage::Format(format), transparent);
    const QByteArray png = PngEncoder::encode(picture, level, threads);
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    // Byte 25 is the colour type: 8 signature bytes, 4 of chunk length and 4 of chunk type, then
    // width, height and bit depth (4 + 4 + 1) of the IHDR data.
    QCOMPARE(int(png.at(8 + 8 + 9)), rgba ? 6 : 2); // colour type in IHDR
    const QImage back = decode(png);
    QCOMPARE(back.size(), size);
    // Not premultiplied on both sides: what the file stores for each pixel.
    QVERIFY(back.convertToFormat(QImage::Format_ARGB32) == picture.convertToFormat(QImage::Format_ARGB32));
    // The resolution of the source must come back unchanged from the file.
    QCOMPARE(back.dotsPerMeterX(), picture.dotsPerMeterX());
}

void TestPngEncoder::nullPicture()
{
    // A null picture yields an empty byte array, not a header-only file.
    QVERIFY(PngEncoder::encode(QImage()).isEmpty());
}

QTEST_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
