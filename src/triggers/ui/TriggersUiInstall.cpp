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

namespace {

// The windows that take over from the chart window: birth data, the
// horoscope list, settings, ephemeris, table editor, text-info browser.
bool closesGroupFateWindows(int slot)
{
    switch (slot) {
    case WindowSlot::GebDaten:
    case WindowSlot::SucheHoroskop:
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
    // A window that takes over from the chart window closes the group-fate
    // texts as it opens.
    static QMetaObject::Connection takeOver;
    QObject::disconnect(takeOver);
    takeOver = QObject::connect(
        &chartEvents(), &ChartEvents::windowOpened, &windows, [w = QPointer<WindowRegistry>(&windows)](int slot) {
            if (w && closesGroupFateWindows(slot))
                chkGSPInfoOpen(*w);
        });
}

void chkGSPInfoOpen(WindowRegistry& windows)
{
    RegistryGroupFateWindows groupFate(windows);
    GroupFateTexts::chkGSPInfoOpen(groupFate);
}

}
