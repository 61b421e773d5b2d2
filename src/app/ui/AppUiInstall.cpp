#include "app/ui/AppUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"

namespace AppUi {

void install(AppContext& ctx)
{
    Q_UNUSED(ctx);
}

}
