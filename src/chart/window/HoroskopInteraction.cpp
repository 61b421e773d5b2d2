/*
 * One interaction object sits as a child of each chart window. Building it connects the window's
 * controls in a fixed order and installs it as an event filter on the window. The filter serves
 * presses on the rhythm popup, key and focus events of the running-point field, and the ephemeris
 * window's close. A close or deferred delete of the window stops all of that for good.
 */
#include "chart/window/HoroskopInteraction.h"

#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

HoroskopInteraction* HoroskopInteraction::attach(Horoskop* win)
{
    // Repeated calls return the same object, so a window never gets two filters.
    if (HoroskopInteraction* existing = of(win))
        return existing;
    return new HoroskopInteraction(win);
}

HoroskopInteraction* HoroskopInteraction::of(const Horoskop* win)
{
    // Only direct children are searched, so interactions of nested windows are not found.
    return win ? win->findChild<HoroskopInteraction*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

HoroskopInteraction::HoroskopInteraction(Horoskop* win)
    : QObject(win)
    , m_win(win)
{
    setObjectName(QStringLiteral("HoroskopInteraction"));
    // The filter on the window itself is what sees its Close and DeferredDelete events.
    win->installEventFilter(this);
    connectMouse();
    connectPlanetGroups();
    connectFrameLayouts();
    connectToolbar();
    connectAcClock();
    connectAgePoint(); // last: opening the rhythm popup computes the age point
    disableMissingWindowButtons();
}

void HoroskopInteraction::redraw()
{
    m_win->ZeigeHoroskop();
}

bool HoroskopInteraction::eventFilter(QObject* watched, QEvent* event)
{
    // Once set, m_closing is never cleared, and every later event goes straight to the base
    // filter.
    if (watched == m_win && (event->type() == QEvent::Close || event->type() == QEvent::DeferredDelete))
        m_closing = true;
    if (m_closing || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    if (m_rhPopup && watched == m_rhPopup && event->type() == QEvent::MouseButtonPress) {
        // The popup's menu opens as usual afterwards.
        RhPopup_MouseDown();
    } else if (m_lpText && watched == m_lpText) {
        if (event->type() == QEvent::KeyPress)
            LPText_KeyDown(static_cast<QKeyEvent*>(event)->key());
        else if (event->type() == QEvent::FocusOut)
            LPText_LostFocus();
    } else if (event->type() == QEvent::Close && m_ephemeris && watched == m_ephemeris) {
        // The ephemeris window closed by its own close box or a command: the
        // chart window gets its close box back and "Ephe" comes up.
        setCloseBox(true);
        // BBEphem() may return null, in which case only the close box is restored.
        if (QToolButton* b = m_win->BBEphem()) {
            b->setChecked(false);
            b->setFocusPolicy(Qt::NoFocus);
        }
    }
    return QObject::eventFilter(watched, event);
}
