#pragma once
// The one way the program ends. Whatever asks to quit (the "Beenden" entry of
// either menu bar, the chart window, closing the last window) runs quit():
//   1. close the windows: first those that may ask (unsaved words), then the
//      others from the front; a window that refuses stops the quit
//   2. remove the stored page setup ("PrinterSetup") from the preferences
//   3. write the settings into the preferences and save the file
//   4. offer the database backup (asked only when a horoscope was saved or a
//      backup was asked for)
// A window that stayed open (its question answered with "Abbruch") ends the
// quit after step 1: the program runs on as it was, with nothing written and
// no backup offered. When every window closed the application quits, and
// finish() closes the database and saves the preferences file once more.
// The end of the desktop session (SIGTERM, SIGHUP) or a Ctrl+C in the
// terminal (SIGINT) cannot wait for answers: endSession() runs steps 2 and 3
// and the close of finish() with no window closed, no question and no window
// shown.

#include <functional>

struct QuitServices {
    std::function<bool()> closeAllWindows; // true when every window closed
    // (the windows that may ask come first: one that refuses leaves the others open)
    std::function<void()> removePrinterSetup; // preference "PrinterSetup" removed
    std::function<void()> prefsSave; // settings into the store, store saved
    std::function<void()> offerBackup; // backup question of the database
    std::function<void()> closeDatabase;
    // The close at the end of the session: no check and no window; a file
    // written in this run is left for the next start to check.
    std::function<void()> closeDatabaseUnchecked;
    std::function<void()> saveStore; // the store saved to its file as it is
};

namespace QuitSequence {

// True when a window stayed open and the program keeps running; the steps
// after the windows then do not run.
bool quit(const QuitServices& services);
// True while quit() closes the windows (step 1): the birth-data window asks
// before it drops the words typed for a file's record, the save dialog ends
// a time step first, and the window of a wait takes the close as its
// "Abbruch" and goes.
bool closingWindows();
// Once, when the application really ends.
void finish(const QuitServices& services);
// In place of quit() and finish() when the desktop session ends.
void endSession(const QuitServices& services);

}
