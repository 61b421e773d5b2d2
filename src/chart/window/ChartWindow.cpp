#include "chart/window/ChartWindow.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/PrintProducers.h"
#include "chart/window/DisplayToggles.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopClockView.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "engine/ChartEngine.h"


namespace ChartWindow {

void install(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    WindowRegistry* windows = ctx.windows;

    // One set of toggles and one clock view per registry.
    auto* toggles = windows->findChild<DisplayToggles*>(QString(), Qt::FindDirectChildrenOnly);
    if (!toggles)
        toggles = new DisplayToggles(m1(), windows);
    for (const QString& name : DisplayToggles::names())
        ctx.actions.insert(name, toggles->action(name));
    if (!windows->findChild<HoroskopClockView*>(QString(), Qt::FindDirectChildrenOnly))
        new HoroskopClockView(*windows);

    // The application shows the window of WindowSlot::Horoskop as its main window.
    windows->registerWindow(WindowSlot::Horoskop, [&ctx]() -> AppWindow* { return new Horoskop(ctx); });
    // The chart page as a print kind of the print path.
    PrintProducers::add(QStringLiteral("myLBs"), [windows](PagePictures& pictures, double) {
        Horoskop* win = windows->find<Horoskop>(WindowSlot::Horoskop);
        return win && win->composePrintPage(pictures);
    });

    // A newly computed chart is shown: the chart window opens when it is not.
    ChartServices services = ChartEngine::services();
    // An open window is neither raised nor activated (the clock redraws every
    // few seconds while the user may type in another window).
    services.redraw = [windows] {
        if (!windows->find(WindowSlot::Horoskop))
            windows->open(WindowSlot::Horoskop);
        emit chartEvents().chartChanged();
    };
    ChartEngine::setServices(services);

    // Leaving a derived chart (Septar, planet on an axis, equinox, transit)
    // releases its marks ("Septar", "Pl.MC", "Äquin." and their menu items
    // share their slot's action).
    QObject::connect(&chartEvents(), &ChartEvents::derivedChartsCleared, windows, [windows] {
        for (int slot : {WindowSlot::Septar, WindowSlot::Pl2MC, WindowSlot::Aequinox})
            windows->setModeMark(slot, false);
        if (Horoskop* win = windows->find<Horoskop>(WindowSlot::Horoskop))
            win->clearDerivedChartMarks();
    });

    // A stored chart loaded from the horoscope list: planet groups set up
    // afresh for it when they are shown, the running point up, the comment
    // button focused when the chart has a comment, the window in front.
    QObject::connect(&chartEvents(), &ChartEvents::storedChartLoaded, windows, [windows, &ctx] {
        Horoskop* win = windows->find<Horoskop>(WindowSlot::Horoskop);
        if (!win)
            return;
        if (win->view().vb != 0) {
            win->view().vb = 0;
            win->SelVerb1();
        }
        win->showRunningPointMark();
        win->raise();
        win->activateWindow();
        if (ctx.state->mode.Flg_Komment)
            win->focusCommentButton();
    });
    // The house comparison ended elsewhere (the list's "HsVgl ist aktiv", the
    // list opened in chart mode): "HsVgl" comes up.
    QObject::connect(&chartEvents(), &ChartEvents::displayChanged, windows, [windows] {
        if (m1().mode.Flg_HsV)
            return;
        if (Horoskop* win = windows->find<Horoskop>(WindowSlot::Horoskop))
            win->releaseHouseComparison();
    });
}

}
