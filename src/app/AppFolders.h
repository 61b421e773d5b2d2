#pragma once
// The folders and files the program works with in the user's account, made or
// copied from the templates of the resource folder at start-up:
//   <preferences>/Vendrakollo3 Preferences2.txt   from "Vendrakollo Preferences.txt"
//   <documents>/VendrakolloDoks/Backups          template folder "VendrakolloDoks", else made
//   <documents>/VendrakolloDoks/AstroTextFiles   its files where missing, on every start
//   <application data>/ephe/DE431                from the resource folder's "DE431"
// Messages go through MessageSink; nothing here needs a window.

#include <QString>

struct FolderLocations {
    QString documents; // the user's Documents folder
    QString preferences; // folder of the preferences file
    QString applicationSupport; // the program's data folder (holds "ephe")
    QString resources; // the program's resource folder
    static FolderLocations fromPlatform();
};

struct AppFolderPaths {
    QString preferencesFile; // native path of "Vendrakollo3 Preferences2.txt"
    QString PfadAstroDoks; // native path of "VendrakolloDoks"
    QString PfadAstroBackups; // native path of its "Backups", no trailing separator
    QString PfadEphe; // native path of "ephe" (the engine gets it as one argument)
    QString PfadRsc; // native path of the resource folder, no trailing separator
    QString PfadDuvirov; // native path of the expected database file
};

namespace AppFolders {

inline constexpr const char* kPrefsFileName = "Vendrakollo3 Preferences2.txt";
inline constexpr const char* kPrefsTemplateName = "Vendrakollo Preferences.txt";
inline constexpr const char* kDocsFolderName = "VendrakolloDoks";
inline constexpr const char* kBackupsFolderName = "Backups";
inline constexpr const char* kAstroTextsFolderName = "AstroTextFiles"; // in VendrakolloDoks
inline constexpr const char* kEpheFolderName = "ephe";
inline constexpr const char* kDataSetName = "DE431";
inline constexpr const char* kDatabaseFileName = "DuvirOV.sdb";

// Paths only, nothing created.
AppFolderPaths pathsFor(const FolderLocations& loc);

struct Result {
    AppFolderPaths paths;
    bool quitRequested = false; // the documents folder could not be made and the user chose to quit
};

// Makes the folders and copies the templates; never replaces an existing file
// (an empty preferences file counts as missing). A failed copy of the
// preferences template is shown with its cause.
// When the documents folder cannot be made the user may retry or quit.
Result PfadeInstall(const FolderLocations& loc);

// Copies the tree src into dst, leaving entries that exist in dst as they are.
bool copyTreeKeepExisting(const QString& src, const QString& dst);
// Fills dst with symbolic links to the files of src (their resolved targets);
// a file that cannot be linked is copied. Existing entries stay.
bool linkOrCopyTree(const QString& src, const QString& dst);

}
