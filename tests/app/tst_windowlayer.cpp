// The window layer with a small window of the tests' own: registered in one
// install function, opened from its menu item and its toolbar button, closed
// by its close box, by a close event and by the code. The check mark, the
// button's pressed state, the registry slot and the chart events must agree
// at every step. Also: the mark of a window item whose window is not built.

#include "app/AppContext.h"
#include "app/ui/AppWindow.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"
#include "db/Backup.h"

#include "support/TestContext.h"

#include <QAction>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

namespace {

// The window added: its own class and its install function, nothing else.
class Testfenster : public AppWindow {
    Q_OBJECT
public:
    explicit Testfenster(int slot)
        : AppWindow(slot, QStringLiteral("Testfenster"))
    {
        setObjectName(QStringLiteral("Testfenster"));
        setWindowTitle(QStringLiteral("{AppName}: Test"));
        showMenuBar(Menueleiste1());
        setCentralWidget(new QWidget(this));
        paintWindowColour();
        resize(200, 120);
    }
    static inline int made = 0;
};

namespace TestUi {
// The ephemeris item of the main bar stands for slot Ephemeride2; the
// registry's own action serves a slot without an item (Stepping1).
void install(AppContext& ctx)
{
    for (int slot : {WindowSlot::Ephemeride2, WindowSlot::Stepping1}) {
        ctx.windows->registerWindow(slot, [slot] {
            ++Testfenster::made;
            return new Testfenster(slot);
        });
    }
}
}

}

class TestWindowLayer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unbuiltWindowItemIsDisabledAndKeepsItsMark_data();
    void unbuiltWindowItemIsDisabledAndKeepsItsMark();
    void windowItemsWithoutMarkDisabledUntilBuilt_data();
    void windowItemsWithoutMarkDisabledUntilBuilt();
    void chartCommandsNeedingAnotherWindowDisabled_data();
    void chartCommandsNeedingAnotherWindowDisabled();
    void menuItemButtonSlotAndEventsAgree();
    void registryActionOpensAndCloses();
    void oneInstancePerSlot();
    void windowDestroyedUnshownGivesSlotBack_data();
    void windowDestroyedUnshownGivesSlotBack();
    void closeThatIsRefusedKeepsEverything();
    void closedWindowHearsNothingOfItsChildWindows();
    void centredWithoutStoredPosition();
    void separatorsHaveNoText();
    void modalRunEndsWithItsResult();
    void backupLoadClosesDatabaseWindows();

private:
    QAction* item() const { return Menueleiste1().action(QStringLiteral("ExtrasEphemeride")); }
    // Mark, button, slot and open state all say `open`.
    void verifyAgree(bool open, QToolButton* button);
    // The menu update of a front window that enables its Ablage and Extras sets.
    void enableAsFrontWindow();

    std::unique_ptr<TestContext> m_context;
    std::unique_ptr<QMainWindow> m_host; // a window with a toolbar, as the chart window has
    QToolButton* m_button = nullptr;
};

void TestWindowLayer::init()
{
    m_context = std::make_unique<TestContext>();
    m_context->reset();
    Testfenster::made = 0;
    m_host = std::make_unique<QMainWindow>();
    auto* bar = m_host->addToolBar(QStringLiteral("Werkzeuge"));
    m_button = new QToolButton(bar);
    m_button->setDefaultAction(m_context->windows().action(WindowSlot::Ephemeride2));
    bar->addWidget(m_button);
}

void TestWindowLayer::cleanup()
{
    m_host.reset();
    m_context.reset();
}

void TestWindowLayer::verifyAgree(bool open, QToolButton* button)
{
    WindowRegistry& windows = m_context->windows();
    QAction* a = windows.action(WindowSlot::Ephemeride2);
    QCOMPARE(a, item());
    QCOMPARE(a->isChecked(), open);
    QCOMPARE(button->isChecked(), open);
    QCOMPARE(m1().windows.isOpen(WindowSlot::Ephemeride2), open);
    QCOMPARE(windows.find(WindowSlot::Ephemeride2) != nullptr, open);
}

void TestWindowLayer::enableAsFrontWindow()
{
    AblageMenuEnable();
    EnableAllMenu1();
    MenuDispatcher::instance().updateMenuItems(m_host.get());
}

void TestWindowLayer::unbuiltWindowItemIsDisabledAndKeepsItsMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Horoskope") << "AblageSucheHoroskop";
    QTest::newRow("SucheSpezial") << "AblageSucheSpezial";
    QTest::newRow("Einstellungen") << "AppEinstellungen";
    QTest::newRow("Ephemeride") << "ExtrasEphemeride";
    QTest::newRow("Septar (a mode)") << "ExtrasSeptar";
}

void TestWindowLayer::unbuiltWindowItemIsDisabledAndKeepsItsMark()
{
    QFETCH(QString, name);
    QAction* a = Menueleiste1().action(name);
    QVERIFY(a && a->isCheckable());
    // The front window enables its Ablage and Extras sets; the registry has the last word.
    enableAsFrontWindow();
    QVERIFY(!a->isEnabled());

    // Even when something enables it, a click opens nothing and leaves no mark.
    a->setEnabled(true);
    a->trigger();
    QVERIFY(!a->isChecked());
    QCOMPARE(Testfenster::made, 0);
    QTest::mouseClick(m_button, Qt::LeftButton);
    QVERIFY(!m_button->isChecked());
}

void TestWindowLayer::windowItemsWithoutMarkDisabledUntilBuilt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slot");
    QTest::newRow("Datenbank") << "BearbeitenDateien" << WindowSlot::Dateien;
    QTest::newRow("suche Update") << "AppCheck4Update" << WindowSlot::UpdateWin;
}

void TestWindowLayer::windowItemsWithoutMarkDisabledUntilBuilt()
{
    QFETCH(QString, name);
    QFETCH(int, slot);
    QAction* a = Menueleiste1().action(name);
    QVERIFY(a);
    enableAsFrontWindow();
    QVERIFY(!a->isEnabled());

    m_context->windows().registerWindow(slot, [slot] { return new Testfenster(slot); });
    MenuDispatcher::instance().updateMenuItems(m_host.get());
    QVERIFY(a->isEnabled());
    a->trigger();
    QVERIFY(m1().windows.isOpen(slot));
    QVERIFY(!a->isChecked());
    m_context->windows().close(slot);
}

void TestWindowLayer::chartCommandsNeedingAnotherWindowDisabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Transite") << "ExtrasTransite";
    QTest::newRow("Korrektur") << "ExtrasKorrektur";
    QTest::newRow("HsVergleich") << "ExtrasHsVergleich";
    QTest::newRow("InfoFenster") << "ExtrasInfoFenster";
    QTest::newRow("Kommentar") << "ExtrasKommentar";
}

void TestWindowLayer::chartCommandsNeedingAnotherWindowDisabled()
{
    QFETCH(QString, name);
    QAction* a = Menueleiste1().action(name);
    QVERIFY(a);
    enableAsFrontWindow();
    QVERIFY(!a->isEnabled());
}

void TestWindowLayer::menuItemButtonSlotAndEventsAgree()
{
    QSignalSpy opened(&chartEvents(), &ChartEvents::windowOpened);
    QSignalSpy closed(&chartEvents(), &ChartEvents::windowClosed);
    TestUi::install(m_context->context());
    MenuDispatcher::instance().updateMenuItems(m_host.get());
    QVERIFY(item()->isEnabled());
    QVERIFY(m_button->isEnabled());
    verifyAgree(false, m_button);

    // Opened from the menu item.
    item()->trigger();
    verifyAgree(true, m_button);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toInt(), WindowSlot::Ephemeride2);
    QPointer<AppWindow> w = m_context->windows().find(WindowSlot::Ephemeride2);
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->windowTitle().contains(u'{'));

    // Closed by its close box.
    QVERIFY(w->close());
    verifyAgree(false, m_button);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().toInt(), WindowSlot::Ephemeride2);
    QTRY_VERIFY(w.isNull()); // deleted on close

    // Opened from the toolbar button; a second press keeps it open and its mark on.
    QTest::mouseClick(m_button, Qt::LeftButton);
    verifyAgree(true, m_button);
    QCOMPARE(opened.size(), 2);
    w = m_context->windows().find(WindowSlot::Ephemeride2);
    QTest::mouseClick(m_button, Qt::LeftButton);
    verifyAgree(true, m_button);
    QCOMPARE(m_context->windows().find(WindowSlot::Ephemeride2), w.data());
    QCOMPARE(opened.size(), 2);

    // Closed by a close event (what the window system sends).
    QCloseEvent event;
    QApplication::sendEvent(w, &event);
    verifyAgree(false, m_button);
    QCOMPARE(closed.size(), 2);

    // Opened again, closed by the code.
    item()->trigger();
    verifyAgree(true, m_button);
    QVERIFY(m_context->windows().close(WindowSlot::Ephemeride2));
    verifyAgree(false, m_button);
    QCOMPARE(opened.size(), 3);
    QCOMPARE(closed.size(), 3);
    QCOMPARE(Testfenster::made, 3);

    // The window's position was kept under its key.
    QVERIFY(AppContext::prefs().contains(QStringLiteral("Testfenster_LeftTopWidthHeight")));
}

void TestWindowLayer::registryActionOpensAndCloses()
{
    // A slot without a menu item: the registry's own action, disabled until built.
    QAction* a = m_context->windows().action(WindowSlot::Stepping1);
    QVERIFY(a->isCheckable());
    QVERIFY(!a->isEnabled());
    TestUi::install(m_context->context());
    QVERIFY(a->isEnabled());
    QToolButton button;
    button.setDefaultAction(a);

    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(a->isChecked() && button.isChecked());
    QVERIFY(m1().windows.isOpen(WindowSlot::Stepping1));
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!a->isChecked() && !button.isChecked());
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
    a->trigger();
    QVERIFY(a->isChecked());
    m_context->windows().find(WindowSlot::Stepping1)->close();
    QVERIFY(!a->isChecked() && !button.isChecked());
}

void TestWindowLayer::oneInstancePerSlot()
{
    TestUi::install(m_context->context());
    AppWindow* first = m_context->windows().open(WindowSlot::Ephemeride2);
    QCOMPARE(m_context->windows().open(WindowSlot::Ephemeride2), first);
    QCOMPARE(m_context->windows().find<Testfenster>(WindowSlot::Ephemeride2), first);
    QCOMPARE(Testfenster::made, 1);
    // A slot without a factory opens nothing.
    QVERIFY(!m_context->windows().open(WindowSlot::SucheSpezial));
}

void TestWindowLayer::windowDestroyedUnshownGivesSlotBack_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("slotKeepsFirst");
    QTest::newRow("never shown") << false << true;
    QTest::newRow("shown and closed") << true << false;
}

void TestWindowLayer::windowDestroyedUnshownGivesSlotBack()
{
    QFETCH(bool, shown);
    QFETCH(bool, slotKeepsFirst);
    auto* first = new AppWindow(WindowSlot::TextFenster, QString());
    first->show();
    QPointer<AppWindow> second = new AppWindow(WindowSlot::TextFenster, QString());
    QCOMPARE(m1().windows.Fenster[WindowSlot::TextFenster].data(), second.data());
    if (shown) {
        second->show();
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        delete second.data();
    }
    QVERIFY(!second);
    QCOMPARE(m1().windows.Fenster[WindowSlot::TextFenster].data(), slotKeepsFirst ? first : nullptr);
    QVERIFY(first->isOpen());
    first->close();
}

void TestWindowLayer::closeThatIsRefusedKeepsEverything()
{
    class Stubborn : public AppWindow {
    public:
        Stubborn()
            : AppWindow(WindowSlot::Ephemeride2, QString())
        {
        }
        bool refuse = true;

    protected:
        void closeEvent(QCloseEvent* event) override
        {
            if (refuse) {
                event->ignore();
                return;
            }
            AppWindow::closeEvent(event);
        }
    };
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [] { return new Stubborn(); });
    QSignalSpy closed(&chartEvents(), &ChartEvents::windowClosed);
    item()->trigger();
    auto* w = static_cast<Stubborn*>(m_context->windows().find(WindowSlot::Ephemeride2));
    QVERIFY(w);
    QVERIFY(!m_context->windows().close(WindowSlot::Ephemeride2));
    verifyAgree(true, m_button);
    QCOMPARE(closed.size(), 0);
    w->refuse = false;
    QVERIFY(m_context->windows().close(WindowSlot::Ephemeride2));
    verifyAgree(false, m_button);
    QCOMPARE(closed.size(), 1);
}

void TestWindowLayer::closedWindowHearsNothingOfItsChildWindows()
{
    // A window that listens to the chart events, with a dialog made as its
    // child (as the chart window makes the transit dialog). Closed and then
    // deleted, the window deletes the dialog after its own part is gone: the
    // dialog's close must not reach the half-destroyed window.
    struct Heard {
        bool destroyed = false;
        int afterDestruction = 0;
    } heard;
    class Listening : public AppWindow {
    public:
        explicit Listening(Heard* h)
            : AppWindow(WindowSlot::Ephemeride2, QString())
            , m_heard(h)
        {
            connect(&chartEvents(), &ChartEvents::windowClosed, this, &Listening::closedHeard);
        }
        ~Listening() override { m_heard->destroyed = true; }
        void closedHeard(int) { m_heard->afterDestruction += m_heard->destroyed ? 1 : 0; }

    private:
        Heard* m_heard;
    };
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [&heard] { return new Listening(&heard); });
    AppWindow* w = m_context->windows().open(WindowSlot::Ephemeride2);
    QVERIFY(w);
    auto* child = new AppWindow(WindowSlot::Stepping1, QString(), w);
    child->setWindowFlag(Qt::Window);
    child->show();
    QVERIFY(child->isOpen());
    QSignalSpy closed(&chartEvents(), &ChartEvents::windowClosed);
    QVERIFY(m_context->windows().close(WindowSlot::Ephemeride2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(heard.destroyed);
    QCOMPARE(heard.afterDestruction, 0);
    // The other windows still hear of both.
    QCOMPARE(closed.size(), 2);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
}

void TestWindowLayer::centredWithoutStoredPosition()
{
    // The birth-data window's rule, given to the test window here: without a
    // stored position it opens in the middle of the main screen's free area.
    class Centred : public AppWindow {
    public:
        Centred()
            : AppWindow(WindowSlot::Ephemeride2, QStringLiteral("Mittig"))
        {
            setCentredWhenNew(true);
            resize(300, 200);
        }
    };
    QVERIFY(!AppContext::prefs().contains(QStringLiteral("Mittig_LeftTopWidthHeight")));
    m_context->windows().registerWindow(WindowSlot::Ephemeride2, [] { return new Centred(); });
    AppWindow* w = m_context->windows().open(WindowSlot::Ephemeride2);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2((w->frameGeometry().center() - area.center()).manhattanLength() <= 2,
        qPrintable(QStringLiteral("%1,%2 vs %3,%4")
                       .arg(w->frameGeometry().center().x())
                       .arg(w->frameGeometry().center().y())
                       .arg(area.center().x())
                       .arg(area.center().y())));
}

void TestWindowLayer::separatorsHaveNoText()
{
    int separators = 0;
    for (MenuBarModel* bar : {&Menueleiste1(), &Menueleiste2()}) {
        for (const QString& name : bar->names()) {
            const MenuItemSpec* spec = bar->spec(name);
            if (!spec->isSeparator())
                continue;
            ++separators;
            QAction* a = bar->action(name);
            QVERIFY2(a && a->isSeparator(), qPrintable(name));
            QVERIFY2(a->text().isEmpty(), qPrintable(name));
            QCOMPARE(a->objectName(), name); // still found by its name
        }
    }
    QVERIFY(separators > 0);
}

void TestWindowLayer::modalRunEndsWithItsResult()
{
    // A dialog run modally: done() ends the run with its code and closes it;
    // a close by its close box ends it with 0.
    TestUi::install(m_context->context());
    QPointer<AppWindow> w = m_context->windows().open(WindowSlot::Stepping1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());

    auto* dialog = new Testfenster(WindowSlot::Stepping1);
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(3); });
    QCOMPARE(dialog->execModal(), 3);
    QCOMPARE(m_context->windows().find(WindowSlot::Stepping1), nullptr);

    auto* closed = new Testfenster(WindowSlot::Stepping1);
    QTimer::singleShot(0, closed, [closed] { closed->close(); });
    QCOMPARE(closed->execModal(), 0);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Stepping1));
}

void TestWindowLayer::backupLoadClosesDatabaseWindows()
{
    // The horoscope list and the table editor show database rows; loading a
    // backup closes them through the registry. Other windows stay.
    for (int slot : {WindowSlot::SucheHoroskop, WindowSlot::Dateien, WindowSlot::Ephemeride2}) {
        m_context->windows().registerWindow(slot, [slot] { return new Testfenster(slot); });
        QVERIFY(m_context->windows().open(slot));
    }
    QVERIFY(Datenbank::backupDialogs().closeDatabaseWindows);
    Datenbank::backupDialogs().closeDatabaseWindows();
    QVERIFY(!m1().windows.isOpen(WindowSlot::SucheHoroskop));
    QVERIFY(!m1().windows.isOpen(WindowSlot::Dateien));
    QVERIFY(m1().windows.isOpen(WindowSlot::Ephemeride2));
}

QTEST_MAIN(TestWindowLayer)
#include "tst_windowlayer.moc"
