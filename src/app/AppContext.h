#pragma once
// The composition root of the program: what the parts of the program share,
// built once in main() and handed to each library's install(AppContext&).
// installProgramParts (src/main/ProgramParts.h) runs the installs in this
// order (later libraries may use what earlier ones put here):
//   AppUi, DbUi, ChartWindow, EntryUi, DerivedUi, PrintUi, SearchUi,
//   TriggersUi, TransitsUi, SettingsUi, TextUi, PlacesUi, EphemerisUi,
//   TablesUi, UpdateUi.
//
// A library registers the factories of its windows in `windows` and its
// shared actions (display toggles, window actions) in `actions`; nothing else
// wires windows together. Tests build a fresh context and reset it
// (tests/support/TestContext.h), which also replaces the clock and the
// dialogs with answers of the test's own.
//
// No widget types here: the window layer's classes are only named.

#include "app/StartupSequence.h"
#include "app/QuitSequence.h"
#include "core/MessageSink.h"
#include "db/Backup.h"

#include <QAction> // Qt Gui
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class App;
class ChartEvents;
class EphemerisEngine;
class MenuRegistry;
class NamedStrings;
class SqlConnection;
class QWidget;
class WindowRegistry;
struct ChartState;

// The clock of the run. Windows ask it for "now" and "today" instead of the
// system clock, so tests can set the day.
struct AppClock {
    // The current local date and time; empty: the system clock.
    std::function<QDateTime()> now;

    QDateTime currentDateTime() const { return now ? now() : QDateTime::currentDateTime(); }
    QDateTime currentUtc() const { return currentDateTime().toUTC(); }
    QDate today() const { return currentDateTime().date(); }
};

// What a file or folder dialog shows. Empty fields keep the dialog's own.
struct FileChoice {
    QString title;
    // The folder to start in, or the file proposed (a save).
    QString start;
    // Name filters ("Text (*.txt)"), the first one chosen.
    QStringList nameFilters;
    // The caption of the accept button ("Sichern", "Auswählen").
    QString acceptLabel;
    // The ending a name typed without one gets ("AAF"), before the dialog
    // asks whether an existing file may be replaced.
    QString defaultSuffix;
    // The caption above the folder list.
    QString lookInLabel;
    QString toolTip;
};

// The program's dialogs that stop and ask the user, and its pauses.
struct AppDialogs {
    // An existing file, or empty when cancelled.
    std::function<QString(QWidget* parent, const FileChoice& choice)> openFile;
    // The file to write, or empty when cancelled.
    std::function<QString(QWidget* parent, const FileChoice& choice)> saveFile;
    // A folder, or empty when cancelled.
    std::function<QString(QWidget* parent, const FileChoice& choice)> folder;
    // A colour picked starting at `current`; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& current, const QString& title)> colour;
    // Waits `ms` milliseconds (a step shown to the user before the next).
    std::function<void(int ms)> pause;
};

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
    // dialogs of the database backup, the other dialogs and pauses (the
    // platform's, put here by AppUi::install when no one set them).
    MessageSink::ShowHandler showMessage;
    MessageSink::AskHandler askMessage;
    Datenbank::BackupDialogs backupDialogs;
    AppDialogs dialogs;

    // The clock of the run.
    AppClock clock;

    // The shared action of that name, or nullptr.
    QAction* action(const QString& name) const { return actions.value(name).data(); }
};

// Fills the logic parts of `ctx` from the program's own objects: m1(),
// chartEvents(), the engine and database of the chart services, the folders.
void fillFromProgram(AppContext& ctx, const FolderLocations& locations = FolderLocations::fromPlatform());
