/*
 * Creates each of the two shared menu bars on first use, with chosen commands and menu openings
 * sent to MenuDispatcher, and deletes both through a Qt post routine at shutdown.
 */
#include "app/ui/Menueleiste.h"

#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QCoreApplication>

namespace {

MenuBarModel* g_bar1 = nullptr;
MenuBarModel* g_bar2 = nullptr;

// Widgets must go before the application object; post routines run first in
// its destructor.
void deleteBars()
{
    if (g_bar1) {
        // Only the first bar's items were added to MenuRegistry, so only those are removed, and
        // this happens before their actions are deleted.
        for (const QString& name : g_bar1->names())
            MenuRegistry::instance().remove(name);
    }
    delete g_bar1;
    delete g_bar2;
    g_bar1 = nullptr;
    g_bar2 = nullptr;
}

MenuBarModel* makeBar(const QString& name, const QList<MenuItemSpec>& items)
{
    // The post routine is added once, by whichever bar is made first.
    static bool routineAdded = false;
    if (!routineAdded) {
        qAddPostRoutine(deleteBars);
        routineAdded = true;
    }
    auto* bar = new MenuBarModel(name, items);
    bar->onCommand = [](const QString& item) { MenuDispatcher::instance().dispatch(item); };
    bar->onAboutToShow = [] { MenuDispatcher::instance().updateMenuItems(); };
    return bar;
}

}

MenuBarModel& Menueleiste1()
{
    if (!g_bar1) {
        g_bar1 = makeBar(QStringLiteral("Menüleiste1"), MenuTables::menuleiste1());
        // Every name from checkableItems must be in the first bar's table, because action() is
        // used without a null check. The marks are set before the actions go to MenuRegistry.
        for (const QString& name : MenuTables::checkableItems())
            g_bar1->action(name)->setCheckable(true);
        for (const QString& name : g_bar1->names())
            MenuRegistry::instance().add(name, g_bar1->action(name));
    }
    return *g_bar1;
}

MenuBarModel& Menueleiste2()
{
    if (!g_bar2)
        g_bar2 = makeBar(QStringLiteral("Menüleiste2"), MenuTables::menuleiste2());
    return *g_bar2;
}
