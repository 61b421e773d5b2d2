#include "places/ui/PlacesUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "places/ui/OrteFenster.h"

namespace PlacesUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::OrteFenster, [&ctx] { return new OrteFenster(ctx); });
}

}
