#define SQLITE_HAS_CODEC 1
#include "db/TempRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <sqlite3.h>

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <mutex>

namespace TempRoom {

namespace {

Folder folderOf(const QString& path, bool holdsDatabase)
{
    const QStorageInfo disk(path);
    Folder f;
    f.path = QDir::cleanPath(path);
    f.freeBytes = disk.isValid() ? disk.bytesAvailable() : 0;
    const QByteArray type = disk.fileSystemType();
    f.inMemory = type == "tmpfs" || type == "ramfs";
    f.holdsDatabase = holdsDatabase;
    struct stat status {};
    if (::stat(QFile::encodeName(f.path).constData(), &status) == 0)
        f.device = quint64(status.st_dev);
    else
        f.freeBytes = 0; // a folder that cannot be looked at takes nothing
    return f;
}

// Whole MB: a need rounded up, free room down.
QString megabytes(qint64 bytes, bool up = true)
{
    return QString::number((std::max<qint64>(bytes, 0) + (up ? (1 << 20) - 1 : 0)) >> 20);
}

// Bytes of the compaction's journal of a file of `fileBytes`: each page of the
// old file (512 bytes at least) with its number and check sum (8 bytes), and
// the journal's header (a sector, 64 KiB at most).
qint64 journalBytes(qint64 fileBytes)
{
    return fileBytes + fileBytes / 64 + (64 << 10);
}

std::mutex& settingLock()
{
    static std::mutex lock;
    return lock;
}

// SQLite's copy of each folder named so far: read by SQLite whenever it makes
// a temporary file, so never freed while the program runs (a reader on
// another thread never sees freed memory).
char* settingFor(const QString& folder)
{
    static QHash<QString, char*> names;
    char*& name = names[folder];
    if (!name)
        name = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    return name;
}

}

QList<Folder> candidates(const QString& databaseFile)
{
    const QString own = QFileInfo(databaseFile).absolutePath();
    QList<Folder> folders {folderOf(QDir::tempPath(), false)};
    if (QDir::cleanPath(own) != folders.first().path)
        folders << folderOf(own, true);
    else
        folders.first().holdsDatabase = true;
    return folders;
}

Choice choose(const QList<Folder>& folders, qint64 fileBytes)
{
    const qint64 journal = journalBytes(fileBytes);
    const auto own = std::find_if(folders.cbegin(), folders.cend(), [](const Folder& f) { return f.holdsDatabase; });
    const auto shown = [](const Folder& f) { return QDir::toNativeSeparators(f.path); };
    Choice choice;
    QStringList rooms;
    for (const Folder& f : folders) {
        if (f.inMemory) {
            rooms << QStringLiteral("%1: liegt im Arbeitsspeicher").arg(shown(f));
            continue;
        }
        const bool beside = own != folders.cend() && (f.holdsDatabase || f.device == own->device);
        if (beside) {
            // One file system takes both; its free room is counted once.
            const qint64 needed = fileBytes + journal;
            if (f.freeBytes >= needed) {
                choice.folder = f.path;
                return choice;
            }
            rooms << QStringLiteral("%1: %2 MB frei, %3 MB nötig für Kopie und Journal")
                         .arg(shown(f), megabytes(f.freeBytes, false), megabytes(needed));
            continue;
        }
        const bool copyFits = f.freeBytes >= fileBytes;
        const bool journalFits = own == folders.cend() || own->freeBytes >= journal;
        if (copyFits && journalFits) {
            choice.folder = f.path;
            return choice;
        }
        QString line = QStringLiteral("%1: %2 MB frei, %3 MB nötig für die Kopie")
                           .arg(shown(f), megabytes(f.freeBytes, false), megabytes(fileBytes));
        if (copyFits) {
            line += QStringLiteral("; neben der Datenbank %1 MB frei, %2 MB nötig für das Journal")
                        .arg(megabytes(own->freeBytes, false), megabytes(journal));
        }
        rooms << line;
    }
    choice.refusal = QStringLiteral("Die Datenbank kann nicht verdichtet werden: für ihre Kopie (%1 MB) und das "
                                    "Journal neben ihr (%2 MB) ist nicht genug Platz.\n\n%3\n\nBitte schaffen Sie "
                                    "Platz. Die IDs werden trotzdem neu nummeriert.")
                         .arg(megabytes(fileBytes), megabytes(journal), rooms.join(QLatin1Char('\n')));
    return choice;
}

TempDirectory::TempDirectory(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const std::lock_guard<std::mutex> hold(settingLock());
    m_before = sqlite3_temp_directory;
    sqlite3_temp_directory = settingFor(folder);
    m_set = true;
}

TempDirectory::~TempDirectory()
{
    if (!m_set)
        return;
    const std::lock_guard<std::mutex> hold(settingLock());
    sqlite3_temp_directory = m_before;
}

void releaseFreedMemory()
{
    sqlite3_release_memory(1 << 30);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}
