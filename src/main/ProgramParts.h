#pragma once
// The program's parts put together: the database-backed group-fate look-ups
// and every window library's install(), in the order the program needs them.
// The program and the test that runs it whole share this one list.

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/AppUiInstall.h"
#include "chart/window/ChartWindow.h"
#include "db/ui/DbUiInstall.h"
#include "derived/ui/DerivedUiInstall.h"
#include "entry/ui/EntryUiInstall.h"
#include "ephemeris/ui/EphemerisUiInstall.h"
#include "places/ui/PlacesUiInstall.h"
#include "print/ui/PrintUiInstall.h"
#include "search/ui/SearchUiInstall.h"
#include "settings/ui/SettingsUiInstall.h"
#include "tables/ui/TablesUiInstall.h"
#include "text/ui/TextUiInstall.h"
#include "transits/ui/TransitsUiInstall.h"
#include "triggers/ui/TriggersUiInstall.h"
#include "update/ui/UpdateUiInstall.h"

// The window libraries after the application's, the database's and the chart
// window's own.
inline void installWindowLibraries(AppContext& ctx)
{
    EntryUi::install(ctx);
    DerivedUi::install(ctx);
    PrintUi::install(ctx);
    SearchUi::install(ctx);
    TriggersUi::install(ctx);
    TransitsUi::install(ctx);
    SettingsUi::install(ctx);
    TextUi::install(ctx);
    PlacesUi::install(ctx);
    EphemerisUi::install(ctx);
    TablesUi::install(ctx);
    UpdateUi::install(ctx);
}

inline void installProgramParts(AppContext& ctx)
{
    ProgramDatabase::install(); // group-fate look-ups of the chart computation
    AppUi::install(ctx);
    DbUi::install(ctx);
    ChartWindow::install(ctx);
    installWindowLibraries(ctx);
}
