/*
 * Turns the build's version numbers into texts kept in one global, which stays at AppVersionTexts'
 * defaults until DoVersion() replaces it.
 */
#include "app/AppVersion.h"

#ifndef VK_VERSION_MAJOR
// Used when the build does not define the number; with all three defaults DoVersion() stores the
// long text "3.0.0 by Vendrakollo-Team".
#define VK_VERSION_MAJOR 3
#endif
#ifndef VK_VERSION_BUG
#define VK_VERSION_BUG 0
#endif
#ifndef VK_VERSION_NONRELEASE
#define VK_VERSION_NONRELEASE 0
#endif

namespace {
AppVersionTexts g_current;
}

namespace AppVersion {

AppVersionTexts makeVersionTexts(int major, int bug, int nonRelease, const QString& author)
{
    AppVersionTexts t;
    t.xNonRelease_Version = QString::number(nonRelease);
    t.xBug_Version = QString::number(bug);
    t.xShort_Version
        = QString::number(major) + QLatin1Char('.') + t.xBug_Version + QLatin1Char('.') + t.xNonRelease_Version;
    // AppStrings::AppCopyright() looks for this "by" to cut out the author.
    t.xLong_Version = t.xShort_Version + QStringLiteral(" by ") + author;
    return t;
}

int majorVersion()
{
    return VK_VERSION_MAJOR;
}

int bugVersion()
{
    return VK_VERSION_BUG;
}

int nonReleaseVersion()
{
    return VK_VERSION_NONRELEASE;
}

const AppVersionTexts& current()
{
    return g_current;
}

void DoVersion()
{
    g_current = makeVersionTexts(majorVersion(), bugVersion(), nonReleaseVersion(), QString::fromUtf8(kAuthorLine));
}

}
