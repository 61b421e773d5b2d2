#include "db/ui/DbUiInstall.h"

#include "app/AppContext.h"
#include "db/ui/ProgressAnzeige1.h"

namespace DbUi {

void install(AppContext& ctx)
{
    Q_UNUSED(ctx);
    // Long database work (the first import, upgrades) shows its progress
    // window; each task makes its own, so no factory in the registry.
    ProgressAnzeige1::installAsProgressDisplay();
}

}
