#include "triggers/ui/TriggersUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "triggers/GroupFateTexts.h"
#include "triggers/ui/Ausloesungen.h"
#include "triggers/ui/GSPInfo.h"
#include "triggers/ui/GSPInfo2.h"
#include "triggers/ui/RegistryGroupFateWindows.h"

#include <QAction>

namespace TriggersUi {

namespace {

// The windows that take over from the chart window: birth data, settings,
// ephemeris, table editor, text-info browser. (The horoscope list closes them
// when it loads a chart, not when it opens.)
bool closesGroupFateWindows(int slot)
{
    switch (slot) {
    case WindowSlot::GebDaten:
    case WindowSlot::Einstellungen:
    case WindowSlot::Ephemeride2:
    case WindowSlot::Dateien:
    case WindowSlot::Info:
        return true;
    default:
        return false;
    }
}

}

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    WindowRegistry& windows = *ctx.windows;
    windows.registerWindow(WindowSlot::Ausloesungen, [&ctx] { return new Ausloesungen(ctx); });
    windows.registerWindow(WindowSlot::GSPInfo, [] { return new GSPInfo; });
    windows.registerWindow(WindowSlot::GSPInfo2, [] { return new GSPInfo2; });
    if (QAction* item = Menueleiste1().action(QStringLiteral("ExtrasAusloesungen")))
        windows.bindAction(WindowSlot::Ausloesungen, item, WindowRegistry::Mark::Window);

    // The rules live in one object of the registry; installed again (a reset
    // context), the earlier object and its connections go.
    const QString rulesName = QStringLiteral("triggersGroupFateRules");
    delete windows.findChild<QObject*>(rulesName, Qt::FindDirectChildrenOnly);
    auto* rules = new QObject(&windows);
    rules->setObjectName(rulesName);
    ChartEvents& events = ctx.events ? *ctx.events : chartEvents();
    ChartState* state = ctx.state ? ctx.state : &m1();
    QObject::connect(&events, &ChartEvents::agePointDrawn, rules, [&windows, state] {
        RegistryGroupFateWindows groupFate(windows);
        const TriggerState& t = state->trigger;
        GroupFateTexts::AuslTexte(t.aktuell[8], t.aktuell[9], groupFate);
    });
    // A window that takes over from the chart window closes the group-fate
    // texts as it opens.
    QObject::connect(&events, &ChartEvents::windowOpened, rules, [&windows](int slot) {
        if (closesGroupFateWindows(slot))
            chkGSPInfoOpen(windows);
    });
    // A stored chart about to replace the chart: its texts go with it (the
    // redraw after the load shows the new chart's).
    QObject::connect(&events, &ChartEvents::storedChartLoading, rules, [&windows] { chkGSPInfoOpen(windows); });
}

void chkGSPInfoOpen(WindowRegistry& windows)
{
    RegistryGroupFateWindows groupFate(windows);
    GroupFateTexts::chkGSPInfoOpen(groupFate);
}

}
