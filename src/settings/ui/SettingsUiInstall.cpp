#include "settings/ui/SettingsUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "settings/ui/Einstellungen.h"

#include <QPointer>

namespace SettingsUi {

void install(AppContext& ctx, const Hooks& hooks)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::Einstellungen, [&ctx, hooks] { return new Einstellungen(ctx, hooks); });
    // "Einstellungen...": the window, made when none is open, else brought to
    // the front with what was typed so far.
    MenuDispatcher::instance().setHandler(
        QStringLiteral("AppEinstellungen"), [windows = QPointer<WindowRegistry>(ctx.windows)] {
            return windows && windows->open(WindowSlot::Einstellungen) != nullptr;
        });
}

}
