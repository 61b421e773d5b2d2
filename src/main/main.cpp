#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/App.h"
#include "app/ui/AppUiInstall.h"
#include "chart/window/ChartWindow.h"
#include "db/ui/DbUiInstall.h"
#include "derived/ui/DerivedUiInstall.h"
#include "entry/ui/EntryUiInstall.h"
#include "print/ui/PrintUiInstall.h"
#include "search/ui/SearchUiInstall.h"
#include "tables/ui/TablesUiInstall.h"
#include "triggers/ui/TriggersUiInstall.h"
#include "transits/ui/TransitsUiInstall.h"
#include "settings/ui/SettingsUiInstall.h"
#include "text/ui/TextUiInstall.h"
#include "places/ui/PlacesUiInstall.h"
#include "ephemeris/ui/EphemerisUiInstall.h"
#include "update/ui/UpdateUiInstall.h"

int main(int argc, char* argv[])
{
    App::installTerminateHandler();
    App app(argc, argv);
    AppContext ctx;
    fillFromProgram(ctx);
    ProgramDatabase::install(); // group-fate look-ups of the chart computation
    AppUi::install(ctx);
    DbUi::install(ctx);
    ChartWindow::install(ctx);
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
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        return failed;
    }
    app.showMainWindow();
    return app.exec();
}
