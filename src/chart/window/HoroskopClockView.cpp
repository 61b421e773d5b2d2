#include "chart/window/HoroskopClockView.h"

#include "app/ui/WindowRegistry.h"
#include "chart/window/Horoskop.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>

HoroskopClockView::HoroskopClockView(WindowRegistry& windows)
    : QObject(&windows)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("HoroskopClockView"));
    AcClock::instance().setView(this);
}

HoroskopClockView::~HoroskopClockView()
{
    AcClock::instance().setView(nullptr);
}

Horoskop* HoroskopClockView::window() const
{
    // Also the window under construction: its controls not made yet are skipped.
    return m_windows.find<Horoskop>(WindowSlot::Horoskop);
}

void HoroskopClockView::ensureChartWindow()
{
    if (!window())
        m_windows.open(WindowSlot::Horoskop);
}

void HoroskopClockView::setAcButtonPressed(bool pressed)
{
    if (Horoskop* win = window())
        win->setAcClockPressed(pressed);
    // The menu item's mark shows the running clock as the button does (a click
    // on the item no longer flips its own mark).
    if (pressed) {
        if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasACUhr")))
            a->setChecked(true);
    }
}

void HoroskopClockView::setAspectButtonEnabled(bool enabled)
{
    if (Horoskop* win = window())
        win->setAspectLinesEnabled(enabled);
}

void HoroskopClockView::setRRButtonEnabled(bool enabled)
{
    if (Horoskop* win = window())
        win->setRhythmGridEnabled(enabled);
}

void HoroskopClockView::setRunningPointButtonEnabled(bool enabled)
{
    if (Horoskop* win = window())
        win->setRunningPointEnabled(enabled);
}

void HoroskopClockView::enableAllButtons()
{
    if (Horoskop* win = window())
        win->EnableAllBBs();
}

void HoroskopClockView::clearMenuCheck()
{
    if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasACUhr")))
        a->setChecked(false);
}

void HoroskopClockView::closeCommentWindow()
{
    m_windows.close(WindowSlot::Kommentar);
}

void HoroskopClockView::closeTriggerDialog()
{
    m_windows.close(WindowSlot::Ausloesungen);
}

void HoroskopClockView::redraw()
{
    // A clock stopped while the chart window closes redraws nothing.
    if (window())
        emit chartEvents().chartChanged();
}
