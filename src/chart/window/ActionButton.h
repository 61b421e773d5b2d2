#pragma once
// A toolbar button bound to a shared checkable action (a window slot's action
// of the registry, or a display toggle): the button is pressed exactly while
// the action is checked and enabled exactly while it is enabled. A click runs
// `command` (empty: triggers the action); afterwards the button shows the
// action's mark again, so a click that changes nothing leaves it as it was.
//
// Unlike QToolButton::setDefaultAction the button keeps its own caption, help
// tag and font: the menu item sharing the action has its own texts.

#include <functional>

class QAction;
class QToolButton;

namespace ActionButton {
void bind(QToolButton* button, QAction* action, std::function<void()> command = {});
}
