#define SQLITE_HAS_CODEC 1
#include "db/Backup.h"

#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Datenbank {

namespace {

BackupDialogs& dialogs()
{
    static BackupDialogs d;
    return d;
}

QString programBackupsDir()
{
    const QString dir = m1().paths.PfadAstroBackups;
    if (!dir.isEmpty())
        return dir;
    return QDir(PlatformPaths::documents()).filePath(QStringLiteral("VendrakolloDoks/Backups"));
}

QString programDbName()
{
    return state().dbName.isEmpty() ? QStringLiteral("DuvirOV.sdb") : state().dbName;
}

// A file in write-ahead-log mode (set by another tool) keeps its latest writes
// in the log beside it until they are written back; a copy of the file alone
// would miss them. True when they are back in the file, or there is no log.
bool logWrittenBack(SqlConnection& db)
{
    SqlStatement st = db.prepare(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return st.isValid() && st.next() && st.value(0).toInt() == 0;
}

}

void setBackupDialogs(BackupDialogs d)
{
    dialogs() = std::move(d);
}

const BackupDialogs& backupDialogs()
{
    return dialogs();
}

namespace {

// Why `source` cannot be copied to `destination` at all (missing, the same
// file); nullopt when it can.
std::optional<CopyOutcome> refusedCopy(const QString& source, const QString& destination, QString* error)
{
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (!from.isFile()) {
        if (error)
            *error
                = QStringLiteral("Die Datenbank-Datei %1 wurde nicht gefunden.").arg(QDir::toNativeSeparators(source));
        return CopyOutcome::SourceMissing;
    }
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) {
        if (error)
            *error = QStringLiteral("Die geöffnete Datenbank kann nicht auf sich selbst gesichert werden.");
        return CopyOutcome::SameFile;
    }
    return std::nullopt;
}

CopyOutcome copied(const WholeFile::Result& written, QString* error)
{
    if (!written) {
        if (error)
            *error = written.reason;
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

// How long a backup waits for a lock another connection holds on the file
// (a write of another program going to its end) before it gives up.
constexpr int kLockWaitMs = 5000;
constexpr int kLockStepMs = 10;
// Pages copied between two looks at the stop.
constexpr int kPagesPerStep = 1024;

struct BackupStop {
    const std::atomic<bool>* cancel = nullptr;
    bool stopped() const { return cancel && cancel->load(); }
};

// SQLite's busy handler of the backup's reading connection: retries while the
// lock is held, up to kLockWaitMs, unless the backup is stopped.
int waitForLock(void* stop, int tries)
{
    if (static_cast<const BackupStop*>(stop)->stopped() || tries * kLockStepMs >= kLockWaitMs)
        return 0;
    sqlite3_sleep(kLockStepMs);
    return 1;
}

// Why a backup's step failed, in German, with SQLite's code and message:
// reading the database (`db` the reading connection), writing the copy, or
// either while pages went across.
enum class BackupSide { Database, Copy, Either };
WholeFile::Result backupFailure(const SqlConnection& db, BackupSide side)
{
    QString why;
    int error = 0;
    if (side == BackupSide::Database) {
        why = heldByOtherProgram(db.errorCode()) ? heldByOtherProgramText()
                                                 : QStringLiteral("Die Datenbank lässt sich nicht lesen.");
    } else if ((db.errorCode() & 0xff) == SQLITE_FULL) {
        error = ENOSPC;
        why = WholeFile::reason(error);
    } else if (side == BackupSide::Copy) {
        why = QStringLiteral("Die Kopie lässt sich nicht schreiben.");
    } else {
        why = QStringLiteral("Die Datenbank ließ sich nicht kopieren.");
    }
    return WholeFile::Result {false, error, why + QStringLiteral("\n\nSQLite meldet: ") + openFailureText(db)};
}

// Ends SQLite's backup of one copy.
struct OnlineBackup {
    sqlite3_backup* handle = nullptr;
    ~OnlineBackup()
    {
        if (handle)
            sqlite3_backup_finish(handle);
    }
    int finish() { return sqlite3_backup_finish(std::exchange(handle, nullptr)); }
};

// Opens `from` on the database of `source`, for reading only, and begins its
// reading transaction with a first read: from then on, until `from` ends it,
// no other connection writes the file, and the file is one state of the
// database. A write under way is waited for, up to kLockWaitMs.
WholeFile::Result holdForCopy(const SqlConnection::Source& source, SqlConnection& from, const BackupStop& stop)
{
    const WholeFile::Result stopped {false, 0, QString()};
    for (int waited = 0; !from.openReadOnly(source.path, source.key); waited += kLockStepMs) {
        if (stop.stopped())
            return stopped;
        if (!heldByOtherProgram(from.errorCode()) || waited >= kLockWaitMs)
            return backupFailure(from, BackupSide::Database);
        QThread::msleep(kLockStepMs);
    }
    sqlite3_busy_handler(from.handle(), waitForLock, const_cast<BackupStop*>(&stop));
    if (!from.begin() || !from.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return stop.stopped() ? stopped : backupFailure(from, BackupSide::Database);
    return WholeFile::Result {};
}

// True when the file is in write-ahead-log mode (set by another tool): part
// of its state may then be in the log, not in the file.
bool inWriteAheadLog(SqlConnection& from)
{
    SqlStatement st = from.prepare(QStringLiteral("PRAGMA journal_mode"));
    return st.isValid() && st.next() && st.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

WholeFile::Result unsoundCopy(const QString& detail)
{
    return WholeFile::Result {false, 0,
        QStringLiteral("Die Kopie der Datenbank ist nicht fehlerfrei; sie wurde nicht gespeichert.\n\n") + detail};
}

// Bytes of the file per read of a copy.
constexpr int kCopyBlock = 1 << 20;

// Writes the file of `from` as it lies on the disk into `sink`, read through
// the connection's own handle under its lock.
bool copyAsItLies(const SqlConnection& from, WholeFile::Sink& sink, const BackupStop& stop)
{
    const qint64 size = from.fileSizeOnDisk();
    if (size < 0)
        return sink.fail(QStringLiteral("Die Datenbank lässt sich nicht lesen."));
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        if (stop.stopped())
            return sink.fail(QString());
        const int n = int(std::min<qint64>(kCopyBlock, size - at));
        if (!from.readFromDisk(at, block.data(), n))
            return sink.fail(QStringLiteral("Die Datenbank lässt sich nicht lesen."));
        if (!sink.write(block.constData(), n))
            return false;
        at += n;
    }
    return true;
}

// Reads `copy` back from the disk and compares it with the file of `from`,
// byte for byte.
WholeFile::Result sameAsTheFile(const SqlConnection& from, const QString& copy, const BackupStop& stop)
{
    const WholeFile::Result stopped {false, 0, QString()};
    const WholeFile::Result differs = unsoundCopy(QStringLiteral("Sie stimmt nicht mit der Datenbank überein."));
    QFile written(copy);
    const qint64 size = from.fileSizeOnDisk();
    if (!written.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return unsoundCopy(written.errorString());
    if (size < 0 || written.size() != size)
        return differs;
    QByteArray original(kCopyBlock, Qt::Uninitialized);
    QByteArray again(kCopyBlock, Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        if (stop.stopped())
            return stopped;
        const int n = int(std::min<qint64>(kCopyBlock, size - at));
        if (!from.readFromDisk(at, original.data(), n))
            return unsoundCopy(QStringLiteral("Die Datenbank lässt sich nicht lesen."));
        if (written.read(again.data(), n) != n)
            return unsoundCopy(written.errorString());
        if (std::memcmp(original.constData(), again.constData(), size_t(n)) != 0)
            return differs;
        at += n;
    }
    return WholeFile::Result {};
}

// The quick check of `copy` as it lies on the disk, read only.
WholeFile::Result checkedCopy(const QByteArray& key, const QString& copy, const BackupStop& stop)
{
    const WholeFile::Result stopped {false, 0, QString()};
    SqlConnection to;
    if (!to.openReadOnly(copy, key))
        return unsoundCopy(openFailureText(to));
    const IntegrityReport check = quickCheck(to);
    to.close();
    if (stop.stopped())
        return stopped;
    return check.ok ? WholeFile::Result {} : unsoundCopy(check.detail);
}

// Fills `copy` (an empty file) with the database held by `from` through
// SQLite's backup, page by page, inside the reading transaction of `from`;
// both sides with the source's key. The copy then has to pass the quick
// check. For a file whose state is partly in its log.
WholeFile::Result backupInto(SqlConnection& from, const SqlConnection::Source& source, const QString& copy,
    const BackupStop& stop)
{
    const WholeFile::Result stopped {false, 0, QString()};
    SqlConnection to;
    if (!to.open(copy, source.key))
        return backupFailure(to, BackupSide::Copy);
    // The copy is made whole or thrown away: no journal beside it.
    to.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    OnlineBackup backup;
    backup.handle = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup.handle)
        return backupFailure(to, BackupSide::Copy);
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        if (stop.stopped())
            return stopped;
        rc = sqlite3_backup_step(backup.handle, kPagesPerStep);
    }
    // The backup's error, if any, is told on the copy's connection; a lock
    // cannot stop it (the reading transaction holds the database).
    if (backup.finish() != SQLITE_OK || rc != SQLITE_DONE)
        return backupFailure(to, BackupSide::Either);
    to.close();
    return checkedCopy(source.key, copy, stop);
}

}

CopyOutcome copyDatabaseFile(const QString& source, const QString& destination, QString* error,
    const std::atomic<bool>* cancel, const WholeFile::BeforeReplace& beforeReplace)
{
    if (const std::optional<CopyOutcome> refused = refusedCopy(source, destination, error))
        return *refused;
    // Through a temporary file that replaces the destination only when the
    // whole copy reached the disk: a full disk leaves an older backup as it was.
    return copied(WholeFile::copy(source, destination, cancel, beforeReplace), error);
}

CopyOutcome backupDatabase(const SqlConnection::Source& source, const QString& destination, QString* error,
    const std::atomic<bool>* cancel, const FileState* checked)
{
    if (const std::optional<CopyOutcome> refused = refusedCopy(source.path, destination, error))
        return *refused;
    const BackupStop stop {cancel};
    // Held in one state from the first byte read to the copy's new name.
    SqlConnection from;
    if (const WholeFile::Result held = holdForCopy(source, from, stop); !held)
        return copied(held, error);
    if (inWriteAheadLog(from)) {
        // The temporary file of a whole-file write, empty, filled by SQLite's
        // backup before it takes the destination's name.
        return copied(WholeFile::write(
                          destination, [](WholeFile::Sink&) { return true; },
                          [&](const QString& temporary) { return backupInto(from, source, temporary, stop); }),
            error);
    }
    // Otherwise the file as it lies is that state, copied as it is. A file
    // still as a check saw it just before needs no second check: the copy
    // read back has to be the same bytes. A file written since, or never
    // checked, is checked in its copy.
    const bool unchangedSinceChecked = checked && checked->known() && fileState(from) == *checked;
    return copied(WholeFile::write(
                      destination, [&](WholeFile::Sink& sink) { return copyAsItLies(from, sink, stop); },
                      [&](const QString& temporary) {
                          return unchangedSinceChecked ? sameAsTheFile(from, temporary, stop)
                                                       : checkedCopy(source.key, temporary, stop);
                      }),
        error);
}

bool BackupSave(SqlConnection& db, const QString& name, bool backupDue, const QString& backupsDir)
{
    if (!backupDue)
        return false;
    const int answer = MessageSink::ask(QStringLiteral("Backup Datenbank-Sicherung"),
        {QStringLiteral("Ja"), QStringLiteral("Nein")}, QStringLiteral("Soll ein Db-Backup gemacht werden?"),
        {0, 1});
    if (answer != 0)
        return false;

    // The file the program works on (after a restore that is the restored one).
    const QString source = db.isOpen()
        ? db.fileName()
        : QDir(PlatformPaths::documents()).filePath(QStringLiteral("VendrakolloDoks/") + name);
    if (db.isOpen() && !logWrittenBack(db)) {
        MessageSink::show(QStringLiteral("Es wird kein Backup geschrieben: Die letzten Änderungen der Datenbank %1 "
                                         "stehen noch in ihrem Protokoll, und ein anderes Programm benutzt sie gerade. "
                                         "Bitte beenden Sie das andere Programm.")
                              .arg(QDir::toNativeSeparators(source)),
            MessageSink::Kind::Error);
        return false;
    }
    // A damaged file is never copied: it would replace a good backup. Checked
    // on a thread of its own (a big file takes seconds); this check also stands
    // for the one the quit would make.
    IntegrityReport check;
    FileState checkedState;
    if (db.isOpen() || holdsDatabaseSchema(source)) {
        const std::optional<IntegrityReport> found
            = checkFileWaiting(source, QStringLiteral("Die Datenbank wird vor dem Backup geprüft."), &checkedState);
        if (!found) {
            MessageSink::show(QStringLiteral("Es wurde keine Datenbank gesichert"));
            return false;
        }
        check = *found;
        if (db.isOpen())
            markChecked(db, check);
    } else {
        check = IntegrityReport {false, QStringLiteral("Die Datei kann nicht geöffnet oder gelesen werden.")};
    }
    // A file the check could not read (another program holds it locked and
    // may be writing it) is no sound file to copy either.
    if (check.unchecked) {
        MessageSink::show(uncheckedText(source, check)
                + QStringLiteral("\n\nEs wird kein Backup geschrieben, denn eine Kopie der ungeprüften Datei "
                                 "könnte ein gutes Backup ersetzen."),
            MessageSink::Kind::Error);
        return false;
    }
    if (!check.ok) {
        MessageSink::show(damagedText(source, check)
                + QStringLiteral("\n\nEs wird kein Backup geschrieben, damit kein gutes Backup ersetzt wird."),
            MessageSink::Kind::Error);
        return false;
    }
    const QString target = dialogs().chooseSaveFile ? dialogs().chooseSaveFile(QStringLiteral("Datenbank Backup"),
                               QStringLiteral("Backup von Duvirov sichern"), backupsDir, name)
                                                    : QString();
    if (target.isEmpty()) {
        MessageSink::show(QStringLiteral("Es wurde keine Datenbank gesichert"));
        return true;
    }
    QString error;
    CopyOutcome copied = CopyOutcome::Failed;
    std::atomic<bool> cancel {false};
    // The file of the open connection as one state of it; a file not open
    // (no program's database) as it lies.
    const SqlConnection::Source from = db.isOpen() ? db.source() : SqlConnection::Source {source, fileKey()};
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank Backup"), QStringLiteral("Das Backup wird geschrieben."),
        [&] { copied = backupDatabase(from, target, &error, &cancel, &checkedState); },
        [&cancel] {
            cancel = true;
            return true;
        });
    if (!finished) {
        MessageSink::show(QStringLiteral("Es wurde keine Datenbank gesichert"));
        return false;
    }
    if (copied != CopyOutcome::Copied) {
        MessageSink::show(
            QStringLiteral("Das Backup konnte nicht geschrieben werden.\n\n") + error, MessageSink::Kind::Error);
        return false;
    }
    MessageSink::show(QStringLiteral("Backup Datenbank wird gespeichert"));
    return true;
}

bool BackupSave()
{
    return BackupSave(DuvirOV(), programDbName(), m1().windows.Flg_DoBkup, programBackupsDir());
}

bool BackupGet(SqlConnection& db, const QString& name, const QString& backupsDir)
{
    const int answer = MessageSink::ask(QStringLiteral("Backup Datenbank-Laden"),
        {QStringLiteral("Ja, laden"), QStringLiteral("Nein")},
        QStringLiteral("Soll die Datenbank '%1' aus dem /Backups/ wiederhergestellt werden?").arg(name), {0, 1});
    if (answer != 0)
        return false;
    if (dialogs().closeDatabaseWindows)
        dialogs().closeDatabaseWindows();

    const QString original = backupsDir + QLatin1Char('/') + name;
    const QString chosen = dialogs().chooseOpenFile ? dialogs().chooseOpenFile(backupsDir) : QString();
    if (chosen.isEmpty()) {
        MessageSink::show(
            QStringLiteral(" Backup konnte nicht geladen werden!\n\nDie originale Datenbank wird wieder benützt"));
        return false;
    }
    MessageSink::show(QStringLiteral(" Die Org-Db ist: ") + QDir::toNativeSeparators(original)
        + QStringLiteral("\n\nDie Ziel-Db ist: ") + QDir::toNativeSeparators(chosen));
    if (!QFileInfo(chosen).isFile())
        return false;

    // Open and check the chosen file before the working connection is given up.
    // A file without the program's tables (zero bytes, an empty database) would
    // otherwise be made into a new, empty database.
    // A damaged one is refused too, said in the same box.
    SqlConnection replacement;
    IntegrityReport damage;
    bool cancelled = false;
    if (holdsDatabaseSchema(chosen))
        replacement = ConnectToDatabase(chosen, &damage, false, &cancelled);
    // One that cannot be read now (held locked by another program) is said as such.
    else if (SqlConnection probe; !probe.openReadOnly(chosen, fileKey()) && openFailureReport(probe).unchecked)
        damage = openFailureReport(probe);
    if (cancelled) {
        MessageSink::show(
            QStringLiteral(" Backup konnte nicht geladen werden!\n\nDie originale Datenbank wird wieder benützt"));
        return false;
    }
    if (!replacement.isOpen() && damage.unchecked) {
        MessageSink::show(QStringLiteral(" Backup konnte nicht geladen werden!\n\n") + uncheckedText(chosen, damage)
                + QStringLiteral("\n\nDie originale Datenbank wird wieder benützt"),
            MessageSink::Kind::Error);
        return false;
    }
    if (!replacement.isOpen() && !damage.ok) {
        // A damaged file (such as one set aside at the start) may still hold
        // charts no backup has: read only, they can be exported from it.
        const int read = MessageSink::ask(damagedText(chosen, damage)
                + QStringLiteral("\n\n„Nur lesen“ öffnet die Datei, ohne etwas in sie zu schreiben: Was noch "
                                 "lesbar ist, kann im Tabellen-Editor mit „Exportieren“ gesichert werden."),
            {QStringLiteral("Nur lesen"), QStringLiteral("Abbrechen")}, QString(), {0, 1});
        if (read == 0 && replacement.openReadOnly(chosen, fileKey())) {
            markChecked(replacement, damage);
            db = std::move(replacement);
            MessageSink::show(QStringLiteral(" Die gewählte Db ist jetzt aktiv (nur zum Lesen)"));
            return true;
        }
        MessageSink::show(
            QStringLiteral(" Backup konnte nicht geladen werden!\n\nDie originale Datenbank wird wieder benützt"));
        return false;
    }
    if (!replacement.isOpen()) {
        MessageSink::show(QStringLiteral(" Backup konnte nicht geladen werden!\n\n")
                + (damage.ok ? QStringLiteral("Die Datei %1 ist keine Datenbank dieses Programms oder nicht lesbar.")
                                   .arg(QDir::toNativeSeparators(chosen))
                             : damagedText(chosen, damage))
                + QStringLiteral("\n\nDie originale Datenbank wird wieder benützt"),
            MessageSink::Kind::Error);
        return false;
    }
    db = std::move(replacement);
    MessageSink::show(QStringLiteral(" Die gewählte Db ist jetzt aktiv"));
    return true;
}

namespace {

// The n-th name (from 1) of a damaged file set aside beside `file`:
// "<name>-beschädigt.sdb", then "<name>-beschädigt-2.sdb" ...
QString setAsideCandidate(const QString& file, int n)
{
    const QFileInfo info(file);
    const QString base = info.completeBaseName() + QStringLiteral("-beschädigt");
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.absoluteDir().filePath(n == 1 ? base + ext : base + QStringLiteral("-%1").arg(n) + ext);
}

}

QString setAsideName(const QString& file)
{
    int n = 1;
    while (QFileInfo::exists(setAsideCandidate(file, n)))
        ++n;
    return setAsideCandidate(file, n);
}

QString restoreMarkName(const QString& file)
{
    return file + QStringLiteral(".Backup-wird-geladen");
}

namespace {

// What SQLite keeps beside a database file: its log (write-ahead or rollback)
// and the log's shared memory. They belong to that file alone: beside another
// file SQLite would play the log into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A rename that never replaces a file (nor falls back to a copy, as QFile's may).
bool moveFile(const QString& from, const QString& to)
{
    return !present(to) && ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// How the damaged file went aside, so that it can come back when the copy
// cannot take its place.
struct SetAside {
    QString target;
    QString aside;
    bool linked = false; // the aside name is a second name of the damaged file
    bool moved = false; // the damaged file was renamed
    QStringList companions; // endings of the companions moved with it

    // The damaged file (when there is one) gets its aside name while it keeps
    // its own: a second name where the file system has them, else a rename;
    // then its companions follow it. Nothing is overwritten.
    WholeFile::Result run()
    {
        const auto failed = [this](const QString& what) {
            undo();
            return WholeFile::Result {false, 0,
                QStringLiteral("%1 konnte nicht beiseite gelegt werden.").arg(QDir::toNativeSeparators(what))};
        };
        if (present(target)) {
            const QByteArray from = QFile::encodeName(target);
            const QByteArray to = QFile::encodeName(aside);
            if (::link(from.constData(), to.constData()) == 0)
                linked = true;
            else if (errno != EEXIST && moveFile(target, aside))
                moved = true;
            else
                return failed(target);
        }
        for (const char* companion : kCompanions) {
            const QString ending = QString::fromLatin1(companion);
            if (!present(target + ending))
                continue;
            if (!moveFile(target + ending, aside + ending))
                return failed(target + ending);
            companions << ending;
        }
        return WholeFile::Result {};
    }

    void undo()
    {
        for (const QString& ending : std::as_const(companions))
            moveFile(aside + ending, target + ending);
        companions.clear();
        if (linked) {
            // Only while both names still are the one damaged file.
            struct stat a {};
            struct stat t {};
            if (::stat(QFile::encodeName(aside).constData(), &a) == 0
                && ::stat(QFile::encodeName(target).constData(), &t) == 0 && a.st_ino == t.st_ino
                && a.st_dev == t.st_dev)
                QFile::remove(aside);
        }
        if (moved)
            moveFile(aside, target);
        linked = moved = false;
    }
};

// Puts a copy of `backup` in the place of `target` and sets the file there
// (if any) aside as `aside`, with its companions. The copy is made beside the
// target under a temporary name on a thread of its own (progress window and
// "Abbruch" past a second) and checked; only then do the damaged file and its
// companions go aside and the copy takes its name. Whenever this is cut short,
// the folder holds the damaged file under its name or under `aside`.
// Empty on success, else the reason (empty after "Abbruch").
std::optional<QString> putBackupInPlace(const QString& backup, const QString& target, const QString& aside)
{
    // On the disk before anything moves: a start that finds no database after
    // a cut learns from it that a restore did not finish, and which file it
    // set aside. Without it nothing is moved.
    // A file of its own: a link at its name (to a file anywhere) is replaced,
    // never written through.
    const QString mark = restoreMarkName(target);
    if (const WholeFile::Result marked = WholeFile::writeNew(mark, QFileInfo(aside).fileName().toUtf8()); !marked)
        return marked.reason.isEmpty() ? WholeFile::reason(marked.error) : marked.reason;
    // Ends once the database has its name again: the backup's copy, or the
    // damaged file back in place after a failure. Else it stays for the next start.
    const auto endMark = [&mark, &target] {
        if (present(target))
            QFile::remove(mark);
    };
    SetAside setAside;
    setAside.target = target;
    setAside.aside = aside;
    QString error;
    CopyOutcome copied = CopyOutcome::Failed;
    std::atomic<bool> cancel {false};
    const auto checkThenSetAside = [&](const QString& copy) {
        const bool sound = fileIsSound(copy);
        // Only the check opened the copy: what SQLite made beside it is empty.
        for (const char* companion : kCompanions)
            QFile::remove(copy + QString::fromLatin1(companion));
        if (cancel)
            return WholeFile::Result {false, 0, QString()};
        if (!sound) {
            return WholeFile::Result {false, 0,
                QStringLiteral("Die Kopie des Backups ist nicht fehlerfrei; der Datenträger hat sie nicht richtig "
                               "gespeichert.")};
        }
        return setAside.run();
    };
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Backup laden"), QStringLiteral("Das Backup wird geladen."),
        [&] { copied = copyDatabaseFile(backup, target, &error, &cancel, checkThenSetAside); },
        [&cancel] {
            cancel = true;
            return true;
        });
    if (copied == CopyOutcome::Copied) {
        endMark();
        return QString();
    }
    setAside.undo();
    endMark();
    if (!finished || (cancel && error.isEmpty()))
        return std::nullopt;
    return error;
}

// True when `name` is one the restore gives the file it sets aside in the
// place of `file` (setAsideCandidate).
bool isSetAsideName(const QString& file, const QString& name)
{
    const QFileInfo info(file);
    const QString base = info.completeBaseName() + QStringLiteral("-beschädigt");
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    if (!name.startsWith(base) || !name.endsWith(ext) || name.size() < base.size() + ext.size())
        return false;
    const QString middle = name.mid(base.size(), name.size() - base.size() - ext.size());
    if (middle.isEmpty())
        return true;
    bool number = false;
    const int n = middle.mid(1).toInt(&number);
    return middle.startsWith(QLatin1Char('-')) && number && n >= 2 && middle == QStringLiteral("-%1").arg(n);
}

// True when `path` names a regular file itself, not a link to one.
bool isPlainFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a restore that did not finish set aside beside the missing `file`,
// as its mark names it; empty without the mark, or when the file it names was
// never set aside (the restore was cut short before anything moved). A file
// set aside by a restore that finished says nothing of a database removed later.
// Only what the restore itself makes counts: the mark a file of its own, naming
// a file of the folder under a name the restore gives, that file a file
// itself. Any other name (the mark itself, a file of the user's) or a link is
// no mark.
QString unfinishedRestore(const QString& file)
{
    const QString markName = restoreMarkName(file);
    if (!isPlainFile(markName))
        return QString();
    QFile mark(markName);
    if (!mark.open(QIODevice::ReadOnly))
        return QString();
    const QString named = QString::fromUtf8(mark.read(4096)).trimmed();
    if (!isSetAsideName(file, named))
        return QString();
    const QString aside = QFileInfo(file).absoluteDir().filePath(named);
    return isPlainFile(aside) ? aside : QString();
}

// The number of charts as the offer says it.
QString chartsText(qint64 charts)
{
    if (charts == 0)
        return QStringLiteral("keine Horoskope");
    if (charts == 1)
        return QStringLiteral("1 Horoskop");
    return QStringLiteral("%1 Horoskope").arg(QLocale(QLocale::German).toString(charts));
}

QString dateText(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The sentences of the offer that name the backup, how many charts it holds,
// and the backups passed over: newer ones without charts, an older one with more.
QString offeredText(const BackupChoice& choice)
{
    const FoundBackup& offered = choice.offered;
    QString text = (choice.newerEmpty > 0 ? QStringLiteral("Das neueste fehlerfreie Backup mit Horoskopen ist %1 vom "
                                                           "%2; es enthält %3.")
                                          : QStringLiteral("Das neueste fehlerfreie Backup ist %1 vom %2; es enthält %3."))
                       .arg(QDir::toNativeSeparators(offered.file), dateText(offered.modified),
                           chartsText(offered.charts));
    if (choice.newerEmpty == 1)
        text += QStringLiteral(" Ein neueres Backup enthält keine Horoskope.");
    else if (choice.newerEmpty > 1)
        text += QStringLiteral(" %1 neuere Backups enthalten keine Horoskope.").arg(choice.newerEmpty);
    if (!choice.richer.file.isEmpty()) {
        text += QStringLiteral("\n\nDas ältere Backup %1 vom %2 enthält mehr Horoskope: %3. Nach dem Start lässt es "
                               "sich mit „DbBackup laden“ (Menü Bearbeiten) öffnen.")
                    .arg(QDir::toNativeSeparators(choice.richer.file), dateText(choice.richer.modified),
                        chartsText(choice.richer.charts));
    }
    return text;
}

// What setAsideText says of the file set aside: whether it opens as a
// database, and whether it opens with the key at all. Read only: a log that
// went aside with it stays a log (a connection that may write would play it
// into the file as it closes).
struct AsideOpens {
    bool opens = false;
    bool withKey = false;
};
AsideOpens asideOpens(const QString& aside)
{
    if (QFileInfo(aside).size() == 0)
        return {};
    SqlConnection probe;
    if (probe.openReadOnly(aside, fileKey())) {
        // A schema that could not be read (the file damaged) does not open as
        // the program's database either.
        const DbSchema::Answer ours = holdsProgramTables(probe);
        return {ours.read() && ours, true};
    }
    return {false, openFailureReport(probe).opens};
}

// offerBackupForDamaged with the newest sound backup already looked for:
// `found` empty when there is none, nullopt when its search was cut short.
// `file` missing: a restore that did not finish left `interrupted` aside.
bool offerBackup(const QString& file, const IntegrityReport& report, const QString& backupsDir,
    const std::optional<BackupChoice>& found, const QString& interrupted = QString())
{
    const QString damaged = interrupted.isEmpty()
        ? damagedText(file, report)
        : QStringLiteral("Die Datenbank %1 fehlt. Daneben liegt „%2“, die beschädigte Datei, die beim Laden "
                         "eines Backups beiseite gelegt wurde; das Laden wurde nicht zu Ende geführt.")
              .arg(QDir::toNativeSeparators(file), QFileInfo(interrupted).fileName());
    if (!found) {
        MessageSink::show(damaged
                + QStringLiteral("\n\nDie Suche nach einem fehlerfreien Backup wurde abgebrochen. Das Programm wird "
                                 "beendet; die Datei bleibt unverändert."),
            MessageSink::Kind::Error);
        return false;
    }
    const QString& backup = found->offered.file;
    if (backup.isEmpty()) {
        MessageSink::show(damaged
                + QStringLiteral("\n\nIm Ordner %1 wurde kein fehlerfreies Backup gefunden. Das Programm wird "
                                 "beendet; die Datei bleibt unverändert.")
                      .arg(QDir::toNativeSeparators(backupsDir)),
            MessageSink::Kind::Error);
        return false;
    }
    // Through a link the file it points to is set aside and replaced; the link stays.
    const QFileInfo info(file);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QString aside = interrupted.isEmpty() ? setAsideName(target) : interrupted;
    const int answer = MessageSink::ask(damaged + QStringLiteral("\n\n") + offeredText(*found)
            + (interrupted.isEmpty()
                    ? QStringLiteral("\n\n„Backup laden“ legt die beschädigte Datei als %1 beiseite und arbeitet mit "
                                     "einer Kopie des Backups weiter.")
                          .arg(QDir::toNativeSeparators(aside))
                    : QStringLiteral("\n\n„Backup laden“ arbeitet mit einer Kopie des Backups weiter; die beschädigte "
                                     "Datei bleibt beiseite.")),
        {QStringLiteral("Backup laden"), QStringLiteral("Beenden")}, QString(), {0, 1});
    // Escape and the close button end the program: nothing is moved.
    if (answer != 0)
        return false;
    // The damaged file is kept: set aside, never overwritten or removed.
    const std::optional<QString> failed = putBackupInPlace(backup, target, aside);
    if (!failed) {
        MessageSink::show(QStringLiteral("Das Laden des Backups wurde abgebrochen. Das Programm wird beendet; die "
                                         "Datei bleibt unverändert."),
            MessageSink::Kind::Error);
        return false;
    }
    if (!failed->isEmpty()) {
        MessageSink::show(QStringLiteral("Das Backup konnte nicht geladen werden.\n\n") + *failed
                + QStringLiteral("\n\nDas Programm wird beendet."),
            MessageSink::Kind::Error);
        return false;
    }
    const AsideOpens asideState = asideOpens(aside);
    MessageSink::show(setAsideText(found->offered.modified, aside, file, asideState.opens,
                          interrupted.isEmpty() ? report.opens : asideState.withKey),
        MessageSink::Kind::Warning);
    return true;
}

}

bool offerBackupForDamaged(const QString& file, const IntegrityReport& report, const QString& backupsDir)
{
    return offerBackup(file, report, backupsDir,
        backupsDir.isEmpty() ? std::optional<BackupChoice>(BackupChoice {}) : newestSoundBackup(backupsDir));
}

QString setAsideText(
    const QDateTime& backupTime, const QString& aside, const QString& file, bool opens, bool opensWithKey)
{
    const QFileInfo info(aside);
    const QString when = backupTime.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString where = QStringLiteral("Das Programm arbeitet jetzt mit dem Backup vom %1.\n\nHoroskope, die nach "
                                         "dem %1 gespeichert wurden, sind nur in der beiseite gelegten Datei „%2“ "
                                         "im Ordner %3.\n\n")
                              .arg(when, info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    if (!opens && info.size() == 0) {
        return QStringLiteral("Das Programm arbeitet jetzt mit dem Backup vom %1.\n\nDie Datenbank-Datei war leer "
                              "(0 Bytes); sie liegt unverändert als „%2“ im Ordner %3. Horoskope, die nach dem %1 "
                              "gespeichert wurden, enthält das Backup nicht.")
            .arg(when, info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    }
    if (!opens && opensWithKey) {
        return where
            + QStringLiteral("Diese Datei lässt sich nicht mehr als Datenbank öffnen. Bewahren Sie sie auf: "
                             "Vielleicht kann ein Fachmann die Horoskope daraus retten.");
    }
    if (!opens) {
        return where
            + QStringLiteral("Diese Datei lässt sich mit dem eingestellten Datenbank-Schlüssel nicht öffnen: Sie ist "
                             "beschädigt oder wurde mit einem anderen Schlüssel geschrieben. Sie bleibt unverändert. "
                             "Bewahren Sie sie auf: Mit dem Schlüssel, mit dem sie geschrieben wurde, lässt sie sich "
                             "wieder öffnen; ist sie beschädigt, kann vielleicht ein Fachmann die Horoskope daraus "
                             "retten.");
    }
    return where
        + QStringLiteral("So kommen Sie an sie heran: „DbBackup laden“ (Menü Bearbeiten) öffnet diese Datei nur "
                         "zum Lesen, und im Tabellen-Editor schreibt „Exportieren“ ihre Horoskope in eine "
                         "Textdatei. Beim nächsten Start arbeitet das Programm wieder mit %1; dort übernimmt "
                         "„Importieren“ im Tabellen-Editor die Horoskope aus der Textdatei.")
              .arg(QDir::toNativeSeparators(file));
}

SqlConnection ConnectCheckedDatabase(
    const QString& file, const QString& backupsDir, bool* ended, const QString& soundStamp)
{
    const auto end = [ended] {
        if (ended)
            *ended = true;
        return SqlConnection();
    };
    if (ended)
        *ended = false;
    IntegrityReport damage;
    const bool knownSound = !soundStamp.isEmpty() && soundStamp == fileStamp(file);
    const QFileInfo info(file);
    const bool emptied = info.isFile() && info.size() == 0;
    const bool missing = !info.exists() && !info.isSymLink();
    const bool toCreate = missing || emptied;
    // A file of zero bytes beside a sound backup once held the charts of that
    // backup and lost them: damage, not a first start. So is a missing file
    // whose restore left its mark: that restore did not finish. Without a
    // backup the new database is made. The backups are looked through once, aside.
    const QString interrupted = missing ? unfinishedRestore(info.absoluteFilePath()) : QString();
    // A mark beside the backup's copy, written after it, is left from a
    // restore cut short after its last step. One beside an older file may be
    // of a restore another instance of the program is making: it stays.
    if (!missing && !info.canonicalFilePath().isEmpty()) {
        const QFileInfo mark(restoreMarkName(info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath()));
        if (mark.exists() && QFileInfo(info.canonicalFilePath()).lastModified() >= mark.lastModified())
            QFile::remove(mark.absoluteFilePath());
    }
    std::optional<BackupChoice> backup = BackupChoice {};
    if ((emptied || !interrupted.isEmpty()) && !backupsDir.isEmpty())
        backup = newestSoundBackup(backupsDir);
    if ((emptied || !interrupted.isEmpty()) && (!backup || !backup->offered.file.isEmpty())) {
        const IntegrityReport empty {
            false, QStringLiteral("Die Datei ist leer (0 Bytes); sie enthält keine Datenbank mehr.")};
        if (!offerBackup(file, empty, backupsDir, backup, interrupted))
            return end();
    } else {
        bool cancelled = false;
        SqlConnection db = ConnectToDatabase(file, &damage, knownSound, &cancelled);
        // "Abbruch" of the check: the start ends, the file as it was.
        if (cancelled)
            return end();
        if (!db.isOpen() && toCreate && !PlatformPaths::folderWritable(info.absolutePath())) {
            // Said already, naming the folder.
            end();
            return db;
        }
        if (db.isOpen() || damage.ok)
            return db;
        // Not read (another program holds it locked, a read error): neither
        // sound nor damaged. Nothing is offered or moved; the next start
        // checks again.
        if (damage.unchecked) {
            MessageSink::show(uncheckedText(file, damage)
                    + QStringLiteral("\n\nDas Programm wird beendet; beim nächsten Start wird die Datenbank wieder "
                                     "geprüft."),
                MessageSink::Kind::Error);
            return end();
        }
        if (!offerBackupForDamaged(file, damage, backupsDir))
            return end();
    }
    // The backup's copy passed the check in its place just now.
    bool cancelled = false;
    SqlConnection db = ConnectToDatabase(file, nullptr, true, &cancelled);
    if (cancelled)
        return end();
    return db;
}

QString closeOnLeaving(SqlConnection& db, LeavingCheck leaving)
{
    if (!db.isOpen())
        return QString();
    const QString file = db.fileName();
    const SqlConnection::CheckMark mark = db.checkMark();
    const bool unchanged = soundSinceChecked(db);
    db.close();
    // Found damaged during this run, or a check could not read it: said then,
    // and the next start checks it.
    if (mark.done && !mark.sound)
        return QString();
    // Checked at the start (or by a backup) and not written since.
    if (unchanged)
        return fileStamp(file);
    if (leaving == LeavingCheck::Skip)
        return QString();
    const std::optional<IntegrityReport> check
        = checkFileWaiting(file, QStringLiteral("Die Datenbank wird vor dem Beenden geprüft."));
    // "Abbruch": no stamp, so the next start checks the file.
    if (!check)
        return QString();
    if (check->unchecked) {
        MessageSink::show(
            uncheckedText(file, *check) + QStringLiteral("\n\nBeim nächsten Start wird die Datenbank wieder geprüft."),
            MessageSink::Kind::Error);
        return QString();
    }
    if (!check->ok) {
        MessageSink::show(damagedText(file, *check)
                + QStringLiteral("\n\nBeim nächsten Start wird das neueste fehlerfreie Backup angeboten."),
            MessageSink::Kind::Error);
        return QString();
    }
    return fileStamp(file);
}

bool BackupGet()
{
    if (!BackupGet(DuvirOV(), programDbName(), programBackupsDir()))
        return false;
    m1().texts.Flg_DbChanged = true;
    return true;
}

}
