/*
 * Builds the program's folder paths from Qt's writable standard locations, cleaned, and adds the
 * program's own subfolder for configuration and data. resources() takes the first of four sources:
 * an override set at run time, the VK_RESOURCES environment variable, or one of two folders
 * relative to the binary. folderWritable() climbs from a missing folder to its nearest existing
 * ancestor and asks a replaceable check, or else the file system, whether that ancestor takes new
 * entries.
 */
#include "core/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Empty means no override; setResourceOverride() stores the path already cleaned.
QString g_resourceOverride;

PlatformPaths::WritableCheck& writableCheck()
{
    static PlatformPaths::WritableCheck check;
    return check;
}

QString location(QStandardPaths::StandardLocation loc)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(loc));
}
}

namespace PlatformPaths {

QString documents()
{
    return location(QStandardPaths::DocumentsLocation);
}

QString preferences()
{
    return location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vendrakollo");
}

QString applicationSupport()
{
    return location(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vendrakollo");
}

QString desktop()
{
    return location(QStandardPaths::DesktopLocation);
}

QString temp()
{
    return location(QStandardPaths::TempLocation);
}

QString resources()
{
    if (!g_resourceOverride.isEmpty())
        return g_resourceOverride;
    const QString env = qEnvironmentVariable("VK_RESOURCES");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates {
        appDir + QStringLiteral("/resources"), appDir + QStringLiteral("/../share/vendrakollo/resources")};
    for (const QString& c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    // When neither candidate exists, the folder next to the binary is returned anyway, so the
    // result may not exist.
    return QDir::cleanPath(candidates.first());
}

void setResourceOverride(const QString& dir)
{
    g_resourceOverride = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

bool folderWritable(const QString& folder)
{
    // A relative folder is resolved against the current directory.
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    // A missing folder can be made where its nearest existing parent takes a new entry.
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.absolutePath();
        // At the file-system root the parent equals the path itself, so a missing root ends with
        // false instead of looping.
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    if (!info.isDir())
        return false;
    // The check receives the existing ancestor, which may lie several levels above the folder
    // asked about.
    if (writableCheck())
        return writableCheck()(info.absoluteFilePath());
    return info.isWritable();
}

void setWritableCheck(WritableCheck check)
{
    writableCheck() = std::move(check);
}

}
