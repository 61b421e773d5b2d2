#pragma once
// The composition root of the program: what the parts of the program share,
// built once in main() and handed to each library's install(AppContext&):
//   AppUi::install      application object, menu bars, About, error report
//   DbUi::install       progress window of long database work
//   ChartWindow::install  chart window, display toggles
//   EntryUi::install    birth-data window
// (in this order; later libraries may use what earlier ones put here).
//
// A library registers the factories of its windows in `windows` and its
// shared actions (display toggles, window actions) in `actions`; nothing else
// wires windows together. Tests build a fresh context and reset it
// (tests/support/TestContext.h).
//
// No widget types here: the window layer's classes are only named.

#include "app/StartupSequence.h"
#include "app/QuitSequence.h"
#include "core/MessageSink.h"
#include "db/Backup.h"

#include <QAction> // Qt Gui
#include <QHash>
#include <QPointer>
#include <QString>

class App;
class ChartEvents;
class EphemerisEngine;
class MenuRegistry;
class NamedStrings;
class SqlConnection;
class WindowRegistry;
struct ChartState;

struct AppContext {
    // The shared chart state (m1()) and its events (chartEvents()).
    ChartState* state = nullptr;
    ChartEvents* events = nullptr;
    // The ephemeris engine and the database the chart computation uses;
    // nullptr: the real engine program, the program's database DuvirOV().
    EphemerisEngine* engine = nullptr;
    SqlConnection* database = nullptr;
    // The preferences store of the run. A function, not a stored pointer: the
    // store is made on first use (after the start-up has put the file in
    // place) and tests drop it with PreferenceX::ResetPrefs().
    static NamedStrings& prefs();
    // Folders of the run (resources, preferences, documents).
    FolderLocations locations = FolderLocations::fromPlatform();

    // The window layer: the application object (absent in logic tests), the
    // window registry, the menu items by name.
    App* app = nullptr;
    WindowRegistry* windows = nullptr;
    MenuRegistry* menus = nullptr;
    // Shared checkable actions by name: display toggles under their flag
    // name ("Flg_Axes"), put here by the library that owns them.
    QHash<QString, QPointer<QAction>> actions;

    // Message and dialog services: message boxes (MessageSink), the file
    // dialogs of the database backup.
    MessageSink::ShowHandler showMessage;
    MessageSink::AskHandler askMessage;
    Datenbank::BackupDialogs backupDialogs;

    // The shared action of that name, or nullptr.
    QAction* action(const QString& name) const { return actions.value(name).data(); }
};

// Fills the logic parts of `ctx` from the program's own objects: m1(),
// chartEvents(), the engine and database of the chart services, the folders.
void fillFromProgram(AppContext& ctx, const FolderLocations& locations = FolderLocations::fromPlatform());
