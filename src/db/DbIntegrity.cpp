#define SQLITE_HAS_CODEC 1
#include "db/DbIntegrity.h"

#include "db/Datenbank.h"
#include "db/ForwardingFile.h"
#include "db/SqlConnection.h"

#include "core/LongWork.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cstring>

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

}

IntegrityReport quickCheck(SqlConnection& db)
{
    IntegrityReport report;
    SqlStatement st = db.prepare(QStringLiteral("PRAGMA quick_check"));
    if (!st.isValid()) {
        report.ok = false;
        report.detail = db.errorMessage();
        return report;
    }
    QStringList rows;
    for (;;) {
        const SqlStatement::Step step = st.step();
        if (step == SqlStatement::Step::Done)
            break;
        if (step == SqlStatement::Step::Error) {
            // A page that cannot be read (or, encrypted, fails its check sum)
            // stops the check with an error instead of a row.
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

std::optional<IntegrityReport> checkFileWaiting(const QString& file, const QString& info)
{
    struct Job {
        SqlStop stop;
        IntegrityReport report;
        StoppableReads reads;
    } job;
    const auto work = [&job, &file] {
        SqlConnection db;
        if (!db.openReadOnly(file, fileKey(), job.reads.name())) {
            job.report = openFailureReport(db);
            return;
        }
        if (!job.stop.enter(db))
            return;
        job.report = quickCheck(db);
        job.stop.leave();
    };
    const auto stop = [&job] {
        job.reads.stop();
        job.stop.stop();
    };
    if (!LongWork::runOnThread(QStringLiteral("Datenbank"), info, work, stop) || job.stop.stopped())
        return std::nullopt;
    return job.report;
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
    // Codes of a file that is there and readable but not as a database; a
    // busy, locked or inaccessible file is not damaged.
    switch (db.errorCode() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

IntegrityReport openFailureReport(const SqlConnection& db)
{
    return IntegrityReport {false, openFailureText(db), (db.errorCode() & 0xff) != SQLITE_NOTADB};
}

bool openFailureIsInUse(const SqlConnection& db)
{
    const int code = db.errorCode() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool fileIsSound(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0 || !holdsDatabaseSchema(file))
        return false;
    SqlConnection db;
    return db.open(file, fileKey()) && quickCheck(db).ok;
}

QString newestSoundBackup(const QString& folder)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList({QStringLiteral("*.sdb")}, QDir::Files | QDir::Readable, QDir::Time);
    for (const QFileInfo& f : files)
        if (fileIsSound(f.absoluteFilePath()))
            return f.absoluteFilePath();
    return QString();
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

QString inUseText(const QString& file)
{
    return QStringLiteral("Die Datenbank %1 wird gerade von einem anderen Programm benutzt, das sie gesperrt hat.\n\n"
                          "Bitte beenden Sie das andere Programm und starten Sie Vendrakollo dann erneut.")
        .arg(QDir::toNativeSeparators(file));
}

}
