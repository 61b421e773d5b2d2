#include "app/ui/App.h"

int main(int argc, char* argv[])
{
    App::installTerminateHandler();
    App app(argc, argv);
    app.useProgramServices();
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        return failed;
    }
    app.showMainWindow();
    return app.exec();
}
