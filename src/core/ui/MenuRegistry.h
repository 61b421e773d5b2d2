#pragma once
// Menu items reached by name. The application shell registers the actions of
// its menu bar under the item names ("AblageNeuesHoroskop", "ExtrasACUhr", ...);
// windows enable fixed sets of them before the menus are shown.
//
// The registry holds no ownership: an action deleted elsewhere simply drops out
// (look-ups then give nullptr), and enabling skips names that are not
// registered, so a window may enable its set before the menu bar exists.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;

class MenuRegistry {
public:
    MenuRegistry() = default;
    MenuRegistry(const MenuRegistry&) = delete;
    MenuRegistry& operator=(const MenuRegistry&) = delete;

    // The registry of the running program's menu bar.
    static MenuRegistry& instance();

    // Registers `action` under `name`, replacing an earlier action of that name.
    // A null action removes the name.
    void add(const QString& name, QAction* action);
    void remove(const QString& name);
    void clear();

    // The action registered under `name` (exact spelling), nullptr when there is
    // none or it has been deleted.
    QAction* action(const QString& name) const;
    QStringList names() const;

    // Enables every registered action of `names`; returns how many were found.
    int enable(const QStringList& names) const;

private:
    QHash<QString, QPointer<QAction>> m_actions;
};

// The item names enabled by AblageMenuEnable and EnableAllMenu1, in order.
QStringList ablageMenuItems();
QStringList allMenu1Items();

// Enable the file-menu set (chart, birth-data, ephemeris, places and zone
// windows) or the extras set (trigger dialog, data sheet, text window, transit
// search). Neither disables anything.
void AblageMenuEnable(const MenuRegistry& registry = MenuRegistry::instance());
void EnableAllMenu1(const MenuRegistry& registry = MenuRegistry::instance());
