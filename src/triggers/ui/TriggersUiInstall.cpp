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
#include <QPointer>

namespace TriggersUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    WindowRegistry& windows = *ctx.windows;
    windows.registerWindow(WindowSlot::Ausloesungen, [&ctx] { return new Ausloesungen(ctx); });
    windows.registerWindow(WindowSlot::GSPInfo, [] { return new GSPInfo; });
    windows.registerWindow(WindowSlot::GSPInfo2, [] { return new GSPInfo2; });
    if (QAction* item = Menueleiste1().action(QStringLiteral("ExtrasAusloesungen")))
        windows.bindAction(WindowSlot::Ausloesungen, item, WindowRegistry::Mark::Window);

    // One connection for the run, also when a test installs again.
    static QMetaObject::Connection drawn;
    QObject::disconnect(drawn);
    drawn = QObject::connect(
        &chartEvents(), &ChartEvents::agePointDrawn, &windows, [w = QPointer<WindowRegistry>(&windows)] {
            if (!w)
                return;
            RegistryGroupFateWindows groupFate(*w);
            const TriggerState& t = m1().trigger;
            GroupFateTexts::AuslTexte(t.aktuell[8], t.aktuell[9], groupFate);
        });
    // The windows that take over from the chart window (ephemeris, table
    // editor, text-info browser) close the group-fate texts as they open.
    static QMetaObject::Connection takeOver;
    QObject::disconnect(takeOver);
    takeOver = QObject::connect(
        &chartEvents(), &ChartEvents::windowOpened, &windows, [w = QPointer<WindowRegistry>(&windows)](int slot) {
            if (w && (slot == WindowSlot::Ephemeride2 || slot == WindowSlot::Dateien || slot == WindowSlot::Info))
                chkGSPInfoOpen(*w);
        });
}

void chkGSPInfoOpen(WindowRegistry& windows)
{
    RegistryGroupFateWindows groupFate(windows);
    GroupFateTexts::chkGSPInfoOpen(groupFate);
}

}
