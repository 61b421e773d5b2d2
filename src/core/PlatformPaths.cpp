#include "core/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_resourceOverride;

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
    const QStringList candidates{appDir + QStringLiteral("/resources"),
                                 appDir + QStringLiteral("/../share/vendrakollo/resources")};
    for (const QString& c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    return QDir::cleanPath(candidates.first());
}

void setResourceOverride(const QString& dir)
{
    g_resourceOverride = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

}
