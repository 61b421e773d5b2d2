#pragma once
// The application object. It runs the start-up sequence (start()), carries the
// application's menu commands (through MenuDispatcher), ends every run through
// the one quit sequence and turns errors that nothing caught into an error
// report, after which the program goes on.
//
// What belongs to other parts of the program is reached through the
// application context (AppContext): AppUi::install connects this object to it
// (start-up and quit hooks, window registry, message boxes), and the main
// window is the registry's chart window.

#include "app/QuitSequence.h"
#include "app/StartupSequence.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>

#include <functional>

struct AppContext;

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    static App* instance();

    // Loads Qt's German catalogue (qtbase_de) from `folder` in place of the one
    // loaded before, so that Qt's own dialogs and menus speak German; false
    // (Qt's English texts, no message) when the folder has no such catalogue.
    // The constructor loads it from Qt's translations folder.
    bool loadQtTranslation(const QString& folder);

    StartupServices& startupServices() { return m_startup; }
    QuitServices& quitServices() { return m_quit; }
    // Shows the text of an error report (default: a message box).
    std::function<void(const QString& report)> showErrorReport;
    // Shows the report of an error the program cannot go on from; returns when
    // the user has closed it (default: a modal message box).
    std::function<void(const QString& report)> showFatalReport;
    // Opens a text or RTF file in a new text window (empty path: an empty window).
    std::function<void(const QString& path)> openTextWindow;

    // Computes and shows the chart of the current moment (the AC clock).
    std::function<void()> runAcUhr;
    std::function<void()> stopAcUhr;

    // The context of the run (set by AppUi::install); nullptr before.
    AppContext* context() const { return m_context; }
    void setContext(AppContext* ctx) { m_context = ctx; }
    // Default page setup into the print globals.
    static void PrinterVars();

    // Shows the main window, the registry's chart window (slot Horoskop; a
    // placeholder while no chart window is registered), made when none is
    // open; with `fresh` an open one is closed first and a new one made
    // ("Horoskop anzeigen").
    QWidget* showMainWindow(bool fresh = false);
    QWidget* mainWindow() const;

    // The open event: 0 when the program runs on, else the exit code of a failed start.
    int start();
    const StartupResult& startupResult() const { return m_result; }

    // "_AppQuit_Action": the quit sequence; true when a window stayed open.
    bool quitCommand();
    // Every quit: the quit sequence, then, when all windows closed, the end
    // of the run, every time: the event loop ends without asking a window
    // again, or, when the quit ran inside a wait or a question, the process
    // ends right after finish().
    void requestQuit();
    // "Beenden" asked in a progress window: the quit the chart window's
    // "Beenden" runs, carried out when that one would be, once the program
    // is back in its main loop with nothing under way (the start, a task and
    // the command around it ended, no question open); the window stops its
    // work as its "Abbruch" does meanwhile. False while a quit runs already
    // (the window is one of its own): nothing more is asked then.
    bool quitOnceAtRest();
    // The close event: work still waited for cut short (an outside program
    // killed), database closed, preferences file saved once more. Runs once.
    void finish();
    // The end of the desktop session (SIGTERM, SIGHUP) or a Ctrl+C in the
    // terminal (SIGINT): work waited for cut short, the quit without its
    // windows and questions (QuitSequence::endSession), the temporary files of
    // writes still under way removed, then the end of the run, every time: no
    // window is asked to close (a changed text is not offered for saving).
    // Once the run has finished (a quit in its last steps) it only ends the
    // process.
    void endSession();
    // Makes SIGTERM, SIGHUP and SIGINT end the session through endSession()
    // on the window's thread. False when a handler could not be installed.
    bool endSessionOnSignals();

    // Closes the ordinary windows: first those that may ask before they close
    // (AppWindow::asksBeforeClose), then the others from the front; false when
    // one stayed open (then no window after it was asked to close).
    static bool closeWindowsFromFront();
    // "_BearbeitenFensterschließen_Action": closes the frontmost visible document window.
    static bool closeFrontDocumentWindow();

    // The report of an error that nothing caught.
    void reportUnhandled(const QString& typeName, const QStringList& stack);
    bool notify(QObject* receiver, QEvent* event) override;
    // Reports an exception that escapes everything before the program ends.
    static void installTerminateHandler();

private:
    void registerHandlers();
    bool textWindowCommand();
    // True in the main loop with the start done, no quit running and
    // nothing under way: no wait, question or loop of a task.
    bool atRest() const;
    // Once at rest, the quit asked in a progress window is run from the main
    // loop, as a command of its own.
    void runAskedQuitWhenAtRest();

    AppContext* m_context = nullptr;
    QPointer<QWidget> m_placeholder;
    QTranslator* m_qtTranslator = nullptr;
    StartupServices m_startup;
    QuitServices m_quit;
    StartupResult m_result;
    bool m_started = false;
    bool m_inQuit = false;
    bool m_finished = false;
    bool m_quitAsked = false;
    QSocketNotifier* m_signalNotifier = nullptr;
};
