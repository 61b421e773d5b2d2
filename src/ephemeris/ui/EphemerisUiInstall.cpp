/*
 * Registers the ephemeris window's factory and the print producer of its graph page. Any platform
 * service the caller left unset gets a default from the primary screen or the clock.
 */
#include "ephemeris/ui/EphemerisUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartState.h"
#include "engine/AcClock.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace EphemerisUi {

void install(AppContext& ctx, EphemerisWindowServices services)
{
    Q_ASSERT(ctx.windows);
    if (!services.availableGeometry) {
        services.availableGeometry = [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen it assumes a 1600 × 1000 area.
            return screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
        };
    }
    if (!services.screenHeight) {
        services.screenHeight = [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? screen->geometry().height() : 1000;
        };
    }
    if (!services.runAcUhr) {
        // The App is held weakly, so the closure falls back to the clock instance once the App is
        // gone or has no hook.
        services.runAcUhr = [app = QPointer<App>(ctx.app)] {
            if (app && app->runAcUhr)
                app->runAcUhr();
            else
                AcClock::instance().RunACUhr();
        };
    }
    // Each window gets its own copy of the services; ctx is held by reference and must outlive the
    // registry.
    ctx.windows->registerWindow(WindowSlot::Ephemeride2, [&ctx, services] { return new Ephemeride2(ctx, services); });
    // The graph page of the open window, for the print path.
    PrintProducers::add(QString::fromLatin1(Ephemeride2::kPrintKind),
        [windows = QPointer<WindowRegistry>(ctx.windows)](PagePictures& pictures, double prtscale) {
            // Produces nothing, and returns false, when the registry is gone or no ephemeris
            // window is open.
            const Ephemeride2* w = windows ? windows->find<Ephemeride2>(WindowSlot::Ephemeride2) : nullptr;
            return w && w->producePage(pictures, prtscale);
        });
}

}
