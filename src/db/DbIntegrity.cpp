#define SQLITE_HAS_CODEC 1
#include "db/DbIntegrity.h"

#include "db/Datenbank.h"
#include "db/SqlConnection.h"

#include "core/LongWork.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace Datenbank {

namespace {

// Lines of the check shown to the user at most; a badly damaged file gives many.
constexpr int kShownRows = 5;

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

std::optional<IntegrityReport> quickCheckWaiting(SqlConnection& db, const QString& info)
{
    // The connection's handle stays valid for the whole wait: only the worker
    // uses it, and "Abbruch" interrupts the check it runs.
    sqlite3* handle = db.handle();
    IntegrityReport report;
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank"), info, [&report, &db] { report = quickCheck(db); },
        [handle] { sqlite3_interrupt(handle); });
    if (!finished)
        return std::nullopt;
    return report;
}

std::optional<IntegrityReport> checkFileWaiting(const QString& file, const QString& info)
{
    struct Job {
        std::mutex lock;
        sqlite3* handle = nullptr;
        std::atomic<bool> stop {false};
        IntegrityReport report;
    } job;
    const auto work = [&job, &file] {
        SqlConnection db;
        if (!db.openReadOnly(file, fileKey())) {
            job.report = openFailureReport(db);
            return;
        }
        {
            const std::lock_guard<std::mutex> hold(job.lock);
            if (job.stop)
                return;
            job.handle = db.handle();
        }
        job.report = quickCheck(db);
        const std::lock_guard<std::mutex> hold(job.lock);
        job.handle = nullptr;
    };
    const auto stop = [&job] {
        const std::lock_guard<std::mutex> hold(job.lock);
        job.stop = true;
        if (job.handle)
            sqlite3_interrupt(job.handle);
    };
    if (!LongWork::runOnThread(QStringLiteral("Datenbank"), info, work, stop) || job.stop)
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
