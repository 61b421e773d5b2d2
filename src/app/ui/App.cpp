#include "app/ui/App.h"
#include "app/ui/PrintBackend.h"

#include "app/AppContext.h"
#include "app/AppVersion.h"
#include "app/FileTypes1.h"
#include "app/UnhandledErrorText.h"
#include "app/ui/AppWindow.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PlaceholderWindow.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/WholeFile.h"
#include "db/Backup.h"
#include "db/Datenbank.h"

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isClosableWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || !w->isVisible() || qobject_cast<const QMenu*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// A window whose close may ask first (unsaved words in a text or comment window).
bool isAskingWindow(const QWidget* w)
{
    const auto* window = qobject_cast<const AppWindow*>(w);
    return window && isClosableWindow(w) && window->asksBeforeClose();
}

// The frontmost window of that kind: the active one, else the first in the
// application's list.
QWidget* frontWindow(bool (*which)(const QWidget*))
{
    QWidget* active = QApplication::activeWindow();
    if (which(active))
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (which(w))
            return w;
    }
    return nullptr;
}

QWidget* frontClosableWindow()
{
    return frontWindow(isClosableWindow);
}

// How deep this thread is in the handling of events: 1 while the main loop
// hands out an event, more inside a wait, a question or the loop a task
// turns from the handler that began it.
thread_local int t_eventDepth = 0;

// True inside a wait, a question or another loop turned below the main one.
bool insideLoop()
{
    return LongWork::waiting() || QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()
        || QApplication::activePopupWidget();
}

// The end of the process once the run has finished, from wherever it is: a
// copy or save still writing on a thread (the backup at the quit) cannot
// finish now, so its temporary file goes and the file it was to replace
// stays; no destructor runs (the code around a wait would go on with a
// closed database).
[[noreturn]] void endProcessNow()
{
    WholeFile::removeTemporariesUnderWay();
    fflush(nullptr);
    std::_Exit(0);
}

std::terminate_handler g_previousTerminate = nullptr;

// [0] written by the signal handler, [1] read on the window's thread.
int g_signalPipe[2] = {-1, -1};

void onSessionSignal(int signalNumber)
{
    // Only calls that are safe inside a signal handler.
    const int saved = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    errno = saved;
}

void onTerminate()
{
    static bool inside = false;
    if (!inside) {
        inside = true;
        QString type = QStringLiteral("std::terminate");
        QStringList stack;
        if (std::exception_ptr p = std::current_exception()) {
            try {
                std::rethrow_exception(p);
            } catch (const std::exception& e) {
                type = UnhandledErrorText::demangle(typeid(e).name());
                stack << QString::fromLocal8Bit(e.what());
            } catch (...) {
                type = QStringLiteral("unbekannter Fehler");
            }
        }
        const QString report = UnhandledErrorText::build(type, stack);
        fputs(report.toLocal8Bit().constData(), stderr);
        if (App* app = App::instance(); app && app->showFatalReport && app->thread() == QThread::currentThread())
            app->showFatalReport(report);
    }
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

}

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vendrakollo"));
    // Before the first window: Qt's standard buttons and dialogs in German.
    loadQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The last window closing runs the quit sequence like every other quit.
    setQuitOnLastWindowClosed(false);
    // Checked once the close has settled: a window that closes to be made anew
    // ("Horoskop anzeigen") leaves the program running.
    connect(
        this, &QGuiApplication::lastWindowClosed, this,
        [this] {
            // Also queued by the windows a running quit closes (its questions
            // included), and then handled inside a later wait of that quit.
            if (m_started && !m_inQuit && !m_finished && !frontClosableWindow())
                requestQuit();
        },
        Qt::QueuedConnection);
    connect(this, &QCoreApplication::aboutToQuit, this, &App::finish);
    connect(this, &QGuiApplication::focusWindowChanged, this, [] { MenuDispatcher::instance().updateMenuItems(); });

    showErrorReport = [](const QString& report) {
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Fehler"), report, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    };
    showFatalReport = [](const QString& report) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), report, QMessageBox::Ok);
        box.exec();
    };
    m_startup.setAboutCaption = [] {
        if (QAction* a = Menueleiste1().action(QStringLiteral("AppAbout")))
            a->setText(QStringLiteral("über %1...").arg(QString::fromLatin1(AppVersion::kProgramName)));
    };
    m_quit.closeAllWindows = &App::closeWindowsFromFront;
    registerHandlers();
}

App::~App()
{
    m_context = nullptr;
    // Handlers that reach this object end with it.
    MenuDispatcher& d = MenuDispatcher::instance();
    d.quitHandler = nullptr;
    for (const char* name : {"ExtrasShowHoroskop", "ExtrasTextFenster", "ExtrasACUhr"})
        d.setHandler(QString::fromLatin1(name), nullptr);
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

bool App::loadQtTranslation(const QString& folder)
{
    if (m_qtTranslator) {
        removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
        m_qtTranslator = nullptr;
    }
    auto* translator = new QTranslator(this);
    if (!translator->load(QStringLiteral("qtbase_de"), folder)) {
        delete translator;
        return false;
    }
    installTranslator(translator);
    m_qtTranslator = translator;
    return true;
}

void App::registerHandlers()
{
    MenuDispatcher& d = MenuDispatcher::instance();
    d.quitHandler = [this] { requestQuit(); };
    d.setHandler(QStringLiteral("BearbeitenFensterschließen"), [] {
        closeFrontDocumentWindow();
        return true;
    });
    d.setHandler(QStringLiteral("ExtrasShowHoroskop"), [this] {
        showMainWindow(true);
        return true;
    });
    d.setHandler(QStringLiteral("ExtrasTextFenster"), [this] { return textWindowCommand(); });
    d.setHandler(QStringLiteral("ExtrasACUhr"), [this] {
        // Starts the clock, or stops it while it runs.
        const std::function<void()>& step = m1().mode.Flg_ACUhr ? stopAcUhr : runAcUhr;
        if (!step)
            return false;
        step();
        return true;
    });
    d.setHandler(QStringLiteral("BearbeitenBackupSave"), [] {
        m1().windows.Flg_DoBkup = true;
        Datenbank::BackupSave();
        return true;
    });
    d.setHandler(QStringLiteral("BearbeitenBackupLoad"), [] {
        // Another file's horoscopes under the same IDs.
        if (Datenbank::BackupGet())
            emit chartEvents().storedChartsChanged();
        return true;
    });
}

bool App::textWindowCommand()
{
    if (!openTextWindow)
        return false;
    const QString filter = FileTypes1::Rtf().name + QLatin1Char(';') + FileTypes1::Text().name;
    const QString file = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Text öffnen"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        FileTypes1::dialogNameFiltersWithAll(filter, QStringLiteral("Alle Texte")).join(QStringLiteral(";;")));
    openTextWindow(file);
    return true;
}

QWidget* App::mainWindow() const
{
    if (m_context && m_context->windows) {
        if (QWidget* w = m_context->windows->find(WindowSlot::Horoskop))
            return w;
    }
    return m_placeholder;
}

QWidget* App::showMainWindow(bool fresh)
{
    if (QPointer<QWidget> open = mainWindow(); open && fresh) {
        // A fresh window every time: the open one closes first (and may refuse).
        open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (open && open->isVisible())
            return open;
    }
    WindowRegistry* windows = m_context ? m_context->windows : nullptr;
    if (windows && windows->isRegistered(WindowSlot::Horoskop))
        return windows->open(WindowSlot::Horoskop);
    if (!m_placeholder)
        m_placeholder = new PlaceholderWindow();
    m_placeholder->show();
    m_placeholder->raise();
    m_placeholder->activateWindow();
    return m_placeholder;
}

void App::PrinterVars()
{
    const std::unique_ptr<QPrinter> printer = PrintBackend::current().makePrinter();
    PrintSetup::readPageValues(*printer, m1());
}

int App::start()
{
    m_started = false;
    m_inQuit = false;
    m_finished = false;
    m_quitAsked = false;
    m_result = Startup::run(m_startup);
    m_started = m_result.running;
    MenuDispatcher::instance().updateMenuItems();
    // "Beenden" pressed in a window of the start: the quit comes from the
    // main loop, with the preferences read. A start that ended stores nothing.
    runAskedQuitWhenAtRest();
    return m_result.running ? 0 : m_result.exitCode;
}

bool App::quitCommand()
{
    return QuitSequence::quit(m_quit);
}

void App::requestQuit()
{
    if (m_inQuit || m_finished)
        return;
    m_inQuit = true;
    m_quitAsked = false;
    if (quitCommand()) {
        // A window stayed open: the program runs on.
        m_inQuit = false;
        return;
    }
    // The quit goes on to its end: the close's check may turn the event loop,
    // and no second quit may start in it.
    finish();
    // Decided: the program ends, whatever window or wait is still there.
    // Inside a wait or a question (a "Beenden" queued while a list was read)
    // the code around it would go on with a closed database: the process
    // ends here, as at the end of the session.
    if (insideLoop())
        endProcessNow();
    // Not quit(): that asks every window to close first, and one (the
    // window of a wait) may refuse, which would leave the program running
    // without its database. Without a loop running there is nothing to end.
    if (QThread::currentThread()->loopLevel() > 0)
        exit(0);
}

bool App::quitOnceAtRest()
{
    if (m_inQuit || m_finished)
        return false;
    m_quitAsked = true;
    return true;
}

bool App::atRest() const
{
    return m_started && !m_inQuit && !m_finished && !insideLoop();
}

void App::runAskedQuitWhenAtRest()
{
    if (!m_quitAsked || !atRest())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Handed out by the main loop itself, not by a loop that began
            // meanwhile (that one calls again once it has ended).
            if (m_quitAsked && t_eventDepth == 1 && atRest())
                requestQuit();
        },
        Qt::QueuedConnection);
}

void App::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // An outside program still computing (a transit search) ends with the program.
    LongWork::abortAll();
    QuitSequence::finish(m_quit);
}

void App::endSession()
{
    // The run has finished already (a quit in its last steps, the check of
    // the database turning the loop): what it saves is saved, and nothing
    // may keep the process now.
    if (m_finished)
        endProcessNow();
    // Inside a wait or a question (of a quit too) the code around it would go
    // on with a closed database: the program ends here, right after the steps.
    const bool nested = m_inQuit || insideLoop();
    m_finished = true;
    // No box may wait for an answer now: messages go to the error output,
    // questions get the answer of their close button.
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); });
    MessageSink::setAskHandler(
        [](const QString&, const QStringList&, const QString&, MessageSink::Keys keys) { return keys.onClose; });
    // An outside program still computing (a transit search) ends with the
    // program; work on a thread is told to stop and has ended before the
    // database closes.
    LongWork::abortAll();
    QuitSequence::endSession(m_quit);
    if (nested)
        endProcessNow();
    // A copy or save still writing on a thread (the backup at the quit) cannot
    // finish now: its temporary file goes, the file it was to replace stays.
    WholeFile::removeTemporariesUnderWay();
    // The windows go without their close: a close may ask (a changed text)
    // or refuse, and nothing may keep the program from ending now. Those a
    // close deletes are deleted as the loop ends, before what they use.
    const auto windows = topLevelWidgets();
    for (QWidget* w : windows) {
        if (!isClosableWindow(w))
            continue;
        if (w->testAttribute(Qt::WA_DeleteOnClose))
            w->deleteLater();
        else
            w->hide();
    }
    // Not quit(): that closes the windows first, and one may refuse.
    exit(0);
}

bool App::endSessionOnSignals()
{
    if (m_signalNotifier)
        return true;
    // The handler only writes the signal's number into a socket; the window's
    // thread reads it through a notifier and ends the session there.
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    // Neither end blocks: the handler never waits, the reader stops when empty.
    for (int fd : g_signalPipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_signalNotifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char signalNumber = 0;
        while (::read(g_signalPipe[1], &signalNumber, 1) == 1) { }
        endSession();
    });
    struct sigaction action { };
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        // Ctrl+C in the terminal reaches only the program's own process group,
        // not the outside programs' groups: it ends them through the session's
        // end too. A program started with SIGINT ignored (in the background of
        // a script) keeps ignoring it.
        struct sigaction previous { };
        if (sig == SIGINT && ::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
    }
    return ok;
}

bool App::closeWindowsFromFront()
{
    // The windows that may ask are asked before any other closes, then the
    // others go from the front. Each runs its own close handling (position,
    // registry slot); one that refuses ends the closing, so a quit the user
    // cancels leaves the chart and the list he works in open.
    for (bool (*which)(const QWidget*) : {isAskingWindow, isClosableWindow}) {
        while (QWidget* w = frontWindow(which)) {
            if (!w->close() || w->isVisible())
                return false;
        }
    }
    return true;
}

bool App::closeFrontDocumentWindow()
{
    QWidget* active = QApplication::activeWindow();
    auto isDocument = [](const QWidget* w) {
        return w && w->isWindow() && w->isVisible() && w->windowType() == Qt::Window && !w->isModal();
    };
    if (isDocument(active))
        return active->close();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (isDocument(w))
            return w->close();
    }
    return false;
}

void App::reportUnhandled(const QString& typeName, const QStringList& stack)
{
    const QString report = UnhandledErrorText::build(typeName, stack);
    if (showErrorReport)
        showErrorReport(report);
}

bool App::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ++t_eventDepth;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnhandled(UnhandledErrorText::demangle(typeid(e).name()), {QString::fromLocal8Bit(e.what())});
    } catch (...) {
        reportUnhandled(QStringLiteral("unbekannter Fehler"), {});
    }
    --t_eventDepth;
    // An event of the main loop has been handled, and all it began with it:
    // a quit asked meanwhile in a progress window can come now.
    if (t_eventDepth == 0 && QThread::currentThread() == thread())
        runAskedQuitWhenAtRest();
    return handled;
}

void App::installTerminateHandler()
{
    std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        g_previousTerminate = previous;
}
