/*
 * Registers the table editor's window, hooks both AAF menu commands to AafCommands acting on the
 * front window, then refreshes the menu items. `ctx` is captured by reference, so it must outlive
 * the handlers.
 */
#include "tables/ui/TablesUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "tables/ui/AafCommands.h"
#include "tables/ui/Dateien.h"

#include <QPointer>

namespace TablesUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    const QPointer<WindowRegistry> windows = ctx.windows;
    registerTableEditor(ctx);
    MenuDispatcher& d = MenuDispatcher::instance();
    d.setHandler(QStringLiteral("AblageAAFsichern"),
        [&ctx] { return AafCommands::AAF_Save(ctx.dialogs, MenuDispatcher::frontWindow()); });
    // The registry is held weakly: once it is gone, the read command does nothing and returns
    // false.
    d.setHandler(QStringLiteral("AblageAAFlesen"), [&ctx, windows] {
        return windows && AafCommands::AAF_Read(ctx.dialogs, *windows, MenuDispatcher::frontWindow());
    });
    d.updateMenuItems();
}

}
