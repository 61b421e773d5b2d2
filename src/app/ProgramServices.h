#pragma once
// Connects the start-up and quit sequences to the rest of the program: the
// chart state (m1()), the database, the preferences and the engine. The window
// layer adds what needs windows (page setup, file dialogs, table editor, AC
// clock) to the hooks returned here.

#include "app/QuitSequence.h"
#include "app/StartupSequence.h"

#include <functional>

class SqlConnection;

namespace ProgramServices {

// The reference data files of the resource folder and their tables, in the
// order they are imported into a new database.
struct ReferenceFile {
    const char* file;
    const char* table;
};
inline constexpr ReferenceFile kReferenceFiles[] = {
    {"Laender.txt", "Laender"},
    {"ZeitZonen.txt", "ZeitZonen"},
    {"TimeZonesX.txt", "TimeZones"},
    {"Orte5000.txt", "Orte"},
};

// Preference key of the database key. Read only: the program never writes it,
// and without it the built-in key is used.
inline constexpr const char* kDatabaseKeyPreference = "DatenbankSchluessel";
// The free bytes noted when the index of the record numbers could not be made
// for a full disk (Datenbank::State::indexRoomNoted); absent when none.
inline constexpr const char* kIndexRoomPreference = "IndexPlatzFehlte";

// The database file's stamp (path, size, time) as the program left it after a
// passing check at quit, kept in "DatenbankGeprueft.txt" of the application
// data folder (not in the preferences: their save may already have failed at
// quit). Empty when there is none; a failed write leaves the next start to check.
QString storedDatabaseStamp();
void storeDatabaseStamp(const QString& stamp);

// Fills each reference table that holds no row from its file in the resource
// folder, each in a transaction of its own; files that are missing are passed
// over. A failed or cancelled import is reported and leaves the table empty, so
// the next start tries again; after an import the database refused (a full
// disk) the rest wait for that start too. Returns the number of files imported.
int importReferenceData(SqlConnection& db, const QString& resourceDir);

// Hooks for the start-up; openTableEditor is offered when table Orte is empty.
StartupServices startup(
    const FolderLocations& locations = FolderLocations::fromPlatform(), std::function<void()> openTableEditor = {});
// Hooks for the quit sequence.
QuitServices quit();

}
