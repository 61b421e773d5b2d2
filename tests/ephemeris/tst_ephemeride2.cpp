// The ephemeris window offscreen: opening and closing with the chart window's
// "Ephe" and the menu item, the AC clock, engine runs through a fake engine
// (one per period or start date, none for display options, a failed run keeps
// the graph), the start-date check, the sizing rule on an injected screen,
// the body list, and the high-resolution picture.

#include "app/AppContext.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "chart/render/ChartFonts.h"
#include "chart/render/PrintProducers.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/FakeEphemerisEngine.h"
#include "ephemeris/ui/Ephemeride2.h"
#include "ephemeris/ui/EphemerisUiInstall.h"
#include "support/TestContext.h"

#include <QStandardPaths>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

namespace {

// A reply of n + 1 steps, body b at step i standing at 30 × b + i degrees.
QByteArray reply(int n)
{
    // Each step writes eleven longitudes with seven decimals, then two fixed lines, so every step
    // is 13 lines; reply(395) gives 396 steps, or 5148 lines.
    QByteArray out;
    for (int i = 0; i <= n; ++i) {
        for (int b = 0; b < 11; ++b)
            out += QByteArray::number(std::fmod(30.0 * b + i, 360.0), 'f', 7) + '\n';
        out += "1.0000000\n2.0000000\n";
    }
    return out;
}

// The step count of the last engine call ("-n<n+1>").
int askedSteps(const FakeEphemerisEngine& engine)
{
    // The step argument carries the step count plus one: "-n396" gives 395. If no argument starts
    // with "-n", the result is -1.
    for (const QString& a : engine.calls().last().arguments)
        if (a.startsWith(QLatin1String("-n")))
            return a.mid(2).toInt() - 1;
    return -1;
}

}

// Each test starts from the fresh state that init() builds. The fake engine answers calls from its
// queue, so a test has to queue a reply before the action that runs the engine.
class TestEphemeride2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openWithoutChartWindowStartsClock();
    void openAndCloseWithChartWindow();
    void openingRunsOnceForToday();
    void displayOptionsRunNothing();
    void periodRunsAgain();
    void wrongStartDateRunsNothing();
    void failedRunKeepsTable();
    void sizingOnInjectedScreen();
    void bodyListChecks();
    void highResolutionPicture();
    void bodyListStoredOnClose();
    void printPage();
    void rulerDeadBand_data();
    void rulerDeadBand();
    void infoWindowToggle();

private:
    Ephemeride2* openWindow();

    // m_engine is handed to the context in init() and detached again in cleanup(). m_dir holds the
    // picture folder. m_clockStarts counts the calls the window makes to the injected clock
    // starter.
    TestContext m_context;
    FakeEphemerisEngine m_engine;
    QTemporaryDir m_dir;
    int m_clockStarts = 0;
};

void TestEphemeride2::initTestCase()
{
    // Qt's test mode sends QStandardPaths to test locations, so stored preferences do not touch
    // the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    ChartFonts::loadGlyphFont(VK_RESOURCE_DIR);
    Menueleiste1();
}

void TestEphemeride2::init()
{
    m_context.reset();
    applyStartupValues(m1(), QDate(2021, 3, 7));
    // A new fake engine drops the calls and queued replies of the previous test, so call counts in
    // each test start at zero.
    m_engine = FakeEphemerisEngine();
    m_context.useEngine(&m_engine, nullptr);
    m_clockStarts = 0;
    EphemerisWindowServices services;
    // The window's sizing rule reads this injected 1920x1200 screen, which sizingOnInjectedScreen
    // and the step counts depend on.
    services.availableGeometry = [] { return QRect(0, 0, 1920, 1200); };
    services.screenHeight = [] { return 1200; };
    // Fixing the clock makes "today" 07.03.2021, the start date that openingRunsOnceForToday
    // expects.
    m_context.context().clock.now = [] { return QDateTime(QDate(2021, 3, 7), QTime(9, 30)); };
    services.runAcUhr = [this] { ++m_clockStarts; };
    // highResolutionPicture expects the saved file inside this folder.
    services.pictureFolder = m_dir.filePath(QStringLiteral("Desktop"));
    EphemerisUi::install(m_context.context(), services);
    EingRecord& e = m1().entry.Eing;
    // The first and last name make up the picture's file name, "Anna_Muster.PNG". Zone "MEZ -1"
    // with summer flag "0" leads to the UT argument 11:00:00, one hour before 12:00.
    e[EingField::VorName] = QStringLiteral("Anna");
    e[EingField::NachName] = QStringLiteral("Muster");
    e[EingField::GebDatum] = QStringLiteral("01.01.1980");
    e[EingField::GebZeit] = QStringLiteral("12:00:00");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::OrtBreite] = QStringLiteral("52.31.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
}

void TestEphemeride2::cleanup()
{
    TestContext::closeWindows();
    m_context.useEngine(nullptr, nullptr);
    // The opener set in printPage captures a local list by reference, so it is cleared here before
    // the next test runs.
    PrintProducers::setOpener({});
}

// Opening the window runs the engine once, so one reply is queued first. Its step count has to
// match the steps the window asks for, or the reply is rejected.
Ephemeride2* TestEphemeride2::openWindow()
{
    // The design height 660 on the injected screen gives n 395.
    m_engine.enqueueOutput(reply(395));
    // The result is null when the slot holds no Ephemeride2, and the callers check for that.
    auto* w = qobject_cast<Ephemeride2*>(m_context.windows().open(WindowSlot::Ephemeride2));
    return w;
}

// Opening through the menu with no chart window starts the clock once. The menu item's check
// follows the window.
void TestEphemeride2::openWithoutChartWindowStartsClock()
{
    QAction* item = Menueleiste1().action(QStringLiteral("ExtrasEphemeride"));
    QVERIFY(item);
    m_engine.enqueueOutput(reply(395));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasEphemeride")));
    QVERIFY(m_context.windows().find<Ephemeride2>(WindowSlot::Ephemeride2));
    QCOMPARE(m_clockStarts, 1);
    QVERIFY(item->isChecked());
    QVERIFY(m_context.windows().close(WindowSlot::Ephemeride2));
    // Pending deferred deletions are processed first, so the window is really gone before the menu
    // item's state is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!item->isChecked());
    QVERIFY(!m1().windows.isOpen(WindowSlot::Ephemeride2));
}

// While the ephemeris window is open, the chart window loses its close button. A second click on
// "Ephe" closes the ephemeris window and gives the close button back.
void TestEphemeride2::openAndCloseWithChartWindow()
{
    ChartWindow::install(m_context.context());
    auto* chart = qobject_cast<Horoskop*>(m_context.windows().open(WindowSlot::Horoskop));
    QVERIFY(chart);
    auto* ephe = chart->findChild<QToolButton*>(QStringLiteral("BBEphem"));
    QVERIFY(ephe);
    QVERIFY(!ephe->isChecked());
    const int before = m_clockStarts;
    m_engine.enqueueOutput(reply(395));
    ephe->click();
    auto* w = m_context.windows().find<Ephemeride2>(WindowSlot::Ephemeride2);
    QVERIFY(w);
    QCOMPARE(m_clockStarts, before); // the chart window is open: no clock
    QVERIFY(ephe->isChecked());
    QVERIFY(Menueleiste1().action(QStringLiteral("ExtrasEphemeride"))->isChecked());
    QVERIFY(!(chart->windowFlags() & Qt::WindowCloseButtonHint));
    ephe->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context.windows().find(WindowSlot::Ephemeride2));
    QVERIFY(!ephe->isChecked());
    QVERIFY(!Menueleiste1().action(QStringLiteral("ExtrasEphemeride"))->isChecked());
    QVERIFY(chart->windowFlags() & Qt::WindowCloseButtonHint);
}

void TestEphemeride2::openingRunsOnceForToday()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    // Opening runs the engine exactly once.
    QCOMPARE(m_engine.calls().size(), 1);
    QCOMPARE(w->startDatumField()->text(), QStringLiteral("07.03.2021"));
    const QStringList args = m_engine.calls().last().arguments;
    QVERIFY(args.contains(QStringLiteral("-b07.03.2021")));
    QVERIFY(args.contains(QStringLiteral("-ut11:00:00")));
    // The window asks for 395 steps; the argument carries 395 + 1.
    QVERIFY(args.contains(QStringLiteral("-n396")));
    QVERIFY(args.contains(QStringLiteral("-p0123456789mtA")));
    QCOMPARE(w->stepsOfLastRun(), 395);
    QCOMPARE(w->epls().at(1, 395), 65.0); // (30 + 395) mod 360
    // 07.03.2021 plus 360 days gives 02.03.2022, since 2021 has no 29 February.
    QCOMPARE(w->ephezeitraum(), QStringLiteral("Zeitraum: 07.03.2021 - 02.03.2022"));
    QCOMPARE(m1().entry.Eing[EingField::ZZ], QStringLiteral("MEZ -1")); // entry record unchanged
    QVERIFY(!w->picture().isNull());
}

// Switching the spread type and the axes redraws the picture from the stored table without running
// the engine again.
void TestEphemeride2::displayOptionsRunNothing()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    const QImage before = w->picture();
    w->findChild<QComboBox*>(QStringLiteral("PopupEphTyp"))->setCurrentIndex(1);
    QCOMPARE(w->ephtyp(), 90);
    w->findChild<QPushButton*>(QStringLiteral("BtnAxes"))->click();
    QVERIFY(m1().display.Flg_Axes);
    QCOMPARE(m_engine.calls().size(), 1);
    QVERIFY(w->picture() != before);
}

void TestEphemeride2::periodRunsAgain()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    // The period change runs the engine right away, so its reply has to be queued before the combo
    // box is set.
    m_engine.enqueueOutput(reply(395));
    w->findChild<QComboBox*>(QStringLiteral("PopupZeitraum"))->setCurrentText(QStringLiteral("5400"));
    QCOMPARE(m_engine.calls().size(), 2);
    // The step size is the period divided by the step count: 5400 / 395 = 13.67089 days.
    QVERIFY(m_engine.calls().last().arguments.contains(QStringLiteral("-s13.67089")));
    QCOMPARE(w->zeitraum(), 5400);
    QCOMPARE(w->startDatumField()->text(), QStringLiteral("07.03.2021"));
}

// An impossible date shows an error, keeps the old start and runs nothing. A valid date runs at
// once from noon of that day and leaves the period at 360.
void TestEphemeride2::wrongStartDateRunsNothing()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    w->startDatumField()->setText(QStringLiteral("31.02.2021"));
    w->StartDatum_LostFocus();
    QCOMPARE(m_engine.calls().size(), 1);
    QVERIFY(!w->errLabel()->text().isEmpty());
    QCOMPARE(w->start().day, 7);
    QCOMPARE(w->startDatumField()->text(), QStringLiteral("31.02.2021")); // left for the user to mend

    m_engine.enqueueOutput(reply(395));
    w->startDatumField()->setText(QStringLiteral("15.08.2022"));
    w->StartDatum_LostFocus();
    QCOMPARE(m_engine.calls().size(), 2);
    QVERIFY(m_engine.calls().last().arguments.contains(QStringLiteral("-b15.08.2022")));
    QCOMPARE(w->start().day, 15);
    QCOMPARE(w->start().hours, 12.0);
    QCOMPARE(w->zeitraum(), 360);
}

// A reply carrying error lines shows one message and keeps the earlier table and picture. The
// period also stays at 360, although 720 was chosen.
void TestEphemeride2::failedRunKeepsTable()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    const EphemerisTable before = w->epls();
    const QImage picture = w->picture();
    MessageSink::Recorder messages;
    QFile f(QStringLiteral(VK_TEST_DATA_DIR "/ephemeris/error_moshier_3500.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    m_engine.enqueueOutput(f.readAll());
    w->findChild<QComboBox*>(QStringLiteral("PopupZeitraum"))->setCurrentText(QStringLiteral("720"));
    QCOMPARE(m_engine.calls().size(), 2);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown.first().contains(QStringLiteral("outside Moshier planet range")));
    QCOMPARE(w->epls().epls, before.epls);
    QCOMPARE(w->picture(), picture);
    QCOMPARE(w->zeitraum(), 360);

    // A run that ends with an error code: the runner reports it, nothing else.
    m_engine.enqueueOutput("error: no ephemeris file\n", 2);
    // The fake engine ends this run with exit code 2, and the message text starts with that code.
    w->findChild<QComboBox*>(QStringLiteral("PopupZeitraum"))->setCurrentText(QStringLiteral("1440"));
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(messages.shown.last().startsWith(QStringLiteral("Shell-Fehler code: 2")));
    QCOMPARE(w->epls().epls, before.epls);
}

void TestEphemeride2::sizingOnInjectedScreen()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    // The design height 660 gives width 931. At 800 the width becomes 1129 and the scale becomes
    // (800 - 50) / 555 = 1.3513514.
    QCOMPARE(w->contentHeight(), 660);
    QCOMPARE(w->width(), 931);
    w->setContentHeight(800);
    // QTRY_COMPARE keeps polling until the height reaches 800, in case the resize is not applied
    // at once.
    QTRY_COMPARE(w->contentHeight(), 800);
    QCOMPARE(w->width(), 1129);
    QVERIFY(qAbs(m1().sizes.skalfaktor_e - 1.3513514) < 1e-6);
    QCOMPARE(w->canvas2Geometry(), QRect(0, 117, 1031, 627));
    QCOMPARE(m_engine.calls().size(), 1); // a resize runs nothing
    // At the new scale the window asks for 486 steps, so the next reply is built for 486.
    m_engine.enqueueOutput(reply(486));
    w->findChild<QComboBox*>(QStringLiteral("PopupZeitraum"))->setCurrentText(QStringLiteral("180"));
    QCOMPARE(askedSteps(m_engine), 486);
    QCOMPARE(w->stepsOfLastRun(), 486);
}

void TestEphemeride2::bodyListChecks()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    // The list has one folder row whose eleven children stand for display flags cb[1] to cb[11];
    // child(1) maps to cb[2].
    QTreeWidget* list = w->bodyList();
    QTreeWidgetItem* folder = list->topLevelItem(0);
    QCOMPARE(folder->checkState(0), Qt::Checked);
    folder->setExpanded(true);
    QCOMPARE(folder->childCount(), 11);
    QCOMPARE(folder->child(1)->text(1), QStringLiteral("Mo"));
    QCOMPARE(list->height(), 220);
    // Clicking each child in column 1 turns off every body flag. The folder then shows as partly
    // checked, and no body line is drawn.
    for (int i = 0; i < 11; ++i)
        emit list->itemClicked(folder->child(i), 1);
    QCOMPARE(folder->checkState(0), Qt::PartiallyChecked);
    for (int k = 1; k <= 11; ++k)
        QVERIFY(!m1().display.cb.at(k));
    QVERIFY(w->pageModel(1.0, false).lines(EphemerisItem::Layer::BodyLines).isEmpty());
    // The folder row never becomes unchecked.
    emit list->itemClicked(folder, 0);
    QCOMPARE(folder->checkState(0), Qt::PartiallyChecked);
    // Clicking a child in column 0 turns its flag on again without running the engine.
    emit list->itemClicked(folder->child(1), 0);
    QVERIFY(m1().display.cb.at(2));
    QCOMPARE(folder->child(1)->checkState(0), Qt::Checked);
    QCOMPARE(m_engine.calls().size(), 1);
}

// The ruler set on screen goes into the saved picture at page scale 4. The screen scale is
// restored afterwards, and the print flag is cleared again.
void TestEphemeride2::highResolutionPicture()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    const double scale = m1().sizes.skalfaktor_e;
    // The ruler placed at (300, 200) of the ruler canvas.
    w->Canvas2_MouseDown(300, 200);
    QVERIFY(w->flgAsp());
    QCOMPARE(w->rulerPlace(), QPoint(300, 200));
    const QString path = w->BtnPict_Action();
    QCOMPARE(path, QDir(m_dir.filePath(QStringLiteral("Desktop"))).filePath(QStringLiteral("Anna_Muster.PNG")));
    QImageReader reader(path);
    QCOMPARE(reader.size(), QSize(3376, 2236));
    QCOMPARE(m1().sizes.skalfaktor_e, scale);
    QVERIFY(!w->flgPrint());
    // The ruler is in the picture, carried from the screen onto the page.
    const QList<EphemerisItem> ruler = w->pageModel(4.0, true).layer(EphemerisItem::Layer::Ruler);
    QVERIFY(!ruler.isEmpty());
    // The screen x is brought back to design units and then scaled to the page: 300 / 1.0990991 ×
    // 4 = 1091.8, truncated to 1091.
    QCOMPARE(ruler.at(1).x1, std::trunc(300 / scale * 4));
    // "P-Achsen" leaves the ruler out of the next picture.
    w->findChild<QPushButton*>(QStringLiteral("BtnAxes"))->click();
    // With the axes turned on, the ruler layer of the page model is empty.
    QVERIFY(w->pageModel(4.0, true).layer(EphemerisItem::Layer::Ruler).isEmpty());
}

// Closing the window stores the body flags under "ChkB", and opening reads them back.
void TestEphemeride2::bodyListStoredOnClose()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    m1().display.cb[3] = false;
    QVERIFY(m_context.windows().close(WindowSlot::Ephemeride2));
    QList<bool> stored;
    QVERIFY(AppContext::prefs().Get(QStringLiteral("ChkB"), stored));
    QVERIFY(stored.size() >= 12);
    QVERIFY(!stored.at(3));
    // A shorter stored list keeps the rest of the flags when the window opens.
    AppContext::prefs().Set(QStringLiteral("ChkB"), QList<bool> {true, false});
    // The stored list {true, false} overwrites only cb[0] and cb[1]; the other ten flags keep
    // their value true.
    m1().display.cb = QVector<bool>(12, true);
    QVERIFY(openWindow());
    QCOMPARE(m1().display.cb.size(), 12);
    QVERIFY(!m1().display.cb.at(1));
    QVERIFY(m1().display.cb.at(11));
}

// "Drucken" is enabled only once an opener is set, so the window is closed and opened again after
// setOpener.
void TestEphemeride2::printPage()
{
    // Without the print path "Drucken" is off.
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("BtnPrint"))->isEnabled());
    QVERIFY(m_context.windows().close(WindowSlot::Ephemeride2));

    // A print path that composes the job at 150 dpi, as the print settings do.
    QList<PrintJob> jobs;
    // The job is composed at 150/72 of the design size, the same as the print settings use.
    PrintProducers::setOpener([&jobs](PrintJob job) {
        const bool ok = job.compose(150.0 / 72.0);
        jobs.append(job);
        return ok;
    });
    w = openWindow();
    QVERIFY(w);
    const double scale = m1().sizes.skalfaktor_e;
    w->Canvas2_MouseDown(300, 200);
    const qsizetype runs = m_engine.calls().size();
    auto* print = w->findChild<QPushButton*>(QStringLiteral("BtnPrint"));
    QVERIFY(print->isEnabled());
    print->click();
    QCOMPARE(jobs.size(), 1);
    const PrintJob& job = jobs.first();
    QCOMPARE(job.kind, QStringLiteral("ephemeride"));
    QCOMPARE(job.pictures.PictGross.size(), 1);
    // 840 × 150/72 = 1750 and 555 × 150/72 = 1156.25, which becomes 1156, while the small picture
    // stays at 840x555.
    QCOMPARE(job.pictures.PictGross.first().size(), QSize(1750, 1156));
    QCOMPARE(job.pictures.PictKlein.first().size(), QSize(840, 555));
    QVERIFY(!job.pictures.fensterpicture.isNull());
    QCOMPARE(m1().sizes.skalfaktor_e, scale);
    QVERIFY(!w->flgPrint());
    QCOMPARE(m_engine.calls().size(), runs); // printing runs no engine

    // The menu command prints the same way.
    QVERIFY(w->menuAction(QStringLiteral("AblageDrucken")));
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs.last().pictures.PictGross.first().size(), QSize(1750, 1156));
}

// At the design height the ruler canvas has a band at its top where a press does not place the
// ruler.
void TestEphemeride2::rulerDeadBand_data()
{
    // At the design height s is 1.0990991: the band ends at 50 + 54.95 = 104
    // pixels of the ruler canvas.
    QTest::addColumn<bool>("drag");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("shown");
    QTest::newRow("press in the band") << false << 80 << false;
    QTest::newRow("press at its end") << false << 103 << false;
    QTest::newRow("press below it") << false << 104 << true;
    // Only a press honours the band: a drag inside it still shows the ruler, while a drag above
    // the canvas hides it.
    QTest::newRow("drag inside the band") << true << 80 << true;
    QTest::newRow("drag above the canvas") << true << -1 << false;
}

void TestEphemeride2::rulerDeadBand()
{
    QFETCH(bool, drag);
    QFETCH(int, y);
    QFETCH(bool, shown);
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    if (drag)
        w->Canvas2_MouseDrag(200, y);
    else
        w->Canvas2_MouseDown(200, y);
    QCOMPARE(w->flgFk(), shown);
    QCOMPARE(w->flgAsp(), shown);
}

// "ExtrasInfoFenster" toggles the info window, placing it 2 pixels to the right of the ephemeris
// window's frame.
void TestEphemeride2::infoWindowToggle()
{
    Ephemeride2* w = openWindow();
    QVERIFY(w);
    // Without the browser the command does nothing.
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    QVERIFY(!m1().windows.isOpen(WindowSlot::Info));
    m_context.windows().registerWindow(WindowSlot::Info, [] { return new AppWindow(WindowSlot::Info, QString()); });
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    AppWindow* info = m_context.windows().find(WindowSlot::Info);
    QVERIFY(info);
    QCOMPARE(info->x(), w->x() + w->frameGeometry().width() + 2);
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context.windows().find(WindowSlot::Info));
    // Closed by hand: the first command only clears the window's own flag.
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    QVERIFY(m_context.windows().close(WindowSlot::Info));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    QVERIFY(!m_context.windows().find(WindowSlot::Info));
    QVERIFY(w->menuAction(QStringLiteral("ExtrasInfoFenster")));
    QVERIFY(m_context.windows().find(WindowSlot::Info));
}

QTEST_MAIN(TestEphemeride2)
#include "tst_ephemeride2.moc"
