/*
 * Turns an item table into one shared set of actions and popups. In table order, each entry with
 * no parent or with children becomes a menu and every other entry becomes an action; each is filed
 * under its lower-case name and added to its parent's popup. The popups are owned through unique
 * pointers and the plain actions by the model as their Qt parent. createMenuBar() only adds the
 * top-level menu actions to a new bar, so every bar shows the same objects.
 */
#include "app/ui/MenuBarModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
// NoRole for ordinary entries keeps Qt's text-based role guess from moving them to the application
// menu.
QAction::MenuRole roleOf(MenuItemSpec::Role role)
{
    switch (role) {
    case MenuItemSpec::Role::About:
        return QAction::ApplicationSpecificRole;
    case MenuItemSpec::Role::Preferences:
        return QAction::PreferencesRole;
    case MenuItemSpec::Role::Quit:
        return QAction::QuitRole;
    case MenuItemSpec::Role::Normal:
        break;
    }
    return QAction::NoRole;
}

// A linear scan that compares parent names exactly, with case.
bool hasChildren(const QList<MenuItemSpec>& items, const QString& name)
{
    for (const MenuItemSpec& s : items) {
        if (s.parent == name)
            return true;
    }
    return false;
}
}

MenuBarModel::MenuBarModel(const QString& barName, const QList<MenuItemSpec>& items, QObject* parent)
    : QObject(parent)
    , m_items(items)
{
    setObjectName(barName);
    for (const MenuItemSpec& s : m_items) {
        const QString key = s.name.toLower();
        // In builds without assertions, a duplicate name replaces the earlier entry in the hashes.
        Q_ASSERT(!m_actions.contains(key));
        QAction* a = nullptr;
        // A top-level entry is a menu even when it has no children.
        const bool isMenu = s.parent.isEmpty() || hasChildren(m_items, s.name);
        if (isMenu) {
            auto menu = std::make_unique<QMenu>(s.caption);
            menu->setObjectName(s.name);
            a = menu->menuAction();
            connect(menu.get(), &QMenu::aboutToShow, this, [this] {
                if (onAboutToShow)
                    onAboutToShow();
            });
            m_menus.insert(key, menu.get());
            m_ownedMenus.push_back(std::move(menu));
        } else {
            if (s.isSeparator()) {
                // A plain line: the "-" of the table is no caption.
                a = new QAction(this);
                a->setSeparator(true);
            } else {
                a = new QAction(s.caption, this);
                a->setShortcut(MenuTables::keySequence(s.shortcut));
                // Window shortcuts of a shared action fire in whichever window shows the bar.
                a->setShortcutContext(Qt::WindowShortcut);
                a->setMenuRole(roleOf(s.role));
                const QString name = s.name;
                // For example, clicking an unchecked item delivers checked as true; the mark is
                // set back to false and only the command may check it.
                connect(a, &QAction::triggered, this, [this, name, a](bool checked) {
                    // A checkable item's mark belongs to the window or mode it
                    // stands for: the click's own flip is taken back before the
                    // command runs, which then sets the mark when something opened.
                    if (a->isCheckable())
                        a->setChecked(!checked);
                    if (onCommand)
                        onCommand(name);
                });
            }
        }
        a->setObjectName(s.name);
        a->setEnabled(s.autoEnable);
        a->setVisible(true);
        m_actions.insert(key, a);

        if (s.parent.isEmpty()) {
            m_topLevel << s.name;
        } else {
            // If the parent is not yet in m_menus, the entry is left out of every popup, but its
            // action can still be found by name.
            QMenu* parentMenu = m_menus.value(s.parent.toLower());
            Q_ASSERT(parentMenu); // the table lists parents before their entries
            if (parentMenu)
                parentMenu->addAction(a);
        }
    }
}

MenuBarModel::~MenuBarModel() = default;

QAction* MenuBarModel::action(const QString& name) const
{
    return m_actions.value(name.toLower());
}

QMenu* MenuBarModel::menu(const QString& name) const
{
    return m_menus.value(name.toLower());
}

QStringList MenuBarModel::names() const
{
    QStringList n;
    for (const MenuItemSpec& s : m_items)
        n << s.name;
    return n;
}

// The pointer points into m_items, which nothing here changes after construction.
const MenuItemSpec* MenuBarModel::spec(const QString& name) const
{
    for (const MenuItemSpec& s : m_items) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QMenuBar* MenuBarModel::createMenuBar(QWidget* window)
{
    // The bar is a child of the window and goes with it, while the actions stay with the model.
    auto* bar = new QMenuBar(window);
    bar->setObjectName(objectName());
    for (const QString& name : std::as_const(m_topLevel))
        bar->addAction(m_actions.value(name.toLower()));
    return bar;
}

void MenuBarModel::resetEnabled()
{
    for (const MenuItemSpec& s : std::as_const(m_items)) {
        if (QAction* a = m_actions.value(s.name.toLower()))
            a->setEnabled(s.autoEnable);
    }
}

void MenuBarModel::moveShortcut(const QString& to, const QString& from)
{
    QAction* target = action(to);
    QAction* source = action(from);
    const MenuItemSpec* s = spec(to);
    if (!target || !source || !s)
        return;
    // The sequence comes from the target's table entry. The source loses its shortcut only when it
    // holds exactly that sequence, and any other shortcut it has stays.
    const QKeySequence seq = MenuTables::keySequence(s->shortcut);
    if (source->shortcut() == seq)
        source->setShortcut(QKeySequence());
    target->setShortcut(seq);
}
