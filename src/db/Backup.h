#pragma once
// Backup of the database file (one state of it copied into a file the user chooses) and
// restore (switching the program to a chosen database file). The dialogs come
// from the window layer through BackupDialogs; questions and messages go
// through MessageSink.

#include "core/WholeFile.h"
#include "db/SqlConnection.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>

namespace Datenbank {

struct BackupDialogs {
    // Save dialog: title, prompt, first folder, suggested name; returns the
    // chosen path or an empty text when cancelled.
    std::function<QString(const QString& title, const QString& prompt, const QString& folder, const QString& name)>
        chooseSaveFile;
    // Open dialog for ".sdb" files in the folder; empty when cancelled.
    std::function<QString(const QString& folder)> chooseOpenFile;
    // Closes the windows that show database rows (horoscope list, table editor).
    std::function<void()> closeDatabaseWindows;
};
void setBackupDialogs(BackupDialogs dialogs);
const BackupDialogs& backupDialogs();

enum class CopyOutcome { Copied, SameFile, SourceMissing, Failed };
// Copies the database file byte for byte through a temporary file in the
// destination folder that is then renamed, so a failed copy leaves no half
// file. Refuses to copy a file onto itself.
// `cancel`, when set from another thread, stops the copy (Failed, no file);
// `beforeReplace` as WholeFile::copy takes it.
CopyOutcome copyDatabaseFile(const QString& source, const QString& destination, QString* error = nullptr,
    const std::atomic<bool>* cancel = nullptr, const WholeFile::BeforeReplace& beforeReplace = {});

struct FileState;
// Writes a backup of the database `source` (its file and key) into
// `destination` as one state of it: the file is held by a reading
// transaction from the first byte read until the copy, in a temporary file
// beside the destination, takes the destination's name. The file is copied
// as it lies (a file in write-ahead-log mode through SQLite's backup, page by
// page). The copy is checked before it takes the name: read back and
// compared with the file when the file is still in the state `checked`
// (known from a check that passed just before), else by the quick check.
// A write of another connection under way is waited for a few seconds; a
// file still locked then, or a copy that is not sound, is refused (Failed,
// `error` says why). `cancel` as for copyDatabaseFile.
CopyOutcome backupDatabase(const SqlConnection::Source& source, const QString& destination,
    QString* error = nullptr, const std::atomic<bool>* cancel = nullptr, const FileState* checked = nullptr);

// Offers a backup when one is due: asks, checks the file of the open connection
// on a thread (a damaged one is said and never copied; the result is noted on
// the connection, so the quit does not check again), lets the user choose the file (first
// folder backupsDir, suggested name `name`) and copies it there. True when a backup was written, or was wanted and the
// save dialog cancelled; false when none was due or wanted, or the copy failed (reported).
bool BackupSave(SqlConnection& db, const QString& name, bool backupDue, const QString& backupsDir);
// With the program's state: Flg_DoBkup, DuvirOV(), dbName, PfadAstroBackups.
bool BackupSave();

// Lets the user choose a database file and switches `db` to it. The chosen
// file is opened and checked first; only when it opens with the key and holds
// the program's tables does `db` close and take the new connection. True when
// switched.
bool BackupGet(SqlConnection& db, const QString& name, const QString& backupsDir);
// With the program's state; sets Flg_DbChanged after a switch.
bool BackupGet();

struct IntegrityReport;

// The program's database file failed the quick check: tells the user what the
// check found and offers the newest sound backup of backupsDir that holds
// charts, naming how many, newer ones without charts and an older one with
// more ("Backup laden" / "Beenden"; without one, says so and ends). The
// backups are checked aside (newestSoundBackup); "Abbruch" of that check is
// said and ends, nothing moved. A restore marks itself as under way
// (restoreMarkName) before anything moves.
// "Backup laden" copies the backup beside the file under a temporary name and
// checks the copy; only then does the damaged file go aside
// ("DuvirOV-beschädigt.sdb", never removed) with its log and shared memory
// ("-wal", "-shm", "-journal", which SQLite would otherwise play into the
// copy), and the copy takes its name. Cut short at any point, the damaged file
// is under one of its two names. True when the backup is in place.
bool offerBackupForDamaged(const QString& file, const IntegrityReport& report, const QString& backupsDir);
// What the user is told after the backup of `backupTime` took the place of
// `file`: charts saved since are only in the set-aside file `aside` (named
// with its folder), and how to reach them: when it still `opens` as a
// database, read only through "DbBackup laden" and the table editor's export;
// otherwise it is to be kept: for a rescue when it opened with the key
// (`opensWithKey`) and is damaged, else it may also have been written with
// another key and opens again with that one. A set-aside file of zero bytes
// holds nothing: the charts saved since the backup are not in it.
QString setAsideText(
    const QDateTime& backupTime, const QString& aside, const QString& file, bool opens, bool opensWithKey = true);
// Where the damaged `file` is moved: "<name>-beschädigt.sdb" beside it, or
// "<name>-beschädigt-2.sdb" ... when taken.
QString setAsideName(const QString& file);
// The mark of a restore under way in the place of `file`:
// "<name>.sdb.Backup-wird-geladen" beside it, holding the name of the file
// set aside. Written to the disk before the damaged file moves, removed once
// the database has its name again; only a start that finds no database
// beside it takes that for a restore that did not finish.
QString restoreMarkName(const QString& file);

// ConnectToDatabase with the damage handling of the start: a damaged file is
// replaced by the backup the user agreed to and opened; `ended` is set when the
// user chose to end (or no backup could be put in place; said) or chose
// "Abbruch" while the file was checked (the file left as it was). A file that
// could not be read, at the open or by the check (held locked by another
// program, a read error), is no damage: that it could not be checked is said,
// nothing offered or moved, and `ended` set. A file of zero bytes counts as
// damaged when backupsDir holds a sound backup (looked for once, aside);
// without one the new database is made in it. A missing file whose restore
// left its mark (restoreMarkName: a restore cut short) is offered the backup
// the same way; without the mark it is made new, whatever lies beside it.
// `soundStamp`: the stamp (fileStamp) of
// the file as the program last left it checked; when the file still has it,
// the check is left out. A file that did not open is returned closed with
// SQLite's error.
SqlConnection ConnectCheckedDatabase(
    const QString& file, const QString& backupsDir, bool* ended, const QString& soundStamp = QString());

// Closes the connection as the program leaves its file and returns the file's
// stamp when it is sound, else an empty text. The file is checked only when it
// was written since its last check of this run (at the start or by a backup):
// on a thread, with a progress window past a second. Damage is told once: a
// check of this run that already found it is not repeated. "Abbruch" of the
// check leaves no stamp, so the next start checks.
// With LeavingCheck::Skip (the end of the desktop session, when no window may
// wait) a written file is not checked and gets no stamp either.
enum class LeavingCheck { WhenWritten, Skip };
QString closeOnLeaving(SqlConnection& db, LeavingCheck check = LeavingCheck::WhenWritten);

}
