/*
 * Syncs the button at once, again on each change of the action, and after each click, which runs
 * the command or else triggers the action.
 */
#include "chart/window/ActionButton.h"

#include <QAction>
#include <QPointer>
#include <QToolButton>

namespace ActionButton {

void bind(QToolButton* button, QAction* action, std::function<void()> command)
{
    // A null button or action binds nothing, so the call is a no-op.
    if (!button || !action)
        return;
    button->setCheckable(true);
    // QPointer lets sync see that the button or action has been deleted, instead of touching a
    // destroyed object.
    const QPointer<QToolButton> b(button);
    const QPointer<QAction> a(action);
    const auto sync = [b, a] {
        if (!b || !a)
            return;
        b->setChecked(a->isChecked());
        b->setEnabled(a->isEnabled());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QToolButton::clicked, button, [a, sync, command = std::move(command)] {
        if (command)
            command();
        else if (a)
            a->trigger();
        sync(); // the button may be gone with its window: sync checks
    });
}

}
