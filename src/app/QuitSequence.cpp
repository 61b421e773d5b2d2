#include "app/QuitSequence.h"

#include <utility>

namespace QuitSequence {

namespace {

bool g_closingWindows = false;

}

bool closingWindows()
{
    return g_closingWindows;
}

bool quit(const QuitServices& s)
{
    if (s.closeAllWindows) {
        // A quit started while another one closes the windows (from inside a
        // question of a close) leaves the mark to the outer one.
        const bool outer = std::exchange(g_closingWindows, true);
        const bool allClosed = s.closeAllWindows();
        g_closingWindows = outer;
        // The user kept a window: the quit ends here, the program goes on.
        if (!allClosed)
            return true;
    }
    if (s.removePrinterSetup)
        s.removePrinterSetup();
    if (s.prefsSave)
        s.prefsSave();
    if (s.offerBackup)
        s.offerBackup();
    return false;
}

void endSession(const QuitServices& s)
{
    if (s.removePrinterSetup)
        s.removePrinterSetup();
    if (s.prefsSave)
        s.prefsSave();
    if (s.closeDatabaseUnchecked)
        s.closeDatabaseUnchecked();
    if (s.saveStore)
        s.saveStore();
}

void finish(const QuitServices& s)
{
    if (s.closeDatabase)
        s.closeDatabase();
    if (s.saveStore)
        s.saveStore();
}

}
