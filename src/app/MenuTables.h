#pragma once
// The item tables of the two menu bars: the main bar "Menüleiste1" (chart,
// birth-data and most other windows) and the text-window bar "Menüleiste2".
// Each row: item name (unique in its bar, the key for handlers and enabling),
// caption ("&" before the access letter, "-" for a separator), shortcut in the
// notation "Cmd+Shift+P" / "Option+S", parent item name (empty: the bar), the
// auto-enable flag and the platform role of the entry.

#include <QKeySequence>
#include <QList>
#include <QString>

struct MenuItemSpec {
    enum class Role { Normal, About, Preferences, Quit };
    QString name;
    QString caption;
    QString shortcut;
    QString parent;
    bool autoEnable = true;
    Role role = Role::Normal;
    bool isSeparator() const { return caption == QLatin1String("-"); }
};

namespace MenuTables {

const QList<MenuItemSpec>& menuleiste1();
const QList<MenuItemSpec>& menuleiste2();

// "Cmd" is the Control key here and "Option" is Alt+Shift: Alt with a letter
// alone opens the menu of that access letter ("&Ablage" on Alt+A, so
// "Option+A" could never reach its entry). "Shift" stays; "Cmd+," is Control
// and comma. An empty text gives an empty sequence.
QKeySequence keySequence(const QString& notation);

// Pairs of items that carry the same shortcut in the main bar: the first of each
// pair is a chart command, the second the standard editing entry.
struct SharedShortcut {
    QString chartItem;
    QString editItem;
};
const QList<SharedShortcut>& sharedShortcuts();

// The items of the main bar that show a check mark while their window is open
// or their mode is on (none is checked when the bar is built).
QStringList checkableItems();

// The items the application itself enables before every menu update.
QStringList applicationEnabledItems();

}
