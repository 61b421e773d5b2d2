#pragma once
// Opens, finds and closes the program's windows by registry slot (WindowSlot).
// Each library registers the factories of its windows once, in its
// install(AppContext&); a slot without a factory has no window yet.
//
// Every slot has one checkable QAction, shared by its menu item and its toolbar
// button (bindAction() makes an existing menu action the slot's action;
// QToolButton::setDefaultAction() binds a button), so the check mark, the
// pressed state and the slot cannot disagree:
//   - checked == the slot's window is open; the mark follows
//     chartEvents().windowOpened/windowClosed, or setModeMark() for an item
//     whose mark shows a mode instead of a window;
//   - triggering it opens the window, or closes it when it is open; it never
//     flips its own mark (a click that opens nothing leaves the mark);
//   - disabled while the slot has no factory (updateEnabled(), also run by
//     the menu update).
// A slot may keep a command instead of open/close (setCommand), e.g. the menu
// item that also presses a button of the chart window; the mark rules stay.

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class AppWindow;
class QAction;

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<AppWindow*()>;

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
    // Closes the window of the slot; true when it closed (or none was open).
    bool close(int slot);

    // The slot's shared action (made on first use unless bound).
    QAction* action(int slot);
    // Makes `action` (a menu item) the slot's action: checkable, its mark and
    // enabling kept by the registry, its trigger opening/closing the window.
    void bindAction(int slot, QAction* action);
    // What triggering the slot's action does instead of open/close.
    void setCommand(int slot, std::function<void()> command);
    // For an action whose mark shows a mode: the mark is `on` from now on
    // (until the next setModeMark, or the slot's window opens or closes).
    void setModeMark(int slot, bool on);

    // Disables the action of every slot without a factory (and enables the
    // others' when `enableRegistered`).
    void updateEnabled(bool enableRegistered = false);

    // Forgets every factory, command and bound action (tests).
    void clear();

private:
    void onTriggered(int slot);
    void setMark(int slot, bool on);

    QHash<int, Factory> m_factories;
    QHash<int, std::function<void()>> m_commands;
    QHash<int, QPointer<QAction>> m_actions;
    QHash<int, bool> m_marks;
};
