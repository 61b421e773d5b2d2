#include "chart/window/HoroskopClockView.h"

#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

namespace {

void closeRegistered(int slot)
{
    const WindowState& ws = m1().windows;
    if (!ws.isOpen(slot))
        return;
    if (auto* w = qobject_cast<QWidget*>(ws.Fenster[size_t(slot)].data()))
        w->close();
}

}

void HoroskopClockView::ensureChartWindow()
{
    Horoskop::instance();
}

void HoroskopClockView::setAcButtonPressed(bool pressed)
{
    if (Horoskop* win = Horoskop::existing(); win && win->BBACUhr())
        win->BBACUhr()->setChecked(pressed);
}

void HoroskopClockView::setAspectButtonEnabled(bool enabled)
{
    if (Horoskop* win = Horoskop::existing(); win && win->BBaL())
        win->BBaL()->setEnabled(enabled);
}

void HoroskopClockView::setRRButtonEnabled(bool enabled)
{
    if (Horoskop* win = Horoskop::existing(); win && win->BBRR())
        win->BBRR()->setEnabled(enabled);
}

void HoroskopClockView::setRunningPointButtonEnabled(bool enabled)
{
    if (Horoskop* win = Horoskop::existing(); win && win->BBLP())
        win->BBLP()->setEnabled(enabled);
}

void HoroskopClockView::enableAllButtons()
{
    if (Horoskop* win = Horoskop::existing())
        win->EnableAllBBs();
}

void HoroskopClockView::clearMenuCheck()
{
    if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasACUhr")))
        a->setChecked(false);
}

void HoroskopClockView::closeCommentWindow()
{
    closeRegistered(WindowSlot::Kommentar);
}

void HoroskopClockView::closeTriggerDialog()
{
    closeRegistered(WindowSlot::Ausloesungen);
}

void HoroskopClockView::redraw()
{
    // A clock stopped while the chart window closes redraws nothing.
    if (Horoskop* win = Horoskop::existing())
        win->ZeigeHoroskop();
}
