#include "app/QuitSequence.h"

namespace QuitSequence {

bool quit(const QuitServices& s)
{
    const bool allClosed = s.closeAllWindows ? s.closeAllWindows() : true;
    if (s.removePrinterSetup)
        s.removePrinterSetup();
    if (s.prefsSave)
        s.prefsSave();
    if (s.offerBackup)
        s.offerBackup();
    return !allClosed;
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
