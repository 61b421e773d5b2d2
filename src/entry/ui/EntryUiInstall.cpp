#include "entry/ui/EntryUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "entry/ui/GebDaten.h"

#include <QPointer>

namespace EntryUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::GebDaten, [&ctx] { return new GebDaten(ctx); });
    const QPointer<WindowRegistry> windows = ctx.windows;
    // "Neues Horoskop": the birth-data window in front of the chart window
    // (made first when there is none); its opening presses the chart window's "Neu".
    MenuDispatcher::instance().setHandler(QStringLiteral("AblageNeuesHoroskop"), [windows] {
        if (!windows)
            return false;
        if (!windows->find(WindowSlot::Horoskop))
            windows->open(WindowSlot::Horoskop);
        return windows->open(WindowSlot::GebDaten) != nullptr;
    });
}

}
