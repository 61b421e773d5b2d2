/*
 * Checks two menu bars built from tables, MenuTables::menuleiste1 for the main bar and menuleiste2
 * for the text bar, whose actions live once in the models from Menueleiste1() and Menueleiste2()
 * and are reused by every window's bar. MenuDispatcher sends a named command first to the front
 * window, a MenuCommandTarget, then to handlers set on the dispatcher, and updateMenuItems sets
 * enabled states and shared shortcuts for a given front window. FakeWindow plays that window; init
 * installs recording handlers before each test, cleanup deletes top-level windows other than
 * menus.
 */
#include "app/MenuTables.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuCommandTarget.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// A window that serves a chosen set of items and records what reaches it.
class FakeWindow : public QMainWindow, public MenuCommandTarget {
public:
    // serves names the commands the window takes, disables the items it turns off whenever asked
    // to enable, and handledResult is its answer for a served command, false to test passing on.
    // Each window gets a new menu bar, built from the one shared model.
    explicit FakeWindow(QStringList serves, QStringList disables = {}, bool handledResult = true)
        : m_serves(std::move(serves))
        , m_disables(std::move(disables))
        , m_result(handledResult)
    {
        setMenuBar(Menueleiste1().createMenuBar(this));
        resize(300, 200);
    }
    // Records every name that reaches the window, served or not, and reports success only for a
    // served name while handledResult is true.
    bool menuAction(const QString& name) override
    {
        received << name;
        return m_serves.contains(name) && m_result;
    }
    // Answers by name alone; handledResult plays no part here.
    bool handlesMenuAction(const QString& name) const override { return m_serves.contains(name); }
    // Disables through the shared model, so the item goes off in every window's bar.
    void enableMenuItems() override
    {
        for (const QString& n : m_disables)
            Menueleiste1().action(n)->setEnabled(false);
    }
    QStringList received;

private:
    QStringList m_serves;
    QStringList m_disables;
    bool m_result;
};

// Portable text reads the same on every platform, such as "Ctrl+V"; an item without shortcut gives
// an empty string.
QString shortcutText(const QString& item)
{
    return Menueleiste1().action(item)->shortcut().toString(QKeySequence::PortableText);
}

}

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mainBarItems_data();
    void mainBarItems();
    void mainBarShape();
    void textBarItems();
    void keySequences_data();
    void keySequences();
    void oneInstanceSharedByWindows();
    void registryKnowsEveryItem();
    void frontWindowFirstThenApplication();
    void namesCompareWithoutCase();
    void quitAlwaysRunsTheQuitSequence();
    void enablingOrder();
    void sharedShortcutsFollowTheFrontWindow();
    void shortcutKeysFire_data();
    void shortcutKeysFire();
    void standardEditingActsOnFocusedField();

private:
    QStringList m_appCalls;
    int m_quits = 0;
};

// The dispatcher is one instance for the whole run, so its quit and application handlers are set
// afresh before each test and point at this test's counters. The page-setup handler is registered
// with a capital F, which namesCompareWithoutCase relies on.
void TestMenus::init()
{
    m_appCalls.clear();
    m_quits = 0;
    MenuDispatcher& d = MenuDispatcher::instance();
    d.quitHandler = [this] { ++m_quits; };
    for (const QString& name : {QStringLiteral("AblageSeitenFormat"), QStringLiteral("ExtrasEphemeride"),
             QStringLiteral("BearbeitenFensterschließen")}) {
        d.setHandler(name, [this, name] {
            m_appCalls << name;
            return true;
        });
    }
}

void TestMenus::cleanup()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // Menus are skipped because the shared bar model keeps its QMenu objects for later tests;
        // windows on a test's stack are already gone by now.
        if (!qobject_cast<QMenu*>(w))
            delete w;
    }
}

// Each row gives an item's name, its caption with & before the accelerator letter, its shortcut in
// portable text (empty for none) and the menu holding it; alsBild4fach sits in the
// AblageSichernAlsBild submenu.
void TestMenus::mainBarItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("parent");
    QTest::newRow("new horoscope") << "AblageNeuesHoroskop"
                                   << "&neues Horoskop ..."
                                   << "Ctrl+N"
                                   << "AblageMenu";
    QTest::newRow("special search") << "AblageSucheSpezial"
                                    << "SucheSpezial"
                                    << ""
                                    << "AblageMenu";
    QTest::newRow("picture submenu entry") << "alsBild4fach"
                                           << "4fach"
                                           << ""
                                           << "AblageSichernAlsBild";
    QTest::newRow("page setup") << "AblageSeitenformat"
                                << "&Seitenformat ..."
                                << "Ctrl+Shift+P"
                                << "AblageMenu";
    QTest::newRow("quit") << "AppQuit"
                          << "Beenden"
                          << "Ctrl+Q"
                          << "AblageMenu";
    QTest::newRow("septar option key") << "ExtrasSeptar"
                                       << "Septar ..."
                                       << "Alt+Shift+S"
                                       << "ExtrasMenu";
    QTest::newRow("equinox umlaut") << "ExtrasAequ"
                                    << "Äquinoktium ..."
                                    << "Alt+Shift+A"
                                    << "ExtrasMenu";
    QTest::newRow("houses") << "ExtrasShowHSer"
                            << "Häuser ein/aus"
                            << "Ctrl+H"
                            << "ExtrasMenu";
    QTest::newRow("undo") << "EditUndo"
                          << "&Rückgängig"
                          << "Ctrl+Z"
                          << "BearbeitenMenu";
    QTest::newRow("settings comma") << "AppEinstellungen"
                                    << "&Einstellungen..."
                                    << "Ctrl+,"
                                    << "BearbeitenMenu";
    QTest::newRow("close window sharp s") << "BearbeitenFensterschließen"
                                          << "Fenster schließen"
                                          << "Ctrl+W"
                                          << "BearbeitenMenu";
    QTest::newRow("database") << "BearbeitenDateien"
                              << "Datenbank ..."
                              << ""
                              << "BearbeitenMenu";
}

void TestMenus::mainBarItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, parent);
    QAction* a = Menueleiste1().action(name);
    QVERIFY(a);
    QCOMPARE(a->objectName(), name);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    QMenu* parentMenu = Menueleiste1().menu(parent);
    QVERIFY(parentMenu);
    QVERIFY(parentMenu->actions().contains(a));
}

void TestMenus::mainBarShape()
{
    const QList<MenuItemSpec>& items = MenuTables::menuleiste1();
    // 59 counts every entry of the table, separators included.
    QCOMPARE(items.size(), 59);

    QMainWindow w;
    QMenuBar* bar = Menueleiste1().createMenuBar(&w);
    QCOMPARE(bar->objectName(), QStringLiteral("Menüleiste1"));
    QStringList titles;
    for (QAction* a : bar->actions())
        titles << a->text();
    // Three top menus in this order, & marking the accelerator letter.
    QCOMPARE(titles, (QStringList {"&Ablage", "Extras", "&Bearbeiten"}));

    QMenu* bearbeiten = Menueleiste1().menu(QStringLiteral("BearbeitenMenu"));
    QVERIFY(bearbeiten->actions().first()->isSeparator());
    QStringList pictureSizes;
    for (QAction* a : Menueleiste1().menu(QStringLiteral("AblageSichernAlsBild"))->actions())
        pictureSizes << a->text();
    QCOMPARE(pictureSizes, (QStringList {"1fach", "2fach", "4fach", "8fach"}));

    // Every item, in table order, is the menu's entry at its place.
    for (const MenuItemSpec& s : items) {
        QAction* a = Menueleiste1().action(s.name);
        QVERIFY2(a, qPrintable(s.name));
        QCOMPARE(a->objectName(), s.name);
        QCOMPARE(a->isSeparator(), s.isSeparator());
        if (!s.isSeparator())
            QCOMPARE(a->text(), s.caption);
    }
    QStringList ablage;
    for (QAction* a : Menueleiste1().menu(QStringLiteral("AblageMenu"))->actions())
        ablage << a->objectName();
    QCOMPARE(ablage.first(), QStringLiteral("AblageNeuesHoroskop"));
    QCOMPARE(ablage.last(), QStringLiteral("AppQuit"));
    QCOMPARE(ablage.size(), 14);
    // The quit and preferences roles let Qt move these two items into the application menu on
    // macOS.
    QCOMPARE(Menueleiste1().action(QStringLiteral("AppQuit"))->menuRole(), QAction::QuitRole);
    QCOMPARE(Menueleiste1().action(QStringLiteral("AppEinstellungen"))->menuRole(), QAction::PreferencesRole);
}

void TestMenus::textBarItems()
{
    const QList<MenuItemSpec>& items = MenuTables::menuleiste2();
    QCOMPARE(items.size(), 32);
    MenuBarModel& bar2 = Menueleiste2();
    QMainWindow w;
    QMenuBar* bar = bar2.createMenuBar(&w);
    QCOMPARE(bar->objectName(), QStringLiteral("Menüleiste2"));
    // Three top menus; the third has an empty title, and its menu UntitledMenu6 has no entries.
    QCOMPARE(bar->actions().size(), 3);
    QCOMPARE(bar->actions().at(2)->text(), QString());
    QVERIFY(bar2.menu(QStringLiteral("UntitledMenu6"))->actions().isEmpty());

    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool autoEnable;
    };
    const Row rows[] = {
        {"AblageOeffnen", "Öffnen...", "Ctrl+O", true},
        {"AblageSichern", "Sichern", "Ctrl+S", false},
        {"AblageSichernunter", "Sichern unter...", "Ctrl+Shift+S", true},
        {"itemQuit", "Beenden", "Ctrl+Q", true},
        {"AblageAstrologie", "Astrologie", "", true},
        {"BearbeitenErsetzen", "Ersetzen: ...", "Ctrl+Shift+F", false},
        {"EditSelectAll", "Alles auswählen", "Ctrl+A", false},
        {"TextCodierungMacRoman", "MacRoman", "", true},
    };
    for (const Row& r : rows) {
        QAction* a = bar2.action(QString::fromUtf8(r.name));
        QVERIFY2(a, r.name);
        QCOMPARE(a->text(), QString::fromUtf8(r.caption));
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), QString::fromUtf8(r.shortcut));
        // autoEnable is read from the table entry found by spec, not from the action.
        QCOMPARE(bar2.spec(QString::fromUtf8(r.name))->autoEnable, r.autoEnable);
    }
    QVERIFY(bar2.menu(QStringLiteral("BearbeitenTextCodierung")));
    QCOMPARE(bar2.menu(QStringLiteral("BearbeitenTextCodierung"))->actions().size(), 3);
    // The text bar has its own actions; the main bar's names stay with the main bar.
    QVERIFY(bar2.action(QStringLiteral("EditCut")) != Menueleiste1().action(QStringLiteral("EditCut")));
    // Looking the name up in the registry gives the main bar's action, though the text bar has an
    // item of that name too.
    QCOMPARE(
        MenuRegistry::instance().action(QStringLiteral("EditCut")), Menueleiste1().action(QStringLiteral("EditCut")));

    // No shortcut twice in the text bar.
    QSet<QString> seen;
    // Only entries with a shortcut take part; each notation string must appear once.
    for (const MenuItemSpec& s : items) {
        if (s.shortcut.isEmpty())
            continue;
        QVERIFY2(!seen.contains(s.shortcut), qPrintable(s.shortcut));
        seen.insert(s.shortcut);
    }
}

// Table notation: Cmd becomes Ctrl, Option becomes Alt+Shift, so "Option+S" is Alt+Shift+S; an
// empty notation gives an empty sequence.
void TestMenus::keySequences_data()
{
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QKeySequence>("expected");
    QTest::newRow("cmd") << "Cmd+N" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("cmd shift") << "Cmd+Shift+P" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    QTest::newRow("option") << "Option+S" << QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("comma key") << "Cmd+," << QKeySequence(Qt::CTRL | Qt::Key_Comma);
    QTest::newRow("none") << "" << QKeySequence();
}

void TestMenus::keySequences()
{
    QFETCH(QString, notation);
    QFETCH(QKeySequence, expected);
    QCOMPARE(MenuTables::keySequence(notation), expected);
}

void TestMenus::oneInstanceSharedByWindows()
{
    QCOMPARE(&Menueleiste1(), &Menueleiste1());
    FakeWindow chart({});
    FakeWindow entry({});
    QVERIFY(chart.menuBar() != entry.menuBar());
    QAction* verbund = Menueleiste1().action(QStringLiteral("ExtrasHsVergleich"));
    // Index 1 is the Extras menu in each window's own bar; both hold the same action, so checking
    // it shows in both.
    QVERIFY(chart.menuBar()->actions().at(1)->menu()->actions().contains(verbund));
    QVERIFY(entry.menuBar()->actions().at(1)->menu()->actions().contains(verbund));
    QVERIFY(verbund->isCheckable());
    QVERIFY(!verbund->isChecked());
    verbund->setChecked(true);
    QVERIFY(entry.menuBar()->actions().at(1)->menu()->actions().contains(verbund) && verbund->isChecked());
    // The action outlives the test, so its check mark is reset for later tests.
    verbund->setChecked(false);
}

void TestMenus::registryKnowsEveryItem()
{
    // Builds the main bar model before the registry is asked.
    Menueleiste1();
    for (const MenuItemSpec& s : MenuTables::menuleiste1())
        QCOMPARE(MenuRegistry::instance().action(s.name), Menueleiste1().action(s.name));
}

void TestMenus::frontWindowFirstThenApplication()
{
    FakeWindow chart({QStringLiteral("BearbeitenFensterschließen")});
    // The window serves the command and returns true, so the application handler of the same name
    // is not called.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("BearbeitenFensterschließen"), &chart));
    QCOMPARE(chart.received, QStringList {"BearbeitenFensterschließen"});
    QVERIFY(m_appCalls.isEmpty());

    // A window without a handler of that name passes it on to the application.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasEphemeride"), &chart));
    QCOMPARE(m_appCalls, QStringList {"ExtrasEphemeride"});

    // A window handler that returns false passes it on too.
    FakeWindow refusing({QStringLiteral("ExtrasEphemeride")}, {}, false);
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasEphemeride"), &refusing));
    QCOMPARE(m_appCalls.size(), 2);

    // No handler anywhere: nothing happens.
    QVERIFY(!MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasSeptar"), &refusing));
}

// The window serves nothing here, so the command passes on; it receives the name as dispatched
// with lower-case f, while the handler registered with capital F still runs.
void TestMenus::namesCompareWithoutCase()
{
    FakeWindow w({});
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageSeitenformat"), &w));
    QCOMPARE(m_appCalls, QStringList {"AblageSeitenFormat"});
    QCOMPARE(w.received, QStringList {"AblageSeitenformat"});
}

// AppQuit and itemQuit both go to the quit handler without reaching the window, though it serves
// AppQuit; triggering the action itself runs the handler a third time.
void TestMenus::quitAlwaysRunsTheQuitSequence()
{
    FakeWindow chart({QStringLiteral("AppQuit")});
    MenuDispatcher::instance().dispatch(QStringLiteral("AppQuit"), &chart);
    MenuDispatcher::instance().dispatch(QStringLiteral("itemQuit"), &chart);
    QCOMPARE(m_quits, 2);
    QVERIFY(chart.received.isEmpty());
    Menueleiste1().action(QStringLiteral("AppQuit"))->trigger();
    QCOMPARE(m_quits, 3);
}

void TestMenus::enablingOrder()
{
    MenuDispatcher& d = MenuDispatcher::instance();
    FakeWindow entry({}, {QStringLiteral("ExtrasShowHoroskop")});
    // Enabled states are set by updateMenuItems for a front window; this window disables
    // ExtrasShowHoroskop from its enableMenuItems.
    d.updateMenuItems(&entry);
    MenuBarModel& bar = Menueleiste1();
    // Auto-enable off, not enabled by the application.
    QVERIFY(!bar.action(QStringLiteral("AblageSichernInDatei"))->isEnabled());
    QVERIFY(!bar.action(QStringLiteral("AblageDrucken"))->isEnabled());
    // Auto-enable off, enabled by the application.
    QVERIFY(bar.action(QStringLiteral("AblageNeuesHoroskop"))->isEnabled());
    QVERIFY(bar.action(QStringLiteral("AblageSucheHoroskop"))->isEnabled());
    // The window has the last word.
    QVERIFY(!bar.action(QStringLiteral("ExtrasShowHoroskop"))->isEnabled());
    QVERIFY(bar.action(QStringLiteral("ExtrasEphemeride"))->isEnabled());

    FakeWindow chart({});
    d.updateMenuItems(&chart);
    // A window without disables leaves the item on; the previous window's disable does not carry
    // over.
    QVERIFY(bar.action(QStringLiteral("ExtrasShowHoroskop"))->isEnabled());
    // The window's set enables through the registry.
    AblageMenuEnable();
    QVERIFY(bar.action(QStringLiteral("AblageSichernInDatei"))->isEnabled());
    // The state set by AblageMenuEnable lasts only until the next update, which turns the item off
    // again for this window.
    d.updateMenuItems(&chart);
    QVERIFY(!bar.action(QStringLiteral("AblageSichernInDatei"))->isEnabled());
}

// ExtrasVerbund and EditPaste share Ctrl+V, ExtrasAusloesungen and EditSelectAll share Ctrl+A;
// after updateMenuItems only one of each pair holds the keys: the Extras item when the front
// window serves it, the editing item otherwise.
void TestMenus::sharedShortcutsFollowTheFrontWindow()
{
    MenuDispatcher& d = MenuDispatcher::instance();
    FakeWindow chart({QStringLiteral("ExtrasVerbund"), QStringLiteral("ExtrasAusloesungen")});
    d.updateMenuItems(&chart);
    QCOMPARE(shortcutText(QStringLiteral("ExtrasVerbund")), QStringLiteral("Ctrl+V"));
    QCOMPARE(shortcutText(QStringLiteral("EditPaste")), QString());
    QCOMPARE(shortcutText(QStringLiteral("ExtrasAusloesungen")), QStringLiteral("Ctrl+A"));
    QCOMPARE(shortcutText(QStringLiteral("EditSelectAll")), QString());

    FakeWindow entry({});
    d.updateMenuItems(&entry);
    QCOMPARE(shortcutText(QStringLiteral("ExtrasVerbund")), QString());
    QCOMPARE(shortcutText(QStringLiteral("EditPaste")), QStringLiteral("Ctrl+V"));
    QCOMPARE(shortcutText(QStringLiteral("ExtrasAusloesungen")), QString());
    QCOMPARE(shortcutText(QStringLiteral("EditSelectAll")), QStringLiteral("Ctrl+A"));
}

void TestMenus::shortcutKeysFire_data()
{
    QTest::addColumn<QString>("item");
    // Key and modifiers are kept as int columns and cast back when the row runs.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("ctrl+v verbund") << "ExtrasVerbund" << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("ctrl+a triggers") << "ExtrasAusloesungen" << int(Qt::Key_A) << int(Qt::ControlModifier);
    QTest::newRow("alt+shift+a equinox") << "ExtrasAequ" << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("alt+shift+s septar") << "ExtrasSeptar" << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("ctrl+h houses") << "ExtrasShowHSer" << int(Qt::Key_H) << int(Qt::ControlModifier);
}

void TestMenus::shortcutKeysFire()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FakeWindow chart({item});
    chart.show();
    chart.activateWindow();
    // Shortcuts fire only in the active window, so the test waits until it is.
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    // Gives the shared keys to the Extras items this window serves, as in
    // sharedShortcutsFollowTheFrontWindow.
    MenuDispatcher::instance().updateMenuItems(&chart);
    QTest::keyClick(&chart, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key press reached the window as exactly this one command.
    QCOMPARE(chart.received, QStringList {item});
}

void TestMenus::standardEditingActsOnFocusedField()
{
    FakeWindow entry({});
    auto* field = new QLineEdit(QStringLiteral("Wasserburg"), &entry);
    entry.setCentralWidget(field);
    entry.show();
    entry.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&entry));
    field->setFocus();
    // Clears the selection so select-all has something to prove.
    field->deselect();
    // Standard editing commands act on the focused field: select-all selects its text, clear
    // empties it and undo brings it back.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("EditSelectAll"), &entry));
    QCOMPARE(field->selectedText(), QStringLiteral("Wasserburg"));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("EditClear"), &entry));
    QCOMPARE(field->text(), QString());
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("EditUndo"), &entry));
    QCOMPARE(field->text(), QStringLiteral("Wasserburg"));
    // The window hears of the editing command as well.
    QCOMPARE(entry.received, (QStringList {"EditSelectAll", "EditClear", "EditUndo"}));
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
