#pragma once
// What a window offers the menu bars. A window class inherits this next to its
// Qt base; the menu dispatch finds it on the front window with dynamic_cast.
//
//   menuAction(name)        the window's "_<name>_Action": true when handled; false
//                           (the default, or no window) passes the command to the
//                           application
//   handlesMenuAction(name) true for the items the window serves; decides which of
//                           two items sharing a shortcut gets it while the window
//                           is in front
//   enableMenuItems()       runs after the application's enabling and has the last
//                           word (enable or disable items through MenuRegistry or
//                           the bar's action())
//
// Item names arrive exactly as the bar spells them ("AblageSeitenformat").

#include <QString>

class MenuCommandTarget {
public:
    virtual ~MenuCommandTarget() = default;
    virtual bool menuAction(const QString& itemName)
    {
        Q_UNUSED(itemName);
        return false;
    }
    virtual bool handlesMenuAction(const QString& itemName) const
    {
        Q_UNUSED(itemName);
        return false;
    }
    virtual void enableMenuItems() { }
};
