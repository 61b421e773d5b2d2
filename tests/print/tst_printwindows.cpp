/*
 * Drives the print windows end to end through Qt Test. Each test opens a print job through
 * PrintProducers and waits until PrintSession has composed its page. It then works the Wraster
 * settings window and the Vorschau preview by their named controls and checks the canvas, the
 * preset list prtModi, the shown messages and the PDF that PdfPrintBackend writes. init gives each
 * test a fresh PDF backend, the default presets with start row 0 and the installed print UI, and
 * cleanup flushes deferred deletes so no window leaks into the next test. Printed geometry is
 * checked by rendering the PDF at 300 dpi and measuring its dark box.
 */
#include "chart/render/ChartStateSnapshot.h"
#include "chart/window/ChartWindowFixture.h"

#include "app/PreferenceX.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/PrintBackend.h"
#include "chart/render/Graphics.h"
#include "chart/render/PrintProducers.h"
#include "core/MessageSink.h"
#include "print/PrintPlacement.h"
#include "print/PrintPresets.h"
#include "print/ui/Koordinaten.h"
#include "print/ui/PageCanvas.h"
#include "print/ui/PrintSession.h"
#include "print/ui/PrintUiInstall.h"
#include "print/ui/Vorschau.h"
#include "print/ui/Wraster.h"
#include "support/PdfPages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

namespace {

// A print window's control by its name.
template <class T> T* control(const QWidget* w, QStringView name)
{
    // Resolves the control through the window's DesignForm by its design name, so the tests
    // address buttons and fields by names such as BtnPrint or pagescale.
    return DesignForm::of(w)->get<T>(name);
}

// A producer drawing its page black where `paint` says; counts its calls and
// keeps the frame layout of each call.
struct RecordingProducer {
    // One entry per composing call, holding the value of Flg_SetRahmen at that moment; tests
    // compare these lists to learn how often, and with which frame setting, the page was composed.
    QList<int> frames;
    // The drawing lambda reads this member through this at draw time, so a test may replace it
    // even after producer() was called; the default fills the whole page black, so its dark box
    // equals the page.
    std::function<void(Graphics&)> paint = [](Graphics& g) {
        g.setColor(Qt::black);
        g.fillRect(0, 0, g.width(), g.height());
    };
    PrintProducers::Producer producer()
    {
        // Captures this, so the RecordingProducer must outlive every job that holds the returned
        // producer; the tests keep it on the stack for the whole test.
        return [this](PagePictures& pictures, double prtscale) {
            frames.append(m1().display.Flg_SetRahmen);
            // Appends one picture pair of the fixed 916 × 634 page at the scale the session asks
            // for; the drawing callback returns true, so composing never fails here.
            return PrintProducers::appendPair(pictures, QSize(916, 634), prtscale, [this](Graphics& g) {
                paint(g);
                return true;
            });
        };
    }
};

}

// Qt Test runs the private slots in declaration order, with init and cleanup around each test;
// each _data slot feeds rows to the test of the same name.
class TestPrintWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagePlacedOnPaper();
    void choosingRewritesPreset();
    void resetAllAppliesOnNextOpening();
    void fallbackAndRefusals_data();
    void fallbackAndRefusals();
    void presetNameRefusesSeparators();
    void pageScaleGuardsPrinting();
    void closingEndsThePrintOnce_data();
    void closingEndsThePrintOnce();
    void choosingRecomposesAndSecondPrintWins();
    void previewShowsBeforePageIsDrawn_data();
    void previewShowsBeforePageIsDrawn();
    void pageThatFailsEndsThePrint();
    void ephemerisOpensOnItsRow_data();
    void ephemerisOpensOnItsRow();
    void previewCarriesPrintingWindowsTitle_data();
    void previewCarriesPrintingWindowsTitle();
    void canvasDragged();
    void positionDialog_data();
    void positionDialog();
    void pageSetupFromMenu();
    void chartPrintLeavesChartState();

private:
    // Opens the job and waits for its page; returns the settings window, or nullptr when open
    // refuses the job or the page is not composed in time.
    Wraster* openJob(PrintJob job);
    // Until the page of the print is composed (it is, once the preview has painted).
    static bool waitForPage();
    // Builds a 916 × 634 job of the given kind around the probe's producer and opens it like
    // openJob.
    Wraster* openProbe(RecordingProducer& probe, const QString& kind = QStringLiteral("probe"));
    // Looks the preview up in the window registry on every call, so after the window is closed and
    // deleted it yields nullptr, which several tests check.
    static Vorschau* preview() { return ChartWindowFixture::context().windows().find<Vorschau>(WindowSlot::Vorschau); }
    static Wraster* settings() { return ChartWindowFixture::context().windows().find<Wraster>(WindowSlot::Wraster); }
    // Every test prints into the same file in the temporary directory; init removes it first, so a
    // PDF from an earlier test cannot pass a later check.
    QString pdfFile() const { return m_dir.filePath(QStringLiteral("druck.pdf")); }

    ChartWindowFixture m_fixture;
    // Holds the PDF and the images rendered from it; QTemporaryDir removes the directory when it
    // is destroyed.
    QTemporaryDir m_dir;
    // Recreated in init for each test, so the counters the tests read, printDialogs and
    // pageSetupDialogs, belong to that test alone.
    std::unique_ptr<PdfPrintBackend> m_pdf;
};

void TestPrintWindows::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the tests.
    QVERIFY(m_fixture.setUpOnce());
}

void TestPrintWindows::init()
{
    QVERIFY(m_fixture.setUp());
    // Removes the previous test's PDF before the backend that writes it is created.
    QFile::remove(pdfFile());
    m_pdf = std::make_unique<PdfPrintBackend>(pdfFile());
    // Reads the page values from a printer made by the current print backend before any print
    // window opens.
    PrintSetup::readPageValues(*PrintBackend::current().makePrinter(), m1());
    // Every test starts from the default preset list with row 0 as the start row; tests that need
    // other presets overwrite entries after this.
    m1().print.prtModi = PrintPresets::defaults();
    m1().print.prtMStart = 0;
    PrintUi::install(ChartWindowFixture::context().context());
}

void TestPrintWindows::cleanup()
{
    m_fixture.tearDown();
    // Windows closed during teardown are deleted later; flushing DeferredDelete here removes them
    // before the PDF backend goes away and before the next test looks windows up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_pdf.reset();
    // Resets the producers' opener to an empty one after each test.
    PrintProducers::setOpener({});
}

void TestPrintWindows::cleanupTestCase()
{
    m_fixture.tearDownOnce();
}

Wraster* TestPrintWindows::openJob(PrintJob job)
{
    // open returns false when it refuses the job; no windows are then expected.
    if (!PrintProducers::open(std::move(job)))
        return nullptr;
    // The windows appear before the page is drawn, so the page must be composed before any control
    // is used.
    if (!waitForPage())
        return nullptr;
    return settings();
}

bool TestPrintWindows::waitForPage()
{
    // Lets queued events run first so a page scheduled by open can start, then waits, up to Qt
    // Test's default timeout, until the session no longer has a page due.
    QCoreApplication::processEvents();
    return QTest::qWaitFor([] { return !PrintSession::instance().pageDue(); });
}

Wraster* TestPrintWindows::openProbe(RecordingProducer& probe, const QString& kind)
{
    PrintJob job;
    job.kind = kind;
    // All probe jobs use the same 916 × 634 canvas as RecordingProducer's pictures.
    job.canvas = QSize(916, 634);
    job.producer = probe.producer();
    return openJob(std::move(job));
}

void TestPrintWindows::pagePlacedOnPaper()
{
    // A black page to print of 3816 × 2640 pixels, canvas at (13, 19), 50 %.
    PrintJob job;
    job.kind = QStringLiteral("probe");
    QImage small(916, 634, QImage::Format_RGB32);
    small.fill(Qt::black);
    job.pictures.PictKlein.append(small);
    job.pictures.PictGross.append(small);
    // The checks below expect this window picture on paper: at 50 % its 3816 × 2640 pixels become
    // 1908 × 1320 in the 300 dpi rendering.
    job.pictures.fensterpicture = QImage(3816, 2640, QImage::Format_RGB32);
    job.pictures.fensterpicture.fill(Qt::black);
    // Preset fields are separated by '#': name, frame value, x, y and scale in percent, so row 0
    // places the canvas at (13, 19) at 50 %.
    m1().print.prtModi[0] = QStringLiteral("Probe#0#13#19#50");
    Wraster* w = openJob(std::move(job));
    QVERIFY(w && preview());
    // The start preset is applied on opening, so the canvas already sits at the preset's position.
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(13, 19));
    // Printing stays disabled until "Vorschau" (BtnTakePrefs) takes the current settings.
    QVERIFY(!control<QPushButton>(w, u"BtnPrint")->isEnabled());
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    QVERIFY(control<QPushButton>(w, u"BtnPrint")->isEnabled());
    control<QPushButton>(w, u"BtnPrint")->click();
    // Printing passes through the backend's print dialog exactly once.
    QCOMPARE(m_pdf->printDialogs, 1);

    // Renders the PDF at 300 dpi; offsets in points scale by 300/72, so 13 and 19 become about
    // 54.2 and 79.2, that is 54 and 79 pixels.
    const QImage page = VkTest::renderPdf(pdfFile(), m_dir.filePath(QStringLiteral("seite")), 300);
    QVERIFY(!page.isNull());
    const QRect box = VkTest::darkBox(page);
    // Allows one pixel of rounding on each edge of the dark box.
    QVERIFY2(qAbs(box.left() - 54) <= 1 && qAbs(box.top() - 79) <= 1, qPrintable(QStringLiteral("%1,%2").arg(box.left()).arg(box.top())));
    QVERIFY2(qAbs(box.width() - 1908) <= 1 && qAbs(box.height() - 1320) <= 1,
        qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    // Setting VK_PRINT_SHOTS to a directory saves the rendered page there for inspection; no check
    // depends on it.
    if (qEnvironmentVariableIsSet("VK_PRINT_SHOTS"))
        page.save(qEnvironmentVariable("VK_PRINT_SHOTS") + QStringLiteral("/printed-page.png"));
}

void TestPrintWindows::choosingRewritesPreset()
{
    RecordingProducer probe;
    m1().display.Flg_SetRahmen = 2;
    // The defaults hold five entries, so this becomes row 5; its frame value 9, its fractional
    // position and its trailing extra field are what the choice must normalise.
    m1().print.prtModi.append(QStringLiteral("X#9#15.7#-3.2#70#extra"));
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    // Choosing a row applies its preset to the preview and rewrites the entry at once.
    control<QComboBox>(w, u"DruckPrefs")->setCurrentIndex(5);
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->currentText(), QStringLiteral("X"));
    // 15.7 and -3.2 are cut toward zero, to 15 and -3.
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(15, -3));
    QCOMPARE(control<QLineEdit>(w, u"pagescale")->text(), QStringLiteral("70"));
    // 916 × 634 at 70 %.
    QCOMPARE(preview()->Canvas1()->size(), QSize(641, 443));
    // The rewritten entry takes its frame value from the current Flg_SetRahmen (2, not the
    // preset's 9), keeps the cut coordinates and drops the extra field.
    QCOMPARE(m1().print.prtModi.at(5), QStringLiteral("X#2#15#-3#70"));
    // Choosing does not copy the preset's frame value 9 into the chart setting.
    QCOMPARE(m1().display.Flg_SetRahmen, 2);
    // After ResetPrefs the stored DruckModi value must still contain the rewritten entry, which
    // shows the choice was written to the preferences.
    PreferenceX::ResetPrefs();
    QString stored;
    QVERIFY(PreferenceX::Prefs().Get(QStringLiteral("DruckModi"), stored));
    QVERIFY(stored.contains(QStringLiteral("X#2#15#-3#70")));
}

void TestPrintWindows::resetAllAppliesOnNextOpening()
{
    RecordingProducer probe;
    m1().print.prtModi[0] = QStringLiteral("Eigen#0#40#40#30");
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(40, 40));
    // Reset All replaces the preset list at once but leaves the open window as it is.
    control<QPushButton>(w, u"BtnPBReset")->click();
    QCOMPARE(m1().print.prtModi, PrintPresets::resetList());
    // Rows, canvas and scale stay until the next choice.
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->itemText(0), QStringLiteral("Eigen"));
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(40, 40));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reopening builds the rows from the reset list and applies its start row: "Hor komplett" at
    // (13, 15) and 62 %.
    w = openProbe(probe);
    QVERIFY(w);
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->itemText(0), QStringLiteral("Hor komplett"));
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(13, 15));
    QCOMPARE(control<QLineEdit>(w, u"pagescale")->text(), QStringLiteral("62"));
    QCOMPARE(m1().print.prtModi.at(0), QStringLiteral("Hor komplett#0#13#15#62"));
}

void TestPrintWindows::fallbackAndRefusals_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("resetFirst"); // "Reset All" before the choice
    QTest::addColumn<int>("row"); // chosen after opening; -1: none
    QTest::addColumn<bool>("store"); // "Vorschau" pressed after the choice
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("listAfter");
    const QString fallback = QStringLiteral("Es sind keine Elemente in <Positionierung:> (prtmodi). Es werden "
                                            "Basiswerte eingestellt; diese müssen eventuell neu an Ihren Drucker "
                                            "angepasst werden. ");
    const QString empty = QStringLiteral("Die Voreinstellungsliste ist leer, bzw nicht vorhanden.\n "
                                         "<Reset All> stellt das Basis-Setup wieder her.");
    // Two entries, the second empty, so it has no name or values to apply.
    const QStringList two {QStringLiteral("A#0#1#2#50"), QString()};
    // Seven entries, the five defaults plus two, so row 6 exists in the combo but, by this row's
    // expectation, no longer in the list once Reset All has run.
    const QStringList seven = PrintPresets::defaults() << QStringLiteral("F#0#1#1#40") << QStringLiteral("G#0#2#2#40");
    // Choosing the empty row shows the fallback message and replaces the list with the defaults.
    QTest::newRow("empty entry chosen") << two << false << 1 << false << fallback << PrintPresets::defaults();
    // With no row selected, pressing "Vorschau" shows the empty-list message and leaves the list
    // as it was.
    QTest::newRow("stored without a row") << two << false << -1 << true << empty << two;
    QTest::newRow("row beyond the list after Reset All")
        << seven << true << 6 << false << fallback << PrintPresets::defaults();
}

void TestPrintWindows::fallbackAndRefusals()
{
    QFETCH(QStringList, list);
    QFETCH(bool, resetFirst);
    QFETCH(int, row);
    QFETCH(bool, store);
    QFETCH(QString, message);
    QFETCH(QStringList, listAfter);
    RecordingProducer probe;
    m1().print.prtModi = list;
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    if (resetFirst)
        control<QPushButton>(w, u"BtnPBReset")->click();
    // Taken after the optional Reset All, so the checks below show that the refused choice moved
    // neither canvas nor scale.
    const QPoint canvasBefore = preview()->Canvas1()->pos();
    const QString scaleBefore = control<QLineEdit>(w, u"pagescale")->text();
    // Created after opening, so the exact comparison below sees only the message caused by the
    // choice or by the store.
    MessageSink::Recorder messages;
    if (store) {
        // No row selected (the choice itself is not run).
        const QSignalBlocker quiet(control<QComboBox>(w, u"DruckPrefs"));
        control<QComboBox>(w, u"DruckPrefs")->setCurrentIndex(row);
    } else {
        // Without blocking, setting the index runs the choice, which here meets an empty entry or
        // a row past the list.
        control<QComboBox>(w, u"DruckPrefs")->setCurrentIndex(row);
    }
    if (store)
        control<QPushButton>(w, u"BtnTakePrefs")->click();
    QCOMPARE(messages.shown, QStringList {message});
    QCOMPARE(m1().print.prtModi, listAfter);
    // Canvas, scale and rows keep what they showed.
    QCOMPARE(preview()->Canvas1()->pos(), canvasBefore);
    QCOMPARE(control<QLineEdit>(w, u"pagescale")->text(), scaleBefore);
    // The combo keeps one row per entry of the original list even where prtModi was replaced.
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->count(), list.size());
    // An empty entry is listed as "?".
    if (list.size() > 1 && list.at(1).isEmpty())
        QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->itemText(1), QStringLiteral("?"));
}

void TestPrintWindows::presetNameRefusesSeparators()
{
    RecordingProducer probe;
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    // The preset combo is editable; its line edit holds the name that storing writes.
    control<QComboBox>(w, u"DruckPrefs")->lineEdit()->clear();
    // Both '#' and the tab are dropped while typing, so only the letters reach the name.
    QTest::keyClicks(control<QComboBox>(w, u"DruckPrefs")->lineEdit(), QStringLiteral("Mein#Satz\tneu"));
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->currentText(), QStringLiteral("MeinSatzneu"));
    // Storing writes the typed name into row 0, the start row set in init.
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    QCOMPARE(PrintPresets::field(m1().print.prtModi.at(0), 1), QStringLiteral("MeinSatzneu"));
    // Four separators mean the entry still has exactly five fields.
    QCOMPARE(m1().print.prtModi.at(0).count(QLatin1Char('#')), 4);
}

void TestPrintWindows::pageScaleGuardsPrinting()
{
    RecordingProducer probe;
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    // Shown and made active so that the focus checks below can read QApplication::focusWidget.
    w->show();
    QApplication::setActiveWindow(w);

    MessageSink::Recorder messages;
    // Text that is not a number, zero and a negative value are each refused with the same message,
    // and focus returns to the scale field.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-5")}) {
        control<QLineEdit>(w, u"pagescale")->setText(text);
        control<QPushButton>(w, u"BtnTakePrefs")->click();
        control<QPushButton>(w, u"BtnPrint")->click();
        QCOMPARE(messages.shown.last(), QStringLiteral("Die Skalierung muss größer als 0 sein."));
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(w, u"pagescale"));
    }
    // None of the refused attempts reached the print dialog.
    QCOMPARE(m_pdf->printDialogs, 0);

    // "62,5" prints at 62 percent.
    control<QLineEdit>(w, u"pagescale")->setText(QStringLiteral("62,5"));
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    control<QPushButton>(w, u"BtnPrint")->click();
    QCOMPARE(m_pdf->printDialogs, 1);
    // The accepted scale adds no message; the three recorded are the refusals above.
    QCOMPARE(messages.shown.size(), 3);
}

void TestPrintWindows::closingEndsThePrintOnce_data()
{
    QTest::addColumn<bool>("closePreview");
    QTest::newRow("preview closed") << true;
    QTest::newRow("settings closed") << false;
}

void TestPrintWindows::closingEndsThePrintOnce()
{
    QFETCH(bool, closePreview);
    // A real chart window, whose BBDruck button starts the chart print.
    Horoskop* chart = ChartWindowFixture::openWindow();
    QVERIFY(chart);
    QToolButton* druck = ctl<QToolButton>(chart, "BBDruck");
    QVERIFY(druck->isEnabled());
    // The page scale before printing; the checks at the end show the typed 62 replaced it.
    m1().sizes.prevscale = QStringLiteral("50");
    // Frame value at the start of the print; closing must restore it even though it is set to 5
    // while the windows are open.
    m1().display.Flg_SetRahmen = 1;
    druck->click();
    QVERIFY(waitForPage());
    Wraster* w = settings();
    QVERIFY(w && preview());
    // While printing, the chart's print button and the preview's window action are both checked.
    QVERIFY(druck->isChecked());
    QVERIFY(ChartWindowFixture::context().windows().action(WindowSlot::Vorschau)->isChecked());
    QVERIFY(!PrintSession::instance().job.pictures.PictKlein.isEmpty());

    // Typing a scale disables "Drucken" until "Vorschau".
    control<QLineEdit>(w, u"pagescale")->clear();
    QTest::keyClicks(control<QLineEdit>(w, u"pagescale"), QStringLiteral("62"));
    QVERIFY(!control<QPushButton>(w, u"BtnPrint")->isEnabled());
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    QVERIFY(control<QPushButton>(w, u"BtnPrint")->isEnabled());
    m1().display.Flg_SetRahmen = 5; // chosen in the chart window meanwhile

    int settingsClosed = 0, previewClosed = 0;
    // Counts each window's closed signal to show that closing either one closes both, each exactly
    // once.
    connect(w, &AppWindow::closed, this, [&] { ++settingsClosed; });
    connect(preview(), &AppWindow::closed, this, [&] { ++previewClosed; });
    if (closePreview)
        preview()->close();
    else
        w->close();
    // Lets the close of the second window run, then deletes both windows.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(settingsClosed, 1);
    QCOMPARE(previewClosed, 1);
    QVERIFY(!settings() && !preview());
    QVERIFY(!m1().windows.Fenster[WindowSlot::Vorschau]);
    // Closing drops the session's composed pictures, large and small.
    QVERIFY(PrintSession::instance().job.pictures.PictGross.isEmpty());
    QVERIFY(PrintSession::instance().job.pictures.PictKlein.isEmpty());
    QVERIFY(!druck->isChecked());
    QVERIFY(!ChartWindowFixture::context().windows().action(WindowSlot::Vorschau)->isChecked());
    // Back to the frame value from when the print began, not the 5 set meanwhile.
    QCOMPARE(m1().display.Flg_SetRahmen, 1);
    QVERIFY(!m1().mode.flg_horprt);
    // The scale taken with "Vorschau" outlives the print, in memory and in the stored preferences.
    QCOMPARE(m1().sizes.prevscale, QStringLiteral("62"));
    PreferenceX::ResetPrefs();
    QString stored;
    QVERIFY(PreferenceX::Prefs().Get(QStringLiteral("pagescale"), stored));
    QCOMPARE(stored, QStringLiteral("62"));
}

void TestPrintWindows::choosingRecomposesAndSecondPrintWins()
{
    RecordingProducer first;
    PrintJob job;
    job.kind = QStringLiteral("probe");
    job.canvas = QSize(916, 634);
    job.producer = first.producer();
    job.recompose = true;
    m1().display.Flg_SetRahmen = 0;
    Wraster* w = openJob(std::move(job));
    QVERIFY(w);
    // Composed once for the opening (the start preset's choice does not
    // compose the same page again), then for each choice.
    QCOMPARE(first.frames, QList<int>({0}));
    // Changed before the choice, so the second composing call records 4.
    m1().display.Flg_SetRahmen = 4;
    control<QComboBox>(w, u"DruckPrefs")->setCurrentIndex(1);
    QCOMPARE(first.frames, QList<int>({0, 4}));
    // Each composing call appends one large and one small picture, so the two lists keep the same
    // length.
    const int pairs = PrintSession::instance().job.pictures.PictGross.size();
    QCOMPARE(PrintSession::instance().job.pictures.PictKlein.size(), pairs);

    // A second print command while the preview is open: its page is printed.
    RecordingProducer second;
    second.paint = [](Graphics& g) {
        g.setColor(Qt::black);
        g.fillRect(0, 0, g.width(), g.height() / 4); // a bar at the top only
    };
    PrintJob again;
    again.kind = QStringLiteral("probe");
    again.canvas = QSize(916, 634);
    again.producer = second.producer();
    // The second job replaces the first: the first producer is not called again and the second
    // composes once.
    w = openJob(std::move(again));
    QVERIFY(w);
    QCOMPARE(first.frames.size(), 2);
    QCOMPARE(second.frames.size(), 1);
    // Prints the second page at 50 %.
    control<QLineEdit>(w, u"pagescale")->setText(QStringLiteral("50"));
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    control<QPushButton>(w, u"BtnPrint")->click();
    const QImage page = VkTest::renderPdf(pdfFile(), m_dir.filePath(QStringLiteral("zweite")), 300);
    QVERIFY(!page.isNull());
    const QRect box = VkTest::darkBox(page);
    // 634 points at 50 %, a quarter of it dark: about 80 points, not the whole page.
    QVERIFY2(box.height() < 400, qPrintable(QString::number(box.height())));
    // At 300 dpi about 79 points become 79 × 300 / 72 ≈ 330 pixels, hence the range of 300 to 400;
    // the whole page would be about 1320.
    QVERIFY(box.height() > 300);
}

void TestPrintWindows::previewShowsBeforePageIsDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("recompose");
    QTest::newRow("chart page") << QStringLiteral("probe") << true;
    QTest::newRow("ephemeris graph") << QStringLiteral("ephemeride") << false;
}

void TestPrintWindows::previewShowsBeforePageIsDrawn()
{
    QFETCH(QString, kind);
    QFETCH(bool, recompose);
    // What the user sees as the page is drawn.
    struct Seen {
        bool previewShown;
        bool settingsShown;
        bool noteShown;
    };
    // One entry per producer call.
    QList<Seen> seen;
    RecordingProducer probe;
    const auto draw = probe.producer();
    // Wraps the probe's producer to look at the screen at the moment drawing starts, then draws as
    // usual.
    PrintProducers::Producer producer = [&](PagePictures& pictures, double prtscale) {
        Vorschau* v = preview();
        // Grabs the preview's pixels; with no preview the image is empty and the note stays false.
        const QImage sheet = v ? v->grab().toImage() : QImage();
        // Dark text in the middle of the white sheet: the note.
        bool note = false;
        // Scans the middle row of the sheet across its central half; any pixel darker than gray
        // 200 counts as the note's text.
        for (int x = sheet.width() / 4; x < sheet.width() * 3 / 4 && !note; ++x)
            note = qGray(sheet.pixel(x, sheet.height() / 2)) < 200;
        seen << Seen {v && v->isVisible() && v->windowHandle()->isExposed(), settings() && settings()->isVisible(), note};
        return draw(pictures, prtscale);
    };
    // Registered under "ephemeride" so that kind finds it; the "probe" kind gets it through
    // job.producer instead.
    PrintProducers::add(QStringLiteral("ephemeride"), producer);
    PrintJob job;
    job.kind = kind;
    job.canvas = QSize(916, 634);
    job.recompose = recompose;
    if (kind == QLatin1String("probe"))
        job.producer = producer;
    // open returns before drawing; the page is composed later, while events are processed.
    QVERIFY(PrintProducers::open(std::move(job)));
    // The windows are there, the page is not drawn yet.
    QVERIFY(settings() && preview());
    QVERIFY(seen.isEmpty());
    QVERIFY(PrintSession::instance().pageDue());
    QVERIFY(waitForPage());
    // Removed before the comparisons, so a failing comparison does not leave the producer
    // registered for later tests.
    PrintProducers::remove(QStringLiteral("ephemeride"));
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().previewShown);
    QVERIFY(seen.first().settingsShown);
    QVERIFY(seen.first().noteShown);
    // Then the start preset: canvas placed and sized to the page at its scale.
    const QString e = m1().print.prtModi.at(control<QComboBox>(settings(), u"DruckPrefs")->currentIndex());
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(PrintPresets::leadingInt(PrintPresets::field(e, 3)),
                                              PrintPresets::leadingInt(PrintPresets::field(e, 4))));
    QCOMPARE(preview()->Canvas1()->size(),
        PrintPlacement::canvasSize(QSize(916, 634), PrintPresets::leadingNumber(PrintPresets::field(e, 5))));
    // The window picture used for printing is composed as well.
    QVERIFY(!PrintSession::instance().job.pictures.fensterpicture.isNull());
}

void TestPrintWindows::pageThatFailsEndsThePrint()
{
    // A producer that cannot draw its page says why and appends nothing.
    PrintJob job;
    job.kind = QStringLiteral("probe");
    job.canvas = QSize(916, 634);
    job.producer = [](PagePictures&, double) {
        // The producer shows its own message; the print path adds none, as the exact comparison
        // below shows.
        MessageSink::show(QStringLiteral("Die Seite konnte nicht gezeichnet werden."), MessageSink::Kind::Error);
        // Returning false marks the page as failed, after which both windows are closed.
        return false;
    };
    MessageSink::Recorder messages;
    QVERIFY(PrintProducers::open(std::move(job)));
    QVERIFY(waitForPage());
    // The windows closed by the failure are deleted only when deferred deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(messages.shown, QStringList {QStringLiteral("Die Seite konnte nicht gezeichnet werden.")});
    QVERIFY(!settings() && !preview());
    QVERIFY(PrintSession::instance().job.pictures.PictKlein.isEmpty());
}

void TestPrintWindows::ephemerisOpensOnItsRow_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("row");
    // The ephemeris print starts on row 4 of the defaults.
    QTest::newRow("default list") << PrintPresets::defaults() << 4;
    // With only four entries it starts on the last one, row 3.
    QTest::newRow("without the row") << PrintPresets::defaults().mid(0, 4) << 3;
}

void TestPrintWindows::ephemerisOpensOnItsRow()
{
    QFETCH(QStringList, list);
    QFETCH(int, row);
    RecordingProducer probe;
    // The job sets no producer, so the ephemeris kind finds this one by kind.
    PrintProducers::add(QStringLiteral("ephemeride"), probe.producer());
    m1().print.prtModi = list;
    PrintJob job;
    job.kind = QStringLiteral("ephemeride");
    job.canvas = QSize(840, 555);
    Wraster* w = openJob(std::move(job));
    // Removed right after opening, so a failing check does not leave it registered for later
    // tests.
    PrintProducers::remove(QStringLiteral("ephemeride"));
    QVERIFY(w);
    // Composed once for the opening.
    QCOMPARE(probe.frames.size(), 1);
    QCOMPARE(control<QComboBox>(w, u"DruckPrefs")->currentIndex(), row);
    const QString e = list.at(row);
    QCOMPARE(preview()->Canvas1()->pos(), QPoint(PrintPresets::leadingInt(PrintPresets::field(e, 3)),
                                              PrintPresets::leadingInt(PrintPresets::field(e, 4))));
}

void TestPrintWindows::previewCarriesPrintingWindowsTitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    // A chart job takes the chart window's title, an ephemeris job the ephemeris window's.
    QTest::newRow("chart page") << QStringLiteral("probe") << QStringLiteral("Vendrakollo: Radix Probe");
    QTest::newRow("ephemeris graph") << QStringLiteral("ephemeride") << QStringLiteral("Vendrakollo: Ephemeride");
}

void TestPrintWindows::previewCarriesPrintingWindowsTitle()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    // Stand-ins of the chart window and the ephemeris window, both open.
    auto* chart = new AppWindow(WindowSlot::Horoskop, QString());
    chart->setWindowTitle(QStringLiteral("Vendrakollo: Radix Probe"));
    auto* ephemeris = new AppWindow(WindowSlot::Ephemeride2, QString());
    ephemeris->setWindowTitle(QStringLiteral("Vendrakollo: Ephemeride"));
    chart->show();
    // Both windows are shown, so the preview's title must come from the window of the job's kind.
    ephemeris->show();
    RecordingProducer probe;
    PrintProducers::add(QStringLiteral("ephemeride"), probe.producer());
    Wraster* w = openProbe(probe, kind);
    PrintProducers::remove(QStringLiteral("ephemeride"));
    QVERIFY(w);
    QVERIFY(preview());
    QCOMPARE(preview()->windowTitle(), title);
}

void TestPrintWindows::canvasDragged()
{
    RecordingProducer probe;
    // The canvas starts at (100, 200) and at 10 % is about 91 × 63, so (10, 10) on the sheet lies
    // outside it.
    m1().print.prtModi[0] = QStringLiteral("Z#0#100#200#10");
    Wraster* w = openProbe(probe);
    QVERIFY(w);
    Vorschau* v = preview();
    PageCanvas* canvas = v->Canvas1();
    QCOMPARE(canvas->pos(), QPoint(100, 200));
    // A press on the bare sheet moves nothing.
    QWidget* sheet = v->centralWidget();
    QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(sheet, QPoint(50, 50));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(canvas->pos(), QPoint(100, 200));
    QVERIFY(!v->dragging());

    // Pressing at (30, 40) inside the canvas starts a drag that keeps this grab offset.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(30, 40));
    QVERIFY(v->dragging());
    QTest::mouseMove(sheet, QPoint(250, 90));
    // Sheet point minus grab offset: (250 − 30, 90 − 40) = (220, 50).
    QCOMPARE(canvas->pos(), QPoint(220, 50));
    // (10 − 30, 20 − 40) gives (-20, -20).
    QTest::mouseMove(sheet, QPoint(10, 20));
    QCOMPARE(canvas->pos(), QPoint(-20, -20)); // off the sheet is allowed
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(10, 20));
    QVERIFY(!v->dragging());
    // Releasing ends the drag and leaves no mouse grab behind.
    QCOMPARE(v->grabbedCount(), 0);
    QCOMPARE(canvas->pos(), QPoint(-20, -20));
    if (qEnvironmentVariableIsSet("VK_PRINT_SHOTS")) {
        // Only for the saved screenshots: the canvas is moved to (13, 15) first.
        canvas->move(13, 15);
        QCoreApplication::processEvents();
        v->grab().save(qEnvironmentVariable("VK_PRINT_SHOTS") + QStringLiteral("/preview.png"));
        w->grab().save(qEnvironmentVariable("VK_PRINT_SHOTS") + QStringLiteral("/settings.png"));
    }
}

void TestPrintWindows::positionDialog_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QPoint>("position");
    // Each field is read as its leading integer, cut toward zero: "250px" gives 250 and "-0.9"
    // gives 0.
    QTest::newRow("unit and fraction") << "250px" << "-0.9" << true << QPoint(250, 0);
    QTest::newRow("fractions cut") << "12.9" << "-7.5" << true << QPoint(12, -7);
    // Text without a leading number gives 0.
    QTest::newRow("letters") << "links" << "20" << true << QPoint(0, 20);
    // Cancel keeps the canvas at the preset's (10, 15).
    QTest::newRow("Abbruch") << "250" << "300" << false << QPoint(10, 15);
}

void TestPrintWindows::positionDialog()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, confirm);
    QFETCH(QPoint, position);
    RecordingProducer probe;
    m1().print.prtModi[0] = QStringLiteral("Z#0#10#15#50");
    QVERIFY(openProbe(probe));
    PageCanvas* canvas = preview()->Canvas1();
    // Press, release, then Qt's double click, which counts as the second press.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(5, 5));
    // The double click opens the Koordinaten dialog, found through the window registry.
    auto* dialog = ChartWindowFixture::context().windows().find<Koordinaten>(WindowSlot::Koordinaten);
    QVERIFY(dialog && dialog->isOpen());
    // Application modal, and filled with the canvas's current position.
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(control<QLineEdit>(dialog, u"EditField1")->text(), QStringLiteral("10"));
    QCOMPARE(control<QLineEdit>(dialog, u"EditField2")->text(), QStringLiteral("15"));
    // Marked open in the Fenster table, and unmarked once either button closes it.
    QVERIFY(m1().windows.Fenster[WindowSlot::Koordinaten]);
    if (qEnvironmentVariableIsSet("VK_PRINT_SHOTS"))
        dialog->grab().save(qEnvironmentVariable("VK_PRINT_SHOTS") + QStringLiteral("/position.png"));
    control<QLineEdit>(dialog, u"EditField1")->setText(x);
    control<QLineEdit>(dialog, u"EditField2")->setText(y);
    (confirm ? control<QPushButton>(dialog, u"BtnOk") : control<QPushButton>(dialog, u"BtnCancel"))->click();
    QCOMPARE(canvas->pos(), position);
    QVERIFY(!m1().windows.Fenster[WindowSlot::Koordinaten]);
    // Not written into a preset until "Vorschau".
    QCOMPARE(m1().print.prtModi.at(0), QStringLiteral("Z#0#10#15#50"));
}

void TestPrintWindows::pageSetupFromMenu()
{
    // Called when the backend shows its page setup dialog; it sets landscape as if the user had
    // chosen it.
    m_pdf->onPageSetup = [](QPrinter& printer) { printer.setPageOrientation(QPageLayout::Landscape); };
    MessageSink::Recorder messages;
    // Dispatches the menu command by name, as the menu would.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageSeitenformat")));
    QCOMPARE(m_pdf->pageSetupDialogs, 1);
    // Reads back the stored page setup after resetting the preferences.
    PreferenceX::ResetPrefs();
    const QString stored = PrintSetup::storedSetup();
    QVERIFY(stored.contains(QStringLiteral("orientation=landscape")));
    // The stored setup is a single line without tabs or line breaks.
    QVERIFY(!stored.contains(QLatin1Char('\t')) && !stored.contains(QLatin1Char('\r'))
        && !stored.contains(QLatin1Char('\n')));
    QVERIFY(m1().print.prtLandscape);
}

void TestPrintWindows::chartPrintLeavesChartState()
{
    Horoskop* chart = ChartWindowFixture::openWindow();
    QVERIFY(chart);
    // Snapshot of the state fields before printing.
    const ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m1());
    ctl<QToolButton>(chart, "BBDruck")->click();
    QVERIFY(waitForPage());
    Wraster* w = settings();
    QVERIFY(w);
    // Printing is enabled only after "Vorschau".
    control<QPushButton>(w, u"BtnTakePrefs")->click();
    control<QPushButton>(w, u"BtnPrint")->click();
    QCOMPARE(m_pdf->printDialogs, 1);
    if (qEnvironmentVariableIsSet("VK_PRINT_SHOTS")) {
        const QString dir = qEnvironmentVariable("VK_PRINT_SHOTS");
        preview()->grab().save(dir + QStringLiteral("/chart-preview.png"));
        w->grab().save(dir + QStringLiteral("/chart-settings.png"));
        VkTest::renderPdf(pdfFile(), dir + QStringLiteral("/chart-printed"), 300);
    }
    // Closing ends the print before the state is compared.
    w->close();
    QCoreApplication::processEvents();
    // Only the print path's own values may differ: presets, page values,
    // picture scale, page scale.
    const QStringList allowed {QStringLiteral("print.prtModi"), QStringLiteral("print.tmp_ans"),
        QStringLiteral("print.DruckseiteW"), QStringLiteral("print.DruckseiteH"), QStringLiteral("print.DruckblattW"),
        QStringLiteral("print.DruckblattH"), QStringLiteral("sizes.scale"), QStringLiteral("sizes.prtscale"),
        QStringLiteral("sizes.prevscale")};
    // Every field that differs must be one of the allowed print values; a failure names the field.
    for (const QString& field : ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m1())))
        QVERIFY2(allowed.contains(field), qPrintable(field));
    QVERIFY(QFileInfo(pdfFile()).size() > 0);
}

QTEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
