/*
 * Registers the two transit windows with the window registry and creates the checkable "Flg_Trans"
 * action that the overlay mode shares. Each toggle of that action is copied onto the check mark of
 * the menu item "ExtrasTransite". A StoredOverlayWatch, owned by the registry, links the overlay
 * dialog's request for a stored chart to opening the search list. The overlay then ends if the
 * list closes before a chart is loaded. install can run again on the same registry; it first
 * deletes the earlier action and watch by object name, so one of each remains.
 */
#include "transits/ui/TransitsUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"
#include "transits/TransitOverlay.h"
#include "transits/ui/TransiteDlg.h"
#include "transits/ui/Transitpunkte1.h"

#include <QAction>
#include <QPointer>

namespace TransitsUi {

namespace {

// "Horoskop" of the overlay dialog: the list opens with the overlay mode on;
// a row loaded there is the overlay, a list closed without one ends it.
class StoredOverlayWatch : public QObject {
public:
    // Owned by the registry, so the watch lives as long as the registry does.
    StoredOverlayWatch(WindowRegistry& windows, QAction* trans)
        : QObject(&windows)
        , m_windows(&windows)
        , m_trans(trans)
    {
        // install looks for this object name to delete the watch of an earlier install.
        setObjectName(QStringLiteral("transitsOverlayWatch"));
        // Any stored chart load clears the wait, so closing the list afterwards keeps the overlay.
        connect(&chartEvents(), &ChartEvents::storedChartLoaded, this, [this] { m_waiting = false; });
        connect(&chartEvents(), &ChartEvents::windowClosed, this, [this](int slot) {
            // The list closing while the wait is still set means no chart was loaded, so the
            // overlay ends.
            if (slot == WindowSlot::SucheHoroskop && m_waiting)
                end();
            // The chart window's close ends any overlay.
            if (slot == WindowSlot::Horoskop && m_trans)
                m_trans->setChecked(false);
        });
    }

    void openList()
    {
        // The wait is set before opening so that a load during the open clears it. If the registry
        // is gone or the slot does not open, the overlay ends at once.
        m_waiting = true;
        if (!m_windows || !m_windows->open(WindowSlot::SucheHoroskop))
            end();
    }

private:
    void end()
    {
        // Unchecking the action also clears the menu mark through its toggled connection;
        // displayChanged then asks for a redraw without the overlay.
        m_waiting = false;
        TransitOverlay::cancel();
        if (m_trans)
            m_trans->setChecked(false);
        emit chartEvents().displayChanged();
    }

    // These guarded pointers become null when the registry or the action is deleted, so the checks
    // above skip them.
    QPointer<WindowRegistry> m_windows;
    QPointer<QAction> m_trans;
    bool m_waiting = false;
};

}

void install(AppContext& ctx)
{
    // ctx is captured by reference in the factories below, so it must outlive every window they
    // make.
    Q_ASSERT(ctx.windows);
    WindowRegistry& windows = *ctx.windows;
    // Installed again (a reset context): the earlier action and watch go.
    for (const char* name : {"transitsOverlayWatch", "Flg_Trans"})
        delete windows.findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly);

    // The action belongs to the registry and is also stored in ctx.actions; a later install's
    // insert replaces that entry.
    auto* trans = new QAction(QStringLiteral("Trans"), &windows);
    trans->setObjectName(QStringLiteral("Flg_Trans"));
    trans->setCheckable(true);
    ctx.actions.insert(QStringLiteral("Flg_Trans"), trans);
    // The menu item is looked up at each toggle; if no item has that name, only the action
    // changes.
    QObject::connect(trans, &QAction::toggled, trans, [](bool on) {
        if (QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasTransite")))
            item->setChecked(on);
    });
    auto* watch = new StoredOverlayWatch(windows, trans);

    // A guarded pointer lets the factory pass no parent once the registry is gone.
    QPointer<WindowRegistry> w(&windows);
    windows.registerWindow(WindowSlot::TransiteDlg, [&ctx, w, watch]() -> AppWindow* {
        // Modal to the chart window when there is one.
        QWidget* chart = w ? w->find(WindowSlot::Horoskop) : nullptr;
        auto* dlg = new TransiteDlg(ctx, chart);
        // Every new dialog reports to the single watch; the connection ends when either object is
        // deleted.
        QObject::connect(dlg, &TransiteDlg::awaitingStoredChart, watch, &StoredOverlayWatch::openList);
        return dlg;
    });
    windows.registerWindow(WindowSlot::Transitpunkte1, [&ctx]() -> AppWindow* { return new Transitpunkte1(ctx); });
}

}
