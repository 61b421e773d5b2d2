#include "entry/ui/EntryUiInstall.h"

#include "app/AppContext.h"

namespace EntryUi {

void install(AppContext& ctx)
{
    Q_UNUSED(ctx);
}

}
