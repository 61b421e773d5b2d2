// The group-fate windows offscreen: they follow the drawings of the age point
// through the registry, size their text areas as designed, keep "speichern"
// disabled, say where the texts are edited and print their text through the
// print path (its PDF backend here).

#include "ChartWindowFixture.h"

#include "app/PreferenceX.h"
#include "app/ui/PrintBackend.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "core/ChartEvents.h"
#include "core/MessageSink.h"
#include "support/PdfPages.h"
#include "triggers/ui/GSPInfo.h"
#include "triggers/ui/GSPInfo2.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QSignalSpy>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Joins count numbered lines with newlines, starting at 1; 200 lines make a text long enough that
// the print test expects more than one PDF page.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1º Zeile der Gruppenschicksalspunkte").arg(i);
    return lines.join(QLatin1Char('\n'));
}

}

class TestGSPInfo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init();
    void cleanup() { m_fixture.tearDown(); }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }

    void followAgePointDrawings();
    void chartPrintLeavesThemAlone();
    void takersCloseThem();
    void twinsOpenSideBySide();
    void openingTakerClosesThem_data();
    void openingTakerClosesThem();
    void loadingAStoredChartClosesThem();
    void textAreasFollowTheWindow_data();
    void textAreasFollowTheWindow();
    void helpText();
    void printsEveryPage_data();
    void printsEveryPage();
    void printingEndsWithoutFile_data();
    void printingEndsWithoutFile();

private:
    static void drawn(const QString& first, const QString& second);
    // Looks the slot up in the fixture's window registry; a null result is how the tests see a
    // window as missing.
    static GroupFateWindow* window(int slot)
    {
        return ChartWindowFixture::context().windows().find<GroupFateWindow>(slot);
    }

    ChartWindowFixture m_fixture;
};

// Each test gets a fresh fixture, then installs the triggers UI into its context so the group-fate
// windows react to chart events.
void TestGSPInfo::init()
{
    QVERIFY(m_fixture.setUp());
    TriggersUi::install(ChartWindowFixture::context().context());
}

// Writes the two texts into aktuell[8] and [9] and emits the drawing signal; flushing pending
// DeferredDelete events makes windows closed during the drawing disappear before the caller
// checks.
void TestGSPInfo::drawn(const QString& first, const QString& second)
{
    m1().trigger.aktuell[8] = first;
    m1().trigger.aktuell[9] = second;
    emit chartEvents().agePointDrawn();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGSPInfo::followAgePointDrawings()
{
    ChartWindowFixture::openWindow();
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(window(WindowSlot::GSPInfo));
    QVERIFY(window(WindowSlot::GSPInfo2));
    QCOMPARE(window(WindowSlot::GSPInfo)->windowTitle(), QStringLiteral("Aphrodite"));
    // The titles cross the order of the points: Aphrodite shows the second text (aktuell 9),
    // Phänomen the first.
    QCOMPARE(window(WindowSlot::GSPInfo)->textArea()->toPlainText(), QStringLiteral("17º Messe"));
    QCOMPARE(window(WindowSlot::GSPInfo2)->windowTitle(), QStringLiteral("Phänomen"));
    QCOMPARE(window(WindowSlot::GSPInfo2)->textArea()->toPlainText(), QStringLiteral("5º Bergsturz"));

    // What the user typed gives way to the next drawing's text.
    window(WindowSlot::GSPInfo2)->textArea()->setPlainText(QStringLiteral("eigene Notiz"));
    // The blank second text closes Aphrodite instead of leaving it open and empty.
    drawn(QStringLiteral("6º Bergsturz"), QStringLiteral(" "));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QCOMPARE(window(WindowSlot::GSPInfo2)->textArea()->toPlainText(), QStringLiteral("6º Bergsturz"));

    // While the print preview is open a drawing closes both.
    ChartWindowFixture::addCompanion(WindowSlot::Vorschau);
    ChartWindowFixture::context().windows().open(WindowSlot::Vorschau);
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
}

void TestGSPInfo::chartPrintLeavesThemAlone()
{
    ChartWindowFixture::openWindow();
    // Age point on with a set position, so the printed chart page includes it.
    m1().trigger.Flg_Aktp = true;
    m1().trigger.AuslP = {0, 100, 260, 0};
    // Counts drawing signals; printing must emit none.
    QSignalSpy drawnSpy(&chartEvents(), &ChartEvents::agePointDrawn);
    // The chart page with the age point printed to PDF: no screen drawing, so
    // the group-fate windows are neither filled nor opened.
    WheelView view;
    ChartPage page(m1(), view);
    ChartPrint print(m1(), page);
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("chart.pdf")));
    QVERIFY(print.printPage(pdf));
    QCOMPARE(drawnSpy.size(), 0);
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
    // The chart window's own drawing is heard.
    ChartWindowFixture::existingWindow()->ZeigeHoroskop();
    QCOMPARE(drawnSpy.size(), 1);
}

void TestGSPInfo::takersCloseThem()
{
    // Drawn before the chart window is opened, so both windows come up with nothing open to make
    // them close.
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    // Without the chart window the windows stay.
    TriggersUi::chkGSPInfoOpen(ChartWindowFixture::context().windows());
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo2));
    // With the chart window open, the same check closes both; deferred deletions are flushed
    // before checking.
    ChartWindowFixture::openWindow();
    TriggersUi::chkGSPInfoOpen(ChartWindowFixture::context().windows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
}

// Without stored positions the second window opens beside the first, never on
// it, and both stay on the screen, also when the first stands at the edge.
void TestGSPInfo::twinsOpenSideBySide()
{
    ChartWindowFixture::openWindow();
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    GroupFateWindow* aphrodite = window(WindowSlot::GSPInfo);
    QVERIFY(aphrodite && window(WindowSlot::GSPInfo2));
    // The available area of Aphrodite's screen; apart demands no overlap and both frames fully
    // inside that area.
    const QRect area = aphrodite->screen()->availableGeometry();
    auto apart = [&] {
        const QRect a = window(WindowSlot::GSPInfo)->frameGeometry();
        const QRect b = window(WindowSlot::GSPInfo2)->frameGeometry();
        return !a.intersects(b) && area.contains(a) && area.contains(b);
    };
    QVERIFY(apart());

    // Top-right and bottom-left of the area, with Aphrodite's frame flush against the edge, so the
    // second window has room on one side only.
    for (const QPoint corner : {QPoint(area.right() - aphrodite->frameGeometry().width(), area.top()),
             QPoint(area.left(), area.bottom() - aphrodite->frameGeometry().height())}) {
        // A blank first text closes Phänomen, so the next drawing opens it afresh.
        drawn(QStringLiteral(" "), QStringLiteral("17º Messe"));
        QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
        // With the stored position wiped, Phänomen's place must be worked out from where Aphrodite
        // now stands.
        PreferenceX::ResetPrefs(); // the position "Phänomen" stored on closing
        aphrodite->move(corner);
        // Both texts reopen Phänomen next to Aphrodite at its new corner.
        drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
        QVERIFY(window(WindowSlot::GSPInfo2));
        QVERIFY2(apart(), qPrintable(QStringLiteral("Aphrodite at %1,%2").arg(corner.x()).arg(corner.y())));
    }
}

void TestGSPInfo::openingTakerClosesThem_data()
{
    // The slot to open and whether opening it closes both group-fate windows.
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("closes");
    QTest::newRow("birth-data window") << WindowSlot::GebDaten << true;
    // The list closes them when it loads a chart (below), not as it opens.
    QTest::newRow("horoscope list") << WindowSlot::SucheHoroskop << false;
    QTest::newRow("settings") << WindowSlot::Einstellungen << true;
    QTest::newRow("ephemeris window") << WindowSlot::Ephemeride2 << true;
    QTest::newRow("table editor") << WindowSlot::Dateien << true;
    QTest::newRow("text-info browser") << WindowSlot::Info << true;
    QTest::newRow("another window") << WindowSlot::HorDaten << false;
}

void TestGSPInfo::openingTakerClosesThem()
{
    QFETCH(int, slot);
    QFETCH(bool, closes);
    ChartWindowFixture::openWindow();
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo));
    // The slot is added to the fixture first; open must report success or the row tests nothing.
    ChartWindowFixture::addCompanion(slot);
    QVERIFY(ChartWindowFixture::context().windows().open(slot));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().windows.isOpen(WindowSlot::GSPInfo), !closes);
    QCOMPARE(m1().windows.isOpen(WindowSlot::GSPInfo2), !closes);
}

void TestGSPInfo::loadingAStoredChartClosesThem()
{
    ChartWindowFixture::openWindow();
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(m1().windows.isOpen(WindowSlot::GSPInfo2));
    // Emitted directly instead of through the list window; both windows listen for it and close.
    emit chartEvents().storedChartLoading();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo2));
}

void TestGSPInfo::textAreasFollowTheWindow_data()
{
    QTest::addColumn<int>("slot");
    // Both text areas take extra width; only GSPInfo2's also takes extra height.
    QTest::addColumn<bool>("heightGrows");
    QTest::newRow("Aphrodite keeps its height") << WindowSlot::GSPInfo << false;
    QTest::newRow("Phänomen grows") << WindowSlot::GSPInfo2 << true;
}

void TestGSPInfo::textAreasFollowTheWindow()
{
    QFETCH(int, slot);
    QFETCH(bool, heightGrows);
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    GroupFateWindow* w = window(slot);
    QVERIFY(w);
    QTextEdit* text = w->textArea();
    // Buttons are found by object name; save must stay disabled before and after the resize.
    auto* save = w->findChild<QPushButton*>(QStringLiteral("BtnSave"));
    auto* print = w->findChild<QPushButton*>(QStringLiteral("BtnDruck"));
    QVERIFY(!save->isEnabled());
    const QSize textBefore = text->size();
    const QPoint printBefore = print->pos();
    // Growing by 100 by 60: the text width goes from w to w+100, and the print button moves by
    // (100, 60), so it keeps its distance to the bottom-right corner.
    w->resize(w->width() + 100, w->height() + 60);
    QCoreApplication::processEvents();
    QCOMPARE(text->width(), textBefore.width() + 100);
    QCOMPARE(text->height(), heightGrows ? textBefore.height() + 60 : textBefore.height());
    QCOMPARE(print->pos(), printBefore + QPoint(100, 60));
    QVERIFY(!save->isEnabled());
}

void TestGSPInfo::helpText()
{
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    MessageSink::Recorder messages;
    // Only Aphrodite has the help button BtnDruck1; the click's single message is caught by the
    // recorder.
    auto* help = window(WindowSlot::GSPInfo)->findChild<QPushButton*>(QStringLiteral("BtnDruck1"));
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(messages.shown,
        QStringList {QStringLiteral(" Ein GSP- oder GSText kann zur Zeit nur unter 'Bearbeiten / Datenbank', dann den "
                                    "gewünschten GSP-/GStext bearbeitet werden. Es dürfen keine CR vorkommen!")});
    QVERIFY(!window(WindowSlot::GSPInfo2)->findChild<QPushButton*>(QStringLiteral("BtnDruck1")));
}

void TestGSPInfo::printsEveryPage_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("lines");
    // One line fits one page; 200 lines must spill onto more.
    QTest::addColumn<bool>("severalPages");
    QTest::newRow("Aphrodite, one line") << WindowSlot::GSPInfo << 1 << false;
    QTest::newRow("Aphrodite, 200 lines") << WindowSlot::GSPInfo << 200 << true;
    QTest::newRow("Phänomen, 200 lines") << WindowSlot::GSPInfo2 << 200 << true;
}

void TestGSPInfo::printsEveryPage()
{
    QFETCH(int, slot);
    QFETCH(int, lines);
    QFETCH(bool, severalPages);
    QTemporaryDir dir;
    // Created before the click; it counts the page-setup and print dialogs the window asks for and
    // holds the path of the file written.
    PdfPrintBackend pdf(dir.filePath(QStringLiteral("gsp.pdf")));
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    GroupFateWindow* w = window(slot);
    // The text now in the area, not the drawing's, is what gets printed.
    w->textArea()->setPlainText(numberedLines(lines));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnDruck")), Qt::LeftButton);
    // A page setup, then the print dialog, then the text.
    QCOMPARE(pdf.pageSetupDialogs, 1);
    QCOMPARE(pdf.printDialogs, 1);
    const int pages = VkTest::pdfPages(pdf.pdfFile);
    if (severalPages)
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    else
        QCOMPARE(pages, 1);
}

void TestGSPInfo::printingEndsWithoutFile_data()
{
    QTest::addColumn<QString>("text");
    // pageSetup and print are the answers the backend gives to its two dialogs; printDialogs is
    // how many print dialogs are expected.
    QTest::addColumn<bool>("pageSetup");
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("printDialogs");
    QTest::addColumn<QString>("message");
    // Empty text stops before any dialog with a message; a cancelled page setup stops before the
    // print dialog (0); a cancelled print dialog after one.
    QTest::newRow("empty text") << "" << true << true << 0 << "Das Textfeld ist leer!";
    QTest::newRow("page setup cancelled") << "17º Messe" << false << true << 0 << "";
    QTest::newRow("print dialog cancelled") << "17º Messe" << true << false << 1 << "";
}

void TestGSPInfo::printingEndsWithoutFile()
{
    QFETCH(QString, text);
    QFETCH(bool, pageSetup);
    QFETCH(bool, print);
    QFETCH(int, printDialogs);
    QFETCH(QString, message);
    QTemporaryDir dir;
    PdfPrintBackend pdf(dir.filePath(QStringLiteral("gsp.pdf")));
    pdf.pageSetupAnswer = pageSetup;
    pdf.printAnswer = print;
    drawn(QStringLiteral("5º Bergsturz"), QStringLiteral("17º Messe"));
    GroupFateWindow* w = window(WindowSlot::GSPInfo);
    w->textArea()->setPlainText(text);
    MessageSink::Recorder messages;
    // Called directly; each of these ends returns 0 and leaves no file behind.
    QCOMPARE(w->BtnDruck_Action(), 0);
    QCOMPARE(pdf.printDialogs, printDialogs);
    QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList {message});
    QVERIFY(!QFile::exists(pdf.pdfFile));
}

QTEST_MAIN(TestGSPInfo)
#include "moc_ChartWindowFixture.cpp"
#include "tst_gspinfo.moc"
