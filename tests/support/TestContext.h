#pragma once
// The application context of a window test, built fresh and reset between
// tests instead of resetting each registry by hand:
//
//   TestContext t;                   // a context with its own window registry
//   t.reset();                       // before each test: windows closed,
//                                    // chart state, preferences store and
//                                    // registry fresh, AppUi::install run
//   ChartWindow::install(t.context()); // then the libraries the test needs
//   t.windows().open(WindowSlot::GebDaten);
//
// Messages go to the debug log and questions get their first button unless a
// test installs a MessageSink::Recorder; the backup file dialogs answer
// "cancelled", and so do the file, folder and colour dialogs of the context;
// its pauses return at once and its clock is the system's until a test sets
// `context().clock.now`. The engine and database of the chart
// computation are set with useEngine() (nullptr: the real engine program, the
// program's database). Needs a QApplication; link vk_app_ui.

#include "app/AppContext.h"
#include "app/PreferenceX.h"
#include "app/ui/AppUiInstall.h"
#include "app/ui/AppWindow.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/ChartEngine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QWidget>

class TestContext {
public:
    TestContext()
        : m_windows(new WindowRegistry())
    {
        fill();
    }
    ~TestContext()
    {
        closeWindows();
        delete m_windows.data();
    }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    AppContext& context() { return m_ctx; }
    WindowRegistry& windows() { return *m_windows; }

    // Every window of a registry slot closed (and deleted), fresh chart state,
    // the preferences store read again, no factory or action binding left,
    // then the application's window layer installed on the fresh context.
    void reset()
    {
        closeWindows();
        resetChartState();
        PreferenceX::ResetPrefs();
        m_windows->clear();
        fill();
        Menueleiste1();
        AppUi::install(m_ctx);
    }

    // The engine and database the chart computation uses.
    void useEngine(EphemerisEngine* engine, SqlConnection* db)
    {
        ChartServices services = ChartEngine::services();
        services.engine = engine;
        services.db = db;
        ChartEngine::setServices(services);
        m_ctx.engine = engine;
        m_ctx.database = db;
    }

    // Closes the window of every slot (a refused close is forced by deleting
    // it) and deletes what was closed.
    static void closeWindows()
    {
        for (int slot = 1; slot < WindowSlot::Count; ++slot) {
            QPointer<QObject> w = m1().windows.Fenster[size_t(slot)];
            if (auto* widget = qobject_cast<QWidget*>(w.data()))
                widget->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (w && m1().windows.Fenster[size_t(slot)] == w)
                delete w.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    void fill()
    {
        AppContext ctx;
        fillFromProgram(ctx);
        ctx.windows = m_windows;
        ctx.showMessage = [](const QString& text, MessageSink::Kind) { qDebug().noquote() << text; };
        ctx.askMessage = [](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 0; };
        // File dialogs of the backup answer "cancelled".
        ctx.backupDialogs.chooseSaveFile = [](const QString&, const QString&, const QString&, const QString&) {
            return QString();
        };
        ctx.backupDialogs.chooseOpenFile = [](const QString&) { return QString(); };
        ctx.dialogs.openFile = [](QWidget*, const FileChoice&) { return QString(); };
        ctx.dialogs.saveFile = [](QWidget*, const FileChoice&) { return QString(); };
        ctx.dialogs.folder = [](QWidget*, const FileChoice&) { return QString(); };
        ctx.dialogs.colour = [](QWidget*, const QColor&, const QString&) { return std::optional<QColor>(); };
        ctx.dialogs.pause = [](int) { };
        m_ctx = std::move(ctx);
    }

    QPointer<WindowRegistry> m_windows;
    AppContext m_ctx;
};
