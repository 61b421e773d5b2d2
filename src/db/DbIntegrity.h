#pragma once
// Whether a database file is sound: SQLite's quick check (every page read and
// its b-tree structure checked, without the index cross-check of the full
// integrity check), run when the program's database opens and before a backup
// is written, so that a damaged file is neither worked on nor copied over a
// good backup.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class SqlConnection;

namespace Datenbank {

struct IntegrityReport {
    // The check ran and found nothing.
    bool ok = true;
    // What the check found (its first rows, or the error that stopped it).
    QString detail;
    // False when the file did not open as a database with the key in force:
    // damaged at its start, cut short, or written with another key (SQLite
    // cannot tell these apart).
    bool opens = true;
    // True when the check could not look at the file (another program holds it
    // locked, its shared memory or a page could not be read, no memory): the
    // file is neither sound nor known damaged; `ok` is false, `detail` and
    // `code` say why.
    bool unchecked = false;
    // SQLite's code of the error that stopped the check; 0 when none did.
    int code = 0;

    // The check ran and found faults, or the file is no database under the key.
    bool damaged() const { return !ok && !unchecked; }
};

// PRAGMA quick_check on the open connection. An error that stops it is damage
// when SQLite says the file is malformed or no database; any other (a lock, a
// read of the disk) leaves the file unchecked.
IntegrityReport quickCheck(SqlConnection& db);

// The quick check of a file (opened for reading only, through a connection of
// its own) on a thread of its own: the windows keep painting, and past a
// second a progress window with `info` offers "Abbruch", which ends the check
// within a few pages. nullopt after "Abbruch". A file that does not open gives
// openFailureReport. The connection reads through a file layer that serves
// every kind of file SQLite opens for it (the log and shared memory of a file
// in write-ahead-log mode too).
// With `state`, that is filled too: the file as the check saw it, read
// before the check let go of the file (fileState).
struct FileState;
std::optional<IntegrityReport> checkFileWaiting(
    const QString& file, const QString& info, FileState* state = nullptr);

// What tells that a file still holds the state it had: its first page as it
// lies on the disk (every commit writes it anew, with the count of changes
// raised) and its stamp (fileStamp). Read under a lock the connection holds,
// the state cannot change while it is read.
struct FileState {
    QByteArray firstPage;
    QString stamp;

    bool known() const { return !firstPage.isEmpty() && !stamp.isEmpty(); }
    bool operator==(const FileState&) const = default;
};
// The state of the connection's file now; not known() when it cannot be read.
FileState fileState(SqlConnection& db);

// Notes on the connection what a check of its file found, with the
// connection's writes and the file's stamp at this moment.
void markChecked(SqlConnection& db, const IntegrityReport& report);
// True when the connection's file passed a check and has not been written
// since, through this connection or otherwise (same writes, same stamp).
bool soundSinceChecked(const SqlConnection& db);

// True when the file opens with the key, holds the program's tables and passes
// the quick check; one connection, opened for reading only. Nothing is
// written to it.
bool fileIsSound(const QString& file);

// A backup file and how many charts (rows of Horoskope) it holds.
struct FoundBackup {
    QString file; // empty when there is none
    qint64 charts = 0;
    QDateTime modified;
};
// The backup to offer in place of a damaged file, and what the user is told
// beside it.
struct BackupChoice {
    // The newest sound backup that holds charts; without one, the newest
    // sound backup. `file` empty when no backup is sound.
    FoundBackup offered;
    // Sound backups newer than the offered one that hold no charts.
    int newerEmpty = 0;
    // The sound older backup with the most charts, when it holds more than
    // the offered one; `file` empty otherwise.
    FoundBackup richer;
};

// The backup of `folder` (its ".sdb" files, newest first by modification
// time) to offer in place of a damaged file: sound as fileIsSound says, and
// a newer empty one passed over for one with charts. The older backups are
// only counted; one that holds more charts is checked too. Each file is
// checked once, on a thread of its own, as checkFileWaiting does, with a
// progress window and "Abbruch" past a second; nullopt after "Abbruch".
std::optional<BackupChoice> newestSoundBackup(const QString& folder);

// The file's path, size and modification time as one text. The program keeps
// the stamp of its file as it left it after a passing check; a file with the
// same stamp at the next start has not been touched since.
QString fileStamp(const QString& file);

// Why an existing file did not open as a database (after SqlConnection::open
// failed), in German with SQLite's code; and whether that failure means the
// file is damaged or written with another key (not a database, cut short,
// malformed) rather than busy, out of reach or unreadable for the disk.
QString openFailureText(const SqlConnection& db);
bool openFailureIsDamage(const SqlConnection& db);
// The failure as a report: not ok, with openFailureText; `opens` false when
// the first page could not be read with the key ("not a database");
// `unchecked` when the failure is no damage (openFailureIsDamage).
IntegrityReport openFailureReport(const SqlConnection& db);

// The German text telling that `file` is damaged, with what the check found;
// for a file that did not open (report.opens false), that it does not open
// with the key set in the preferences and may be damaged or written with
// another key.
QString damagedText(const QString& file, const IntegrityReport& report);
// True for SQLite's result code of a file another program holds locked
// (SQLITE_BUSY, SQLITE_LOCKED, also extended).
bool heldByOtherProgram(int sqliteCode);
// The German sentences telling so, of a database named before ("Sie wird
// gerade von einem anderen Programm benutzt ...").
QString heldByOtherProgramText();
// The German text telling that `file` could not be checked (report.unchecked)
// and why: held by another program, a part of it that does not open, a read
// error of the disk; with SQLite's message, and that the file stays as it is.
QString uncheckedText(const QString& file, const IntegrityReport& report);

}
