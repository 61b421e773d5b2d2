#pragma once
// One menu bar built from its item table: the actions and menus exist once and
// every window that shows the bar gets a QMenuBar holding those same actions,
// so enabling, check marks and captions changed anywhere show everywhere.
// Every action and menu carries its item name as object name (separators too,
// which have no text). A checkable item's mark changes only when code sets it:
// a click does not flip it.

#include "app/MenuTables.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBarModel : public QObject {
    Q_OBJECT
public:
    MenuBarModel(const QString& barName, const QList<MenuItemSpec>& items, QObject* parent = nullptr);
    ~MenuBarModel() override;

    QString barName() const { return objectName(); }
    // The action of an item, found by name without regard to case; nullptr when unknown.
    QAction* action(const QString& name) const;
    // The popup of a menu title or submenu entry; nullptr otherwise.
    QMenu* menu(const QString& name) const;
    // The item names in table order (separators included).
    QStringList names() const;
    const MenuItemSpec* spec(const QString& name) const;

    // A new menu bar for `window` showing the shared menus (owned by the window).
    QMenuBar* createMenuBar(QWidget* window);

    // Each item enabled by its auto-enable flag; the caller then runs the
    // application's and the front window's enabling.
    void resetEnabled();

    // Puts a shared shortcut on the first item and takes it off the second.
    void moveShortcut(const QString& to, const QString& from);

    // Called with the canonical item name when an entry is chosen.
    std::function<void(const QString& name)> onCommand;
    // Called before a menu of this bar opens.
    std::function<void()> onAboutToShow;

private:
    QList<MenuItemSpec> m_items;
    QHash<QString, QAction*> m_actions; // key: lower-case name
    QHash<QString, QMenu*> m_menus; // key: lower-case name
    std::vector<std::unique_ptr<QMenu>> m_ownedMenus;
    QStringList m_topLevel;
};
