// The update window: opened by "suche Update ...", its buttons, the log
// triangle, Escape, and an attempt started from it against a local server.

#include "LocalHttpServer.h"
#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "core/ui/MenuRegistry.h"
#include "update/ui/UpdateUiInstall.h"
#include "update/ui/UpdateWin.h"

#include "support/TestContext.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

namespace {

// A minimal document window in slot Ephemeride2, which closeWindowCommandLeavesTheUpdateWindow
// registers so that a document lies next to the floating update window.
class Dokument : public AppWindow {
public:
    Dokument()
        : AppWindow(WindowSlot::Ephemeride2, QString())
    {
        // A central widget and a fixed size give the window something to expose and activate.
        setCentralWidget(new QWidget(this));
        resize(300, 200);
    }
};

}

class TestUpdateWin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuItemSlotAndWindowAgree();
    void abbruchBeforeAnyAttemptThenEscapeCloses();
    void triangleShowsTheLog();
    void attemptFromTheWindow();
    void closeWindowCommandLeavesTheUpdateWindow();

private:
    updateWin* openWindow();
    // Looks up a child widget of the update window by its object name.
    template <class T> T* child(const char* name) { return m_win->findChild<T*>(QLatin1String(name)); }

    std::unique_ptr<TestContext> m_context;
    // A QPointer, so it becomes null once the window is deleted, which the Escape test waits for.
    QPointer<updateWin> m_win;
};

void TestUpdateWin::init()
{
    // Each test gets a fresh context, with the update UI installed before any window is opened.
    m_context = std::make_unique<TestContext>();
    m_context->reset();
    UpdateUi::install(m_context->context());
}

void TestUpdateWin::cleanup()
{
    m_context.reset();
}

updateWin* TestUpdateWin::openWindow()
{
    m_win = qobject_cast<updateWin*>(m_context->windows().open(WindowSlot::UpdateWin));
    return m_win;
}

void TestUpdateWin::menuItemSlotAndWindowAgree()
{
    QAction* item = Menueleiste1().action(QStringLiteral("AppCheck4Update"));
    QVERIFY(item);
    AblageMenuEnable();
    EnableAllMenu1();
    // The menu item counts as enabled only after the enabling calls and updateMenuItems have run.
    MenuDispatcher::instance().updateMenuItems();
    QVERIFY(item->isEnabled());
    // Triggering the item opens the window in the registry's UpdateWin slot.
    item->trigger();
    m_win = m_context->windows().find<updateWin>(WindowSlot::UpdateWin);
    QVERIFY(m_win);
    QVERIFY(m1().windows.isOpen(WindowSlot::UpdateWin));
    QCOMPARE(m_win->windowTitle(), "Check for Updates");
    QCOMPARE(m_win->windowType(), Qt::Tool);
    // The collapsed size: the log stays hidden until the triangle is clicked.
    QCOMPARE(m_win->size(), QSize(337, 116));
    QCOMPARE(child<QPushButton>("startTry")->text(), "Start");
    QCOMPARE(child<QPushButton>("stopDone")->text(), "Abbruch");

    item->trigger(); // a second time: the same window
    QCOMPARE(m_context->windows().find<updateWin>(WindowSlot::UpdateWin), m_win.data());
    // Closing the window removes its slot from the open windows.
    m_win->close();
    QVERIFY(!m1().windows.isOpen(WindowSlot::UpdateWin));
}

void TestUpdateWin::abbruchBeforeAnyAttemptThenEscapeCloses()
{
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    child<QPushButton>("stopDone")->click();
    // Abbruch with no attempt running still sets the cancel flag, turns Start into Nochmal and
    // Abbruch into Schließen.
    QVERIFY(m_win->cancel);
    QCOMPARE(m_win->status(), "Vorgang abgebrochen");
    QCOMPARE(child<QPushButton>("startTry")->text(), "Nochmal");
    QVERIFY(child<QPushButton>("startTry")->isEnabled());
    QCOMPARE(child<QPushButton>("stopDone")->text(), "Schließen");

    QTest::keyClick(m_win, Qt::Key_Escape);
    // Escape closes the window, which is then deleted, so the QPointer becomes null.
    QTRY_VERIFY(m_win.isNull());
    QVERIFY(!m1().windows.isOpen(WindowSlot::UpdateWin));
}

void TestUpdateWin::triangleShowsTheLog()
{
    openWindow();
    auto* triangle = child<QToolButton>("DisclosureTriangle1");
    // The triangle takes no focus, so clicking it leaves the keyboard focus where it was.
    QCOMPARE(triangle->focusPolicy(), Qt::NoFocus);
    triangle->click();
    // Expanded, the window is 240 high and the log fits inside it.
    QCOMPARE(m_win->size(), QSize(337, 240));
    QVERIFY(child<QListWidget>("Log")->geometry().bottom() < 240);
    triangle->click();
    QCOMPARE(m_win->size(), QSize(337, 116));
}

void TestUpdateWin::attemptFromTheWindow()
{
    LocalHttpServer server;
    // The description path answers 403, so the attempt ends after a single request.
    server.route("/Updates/VK3.upd", HttpRoute {403, "Forbidden", {}, "no", false});
    // The window takes the server from the UpdateServer preference; descriptionAddress appends
    // /Updates/VK3.upd to it.
    AppContext::prefs().Set(QStringLiteral("UpdateServer"), QString::fromLatin1(server.base()));
    openWindow();
    child<QPushButton>("startTry")->click();
    // Start stays disabled while the attempt runs.
    QVERIFY(!child<QPushButton>("startTry")->isEnabled());
    auto* log = child<QListWidget>("Log");
    // Start is enabled again only when the attempt ends; up to 10 s is allowed for that.
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("startTry")->isEnabled(), 10000);
    QStringList rows;
    for (int i = 0; i < log->count(); ++i)
        rows << log->item(i)->text();
    QCOMPARE(rows, QStringList({"Mit Server verbinden", "     Server reports 403: Verboten! Download nicht möglich"}));
    QCOMPARE(child<QPushButton>("startTry")->text(), "Nochmal");
    QCOMPARE(child<QPushButton>("stopDone")->text(), "Schließen");
    QCOMPARE(server.seen.size(), 1);
    // The description request sends Vendrakollo as its user agent.
    QCOMPARE(server.seen.first().userAgent, QByteArray("Vendrakollo"));

    // "Nochmal" appends the new attempt's rows below the old ones.
    child<QPushButton>("startTry")->click();
    // Each attempt writes two rows, so the second attempt brings the list to 4.
    QTRY_COMPARE_WITH_TIMEOUT(log->count(), 4, 10000);
    QCOMPARE(log->item(2)->text(), "Mit Server verbinden");
}

void TestUpdateWin::closeWindowCommandLeavesTheUpdateWindow()
{
    // A factory, so that the registry can open a Dokument in Ephemeride2.
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [] { return new Dokument(); });
    QPointer<AppWindow> doc = m_context->windows().open(WindowSlot::Ephemeride2);
    QVERIFY(QTest::qWaitForWindowExposed(doc));
    openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_win));
    m_win->activateWindow();
    // The update window is made the active one, so the command has to look past it.
    QVERIFY(QTest::qWaitForWindowActive(m_win));
    // "Fenster schließen" closes the front document window: the floating
    // update window is none.
    QVERIFY(App::closeFrontDocumentWindow());
    // The document may be deleted, or only hidden.
    QTRY_VERIFY(doc.isNull() || !doc->isVisible());
    QVERIFY(m_win && m_win->isVisible());
}

// QTEST_MAIN, because real windows are created and shown.
QTEST_MAIN(TestUpdateWin)
#include "tst_updatewin.moc"
