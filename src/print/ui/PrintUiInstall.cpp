/*
 * Wires the print windows and the print path into the application. install must run once
 * ctx.windows is set: the window factories, the print opener and the menu handler all rely on it.
 * The factories capture `ctx` by reference, so the AppContext must outlive the registry.
 */
#include "print/ui/PrintUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/PrintBackend.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartState.h"
#include "print/DataSheet.h"
#include "print/ui/DataSheetPage.h"
#include "print/ui/HorDaten.h"
#include "print/ui/Koordinaten.h"
#include "print/ui/PrintSession.h"
#include "print/ui/Vorschau.h"
#include "print/ui/Wraster.h"

namespace PrintUi {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    WindowRegistry* windows = ctx.windows;
    windows->registerWindow(WindowSlot::Vorschau, [&ctx]() -> AppWindow* { return new Vorschau(ctx); });
    windows->registerWindow(WindowSlot::Wraster, [&ctx]() -> AppWindow* { return new Wraster(ctx); });
    windows->registerWindow(WindowSlot::Koordinaten, []() -> AppWindow* { return new Koordinaten(); });
    windows->registerWindow(WindowSlot::HorDaten, [&ctx]() -> AppWindow* { return new HorDaten(ctx); });

    // The data sheet as a print kind, drawn from the chart state of the moment.
    PrintProducers::add(QStringLiteral("hordaten"), [](PagePictures& pictures, double prtscale) {
        // The drawer reads m1() when the page is composed, not when it is registered, and always
        // reports success.
        return PrintProducers::appendPair(pictures, DataSheet::kPageSize, prtscale, [prtscale](Graphics& g) {
            DataSheetPage::draw(g, m1(), prtscale);
            return true;
        });
    });

    // The print windows show at once; a job without pictures has its page
    // composed once the preview has painted (Wraster::startJob).
    PrintProducers::setOpener([windows](PrintJob job) {
        ChartState& st = m1();
        // A zero printable height or width means no page setup has been read yet; without one the
        // preview could not size itself to the printable area.
        if (st.print.DruckseiteH == 0 || st.print.DruckseiteW == 0)
            PrintSetup::DialogSeitenFormat();
        // The job is installed before the settings window opens, because its showEvent and
        // startJob read the session.
        PrintSession::instance().start(std::move(job));
        auto* settings = qobject_cast<Wraster*>(windows->open(WindowSlot::Wraster));
        // When the window cannot be opened, false goes back to the caller of PrintProducers::open.
        if (!settings)
            return false;
        settings->startJob();
        return true;
    });

    MenuDispatcher::instance().setHandler(QStringLiteral("AblageSeitenformat"), [] {
        PrintSetup::DialogSeitenFormat();
        PrintSetup::DoPageSetupDialog(MenuDispatcher::frontWindow());
        // Returning true marks the menu item as handled.
        return true;
    });
}

}
