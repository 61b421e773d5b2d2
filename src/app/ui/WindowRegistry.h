#pragma once
// Opens, finds and closes the program's windows by registry slot (WindowSlot).
// Each library registers the factories of its windows once, in its
// install(AppContext&); a slot without a factory has no window yet.
//
// Every slot has one checkable QAction, shared by its menu item and its toolbar
// button (QToolButton::setDefaultAction), so the check mark, the pressed state
// and the slot cannot disagree:
//   - checked == the slot's window is open: the mark follows
//     chartEvents().windowOpened/windowClosed and nothing else;
//   - disabled while the slot has no factory (updateEnabled(), which the menu
//     update runs after every other enabling);
//   - it never flips its own mark: a click that opens nothing leaves it.
// AppUi::install makes the items of the main menu bar the actions of their
// slots (bindAction); the menu dispatch then carries their command (front
// window first, then the application's handler, by default toggle()). A slot
// without a menu item gets an action of the registry's own, whose trigger runs
// toggle().
//
// Items that open a window but show a mode as their mark (Septar, equinox,
// planet on an angle) are bound with Mark::Mode: their enabling follows the
// slot, their mark is set by whoever switches the mode. Items bound with
// Mark::None are only enabled and disabled.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class AppWindow;
class QAction;

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<AppWindow*()>;
    enum class Mark { Window, Mode, None };

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    // The factory makes the window (not shown); an empty factory removes it.
    void registerWindow(int slot, Factory factory);
    bool isRegistered(int slot) const;

    // The open window, raised; else a new one, shown. nullptr without a factory.
    AppWindow* open(int slot);
    // The window of the slot (made, not yet destroyed), or nullptr.
    AppWindow* find(int slot) const;
    template <class T> T* find(int slot) const { return qobject_cast<T*>(find(slot)); }
    // Closes the window in the slot (any widget there, as windows not yet on
    // AppWindow register too); true when it is closed now (or none was open).
    bool close(int slot);
    // Closes the open window, else opens one.
    void toggle(int slot);

    // The slot's shared action: the bound menu item with Mark::Window, else
    // an action of the registry's own (made on first use).
    QAction* action(int slot);
    // Makes `action` an action of the slot (see above). An action is bound to
    // one slot; binding it again moves it.
    void bindAction(int slot, QAction* action, Mark mark = Mark::Window);
    // The mark of the slot's Mark::Mode actions.
    void setModeMark(int slot, bool on);

    // Disables every bound action whose slot has no factory.
    void updateEnabled();

    // Forgets every factory and binding (tests); open windows stay open.
    void clear();

private:
    struct Binding {
        QPointer<QAction> action;
        int slot;
        Mark mark;
        bool own;
    };
    void setWindowMark(int slot, bool on);

    QHash<int, Factory> m_factories;
    QList<Binding> m_bindings;
};
