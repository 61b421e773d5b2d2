/*
 * Registers the factory for the update window slot. Each window's Start button builds a
 * version-check attempt from the update-server preference, the current version, and the temp and
 * desktop paths. The attempt is also given a view lookup that resolves the window through the
 * registry at every step instead of keeping a pointer to it.
 */
#include "update/ui/UpdateUiInstall.h"

#include "app/AppContext.h"
#include "app/NamedStrings.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/PlatformPaths.h"
#include "update/UpdateFile.h"
#include "update/UpdateRules.h"
#include "update/VersionCheck.h"
#include "update/ui/UpdateWin.h"

#include <QCoreApplication>
#include <QPointer>

namespace UpdateUi {

namespace {

// Takes a QPointer, so a registry destroyed before the press or before a later step reads as null
// rather than dangling.
void startAttempt(QPointer<WindowRegistry> windows)
{
    versioncheck::Setup setup;
    setup.address = UpdateRules::descriptionAddress(AppContext::prefs().Value(QStringLiteral("UpdateServer")));
    setup.currentVersion = UpdateFile::currentVersion();
    setup.tempParent = PlatformPaths::temp();
    setup.desktop = PlatformPaths::desktop();
    // Yields nullptr once the registry is gone, so the attempt can run on without a view.
    setup.view = [windows]() -> UpdateView* {
        if (!windows)
            return nullptr;
        // The open window as it is (not raised at every step); a closed one anew.
        if (auto* open = windows->find<updateWin>(WindowSlot::UpdateWin))
            return open;
        return qobject_cast<updateWin*>(windows->open(WindowSlot::UpdateWin));
    };
    // The attempt is parented to the application, not to the window, so closing the window does
    // not destroy it, and no pointer to it is kept.
    auto* attempt = new versioncheck(std::move(setup), QCoreApplication::instance());
    attempt->checkVer(false);
}

}

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    const QPointer<WindowRegistry> windows = ctx.windows;
    ctx.windows->registerWindow(WindowSlot::UpdateWin, [windows] { return new updateWin([windows] { startAttempt(windows); }); });
}

}
