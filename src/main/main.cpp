#include "app/ui/App.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopStartup.h"
#include "entry/ui/GebDaten.h"

int main(int argc, char* argv[])
{
    App::installTerminateHandler();
    App app(argc, argv);
    app.setMainWindowFactory([] { return Horoskop::instance(); }, [] { return Horoskop::existing(); });
    GebDaten::installHooks();
    app.useProgramServices();
    HoroskopStartup::plugInto(app);
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        return failed;
    }
    app.showMainWindow();
    return app.exec();
}
