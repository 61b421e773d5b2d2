#include "core/ChartEvents.h"

#include <utility>

ChartEvents::ChartEvents(QObject* parent)
    : QObject(parent)
{
}

bool ChartEvents::mayLeaveChart()
{
    // A leaving asked while another one waits for its save dialog has its own
    // answer.
    const bool outer = std::exchange(m_kept, false);
    emit chartLeaving();
    return !std::exchange(m_kept, outer);
}

ChartEvents& chartEvents()
{
    // Lives as long as m1(): windows connect to it and may outlive any owner.
    static ChartEvents* events = new ChartEvents();
    return *events;
}
