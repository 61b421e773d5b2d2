/*
 * Serves one accessor table per run, a function-local static, and finds or closes companion
 * windows through their slots in the registry.
 */
#include "chart/window/ChartCompanionWindows.h"

#include "core/ChartState.h"

#include <QWidget>

ChartCompanionWindows& chartCompanionWindows()
{
    static ChartCompanionWindows windows;
    return windows;
}

QWidget* companionWindow(int slot)
{
    const WindowState& ws = m1().windows;
    // An open slot holding no QWidget also gives nullptr.
    return ws.isOpen(slot) ? qobject_cast<QWidget*>(ws.Fenster[size_t(slot)].data()) : nullptr;
}

bool closeCompanionWindow(int slot)
{
    QWidget* w = companionWindow(slot);
    if (!w)
        return false;
    w->close();
    return true;
}
