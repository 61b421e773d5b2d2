#pragma once
// The horoscope list as the benches open it.

#include "../db/BenchSupport.h"
#include "../db/HoroscopeRows.h"
#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "db/Datenbank.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/SucheHoroskop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>

#include <cstdio>

namespace ListBench {

// The program's database in `file` with `charts` stored charts; prints its
// size and the machine.
inline bool makeDatabase(const QString& file, int charts)
{
    {
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        if (!db.isOpen() || !addCharts(db, charts))
            return false;
    }
    std::printf("database: %d charts, %.1f MB\n", charts, double(QFileInfo(file).size()) / 1e6);
    BenchSupport::printMachine();
    return true;
}

// The context the list's windows open in, kept by `windows`, the list
// sorted by the record number.
inline void installWindows(AppContext& ctx, WindowRegistry& windows)
{
    fillFromProgram(ctx);
    ctx.windows = &windows;
    resetChartState();
    SearchUi::install(ctx);
    m1().windows.sSortColumn = 1;
}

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
