/*
 * Registers factories for the three places windows; each lambda captures the context by reference,
 * so the context must outlive the registry's use of them.
 */
#include "places/ui/PlacesUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "places/ui/OrteFenster.h"
#include "places/ui/TZName.h"
#include "places/ui/ZZFenster.h"

namespace PlacesUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::OrteFenster, [&ctx] { return new OrteFenster(ctx); });
    // The zone-name window serves the open places window, as its child window.
    ctx.windows->registerWindow(WindowSlot::TZName, [&ctx]() -> AppWindow* {
        auto* places = ctx.windows->find<OrteFenster>(WindowSlot::OrteFenster);
        // With no places window open, the zone-name window is not created and the factory yields
        // null.
        if (!places)
            return nullptr;
        return new TZName(ctx, places, places);
    });
    ctx.windows->registerWindow(WindowSlot::ZZFenster, [&ctx] { return new ZZFenster(ctx); });
}

}
