#pragma once
// The horoscope list as the benches open it.

#include "core/ChartState.h"
#include "search/ui/SucheHoroskop.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>

namespace ListBench {

// Paints the list's visible rows, as the screen would.
inline void paintList(SucheHoroskop* list)
{
    QCoreApplication::processEvents();
    list->LB2()->viewport()->grab();
}

// The list as the user opens it, sorted by the record number: shown at once,
// the rows read aside, until the record label tells the count, then painted.
inline SucheHoroskop* openList(AppContext& ctx)
{
    m1().windows.sSortColumn = 1;
    auto* list = new SucheHoroskop(ctx);
    const QString before = list->AnzahlRecs()->text();
    list->show();
    while (list->AnzahlRecs()->text() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    paintList(list);
    return list;
}

}
