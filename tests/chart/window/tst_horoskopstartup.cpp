// The program's start with the chart window as its main window, offscreen in
// an empty HOME: the start-up ends with the chart of the present moment at the
// home place, the AC clock ticking, and "Horoskop anzeigen" opens the window
// afresh with the clock stopped.

#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/AppUiInstall.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Datenbank.h"
#include "engine/AcClock.h"

#include <QStandardPaths>
#include <QMenuBar>
#include <QToolButton>
#include <QTest>

class TestHoroskopStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startShowsPresentMomentInChartWindow();
    void showChartWindowCommandReopensIt();

private:
    Horoskop* chartWindow() const { return m_ctx.windows->find<Horoskop>(WindowSlot::Horoskop); }

    AppContext m_ctx;
};

void TestHoroskopStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    // As the program's main() builds it.
    fillFromProgram(m_ctx);
    AppUi::install(m_ctx);
    ChartWindow::install(m_ctx);
}

void TestHoroskopStartup::cleanupTestCase()
{
    AcClock::instance().StopAcUhr();
    if (Horoskop* win = chartWindow())
        win->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Datenbank::DuvirOV().close();
    PlatformPaths::setResourceOverride(QString());
}

void TestHoroskopStartup::startShowsPresentMomentInChartWindow()
{
    MessageSink::Recorder messages;
    App* app = App::instance();
    QCOMPARE(app->start(), 0);
    QVERIFY2(app->startupResult().steps.contains(QStringLiteral("acUhr")),
        qPrintable(app->startupResult().steps.join(u' ')));
    QWidget* main = app->showMainWindow();

    Horoskop* win = chartWindow();
    QVERIFY(win);
    QCOMPARE(main, win);
    QVERIFY(win->isVisible());
    QCOMPARE(m1().windows.Fenster[WindowSlot::Horoskop].data(), win);
    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::VorName], QStringLiteral("AC-Uhr"));
    QVERIFY(!m1().tables.Acuhr.value(1).isEmpty());
    QCOMPARE(e[EingField::OrtName], m1().tables.Acuhr.value(1));
    QCOMPARE(win->windowTitle(), QStringLiteral("Vendrakollo3: AC-Uhr "));
    QVERIFY(!win->findChild<HoroskopCanvas*>("Canvas1")->backdrop().isNull());
    QVERIFY(win->menuBar()->isVisible());

    // The clock shown as running ticks: the chart window existed before the
    // clock's timer started.
    QVERIFY(win->findChild<QToolButton*>("BBACUhr")->isChecked());
    QVERIFY(m1().mode.Flg_ACUhr);
    QVERIFY(AcClock::instance().isRunning());
    const int renders = win->renderCount();
    AcClock::instance().setInterval(100);
    QTRY_VERIFY_WITH_TIMEOUT(win->renderCount() > renders, 20000);
    AcClock::instance().setInterval(AcClock::kIntervalMs);
    for (const QString& m : messages.shown)
        qInfo("%s", qPrintable(m));
}

void TestHoroskopStartup::showChartWindowCommandReopensIt()
{
    Horoskop* before = chartWindow();
    QVERIFY(before);
    QPointer<Horoskop> old(before);
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasShowHoroskop"), before));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    Horoskop* win = chartWindow();
    QVERIFY(win && win->isVisible());
    QCOMPARE(App::instance()->mainWindow(), win);
    // A new chart window starts with the clock stopped.
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(!AcClock::instance().isRunning());
    QVERIFY(!win->findChild<QToolButton*>("BBACUhr")->isChecked());
}

int main(int argc, char* argv[])
{
    App app(argc, argv);
    TestHoroskopStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_horoskopstartup.moc"
