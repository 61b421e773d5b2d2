/*
 * Installs the derived-chart modes for a window registry. It finds or makes one DerivedModes
 * controller as a direct child of the registry and gives it a runner that recomputes the chart in
 * the Horoskop slot. From the kModes table it makes one checkable action per mode and sets a menu
 * handler that opens each mode's dialog. It also registers the dialog factories for the four
 * slots. An action's check mark follows the controller's shownChanged signal, not the click
 * itself.
 */
#include "derived/ui/DerivedUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/ChartCompanions.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "derived/DerivedModes.h"
#include "derived/ui/Aequinox.h"
#include "derived/ui/Pl2MC.h"
#include "derived/ui/Septar.h"
#include "derived/ui/Stepping1.h"

#include <QAction>
#include <QPointer>

namespace DerivedUi {

namespace {

// One row per mode: the mode, its action name, its menu item name and the window slot of its
// dialog.
struct ModeItem {
    DerivedMode mode;
    const char* action; // the toolbar toggle's name
    const char* menuItem;
    int slot;
};
// Stepping1 has no row, so it gets a window factory but no mode action or menu handler.
constexpr ModeItem kModes[] = {
    {DerivedMode::Septar, "BBSept", "ExtrasSeptar", WindowSlot::Septar},
    {DerivedMode::Aequinox, "BBAequ", "ExtrasAequ", WindowSlot::Aequinox},
    {DerivedMode::PlMC, "BBPlMC", "ExtrasPlMC", WindowSlot::Pl2MC},
};

// The mode's action: checked == Shown. A click (trigger) takes its own flip
// back and runs the press or release; the controller sets the mark.
QAction* modeAction(DerivedModes& modes, WindowRegistry& windows, const ModeItem& item)
{
    const QString name = QString::fromLatin1(item.action);
    // A second call for the same controller returns the action made before, so its connections are
    // not made twice.
    auto* a = modes.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    if (a)
        return a;
    a = new QAction(&modes);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(modes.isShown(item.mode));
    a->setEnabled(DerivedModes::radixAvailable());
    const DerivedMode mode = item.mode;
    const int slot = item.slot;
    QPointer<WindowRegistry> w(&windows);
    // The action is a child of the controller, so it never outlives the captured reference.
    QObject::connect(a, &QAction::triggered, &modes, [a, &modes, mode] {
        a->setChecked(modes.isShown(mode));
        modes.click(mode);
    });
    // shownChanged carries every mode, so other modes are filtered out; the QPointer turns null
    // once the registry is gone, and then only the check mark is updated.
    QObject::connect(&modes, &DerivedModes::shownChanged, a, [a, mode, slot, w](DerivedMode m, bool shown) {
        if (m != mode)
            return;
        a->setChecked(shown);
        if (w)
            w->setModeMark(slot, shown);
    });
    QObject::connect(&modes, &DerivedModes::availabilityChanged, a, &QAction::setEnabled);
    return a;
}

}

DerivedModes& modes(WindowRegistry& windows)
{
    // An empty name matches any object name; only direct children are searched.
    auto* m = windows.findChild<DerivedModes*>(QString(), Qt::FindDirectChildrenOnly);
    if (!m) {
        m = new DerivedModes(&windows);
        DerivedModes::Runners runners;
        QPointer<WindowRegistry> w(&windows);
        runners.calcAktp = [w] {
            // Nothing runs when the registry is gone or the Horoskop slot holds no
            // ChartWindowControl.
            if (auto* chart = dynamic_cast<ChartWindowControl*>(w ? w->find(WindowSlot::Horoskop) : nullptr))
                chart->Calc_Aktp();
        };
        m->setRunners(runners);
    }
    return *m;
}

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    WindowRegistry& windows = *ctx.windows;
    // Installed again (a reset context): the modes start Off.
    delete windows.findChild<DerivedModes*>(QString(), Qt::FindDirectChildrenOnly);
    // Deleting the old controller also deleted its child actions, so modeAction makes new ones
    // bound to this controller.
    DerivedModes& m = modes(windows);
    for (const ModeItem& item : kModes)
        ctx.actions.insert(QString::fromLatin1(item.action), modeAction(m, windows, item));

    // The factories keep a reference to the controller, which the registry owns as its child.
    windows.registerWindow(WindowSlot::Septar, [&m]() -> AppWindow* { return new Septar(m); });
    windows.registerWindow(WindowSlot::Aequinox, [&m]() -> AppWindow* { return new Aequinox(m); });
    windows.registerWindow(WindowSlot::Pl2MC, [&m]() -> AppWindow* { return new Pl2MC(m); });
    windows.registerWindow(WindowSlot::Stepping1, []() -> AppWindow* { return new Stepping1(); });

    // The menu items open their dialogs also while the chart window is not in front.
    QPointer<WindowRegistry> w(&windows);
    for (const ModeItem& item : kModes) {
        if (!windows.isRegistered(item.slot))
            continue;
        MenuDispatcher::instance().setHandler(QString::fromLatin1(item.menuItem), [w, slot = item.slot] {
            if (w)
                w->open(slot);
            return true;
        });
    }
}

}
