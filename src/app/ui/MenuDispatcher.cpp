/*
 * Routes a chosen item name. The name is first mapped to its table spelling and quit goes straight
 * to quitHandler. Editing items go to the focused text widget and then to the front window, and
 * other items go to the front window's menuAction() before the application's handler table. After
 * every command except quit, updateMenuItems() recomputes enabling in a fixed order, so later
 * steps override earlier ones. The front window is the active window, or else the first visible
 * ordinary top-level window.
 */
#include "app/ui/MenuDispatcher.h"

#include "app/MenuTables.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuCommandTarget.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// The MenuCommandTarget is looked up on the top-level window of the widget passed, so a child
// widget also finds its window.
MenuCommandTarget* targetOf(QWidget* w)
{
    return w ? dynamic_cast<MenuCommandTarget*>(w->window()) : nullptr;
}

bool isOrdinaryWindow(const QWidget* w)
{
    // Only visible top-level widgets of window or dialog type count, which leaves out popups, tool
    // tips and similar windows.
    if (!w || !w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// "EditClear": removes the selected text (a line edit without selection
// deletes the character right of the cursor).
void editClear(QLineEdit* e)
{
    e->del();
}

template <class Edit> void editClear(Edit* e)
{
    // Without a selection nothing is removed.
    e->textCursor().removeSelectedText();
}

template <class Edit> bool editWidget(Edit* e, const QString& item)
{
    // Names are compared exactly here; dispatch() passes the table spelling, so the case is
    // already settled.
    if (item == QLatin1String("EditUndo"))
        e->undo();
    else if (item == QLatin1String("EditCut"))
        e->cut();
    else if (item == QLatin1String("EditCopy"))
        e->copy();
    else if (item == QLatin1String("EditPaste"))
        e->paste();
    else if (item == QLatin1String("EditSelectAll"))
        e->selectAll();
    else if (item == QLatin1String("EditClear"))
        editClear(e);
    else
        return false;
    return true;
}

QString canonicalName(const QString& name)
{
    // The first table entry that matches without regard to case gives the spelling. An unknown
    // name comes back unchanged, so it still reaches the handler lookup.
    for (const auto* table : {&MenuTables::menuleiste1(), &MenuTables::menuleiste2()}) {
        for (const MenuItemSpec& s : *table) {
            if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                return s.name;
        }
    }
    return name;
}

}

MenuDispatcher& MenuDispatcher::instance()
{
    static MenuDispatcher d;
    return d;
}

void MenuDispatcher::setHandler(const QString& itemName, Handler handler)
{
    // Keys are lower case, so a handler set for "EditCopy" and one set for "editcopy" share the
    // same entry.
    if (handler)
        m_handlers.insert(itemName.toLower(), std::move(handler));
    else
        m_handlers.remove(itemName.toLower());
}

void MenuDispatcher::setWindowRegistry(WindowRegistry* windows)
{
    m_windows = windows;
}

bool MenuDispatcher::hasHandler(const QString& itemName) const
{
    return m_handlers.contains(itemName.toLower());
}

bool MenuDispatcher::isStandardEditItem(const QString& itemName)
{
    static const QStringList items {QStringLiteral("EditUndo"), QStringLiteral("EditCut"), QStringLiteral("EditCopy"),
        QStringLiteral("EditPaste"), QStringLiteral("EditSelectAll"), QStringLiteral("EditClear")};
    return items.contains(itemName, Qt::CaseInsensitive);
}

QWidget* MenuDispatcher::frontWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (isOrdinaryWindow(active))
        return active;
    // When the active window is missing or not ordinary, the scan takes the first match in the
    // order QApplication returns the top-level widgets.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (isOrdinaryWindow(w))
            return w;
    }
    return nullptr;
}

bool MenuDispatcher::runStandardEdit(const QString& item)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return editWidget(line, item);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        // A spin box is edited through its inner line edit; without one, the command counts as not
        // handled.
        if (QLineEdit* line = spin->findChild<QLineEdit*>())
            return editWidget(line, item);
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return editWidget(text, item);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return editWidget(plain, item);
    return false;
}

bool MenuDispatcher::dispatch(const QString& itemName, QWidget* front)
{
    const QString name = canonicalName(itemName);
    // Quit returns true even when no quitHandler is set, and it skips the enabling update.
    if (name == QLatin1String("AppQuit") || name == QLatin1String("itemQuit")) {
        if (quitHandler)
            quitHandler();
        return true;
    }
    if (!front)
        front = frontWindow();
    MenuCommandTarget* target = targetOf(front);

    bool handled = false;
    if (isStandardEditItem(name)) {
        handled = runStandardEdit(name);
        if (target)
            handled = target->menuAction(name) || handled;
    } else if (target && target->menuAction(name)) {
        handled = true;
    } else if (const auto it = m_handlers.constFind(name.toLower()); it != m_handlers.constEnd()) {
        handled = (*it)();
    }
    // The update finds the front window again instead of using front.
    updateMenuItems();
    return handled;
}

void MenuDispatcher::updateMenuItems(QWidget* front)
{
    if (!front)
        front = frontWindow();
    MenuCommandTarget* target = targetOf(front);

    MenuBarModel& bar1 = Menueleiste1();
    MenuBarModel& bar2 = Menueleiste2();
    bar1.resetEnabled();
    bar2.resetEnabled();
    // The application's items are switched on in the first bar only. This comes after the reset
    // and before the window's enabling, which can still turn them off.
    for (const QString& name : MenuTables::applicationEnabledItems()) {
        if (QAction* a = bar1.action(name))
            a->setEnabled(true);
    }
    // A text field in front takes the standard editing keys.
    for (const MenuTables::SharedShortcut& pair : MenuTables::sharedShortcuts()) {
        if (target && target->handlesMenuAction(pair.chartItem))
            bar1.moveShortcut(pair.chartItem, pair.editItem);
        else
            bar1.moveShortcut(pair.editItem, pair.chartItem);
    }
    if (target)
        target->enableMenuItems();
    if (m_windows)
        m_windows->updateEnabled();
    // This runs last, so no earlier step can leave an item enabled while it still lacks its
    // application handler.
    for (const QString& name : std::as_const(m_needHandler)) {
        if (!hasHandler(name)) {
            for (MenuBarModel* bar : {&bar1, &bar2})
                if (QAction* a = bar->action(name))
                    a->setEnabled(false);
        }
    }
}

void MenuDispatcher::requireHandler(const QString& itemName)
{
    // Duplicates are skipped without regard to case, and the first spelling given is kept.
    if (!m_needHandler.contains(itemName, Qt::CaseInsensitive))
        m_needHandler.append(itemName);
}
