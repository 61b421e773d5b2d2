#include "app/AppContext.h"
#include "app/ui/App.h"
#include "main/ProgramParts.h"

int main(int argc, char* argv[])
{
    App::installTerminateHandler();
    App app(argc, argv);
    AppContext ctx;
    fillFromProgram(ctx);
    installProgramParts(ctx);
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        return failed;
    }
    // From here on the end of the desktop session saves what a quit saves.
    app.endSessionOnSignals();
    app.showMainWindow();
    return app.exec();
}
