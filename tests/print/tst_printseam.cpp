/*
 * Tests where the program meets printing: a PDF backend in place of the platform printer, and page
 * values read at 300 dpi into the chart state. It also covers encoding a printer's page setup as
 * one preference line and decoding it, the page setup dialog and its stored result, paginated
 * document printing, and the producers that draw picture pairs and compose the page to print. init
 * resets chart state and preferences, saves an empty PrinterSetup and clears the opener, so each
 * test starts with nothing stored and no print path. Tests construct a PdfPrintBackend before
 * asking PrintBackend::current for a printer, which then writes PDF.
 */
#include "app/PreferenceX.h"
#include "app/ui/PrintBackend.h"
#include "chart/render/Graphics.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "support/PdfPages.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

class TestPrintSeam : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pdfBackendReadsFixedPage();
    void platformPrinterAt300();
    void setupTextRoundTrip_data();
    void setupTextRoundTrip();
    void setupTextIgnoresForeignText();
    void pageSetupDialogStoresOneLine_data();
    void pageSetupDialogStoresOneLine();
    void storedSetupReadBackWithoutDialog();
    void printDocumentPaginates_data();
    void printDocumentPaginates();
    void producerAppendsPairAndPageToPrint();
    void jobComposesWithItsProducer();
    void openWithoutPrintPath();

private:
    QTemporaryDir m_dir;
};

void TestPrintSeam::init()
{
    resetChartState();
    PreferenceX::ResetPrefs();
    // The empty setup is also saved to the file, because some tests reload preferences and must
    // not find a setup left by an earlier test.
    PreferenceX::Prefs().Set(QStringLiteral("PrinterSetup"), QString());
    PreferenceX::Prefs().Save();
    PrintProducers::setOpener({});
}

void TestPrintSeam::pdfBackendReadsFixedPage()
{
    PdfPrintBackend pdf(m_dir.filePath(QStringLiteral("a.pdf")));
    const std::unique_ptr<QPrinter> printer = PrintBackend::current().makePrinter();
    QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
    PrintSetup::readPageValues(*printer, m1());
    // A4 at 300 dpi without margins: 210 × 297 mm, whole pixels.
    QVERIFY(qAbs(m1().print.DruckseiteW - 2480) <= 1);
    QVERIFY(qAbs(m1().print.DruckseiteH - 3508) <= 1);
    // Without margins the sheet height equals the page height.
    QCOMPARE(m1().print.DruckblattH, m1().print.DruckseiteH);
    QVERIFY(!m1().print.prtLandscape);
    // prtscale is printer pixels per point: 300 / 72.
    QCOMPARE(m1().sizes.prtscale, 300 / 72.0);
}

void TestPrintSeam::platformPrinterAt300()
{
    // Without a printer installed Qt prints to PDF, whose reported maximum (72)
    // is no limit: the page values are read at 300 dpi.
    PrintBackend platform;
    const std::unique_ptr<QPrinter> printer = platform.makePrinter();
    if (printer->outputFormat() != QPrinter::PdfFormat)
        QSKIP("a printer is installed");
    QCOMPARE(printer->resolution(), 300);
    PrintSetup::readPageValues(*printer, m1());
    QCOMPARE(m1().sizes.prtscale, 300 / 72.0);
}

void TestPrintSeam::setupTextRoundTrip_data()
{
    QTest::addColumn<QPageLayout>("layout");
    QTest::newRow("A4 portrait") << PdfPrintBackend::defaultLayout();
    QTest::newRow("A5 landscape, margins")
        << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(12.5, 10, 8, 20),
               QPageLayout::Millimeter);
    QTest::newRow("letter") << QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    // A custom size with an empty name and ExactMatch checks that non-standard paper round-trips
    // by its point size.
    QTest::newRow("custom paper") << QPageLayout(QPageSize(QSizeF(400, 300), QPageSize::Point, QString(),
                                                     QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 3, 0, 3), QPageLayout::Millimeter);
}

void TestPrintSeam::setupTextRoundTrip()
{
    QFETCH(QPageLayout, layout);
    PdfPrintBackend pdf(m_dir.filePath(QStringLiteral("b.pdf")), layout);
    const std::unique_ptr<QPrinter> source = PrintBackend::current().makePrinter();
    // The encoded setup must be a single line with no tabs or line ends, as it is kept in the
    // preferences.
    const QString text = PrintSetup::encode(*source);
    QVERIFY(!text.contains(QLatin1Char('\t')));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(!text.contains(QLatin1Char('\n')));

    // The backend is reset to A4 before the target printer is made, so any match must come from
    // decoding rather than from the source layout.
    pdf.layout = PdfPrintBackend::defaultLayout();
    const std::unique_ptr<QPrinter> target = PrintBackend::current().makePrinter();
    QVERIFY(PrintSetup::decode(text, *target));
    const QPageLayout got = target->pageLayout();
    QCOMPARE(got.orientation(), layout.orientation());
    QVERIFY2(got.pageSize().size(QPageSize::Point) == layout.pageSize().size(QPageSize::Point), qPrintable(text));
    const QMarginsF want = layout.margins(QPageLayout::Millimeter), have = got.margins(QPageLayout::Millimeter);
    // Margins are compared in millimetres within 0.01 mm, since unit conversions need not be
    // exact.
    QVERIFY2(qAbs(want.left() - have.left()) < 0.01 && qAbs(want.top() - have.top()) < 0.01
            && qAbs(want.right() - have.right()) < 0.01 && qAbs(want.bottom() - have.bottom()) < 0.01,
        qPrintable(text));
}

void TestPrintSeam::setupTextIgnoresForeignText()
{
    // A value of another program version or a hand-edited file leaves the
    // printer as it is.
    PdfPrintBackend pdf(m_dir.filePath(QStringLiteral("c.pdf")));
    const std::unique_ptr<QPrinter> printer = PrintBackend::current().makePrinter();
    QVERIFY(!PrintSetup::decode(QStringLiteral("alt"), *printer));
    QVERIFY(!PrintSetup::decode(QStringLiteral("paper=Riesig;margins=1,2;orientation=schief"), *printer));
    // Both texts are rejected, and the printer keeps its A4 page.
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);
}

void TestPrintSeam::pageSetupDialogStoresOneLine_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestPrintSeam::pageSetupDialogStoresOneLine()
{
    QFETCH(bool, confirmed);
    PdfPrintBackend pdf(m_dir.filePath(QStringLiteral("d.pdf")));
    pdf.pageSetupAnswer = confirmed;
    pdf.onPageSetup = [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); };
    m1().sizes.prtscale = 0.5;
    QCOMPARE(PrintSetup::DoPageSetupDialog(), confirmed);
    QCOMPARE(pdf.pageSetupDialogs, 1);

    PreferenceX::ResetPrefs(); // what the preferences file holds
    const QString stored = PrintSetup::storedSetup();
    if (!confirmed) {
        // Cancelling leaves the stored setup empty and both scales as they were.
        QVERIFY(stored.isEmpty());
        QCOMPARE(m1().sizes.prtscale, 0.5);
        QCOMPARE(m1().sizes.scale, 1.0);
        return;
    }
    QVERIFY(stored.contains(QLatin1String("orientation=landscape")));
    QVERIFY(!stored.contains(QLatin1Char('\t')) && !stored.contains(QLatin1Char('\r'))
        && !stored.contains(QLatin1Char('\n')));
    QVERIFY(m1().print.prtLandscape);
    // Confirmed landscape A4 is 3508 pixels wide at 300 dpi, and scale then follows prtscale at
    // 300 / 72.
    QVERIFY(qAbs(m1().print.DruckseiteW - 3508) <= 1);
    QCOMPARE(m1().sizes.scale, 300 / 72.0);
}

void TestPrintSeam::storedSetupReadBackWithoutDialog()
{
    PdfPrintBackend pdf(m_dir.filePath(QStringLiteral("e.pdf")));
    MessageSink::Recorder messages;
    PrintSetup::DialogSeitenFormat(); // nothing stored yet
    QCOMPARE(messages.shown, QStringList{QStringLiteral("Kein DruckerSetup gefunden.")});
    // Even with nothing stored, page values are read, giving the A4 height.
    QVERIFY(qAbs(m1().print.DruckseiteH - 3508) <= 1);

    pdf.onPageSetup = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    // This confirmed dialog is the only one. After the reload, DialogSeitenFormat must take the A5
    // landscape setup from the file without a dialog or a second message.
    QVERIFY(PrintSetup::DoPageSetupDialog());
    resetChartState();
    PreferenceX::ResetPrefs(); // a second start reads the file
    PrintSetup::DialogSeitenFormat();
    QCOMPARE(pdf.pageSetupDialogs, 1);
    QCOMPARE(messages.shown.size(), 1);
    // A5 landscape at 300 dpi: 595 × 420 points.
    QVERIFY(qAbs(m1().print.DruckseiteW - 2480) <= 1);
    QVERIFY(qAbs(m1().print.DruckseiteH - 1750) <= 1);
    QVERIFY(m1().print.prtLandscape);
}

void TestPrintSeam::printDocumentPaginates_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 5 << 0 << 0 << 1;
    QTest::newRow("three pages") << 150 << 0 << 0 << 3;
    QTest::newRow("page range") << 150 << 2 << 3 << 2;
}

void TestPrintSeam::printDocumentPaginates()
{
    QFETCH(int, lines);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    const QString file = m_dir.filePath(QStringLiteral("doc.pdf"));
    QFile::remove(file);
    PdfPrintBackend pdf(file);
    const std::unique_ptr<QPrinter> printer = PrintBackend::current().makePrinter();
    // from 0 prints the whole document; otherwise pages 2 to 3 of the three-page text give two PDF
    // pages.
    if (from > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(from, to);
    }
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    doc.setDefaultFont(font);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Zeile %1").arg(i);
    doc.setPlainText(text.join(QLatin1Char('\n')));
    const QString before = doc.toPlainText();

    // printDocument returns the number of pages printed and must leave the document's text
    // unchanged.
    QCOMPARE(printDocument(doc, *printer), pages);
    QCOMPARE(doc.toPlainText(), before);
    QCOMPARE(VkTest::pdfPages(file), pages);
}

void TestPrintSeam::producerAppendsPairAndPageToPrint()
{
    PagePictures pictures;
    // A first pair in white, a second in black: the page to print takes the last.
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
        QVERIFY(PrintProducers::appendPair(pictures, QSize(100, 50), 300 / 72.0, [&](Graphics& g) {
            g.setColor(colour);
            g.fillRect(0, 0, g.width(), g.height());
            return true;
        }));
    }
    QCOMPARE(pictures.PictGross.size(), 2);
    QCOMPARE(pictures.PictKlein.size(), 2);
    QCOMPARE(pictures.PictKlein.last().size(), QSize(100, 50));
    // The large picture is the small size times 300 / 72, rounded: 100 × 4.1667 = 416.7 gives 417,
    // and 50 × 4.1667 = 208.3 gives 208.
    QCOMPARE(pictures.PictGross.last().size(), QSize(417, 208));

    // A 120 × 70 canvas at 300 / 72 is 500 × 291.7, so 500 × 292. The last large picture is drawn
    // one point (about 4 pixels) in from the corner, leaving a white border.
    QVERIFY(PrintProducers::makePageToPrint(pictures, QSize(120, 70), 300 / 72.0));
    const QImage& page = pictures.fensterpicture;
    QCOMPARE(page.size(), QSize(500, 292));
    QCOMPARE(page.pixelColor(2, 2), QColor(Qt::white)); // one point in
    QCOMPARE(page.pixelColor(4, 4), QColor(Qt::black));
    QCOMPARE(page.pixelColor(4 + 417, 4), QColor(Qt::white));

    // A drawing that fails still appends its pair.
    MessageSink::Recorder messages;
    // The exception is caught inside appendPair, which returns false but still appends both
    // pictures.
    QVERIFY(!PrintProducers::appendPair(pictures, QSize(10, 10), 1, [](Graphics&) -> bool {
        throw std::runtime_error("kaputt");
    }));
    QCOMPARE(pictures.PictGross.size(), 3);
    QCOMPARE(pictures.PictKlein.size(), 3);
}

void TestPrintSeam::jobComposesWithItsProducer()
{
    int registeredCalls = 0, ownCalls = 0;
    // A producer registered under a kind is what compose calls for a job of that kind.
    PrintProducers::add(QStringLiteral("probe"), [&](PagePictures& p, double scale) {
        ++registeredCalls;
        return PrintProducers::appendPair(p, QSize(20, 10), scale, {});
    });
    PrintJob job;
    job.kind = QStringLiteral("probe");
    job.canvas = QSize(30, 20);
    QVERIFY(job.compose(2.0));
    // Each compose calls the producer again and appends another pair.
    QVERIFY(job.compose(2.0));
    QCOMPARE(registeredCalls, 2);
    QCOMPARE(job.pictures.PictGross.size(), 2);
    // The composed page is the 30 × 20 canvas times scale 2.
    QCOMPARE(job.pictures.fensterpicture.size(), QSize(60, 40));

    // A job's own producer takes precedence over the one registered for its kind.
    job.producer = [&](PagePictures& p, double scale) {
        ++ownCalls;
        return PrintProducers::appendPair(p, QSize(20, 10), scale, {});
    };
    QVERIFY(job.compose(1.0));
    QCOMPARE(ownCalls, 1);
    QCOMPARE(registeredCalls, 2);

    // Once removed, the kind has no producer, so compose fails and leaves the pictures empty.
    PrintProducers::remove(QStringLiteral("probe"));
    PrintJob unknown;
    unknown.kind = QStringLiteral("probe");
    QVERIFY(!unknown.compose(1.0));
    QVERIFY(unknown.pictures.PictGross.isEmpty());
}

void TestPrintSeam::openWithoutPrintPath()
{
    PrintJob job;
    job.kind = QStringLiteral("myLBs");
    // init cleared the opener, so open fails until one is set; after that, the opener receives the
    // job with its kind.
    QVERIFY(!PrintProducers::hasOpener());
    QVERIFY(!PrintProducers::open(job));
    QString opened;
    PrintProducers::setOpener([&](PrintJob j) {
        opened = j.kind;
        return true;
    });
    QVERIFY(PrintProducers::open(job));
    QCOMPARE(opened, QStringLiteral("myLBs"));
}

QTEST_MAIN(TestPrintSeam)
#include "tst_printseam.moc"
