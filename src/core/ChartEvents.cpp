#include "core/ChartEvents.h"

ChartEvents::ChartEvents(QObject* parent)
    : QObject(parent)
{
}

ChartEvents& chartEvents()
{
    // Lives as long as m1(): windows connect to it and may outlive any owner.
    static ChartEvents* events = new ChartEvents();
    return *events;
}
