#include "app/ui/AppUiInstall.h"

#include "app/AppContext.h"
#include "app/FileTypes1.h"
#include "app/ProgramServices.h"
#include "app/ui/About.h"
#include "app/ui/App.h"
#include "app/ui/ErrorReportWindow.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PlatformDialogs.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/ChartTimers.h"
#include "core/ui/MenuRegistry.h"
#include "db/Backup.h"
#include "engine/AcClock.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace AppUi {

namespace {

// The items of the main menu bar that stand for a window: enabled only while
// the window is built, and (Mark::Window) checked while it is open. The chart
// window binds the items it answers itself in ChartWindow::install.
struct SlotItem {
    const char* item;
    int slot;
    WindowRegistry::Mark mark;
    bool opens; // the application's command for the item opens the window
};
constexpr SlotItem kSlotItems[] = {
    {"AblageNeuesHoroskop", WindowSlot::GebDaten, WindowRegistry::Mark::Window, true},
    {"AblageSucheHoroskop", WindowSlot::SucheHoroskop, WindowRegistry::Mark::Window, true},
    {"AblageSucheSpezial", WindowSlot::SucheSpezial, WindowRegistry::Mark::Window, true},
    {"ExtrasEphemeride", WindowSlot::Ephemeride2, WindowRegistry::Mark::Window, true},
    {"ExtrasTransitpunkte", WindowSlot::Transitpunkte1, WindowRegistry::Mark::Window, true},
    {"ExtrasHoroskopDaten", WindowSlot::HorDaten, WindowRegistry::Mark::Window, true},
    // The application asks for the file first (App::textWindowCommand).
    {"ExtrasTextFenster", WindowSlot::TextFenster, WindowRegistry::Mark::Window, false},
    {"AppEinstellungen", WindowSlot::Einstellungen, WindowRegistry::Mark::Window, true},
    {"BearbeitenDateien", WindowSlot::Dateien, WindowRegistry::Mark::None, true},
    {"AppCheck4Update", WindowSlot::UpdateWin, WindowRegistry::Mark::None, true},
    // Saved and printed through dialogs of their own.
    {"AblageSichernInDatei", WindowSlot::SaveHorDialog, WindowRegistry::Mark::None, false},
    {"AblageDrucken", WindowSlot::Vorschau, WindowRegistry::Mark::None, false},
    // Commands of the chart window that need a window of another part: enabled
    // once that window is built; the chart window sets their marks.
    {"ExtrasTransite", WindowSlot::TransiteDlg, WindowRegistry::Mark::None, false},
    {"ExtrasKorrektur", WindowSlot::Stepping1, WindowRegistry::Mark::None, false},
    {"ExtrasHsVergleich", WindowSlot::SucheHoroskop, WindowRegistry::Mark::None, false},
    {"ExtrasInfoFenster", WindowSlot::Info, WindowRegistry::Mark::None, false},
    {"ExtrasKommentar", WindowSlot::Kommentar, WindowRegistry::Mark::None, false},
    // Checked while the derived chart of the dialog is shown.
    {"ExtrasSeptar", WindowSlot::Septar, WindowRegistry::Mark::Mode, false},
    {"ExtrasPlMC", WindowSlot::Pl2MC, WindowRegistry::Mark::Mode, false},
    {"ExtrasAequ", WindowSlot::Aequinox, WindowRegistry::Mark::Mode, false},
};

Datenbank::BackupDialogs backupFileDialogs()
{
    Datenbank::BackupDialogs d;
    d.chooseSaveFile = [](const QString& title, const QString& prompt, const QString& folder, const QString& name) {
        Q_UNUSED(prompt);
        return QFileDialog::getSaveFileName(nullptr, title, folder + QLatin1Char('/') + name,
            FileTypes1::dialogNameFilters(FileTypes1::Any().name).join(QStringLiteral(";;")));
    };
    d.chooseOpenFile = [](const QString& folder) {
        return QFileDialog::getOpenFileName(nullptr, QStringLiteral("DbBackup laden"), folder,
            FileTypes1::dialogNameFilters(FileTypes1::SpecialDb().name).join(QStringLiteral(";;")));
    };
    return d;
}

void bindWindowItems(WindowRegistry& windows)
{
    MenuBarModel& bar = Menueleiste1();
    MenuDispatcher& d = MenuDispatcher::instance();
    for (const SlotItem& s : kSlotItems) {
        const QString item = QString::fromLatin1(s.item);
        if (QAction* a = bar.action(item))
            windows.bindAction(s.slot, a, s.mark);
        // The application's answer when no window in front takes the item:
        // the window opens (or comes to the front). A library installed later
        // may answer it otherwise with a handler of its own.
        if (s.opens) {
            d.setHandler(item, [w = QPointer<WindowRegistry>(&windows), slot = s.slot] {
                return w && w->open(slot) != nullptr;
            });
        }
    }
}

void connectStartAndQuit(App& app, AppContext& ctx)
{
    // An empty places table offers the table editor (once it is built).
    StartupServices s = ProgramServices::startup(ctx.locations, [windows = QPointer<WindowRegistry>(ctx.windows)] {
        if (windows)
            windows->open(WindowSlot::Dateien);
    });
    s.setAboutCaption = app.startupServices().setAboutCaption;
    s.printerVars = &App::PrinterVars;
    s.chooseDatabaseFile = [](const QString&) {
        return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Die DuvirOV auswählen"),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    };
    s.runAcUhr = [&app] {
        if (app.runAcUhr)
            app.runAcUhr();
    };
    app.startupServices() = std::move(s);
    if (!app.runAcUhr)
        app.runAcUhr = [] { AcClock::instance().RunACUhr(); };
    if (!app.stopAcUhr)
        app.stopAcUhr = [] { AcClock::instance().StopAcUhr(); };

    app.showErrorReport = [](const QString& report) { (new win_ReportError(report))->show(); };
    app.showFatalReport = [](const QString& report) { (new win_ReportError(report))->execModal(); };

    QuitServices q = ProgramServices::quit();
    q.closeAllWindows = &App::closeWindowsFromFront;
    app.quitServices() = std::move(q);
}

}

void install(AppContext& ctx)
{
    if (!ctx.app)
        ctx.app = App::instance();
    if (!ctx.windows)
        ctx.windows = new WindowRegistry(QCoreApplication::instance());
    ctx.menus = &MenuRegistry::instance();
    WindowRegistry& windows = *ctx.windows;

    // Message boxes and the backup file dialogs, unless the context brings its own.
    if (!ctx.showMessage)
        ctx.showMessage = &MessageBoxes::show;
    if (!ctx.askMessage)
        ctx.askMessage = &MessageBoxes::ask;
    if (!ctx.backupDialogs.chooseSaveFile && !ctx.backupDialogs.chooseOpenFile)
        ctx.backupDialogs = backupFileDialogs();
    PlatformDialogs::fillMissing(ctx.dialogs);
    // Loading a backup first closes the windows that show database rows.
    if (!ctx.backupDialogs.closeDatabaseWindows) {
        ctx.backupDialogs.closeDatabaseWindows = [w = QPointer<WindowRegistry>(&windows)] {
            if (!w)
                return;
            w->close(WindowSlot::SucheHoroskop);
            w->close(WindowSlot::Dateien);
        };
    }
    MessageSink::setShowHandler(ctx.showMessage);
    MessageSink::setAskHandler(ctx.askMessage);
    // Whatever modal window is up (the save dialog, the print settings, a file
    // dialog, a window modal to the chart window) holds the chart's timers.
    ChartTimers::setModalWindowCheck([] { return QGuiApplication::modalWindow() != nullptr; });
    Datenbank::setBackupDialogs(ctx.backupDialogs);

    windows.registerWindow(WindowSlot::About, [] { return new About(); });
    MenuDispatcher& d = MenuDispatcher::instance();
    d.setHandler(QStringLiteral("AppAbout"),
        [w = QPointer<WindowRegistry>(&windows)] { return w && w->open(WindowSlot::About) != nullptr; });
    d.setWindowRegistry(&windows);
    bindWindowItems(windows);
    // The AAF files and the page setup come with their own parts.
    for (const char* item : {"AblageAAFlesen", "AblageAAFsichern", "AblageSeitenformat"})
        d.requireHandler(QString::fromLatin1(item));

    if (ctx.app) {
        ctx.app->setContext(&ctx);
        connectStartAndQuit(*ctx.app, ctx);
    }
    d.updateMenuItems();
}

}
