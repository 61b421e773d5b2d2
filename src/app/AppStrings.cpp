/*
 * Supplies version data from a replaceable source and fills the placeholders of window texts with
 * it. versionInfo() asks the installed source, or the build's numbers when none is set.
 * AppVersion_Long(), AppCopyright() and ReplaceAppStrings() each read it afresh, so one
 * replacement calls the source more than once.
 */
#include "app/AppStrings.h"

#include "app/AppVersion.h"

namespace AppStrings {

namespace {

// The build's version numbers: short and long version "major.bug", the build
// number, and the long version text the start-up made.
VersionInfo builtInVersion()
{
    VersionInfo v;
    v.shortVersion
        = QString::number(AppVersion::majorVersion()) + QLatin1Char('.') + QString::number(AppVersion::bugVersion());
    v.longVersion = v.shortVersion;
    v.nonRelease = AppVersion::nonReleaseVersion();
    v.xLongVersion = AppVersion::current().xLong_Version;
    return v;
}

// Function-local static that holds an empty function until setVersionSource() is called.
VersionSource& source()
{
    static VersionSource s;
    return s;
}

}

void setVersionSource(VersionSource s)
{
    source() = std::move(s);
}

VersionInfo versionInfo()
{
    // An empty std::function converts to false, which selects builtInVersion().
    return source() ? source()() : builtInVersion();
}

QString AppVersion_Long()
{
    const QString text = versionInfo().longVersion;
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

QString AppCopyright()
{
    const QString text = versionInfo().xLongVersion;
    const qsizetype by = text.indexOf(QLatin1String("by"));
    // The two characters of "by" are skipped but the blank after them is kept: "3.18.540 by VK"
    // gives "© VK", and a text without "by" gives only "©".
    return QStringLiteral("©") + (by < 0 ? QString() : text.mid(by + 2));
}

QString ReplaceAppStrings(const QString& text)
{
    if (!text.contains(u'{'))
        return text;
    const VersionInfo v = versionInfo();
    // With short version "3.18" and build 540, both version placeholders become "3.18.540".
    const QString version = v.shortVersion + QLatin1Char('.') + QString::number(v.nonRelease);
    const QString longVersion = AppVersion_Long() + QLatin1Char('.') + QString::number(v.nonRelease)
        + QStringLiteral(" by ") + QString::fromUtf8(kAuthorShort);
    const std::pair<QLatin1String, QString> table[] = {
        {QLatin1String("{AppName}"), QString::fromUtf8(kAppName)},
        {QLatin1String("{AppVersion}"), version},
        {QLatin1String("{AppVersion_Short}"), version},
        {QLatin1String("{AppVersion_Long}"), longVersion},
        {QLatin1String("{AppCopyright}"), AppCopyright()},
        {QLatin1String("{AppURL}"), QString::fromUtf8(kAppURL)},
        {QLatin1String("{AppEmail}"), QString::fromUtf8(kAppEmail)},
    };
    QString out = text;
    for (const auto& [placeholder, value] : table)
        out.replace(placeholder, value, Qt::CaseInsensitive);
    return out;
}

}
