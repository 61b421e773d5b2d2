/*
 * Adapts the WindowRegistry to the GroupFateWindows interface: it answers whether a slot is open,
 * writes text into a slot's window (opening it if needed) and closes slots. It is used briefly
 * around each GroupFateTexts call.
 */
#include "triggers/ui/RegistryGroupFateWindows.h"

#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "triggers/ui/GroupFateWindow.h"

#include <QApplication>
#include <QPointer>

RegistryGroupFateWindows::RegistryGroupFateWindows(WindowRegistry& windows)
    : m_windows(windows)
{
}

bool RegistryGroupFateWindows::isOpen(int slot) const
{
    return m1().windows.isOpen(slot);
}

void RegistryGroupFateWindows::setText(int slot, const QString& text)
{
    auto* window = m_windows.find<GroupFateWindow>(slot);
    if (!window) {
        // The window that had focus is held through a QPointer, so it is reactivated only if it
        // still exists after the new window opens.
        const QPointer<QWidget> active = QApplication::activeWindow();
        window = qobject_cast<GroupFateWindow*>(m_windows.open(slot));
        if (active)
            active->activateWindow();
    }
    // Null when the registry could not open the slot or its window is not a GroupFateWindow; the
    // text is then dropped.
    if (window)
        window->setGroupFateText(text);
}

void RegistryGroupFateWindows::close(int slot)
{
    m_windows.close(slot);
}
