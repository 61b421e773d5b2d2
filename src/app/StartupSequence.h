#pragma once
// The start-up of the program as a sequence of steps, in this order:
//   environment, version texts, About caption, transits engine check, folders,
//   printer values, built-in defaults, ephemeris data sets, database (the
//   leftovers of unfinished writes removed, then opened or created),
//   preferences, ephemeris data sets again (a stored choice may name a set
//   that is not installed), check for places, AC clock, trigger values.
// Steps that belong to other parts of the program (database, preferences,
// engine, windows) are reached through the hooks of StartupServices; a hook
// left empty is skipped. The sequence needs no window, so tests run it as is.

#include "app/AppFolders.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// What became of the database step.
enum class DatabaseOpen {
    Connected,
    Failed, // cannot be opened: the start says so and ends
    Ended, // the user chose to end (already told why)
};

struct StartupServices {
    FolderLocations locations = FolderLocations::fromPlatform();
    // Clock of the trigger reference date; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    std::function<void()> setAboutCaption; // menu entry AppAbout
    std::function<void(const AppFolderPaths&)> setPaths; // path globals of the chart state
    std::function<void()> printerVars; // default page setup into the print globals
    std::function<void()> initValues; // built-in defaults
    std::function<void()> checkEphemerisSets; // ephIndex = Chk_SweEphe(ephIndex)
    std::function<QString(const QString& expected)> chooseDatabaseFile; // file dialog; empty = cancelled
    std::function<DatabaseOpen(const QString& file)> connectDatabase; // open or create
    std::function<void()> readPreferences; // PrefsGet
    std::function<bool()> checkDbEmpty; // true when table Orte holds rows
    std::function<void()> runAcUhr; // chart of the current moment
    std::function<void(const QDateTime& now, const QString& today)>
        setTriggerValues; // TZZ, auslfaktor, aktDate, AuslDatum
};

struct StartupResult {
    bool running = false; // false: the start failed and the program ends
    int exitCode = 0; // non-zero when the start failed
    bool dbIsOk = false; // table Orte holds rows
    AppFolderPaths paths;
    QString databaseFile; // the file connected
    QStringList steps; // names of the steps that ran, in order
};

namespace Startup {

inline constexpr int kExitStartFailed = 1;
inline constexpr const char* kTransitsProgramName = "transits";

// LANG for the programs the program runs (HOME stays the user's), the German
// default locale for number and date texts.
void setEnvironment();
// German message when the transits engine program is missing from the resource
// folder; the start goes on. True when it is there.
bool checkTransitsEngine(const QString& resourceDir);
// Registers every font file (.ttf, .otf) of the resource folder and its "Fonts"
// sub-folder; returns the families added.
QStringList loadFonts(const QString& resourceDir);
// Today as the trigger computation reads it: dd.MM.yyyy.
QString triggerDateText(const QDateTime& now);

StartupResult run(const StartupServices& services);

}
