// The program as main.cpp builds it, quit while the trigger dialog and both
// group-fate windows are open. Run offscreen with DISPLAY naming a display
// that is not there: the quit must end with exit code 0, touching no display.
#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "main/ProgramParts.h"

#include <QAction>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    App::installTerminateHandler();
    App app(argc, argv);
    AppContext ctx;
    fillFromProgram(ctx);
    installProgramParts(ctx);
    // No box waits for an answer: every question (missing folders, a new
    // database, the backup) is answered with its first button.
    MessageSink::Recorder answers(0);
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        std::fprintf(stderr, "start failed: %d\n", failed);
        return failed;
    }
    app.showMainWindow();
    QTimer::singleShot(0, &app, [&ctx] {
        int missing = 0;
        if (!ctx.windows->open(WindowSlot::Ausloesungen)) {
            std::fprintf(stderr, "the trigger dialog did not open\n");
            missing = 3;
        }
        TriggerState& t = m1().trigger;
        t.aktuell[8] = QStringLiteral("5º Bergsturz");
        t.aktuell[9] = QStringLiteral("17º Messe");
        emit chartEvents().agePointDrawn();
        if (!m1().windows.isOpen(WindowSlot::GSPInfo) || !m1().windows.isOpen(WindowSlot::GSPInfo2)) {
            std::fprintf(stderr, "the group-fate windows did not open\n");
            missing = 4;
        }
        // The quit may end the process from inside a reading of one of the
        // windows: a missing window is told before it.
        if (missing != 0) {
            QCoreApplication::exit(missing);
            return;
        }
        // "Beenden" of the menu bar the windows show.
        QTimer::singleShot(0, [] {
            if (QAction* quit = Menueleiste1().action(QStringLiteral("AppQuit")))
                quit->trigger();
            else
                MenuDispatcher::instance().quitHandler();
        });
    });
    return app.exec();
}
