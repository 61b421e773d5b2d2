// Picture export: safe file names from the person's names, the PNG at factor 1
// and 8 with the page scale put back, the page drawn band by band the same as
// drawn whole, the Desktop folder created or reported, no silent overwrite,
// write errors reported, the JPEG of a drag.

#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/RenderPipeline.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The page drawn at factor 8 into a fresh picture of the export's size.
QImage drawnAtEight(ChartPage& page)
{
    const QSize size = PictureExport::exportSize(QSize(916, 636), 8);
    QImage drawn = PainterGraphics::newPicture(size.width(), size.height());
    PainterGraphics g(&drawn);
    page.DrawAll(g, 8);
    return drawn;
}

// The page drawn whole at scale s into a fresh picture of `size`.
QImage drawnWhole(const ChartPage& page, double s, QSize size)
{
    QImage drawn = PainterGraphics::newPicture(size.width(), size.height());
    PainterGraphics g(&drawn);
    page.DrawAll(g, s);
    return drawn;
}

QImage decoded(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(0);
    return reader.read();
}

}

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fileNames_data();
    void fileNames();
    void exportSizes_data();
    void exportSizes();
    void factorOneIsTheWindowPicture();
    void factorEightReadsBackPixelForPixel();
    void factorEightExportIsTheWholePage();
    void bandsAreTheWholePage_data();
    void bandsAreTheWholePage();
    void missingDesktopIsCreated();
    void unwritableFolderIsReported();
    void existingFileReplacedOnlyWhenAgreed_data();
    void existingFileReplacedOnlyWhenAgreed();
    void drawingErrorWritesNothing();
    void noMemoryForThePicture();
    void jpegForADrag();
    void dragFolderIsNeverALink_data();
    void dragFolderIsNeverALink();

private:
    ChartState m_st;
    WheelView m_view;
    FixedGroupFate m_groupFate;
};

void TestExport::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestExport::init()
{
    fillFixtureChart(m_st);
}

void TestExport::fileNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Anna"
                           << "Muster"
                           << "Anna_Muster.PNG";
    QTest::newRow("empty names") << QString() << QString() << "_.PNG";
    QTest::newRow("umlauts and blanks") << "Jürgen Maria"
                                        << "Öz"
                                        << "Jürgen Maria_Öz.PNG";
    QTest::newRow("slashes") << "../../etc"
                             << "a\\b"
                             << "..-..-etc_a-b.PNG";
    QTest::newRow("colon") << "C:"
                           << "x:y"
                           << "C-_x-y.PNG";
    QTest::newRow("control characters") << QString("Tab\tNew\nline") << QString(QChar(0)) + "z"
                                        << "Tab-New-line_-z.PNG";
    // "Anna_gpj.exe" shown as "Anna_exe.jpg": the override must not survive.
    QTest::newRow("right-to-left override") << "Anna" << QString::fromUtf8("\u202Egpj.exe") << "Anna_-gpj.exe.PNG";
    QTest::newRow("other format characters") << QString::fromUtf8("Zero\u200Bwidth\u2066iso")
                                             << QString::fromUtf8("tag\U000E0041\uFEFF") << "Zero-width-iso_tag--.PNG";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "x"
                                    << "y"
                                    << "-x_y.PNG";
    QTest::newRow("letters beyond the first plane kept")
        << QString::fromUtf8("\U0001D4D0nna") << "M" << QString::fromUtf8("\U0001D4D0nna_M.PNG");
    // Longer than 248 bytes of UTF-8: "_", the last name and ".PNG" (11 bytes)
    // leave the first name 237.
    QTest::newRow("long first name") << QString(300, u'a') << "Muster" << QString(237, u'a') + "_Muster.PNG";
    QTest::newRow("long last name") << "Anna" << QString(300, u'b') << "Anna_" + QString(239, u'b') + ".PNG";
    // Both long: the first keeps half of the 243 bytes (60 × 2), the last the rest (61 × 2).
    QTest::newRow("both long, umlauts")
        << QString(200, QChar(0xE4)) << QString(200, QChar(0xF6))
        << QString(60, QChar(0xE4)) + "_" + QString(61, QChar(0xF6)) + ".PNG";
    // "e" with a combining acute (3 bytes) stays whole: 80 of them fill 240 of 242 bytes.
    QTest::newRow("accent not cut from its letter")
        << QString::fromUtf8("e\u0301").repeated(100) << "M" << QString::fromUtf8("e\u0301").repeated(80) + "_M.PNG";
    // Four bytes each: 60 fill 240 of 242 bytes.
    QTest::newRow("letters beyond the first plane not cut")
        << QString::fromUtf8("\U0001D4D0").repeated(100) << "M" << QString::fromUtf8("\U0001D4D0").repeated(60) + "_M.PNG";
    QTest::newRow("exactly the longest name")
        << QString(243 - 6, u'a') << "Muster" << QString(237, u'a') + "_Muster.PNG";
}

void TestExport::fileNames()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, name);
    QCOMPARE(PictureExport::exportFileName(first, last), name);
    QVERIFY(name.toUtf8().size() <= PictureExport::kMaxNameBytes);
}

void TestExport::exportSizes_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("size");
    // Canvas 916 × 636 at design size: factor 8 gives 7328 × 5088.
    QTest::newRow("1") << 1.0 << QSize(916, 636);
    QTest::newRow("8") << 8.0 << QSize(7328, 5088);
}

void TestExport::exportSizes()
{
    QFETCH(double, factor);
    QFETCH(QSize, size);
    QTemporaryDir desktop;
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    int redraws = 0;
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(916, 636), factor, desktop.path(), [&] { ++redraws; }));
    QCOMPARE(messages.shown, QStringList());
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
    QCOMPARE(redraws, 1);
    const QString path = desktop.filePath("Anna_Muster.PNG");
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    if (factor == 1)
        QVERIFY(QFile::copy(path, QDir::current().filePath("render-export-1.png"))
            || QFile::exists(QDir::current().filePath("render-export-1.png")));
}

void TestExport::factorOneIsTheWindowPicture()
{
    QTemporaryDir desktop;
    m_st.sizes.skalFaktor = 0.8;
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    QVERIFY(pipeline.ZeigeHoroskop(QSize(733, 509)));
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(733, 509), 1, desktop.path()));
    const QImage exported(desktop.filePath("Anna_Muster.PNG"));
    QCOMPARE(exported.size(), QSize(733, 509));
    QCOMPARE(
        exported.convertToFormat(QImage::Format_ARGB32), pipeline.picture().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(m_st.sizes.skalFaktor, 0.8);
}

void TestExport::factorEightReadsBackPixelForPixel()
{
    // The fast PNG settings lose nothing: the page drawn at factor 8, written
    // as the export writes it, reads back pixel for pixel.
    QTemporaryDir desktop;
    MessageSink::Recorder messages;
    m_st.trigger.Flg_Aktp = true;
    m_st.display.flg_RR = true;
    ChartPage page(m_st, m_view, &m_groupFate);
    const QImage drawn = drawnAtEight(page);
    const QString path = PictureExport::SavePict(drawn, "Anna", "Muster", desktop.path());
    QCOMPARE(path, desktop.filePath("Anna_Muster.PNG"));
    QCOMPARE(messages.shown, QStringList());
    QImageReader reader(path);
    reader.setAllocationLimit(0); // 149 MB of pixels, above Qt's default limit
    const QImage exported = reader.read();
    QCOMPARE(exported.size(), QSize(7328, 5088));
    QVERIFY(exported.convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32));
}

void TestExport::factorEightExportIsTheWholePage()
{
    // The export keeps its picture for the next one: the file is the page as
    // drawn into a fresh picture, also the second time, into the kept one.
    QTemporaryDir desktop;
    MessageSink::Recorder messages(1);
    m_st.trigger.Flg_Aktp = true;
    m_st.display.flg_RR = true;
    ChartPage page(m_st, m_view, &m_groupFate);
    const QImage expected = drawnAtEight(page).convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(916, 636), 8, desktop.path()));
        QImageReader reader(desktop.filePath("Anna_Muster.PNG"));
        reader.setAllocationLimit(0);
        const QImage exported = reader.read();
        QCOMPARE(exported.size(), expected.size());
        QVERIFY(exported.convertToFormat(QImage::Format_ARGB32) == expected);
    }
    QCOMPARE(messages.shown, QStringList());
    QCOMPARE(messages.asked.size(), 1); // the second export replaces the first file
    // Another size: a picture of its own.
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(916, 636), 1, desktop.path()));
    QCOMPARE(QImageReader(desktop.filePath("Anna_Muster.PNG")).size(), QSize(916, 636));
}

void TestExport::bandsAreTheWholePage_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("skalFaktor");
    QTest::addColumn<int>("layout"); // Flg_SetRahmen
    QTest::addColumn<bool>("transits");
    QTest::addColumn<int>("bandRows");
    // Band edges every few rows cross the wheel's rings and lines, its glyphs
    // and the tables' text wherever they lie.
    QTest::newRow("factor 1, bands of 64 rows") << QSize(916, 636) << 1.0 << 1.0 << 0 << false << 64;
    QTest::newRow("bands of 3 rows") << QSize(458, 318) << 1.0 << 0.5 << 0 << false << 3;
    QTest::newRow("factor 2 at scale 0.8, bands of 100 rows") << QSize(733, 509) << 2.0 << 0.8 << 0 << false << 100;
    QTest::newRow("transits, bands of 111 rows") << QSize(916, 636) << 1.0 << 1.0 << 0 << true << 111;
    QTest::newRow("frames and wheel only, two bands") << QSize(916, 636) << 2.0 << 1.0 << 3 << false << 636;
    QTest::newRow("no right-hand column, one band") << QSize(916, 636) << 1.0 << 1.0 << 4 << false << 0;
    // Factor 4: edges at rows 477, 954, 1431, 1908 and 2385 cut across the
    // wheel (centre at row 1224), its big circles, lines and glyphs.
    QTest::newRow("factor 4, edges through the rings") << QSize(916, 636) << 4.0 << 1.0 << 6 << false << 477;
}

void TestExport::bandsAreTheWholePage()
{
    QFETCH(QSize, canvas);
    QFETCH(double, factor);
    QFETCH(double, skalFaktor);
    QFETCH(int, layout);
    QFETCH(bool, transits);
    QFETCH(int, bandRows);
    m_st.sizes.skalFaktor = skalFaktor;
    m_st.display.Flg_SetRahmen = layout;
    m_st.mode.Flg_Trans = transits;
    m_st.trigger.Flg_Aktp = true;
    m_st.display.flg_RR = true;
    ChartPage page(m_st, m_view, &m_groupFate);
    const double s = skalFaktor * factor;
    const QSize size = PictureExport::exportSize(canvas, factor);
    // A glyph drawn for the first time at a size can come out slightly
    // differently from its later drawings (Qt's glyph cache), so the page is
    // drawn once before the two pictures are.
    drawnWhole(page, s, size);
    const QImage expected = drawnWhole(page, s, size);
    const QImage banded = decoded(PictureExport::pagePng(page, s, size, bandRows));
    QCOMPARE(banded.size(), size);
    const QImage a = banded.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(size.width()) * 4) != 0)
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(y)));
    }
}

void TestExport::missingDesktopIsCreated()
{
    QTemporaryDir home;
    const QString desktop = home.filePath("Schreibtisch/Bilder");
    MessageSink::Recorder messages;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = PictureExport::SavePict(picture, "Anna", "Muster", desktop);
    QCOMPARE(path, QDir(desktop).filePath("Anna_Muster.PNG"));
    QCOMPARE(QImage(path).pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(messages.shown.isEmpty());
}

void TestExport::unwritableFolderIsReported()
{
    // The Desktop path is taken by a file: the folder cannot be made.
    QTemporaryDir home;
    QFile blocker(home.filePath("Desktop"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(100, 70), 2, blocker.fileName()));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown[0].contains("konnte nicht angelegt werden"));
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);

    // The file's place is taken by a folder: replacing it fails and is reported
    // in German, the folder's long path shortened to one line.
    const QString taken = home.filePath(QString(3, QChar(0x00DC)) + "/" + QString(120, u'x') + "/" + QString(120, u'y'));
    QVERIFY(QDir().mkpath(taken + "/Anna_Muster.PNG"));
    {
        MessageSink::Recorder replace(1);
        QImage picture(10, 10, QImage::Format_RGB32);
        QVERIFY(PictureExport::SavePict(picture, "Anna", "Muster", taken).isEmpty());
        QCOMPARE(replace.shown.size(), 1);
        const QStringList lines = replace.shown[0].split('\n');
        QCOMPARE(lines.value(0),
            "Das Bild konnte nicht gesichert werden. An der Stelle der Datei liegt ein Ordner gleichen Namens.");
        QCOMPARE(lines.value(2), QStringLiteral("Datei: „Anna_Muster.PNG“"));
        QVERIFY2(lines.value(3).startsWith(QStringLiteral("Ordner: „/")) && lines.value(3).endsWith(QStringLiteral("yyyy“"))
                && lines.value(3).contains(QChar(0x2026)) && lines.value(3).size() <= 70,
            qPrintable(lines.value(3)));
        QVERIFY(QFileInfo(taken + "/Anna_Muster.PNG").isDir());
    }

    // A folder without write permission: the write error is reported.
    const QString locked = home.filePath("gesperrt");
    QVERIFY(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(locked).isWritable())
        QSKIP("running with permissions that ignore a read-only folder");
    QImage picture(10, 10, QImage::Format_RGB32);
    QVERIFY(PictureExport::SavePict(picture, "Anna", "Muster", locked).isEmpty());
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(messages.shown[1].startsWith("Das Bild konnte nicht gesichert werden. In diesen Ordner darf nicht "
                                         "geschrieben werden."));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestExport::existingFileReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Abbrechen") << 0 << false;
    QTest::newRow("Ersetzen") << 1 << true;
}

void TestExport::existingFileReplacedOnlyWhenAgreed()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir desktop;
    const QString path = desktop.filePath("_.PNG");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("altes Bild");
    }
    MessageSink::Recorder messages(answer);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString written = PictureExport::SavePict(picture, QString(), QString(), desktop.path());
    QCOMPARE(messages.asked.size(), 1);
    QVERIFY(messages.asked[0].contains("„_.PNG“"));
    QCOMPARE(written.isEmpty(), !replaced);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (replaced)
        QCOMPARE(QImage(path).size(), QSize(12, 8));
    else
        QCOMPARE(file.readAll(), QByteArray("altes Bild"));
}

void TestExport::drawingErrorWritesNothing()
{
    QTemporaryDir desktop;
    m_st.tables.AstroFont = QStringList {""};
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    int redraws = 0;
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(916, 636), 4, desktop.path(), [&] { ++redraws; }));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(!QFile::exists(desktop.filePath("Anna_Muster.PNG")));
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
    QCOMPARE(redraws, 1);
}

void TestExport::noMemoryForThePicture()
{
    QTemporaryDir desktop;
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    QVERIFY(PictureExport::SaveToJpg1(m_st, page, QSize(916, 636), 1e6, desktop.path()));
    QCOMPARE(messages.shown, QStringList {"Nicht genug Speicherplatz vorhanden"});
    QVERIFY(QDir(desktop.path()).isEmpty());
    QCOMPARE(m_st.sizes.skalFaktor, 1.0);
}

void TestExport::jpegForADrag()
{
    QTemporaryDir temp;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString path = PictureExport::writeDragPicture(picture, "Anna", "Mu/ster", temp.path());
    QCOMPARE(QFileInfo(path).fileName(), QString("Anna_Mu-ster.jpg"));
    // A folder of this run in the temporary folder, for the user alone.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    QCOMPARE(folder.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    QVERIFY(folder.fileName().startsWith("Vendrakollo-Bilder-"));
    QVERIFY(!folder.isSymLink());
    QCOMPARE(folder.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(30, 20));
    // A second drag replaces the program's own file without asking.
    MessageSink::Recorder messages;
    QCOMPARE(PictureExport::writeDragPicture(picture, "Anna", "Mu/ster", temp.path()), path);
    QVERIFY(messages.asked.isEmpty());
}

void TestExport::dragFolderIsNeverALink_data()
{
    // What another user placed in the shared temporary folder, and where it points.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("target");
    QTest::newRow("link as the folder") << QString("Vendrakollo-Bilder") << QString();
    QTest::newRow("link as the file") << QString("Vendrakollo-Bilder/Anna_Muster.jpg") << QString("beute.jpg");
}

void TestExport::dragFolderIsNeverALink()
{
    QFETCH(QString, planted);
    QFETCH(QString, target);
    QTemporaryDir temp;
    QTemporaryDir elsewhere;
    const QString link = temp.filePath(planted);
    QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
    QVERIFY(QFile::link(target.isEmpty() ? elsewhere.path() : elsewhere.filePath(target), link));
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    MessageSink::Recorder messages;
    const QString path = PictureExport::writeDragPicture(picture, "Anna", "Muster", temp.path());
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(!QFileInfo(QFileInfo(path).absolutePath()).isSymLink());
    // Nothing reached the other folder, and the planted link is as it was.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
