#include "search/ui/SearchUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"
#include "search/ui/SaveHorDialog.h"
#include "search/ui/SucheHoroskop.h"
#include "search/ui/SucheSpezial.h"

#include <QAction>
#include <QPointer>

namespace SearchUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::SucheHoroskop, [&ctx] { return new SucheHoroskop(ctx); });
    ctx.windows->registerWindow(WindowSlot::SaveHorDialog, [&ctx] { return new SaveHorDialog(ctx); });
    ctx.windows->registerWindow(WindowSlot::SucheSpezial, [&ctx] { return new SucheSpezial(ctx); });
    const QPointer<WindowRegistry> windows = ctx.windows;
    // "Horoskope ...": closes an open list; else the list opens in chart mode
    // (no second chart), and the chart window's buttons follow that.
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageSucheHoroskop"), [windows] {
        if (!windows)
            return false;
        if (windows->find(WindowSlot::SucheHoroskop)) {
            windows->close(WindowSlot::SucheHoroskop);
            return true;
        }
        ChartState& s = m1();
        if (s.mode.Flg_Trans || s.mode.Flg_HsV) {
            s.mode.Flg_Trans = false;
            s.mode.Flg_HsV = false;
            if (QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasHsVergleich")))
                item->setChecked(false);
            emit chartEvents().displayChanged();
        }
        return windows->open(WindowSlot::SucheHoroskop) != nullptr;
    });
    // "SucheSpezial": the list first (its toggle follows the panel), then the
    // panel at its own stored place until the list moves.
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageSucheSpezial"), [windows] {
        if (!windows)
            return false;
        if (!windows->find(WindowSlot::SucheHoroskop) && !windows->open(WindowSlot::SucheHoroskop))
            return false;
        return windows->open(WindowSlot::SucheSpezial) != nullptr;
    });
}

}
