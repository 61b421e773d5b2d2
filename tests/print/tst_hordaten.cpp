/*
 * Drives the data sheet window end to end, using a chart window fixture, a FakeEphemerisEngine and
 * a PDF print backend. It covers opening the sheet from the menu, printing through the page-scale
 * and preview windows, the text flag around its computation, the check mark on its menu item and
 * the image written for dragging. The fixture is set up once per run and again per test. init
 * installs a fresh PDF backend, page values and default presets before opening a chart window;
 * cleanup tears everything down and flushes deferred deletes. Engine replies must be queued before
 * openSheet, because opening the sheet computes a chart.
 */
#include "chart/window/ChartWindowFixture.h"

#include "app/PreferenceX.h"
#include "app/ui/DesignForm.h"
#include "app/ui/App.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PrintBackend.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartEvents.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "engine/ChartComputation.h"
#include "print/PrintPresets.h"
#include "print/ui/HorDaten.h"
#include "print/ui/PageCanvas.h"
#include "print/ui/PrintSession.h"
#include "print/ui/PrintUiInstall.h"
#include "print/ui/Vorschau.h"
#include "print/ui/Wraster.h"
#include "support/PdfPages.h"

#include <QAction>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A print window's control by its name.
template <class T> T* control(const QWidget* w, QStringView name)
{
    // Goes through the window's DesignForm, so tests reach controls by the names used in the form.
    return DesignForm::of(w)->get<T>(name);
}

}

class TestHorDaten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void printingKeepsPresets();
    void textFlagOnlyWhileComputing_data();
    void textFlagOnlyWhileComputing();
    void menuMarkFollowsWindow_data();
    void menuMarkFollowsWindow();
    void dragFileIsPrivate();

private:
    // Reads the sheet from its window slot, so callers see what the registry currently holds
    // rather than a pointer kept from earlier.
    static HorDaten* dataSheet()
    {
        return ChartWindowFixture::context().windows().find<HorDaten>(WindowSlot::HorDaten);
    }
    HorDaten* openSheet()
    {
        // Opens the sheet the way the menu item does, targeting the chart window. Processing
        // events lets work queued by the dispatch finish before the slot is read.
        MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasHoroskopDaten"), ChartWindowFixture::existingWindow());
        QCoreApplication::processEvents();
        return dataSheet();
    }

    ChartWindowFixture m_fixture;
    QTemporaryDir m_dir;
    std::unique_ptr<PdfPrintBackend> m_pdf;
};

void TestHorDaten::initTestCase()
{
    QVERIFY(m_fixture.setUpOnce());
}

void TestHorDaten::init()
{
    QVERIFY(m_fixture.setUp());
    // Each test gets its own PDF file. Removing any earlier file means the later rendering reads
    // only this test's output.
    m_pdf = std::make_unique<PdfPrintBackend>(m_dir.filePath(QStringLiteral("daten.pdf")));
    QFile::remove(m_pdf->pdfFile);
    // Page values are read from the backend's printer, and presets and start row are reset, so
    // every print starts from the same page and the default preset list.
    PrintSetup::readPageValues(*PrintBackend::current().makePrinter(), m1());
    m1().print.prtModi = PrintPresets::defaults();
    m1().print.prtMStart = 0;
    m1().display.Flg_SetRahmen = 0;
    // The print windows are installed into the fixture's context before the chart window opens.
    PrintUi::install(ChartWindowFixture::context().context());
    QVERIFY(ChartWindowFixture::openWindow());
}

void TestHorDaten::cleanup()
{
    m_fixture.tearDown();
    // Flushes pending deleteLater calls from closed windows before the backend is released and the
    // next test begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_pdf.reset();
    // An empty opener restores the state without a print path for whatever runs next.
    PrintProducers::setOpener({});
}

void TestHorDaten::cleanupTestCase()
{
    m_fixture.tearDownOnce();
}

void TestHorDaten::printingKeepsPresets()
{
    m_fixture.engine().enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    HorDaten* sheet = openSheet();
    QVERIFY(sheet);
    // The preset list is captured here because neither the preview nor the actual print may change
    // it.
    const QStringList presets = m1().print.prtModi;
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageDrucken"), sheet));
    // The page is composed once the preview has painted.
    QVERIFY(QTest::qWaitFor([] { return !PrintSession::instance().pageDue(); }));
    auto* w = ChartWindowFixture::context().windows().find<Wraster>(WindowSlot::Wraster);
    auto* v = ChartWindowFixture::context().windows().find<Vorschau>(WindowSlot::Vorschau);
    QVERIFY(w && v);
    // With the default presets and start row 0, the scale field reads 90, and the print button is
    // enabled once the page is composed.
    QCOMPARE(control<QLineEdit>(w, u"pagescale")->text(), QStringLiteral("90"));
    QVERIFY(control<QPushButton>(w, u"BtnPrint")->isEnabled());
    QCOMPARE(m1().print.prtModi, presets);
    // The canvas is 558 × 450 at (10, 15). At 72 dpi one point is one pixel, so the printed ink
    // must fall inside this same rectangle.
    QCOMPARE(v->Canvas1()->geometry(), QRect(10, 15, 558, 450));
    control<QPushButton>(w, u"BtnPrint")->click();
    // The PDF backend counts print dialogs; a count of one shows the button went through the
    // dialog exactly once.
    QCOMPARE(m_pdf->printDialogs, 1);
    QCOMPARE(m1().print.prtModi, presets);

    // The four tables at 90 % inside the canvas, on the printed page at 72 dpi.
    const QImage page = VkTest::renderPdf(m_pdf->pdfFile, m_dir.filePath(QStringLiteral("daten")), 72);
    QVERIFY(!page.isNull());
    const QRect ink = VkTest::darkBox(page);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(QRect(10, 15, 558, 450).contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // The first label row starts near the top of the first table (14 × 0.9 below the canvas top).
    QVERIFY(ink.top() < 15 + 40);
    // Setting VK_PRINT_SHOTS to a folder saves the on-screen sheet and the printed page there; the
    // checks above do not depend on it.
    if (qEnvironmentVariableIsSet("VK_PRINT_SHOTS")) {
        const QString dir = qEnvironmentVariable("VK_PRINT_SHOTS");
        sheet->grab().save(dir + QStringLiteral("/hordaten.png"));
        page.save(dir + QStringLiteral("/hordaten-printed.png"));
    }
}

void TestHorDaten::textFlagOnlyWhileComputing_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::newRow("engine answers") << 0;
    QTest::newRow("engine fails") << 1;
}

void TestHorDaten::textFlagOnlyWhileComputing()
{
    QFETCH(int, exitCode);
    bool redrawnAfterRun = false;
    // Replacing the engine discards replies queued earlier, so the single reply queued below is
    // the only one the sheet can get.
    m_fixture.engine() = FakeEphemerisEngine(); // only the replies queued here
    if (exitCode == 0)
        m_fixture.engine().enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    else
        m_fixture.engine().enqueueOutput(QByteArray("error: kaputt\n"), 1);
    // The recorder stays alive for the whole run so that any message from the failing engine goes
    // to it.
    MessageSink::Recorder messages;
    // The probe latches true once any chartChanged arrives while Flg_HorText is clear. It is
    // disconnected right after opening so later redraws cannot set it.
    const QMetaObject::Connection probe = connect(&chartEvents(), &ChartEvents::chartChanged, this,
        [&redrawnAfterRun] { redrawnAfterRun = redrawnAfterRun || !m1().mode.Flg_HorText; });
    HorDaten* sheet = openSheet();
    disconnect(probe);
    QVERIFY(sheet);
    QCOMPARE(m_fixture.engine().calls().size(), 1);
    // Whether the engine answers or fails, the flag is clear after opening and the sheet picture
    // is 620 × 500.
    QVERIFY(!m1().mode.Flg_HorText);
    QVERIFY(redrawnAfterRun); // the chart window shows the new chart
    QCOMPARE(sheet->picture().size(), QSize(620, 500));

    // A chart computed afterwards redraws the chart window.
    Horoskop* chart = ChartWindowFixture::existingWindow();
    const int renders = chart->renderCount();
    m_fixture.engine().enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    // ShellAntwort(true) runs the newly queued reply; after events are processed, the chart
    // window's render count must have risen.
    QVERIFY(Module1::ShellAntwort(true));
    QCoreApplication::processEvents();
    QVERIFY(chart->renderCount() > renders);

    // Closing the sheet must not set the text flag again.
    sheet->close();
    QVERIFY(!m1().mode.Flg_HorText);
}

void TestHorDaten::menuMarkFollowsWindow_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("close box") << "close";
    QTest::newRow("Fenster schließen") << "menu";
}

void TestHorDaten::menuMarkFollowsWindow()
{
    QFETCH(QString, closing);
    QAction* item = Menueleiste1().action(QStringLiteral("ExtrasHoroskopDaten"));
    QVERIFY(item);
    // Clearing recorded calls makes the count below reflect only this test's opening.
    m_fixture.engine().clearCalls();
    m_fixture.engine().enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    HorDaten* sheet = openSheet();
    QVERIFY(sheet);
    QVERIFY(item->isChecked());
    // The slot holds the open sheet; closing by either route must empty it again.
    QCOMPARE(m1().windows.Fenster[WindowSlot::HorDaten].data(), sheet);
    // Shown again: brought to the front, not computed again.
    QCOMPARE(openSheet(), sheet);
    QCOMPARE(m_fixture.engine().calls().size(), 1);
    QVERIFY(item->isChecked());

    if (closing == QLatin1String("close")) {
        sheet->close();
    } else {
        // The sheet is made the active window because closing the front document window acts on
        // the active one.
        sheet->activateWindow();
        QApplication::setActiveWindow(sheet);
        QVERIFY(App::closeFrontDocumentWindow());
    }
    // Events are processed so the close completes; afterwards both the slot and the menu check
    // mark must be cleared.
    QCoreApplication::processEvents();
    QVERIFY(!m1().windows.Fenster[WindowSlot::HorDaten]);
    QVERIFY(!item->isChecked());
}

void TestHorDaten::dragFileIsPrivate()
{
    m_fixture.engine().enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt"));
    HorDaten* sheet = openSheet();
    QVERIFY(sheet);
    // The returned path must name a JPEG called HorDaten.jpg with the sheet's 620 × 500 size.
    const QString path = sheet->writeDragFile();
    QVERIFY(!path.isEmpty());
    const QFileInfo file(path);
    QCOMPARE(file.fileName(), QStringLiteral("HorDaten.jpg"));
    const QFileInfo folder(file.absolutePath());
    // The mask covers every group and other permission bit, so only the owner may access the
    // folder.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther
                                        | QFile::ExeGroup | QFile::ExeOther),
        QFileDevice::Permissions());
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(620, 500));
    // Every drag writes the same name again.
    QCOMPARE(sheet->writeDragFile(), path);
}

// QTEST_MAIN creates a full application object, which the window tests need.
QTEST_MAIN(TestHorDaten)
#include "tst_hordaten.moc"
