#pragma once
// Carries a chosen menu entry to its handler and keeps the entries' enabled
// state current.
//
// dispatch(name):
//   - "Beenden" (AppQuit, itemQuit) always runs the application's quit sequence;
//   - the standard editing entries act on the focused text field of the front
//     window (undo, cut, copy, paste, select all, delete), then the window hears
//     of it (a text window marks its text as changed);
//   - otherwise the front window's menuAction() is asked first, and when it has
//     no handler or returns false, the application's handler of that name.
//   Names compare without regard to case.
// updateMenuItems(): each item enabled by its auto-enable flag, then the
//   application's items, then the front window's enableMenuItems(), and last
//   the window registry disables the items of windows not built and the items
//   that need an application handler are disabled without one; the shared
//   shortcuts (Ctrl+V, Ctrl+A) go to the chart command when the front window
//   serves it, else to the editing entry.

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class WindowRegistry;

class MenuDispatcher {
public:
    using Handler = std::function<bool()>;

    static MenuDispatcher& instance();

    // The application's "_<name>_Action"; an empty handler removes it.
    void setHandler(const QString& itemName, Handler handler);
    bool hasHandler(const QString& itemName) const;

    // Runs the quit sequence (set by the application object).
    std::function<void()> quitHandler;

    // The registry whose window items have the last word on enabling.
    void setWindowRegistry(WindowRegistry* windows);
    // Items that only the application's handler carries out (no window
    // serves them): disabled while no handler is set for them.
    void requireHandler(const QString& itemName);

    // True when a handler (window, application or the standard editing) took it.
    bool dispatch(const QString& itemName, QWidget* front = nullptr);
    void updateMenuItems(QWidget* front = nullptr);

    // The active window, else the first visible ordinary window.
    static QWidget* frontWindow();
    static bool isStandardEditItem(const QString& itemName);

private:
    MenuDispatcher() = default;
    bool runStandardEdit(const QString& itemName);
    QHash<QString, Handler> m_handlers; // key: lower-case name
    QStringList m_needHandler;
    QPointer<WindowRegistry> m_windows;
};
