#include "db/ui/DbUiInstall.h"

#include "app/AppContext.h"
#include "db/ui/ProgressAnzeige1.h"

namespace DbUi {

void install(AppContext& ctx)
{
    Q_UNUSED(ctx);
    ProgressAnzeige1::installAsProgressDisplay();
}

}
