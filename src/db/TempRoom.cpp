#define SQLITE_HAS_CODEC 1
#include "db/TempRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <sqlite3.h>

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
    return f;
}

QString megabytes(qint64 bytes)
{
    return QString::number((std::max<qint64>(bytes, 0) + (1 << 20) - 1) >> 20);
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
    Choice choice;
    QStringList rooms;
    for (const Folder& f : folders) {
        const qint64 needed = f.holdsDatabase ? 2 * fileBytes : fileBytes;
        if (!f.inMemory && f.freeBytes >= needed) {
            choice.folder = f.path;
            return choice;
        }
        rooms << (f.inMemory ? QStringLiteral("%1: liegt im Arbeitsspeicher").arg(QDir::toNativeSeparators(f.path))
                             : QStringLiteral("%1: %2 MB frei, %3 MB nötig")
                                   .arg(QDir::toNativeSeparators(f.path), megabytes(f.freeBytes), megabytes(needed)));
    }
    choice.refusal = QStringLiteral("Die Datenbank kann nicht verdichtet werden: für ihre Kopie (%1 MB) ist in keinem "
                                    "Ordner Platz.\n\n%2\n\nBitte schaffen Sie in einem dieser Ordner Platz. Die IDs "
                                    "werden trotzdem neu nummeriert.")
                         .arg(megabytes(fileBytes), rooms.join(QLatin1Char('\n')));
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
