#define SQLITE_HAS_CODEC 1
#include "db/DbIntegrity.h"

#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/ForwardingFile.h"
#include "db/SqlConnection.h"

#include "core/LongWork.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

namespace Datenbank {

namespace {

// Lines of the check shown to the user at most; a badly damaged file gives many.
constexpr int kShownRows = 5;

// A file layer over the default one for the check's own connection. SQLite
// looks at an interrupt only between the steps of a statement, and the quick
// check reads the whole file in one step; once stop() is called every read
// through this layer fails, so the check ends within a few pages.
class StoppableReads {
public:
    StoppableReads()
    {
        static std::atomic<int> serial {0};
        m_name = QByteArrayLiteral("vk_stoppable_") + QByteArray::number(++serial);
        m_real = sqlite3_vfs_find(nullptr);
        if (!m_real)
            return;
        m_vfs = *m_real;
        m_vfs.pNext = nullptr;
        m_vfs.zName = m_name.constData();
        m_vfs.pAppData = this;
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &StoppableReads::open;
        m_registered = sqlite3_vfs_register(&m_vfs, 0) == SQLITE_OK;
    }
    ~StoppableReads()
    {
        if (m_registered)
            sqlite3_vfs_unregister(&m_vfs);
    }
    StoppableReads(const StoppableReads&) = delete;
    StoppableReads& operator=(const StoppableReads&) = delete;

    // The layer's name for SqlConnection::openReadOnly; null when it could not
    // be set up (the default layer is used then, and stop() only interrupts).
    const char* name() const { return m_registered ? m_name.constData() : nullptr; }
    void stop() { m_stop = true; }

private:
    struct File {
        ForwardingFile forward;
        StoppableReads* owner;
    };
    static sqlite3_file* real(sqlite3_file* f) { return forwardedFile(f); }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<StoppableReads*>(vfs->pAppData);
        File* f = reinterpret_cast<File*>(file);
        f->forward.real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->owner = self;
        std::memset(f->forward.real, 0, size_t(self->m_real->szOsFile));
        const int rc = self->m_real->xOpen(self->m_real, name, f->forward.real, flags, outFlags);
        file->pMethods = f->forward.real->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods()
    {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods io = forwardingMethods();
            io.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
                if (reinterpret_cast<File*>(f)->owner->m_stop)
                    return SQLITE_IOERR_READ;
                return real(f)->pMethods->xRead(real(f), buf, n, off);
            };
            return io;
        }();
        return m;
    }

    QByteArray m_name;
    sqlite3_vfs m_vfs {};
    sqlite3_vfs* m_real = nullptr;
    bool m_registered = false;
    std::atomic<bool> m_stop {false};
};

// SQLite's codes of a file that was read but is no sound database under the
// key. Any other failure (a lock, shared memory, a read of the disk, memory)
// stopped the check before it could tell.
bool codeIsDamage(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return true;
    default:
        return false;
    }
}

// A check on a thread of its own: the layer whose reads stop, and the stop of
// the statement under way.
struct CheckAside {
    SqlStop stop;
    StoppableReads reads;

    // Runs `work` inside a wait with `info`; false after "Abbruch".
    bool run(const QString& info, const std::function<void()>& work)
    {
        const auto halt = [this] {
            reads.stop();
            return stop.stop();
        };
        return LongWork::runOnThread(QStringLiteral("Datenbank"), info, work, halt) && !stop.stopped();
    }
};

// The quick check of `file` through a connection of its own, opened for
// reading only through the file layer `vfs` (null: the default). With
// `needTables` a file without the program's tables fails without a check.
IntegrityReport checkFile(
    const QString& file, const char* vfs, SqlStop& stop, bool needTables, FileState* state = nullptr)
{
    SqlConnection db;
    if (!db.openReadOnly(file, fileKey(), vfs))
        return openFailureReport(db);
    if (needTables) {
        const DbSchema::Answer ours = holdsProgramTables(db);
        // Not read (held locked by another program): not checked, said as such.
        if (!ours.read())
            return openFailureReport(db);
        if (!ours)
            return IntegrityReport {false, QStringLiteral("Die Datei enthält keine Tabelle dieses Programms.")};
    }
    // Stopped before the check began: the caller sees stop.stopped().
    if (!stop.enter(db))
        return IntegrityReport {false, QString(), true, true, SQLITE_INTERRUPT};
    // The state is read in the check's own reading transaction: what it
    // names is what the check looked at.
    const bool held = state && db.begin();
    IntegrityReport report = quickCheck(db);
    if (held) {
        *state = fileState(db);
        db.rollback();
    }
    stop.leave();
    return report;
}

// A sound backup: a file of some bytes that fileIsSound would pass.
bool soundBackup(const QString& file, const char* vfs, SqlStop& stop)
{
    const QFileInfo info(file);
    return info.isFile() && info.size() > 0 && checkFile(file, vfs, stop, true).ok;
}

// A backup as newestSoundBackup sees it: its charts (rows of Horoskope), -1
// when it is none of the program's files or could not be read; and, when
// `wanted` says so for that number, whether it passes the quick check. One
// connection, opened for reading only.
struct Examined {
    qint64 charts = -1;
    bool sound = false;
};
Examined examineBackup(
    const QString& file, const char* vfs, SqlStop& stop, const std::function<bool(qint64 charts)>& wanted)
{
    Examined e;
    const QFileInfo info(file);
    SqlConnection db;
    if (!info.isFile() || info.size() == 0 || !db.openReadOnly(file, fileKey(), vfs))
        return e;
    // A backup whose schema could not be read cannot be offered: passed over
    // as one that is none of the program's.
    if (const DbSchema::Answer ours = holdsProgramTables(db); !ours.read() || !ours)
        return e;
    if (!stop.enter(db))
        return e;
    e.charts = DbSchema::rowCount(db, QStringLiteral("Horoskope"));
    stop.leave();
    if (e.charts < 0 || !wanted(e.charts) || !stop.enter(db))
        return e;
    e.sound = quickCheck(db).ok;
    stop.leave();
    return e;
}

}

IntegrityReport quickCheck(SqlConnection& db)
{
    IntegrityReport report;
    const auto stoppedBy = [&report, &db] {
        report.ok = false;
        report.code = db.errorCode();
        report.detail = openFailureText(db);
        report.unchecked = !codeIsDamage(report.code);
        return report;
    };
    SqlStatement st = db.prepare(QStringLiteral("PRAGMA quick_check"));
    if (!st.isValid())
        return stoppedBy();
    QStringList rows;
    for (;;) {
        const SqlStatement::Step step = st.step();
        if (step == SqlStatement::Step::Done)
            break;
        if (step == SqlStatement::Step::Error) {
            // A malformed page stops the check with an error instead of a row;
            // so does a lock or a read the disk refused, before any finding.
            if (rows.isEmpty())
                return stoppedBy();
            rows << db.errorMessage();
            break;
        }
        rows << st.text(0);
    }
    report.ok = rows == QStringList {QStringLiteral("ok")};
    // One row may hold many findings, a line each: the first few are shown.
    QStringList lines = rows.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > kShownRows) {
        const qsizetype more = lines.size() - kShownRows;
        lines = lines.mid(0, kShownRows);
        lines << QStringLiteral("… (%1 weitere Meldungen)").arg(more);
    }
    report.detail = lines.join(QLatin1Char('\n'));
    return report;
}

std::optional<IntegrityReport> checkFileWaiting(const QString& file, const QString& info, FileState* state)
{
    CheckAside job;
    IntegrityReport report;
    if (!job.run(info, [&] { report = checkFile(file, job.reads.name(), job.stop, false, state); }))
        return std::nullopt;
    return report;
}

FileState fileState(SqlConnection& db)
{
    FileState state;
    const qint64 size = db.fileSizeOnDisk();
    SqlStatement pageSize = db.prepare(QStringLiteral("PRAGMA page_size"));
    const qint64 page = pageSize.isValid() && pageSize.next() ? pageSize.value(0).toLongLong() : 0;
    if (size <= 0 || page <= 0)
        return state;
    QByteArray first(int(std::min<qint64>({page, size, 65536})), Qt::Uninitialized);
    if (!db.readFromDisk(0, first.data(), int(first.size())))
        return state;
    state.firstPage = first;
    state.stamp = fileStamp(db.fileName());
    return state;
}

void markChecked(SqlConnection& db, const IntegrityReport& report)
{
    if (db.isOpen())
        db.setCheckMark({true, report.ok, db.writeCount(), fileStamp(db.fileName())});
}

bool soundSinceChecked(const SqlConnection& db)
{
    const SqlConnection::CheckMark& mark = db.checkMark();
    return db.isOpen() && mark.done && mark.sound && mark.writes == db.writeCount()
        && mark.stamp == fileStamp(db.fileName());
}

QString openFailureText(const SqlConnection& db)
{
    return QStringLiteral("Fehler %1: %2").arg(db.errorCode()).arg(db.errorMessage());
}

bool openFailureIsDamage(const SqlConnection& db)
{
    return codeIsDamage(db.errorCode());
}

IntegrityReport openFailureReport(const SqlConnection& db)
{
    const int code = db.errorCode();
    return IntegrityReport {false, openFailureText(db), (code & 0xff) != SQLITE_NOTADB, !codeIsDamage(code), code};
}

bool fileIsSound(const QString& file)
{
    SqlStop stop;
    return soundBackup(file, nullptr, stop);
}

std::optional<BackupChoice> newestSoundBackup(const QString& folder)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.sdb")}, QDir::Files | QDir::Readable, QDir::Time);
    if (files.isEmpty())
        return BackupChoice {};
    CheckAside job;
    BackupChoice choice;
    QList<FoundBackup> empty; // sound, no charts, newer than any with charts
    const bool done = job.run(QStringLiteral("Die Backups werden geprüft …"), [&] {
        for (const QFileInfo& f : files) {
            if (job.stop.stopped())
                return;
            const QString file = f.absoluteFilePath();
            // Past the offered one only a backup with more charts is checked.
            const Examined e = examineBackup(file, job.reads.name(), job.stop, [&choice](qint64 charts) {
                return choice.offered.file.isEmpty() || charts > std::max(choice.offered.charts, choice.richer.charts);
            });
            if (!e.sound)
                continue;
            const qint64 charts = e.charts;
            const FoundBackup found {file, charts, f.lastModified()};
            if (choice.offered.file.isEmpty() && charts == 0)
                empty << found;
            else if (choice.offered.file.isEmpty())
                choice.offered = found;
            else
                choice.richer = found;
        }
    });
    if (!done)
        return std::nullopt;
    if (choice.offered.file.isEmpty() && !empty.isEmpty())
        choice.offered = empty.first();
    else
        choice.newerEmpty = int(empty.size());
    return choice;
}

QString fileStamp(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QString();
    return QStringLiteral("%1|%2|%3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QString damagedText(const QString& file, const IntegrityReport& report)
{
    // A wrong key and a damaged first page give SQLite the same error: both
    // are named, neither is claimed.
    if (!report.opens) {
        return QStringLiteral("Die Datenbank %1 lässt sich mit dem eingestellten Datenbank-Schlüssel nicht öffnen. "
                              "Entweder ist sie beschädigt (ihr Anfang überschrieben oder die Datei abgeschnitten), "
                              "oder sie wurde mit einem anderen Schlüssel geschrieben.\n\nSQLite meldet: %2")
            .arg(QDir::toNativeSeparators(file), report.detail);
    }
    return QStringLiteral("Die Datenbank %1 ist beschädigt.\n\nDie Prüfung meldet:\n%2")
        .arg(QDir::toNativeSeparators(file), report.detail);
}

bool heldByOtherProgram(int sqliteCode)
{
    return (sqliteCode & 0xff) == SQLITE_BUSY || (sqliteCode & 0xff) == SQLITE_LOCKED;
}

QString heldByOtherProgramText()
{
    return QStringLiteral("Sie wird gerade von einem anderen Programm benutzt, das sie gesperrt hat. Bitte beenden "
                          "Sie das andere Programm.");
}

QString uncheckedText(const QString& file, const IntegrityReport& report)
{
    QString why;
    switch (report.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = heldByOtherProgramText();
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        why = QStringLiteral("Sie oder eine ihrer Begleitdateien (Protokoll, gemeinsamer Speicher) lässt sich nicht "
                             "öffnen.");
        break;
    case SQLITE_IOERR:
        why = QStringLiteral("Sie lässt sich nicht lesen: Der Datenträger meldet einen Fehler.");
        break;
    case SQLITE_NOMEM:
        why = QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        why = QStringLiteral("Der Zugriff auf sie wird verweigert.");
        break;
    default:
        why = QStringLiteral("SQLite kann sie jetzt nicht lesen.");
        break;
    }
    return QStringLiteral("Die Datenbank %1 konnte nicht geprüft werden: %2\n\nSQLite meldet: %3\n\nDas heißt nicht, "
                          "dass sie beschädigt ist; die Datei bleibt unverändert.")
        .arg(QDir::toNativeSeparators(file), why, report.detail);
}

}
