/*
 * Builds the text of an unhandled-error report from a type name, the first three stack lines and
 * the program's version texts, and turns a mangled C++ type name into a readable one for that
 * report.
 */
#include "app/UnhandledErrorText.h"

#include "app/AppVersion.h"

#include <cxxabi.h>

#include <cstdlib>

namespace UnhandledErrorText {

QString build(
    const QString& typeName, const QStringList& stack, const QString& shortVersion, const QString& nonReleaseVersion)
{
    QString text = typeName + QStringLiteral("\n\n");
    text += QString::fromLatin1(AppVersion::kProgramName) + QStringLiteral("  Version: ") + shortVersion
        + QLatin1Char('.') + nonReleaseVersion + QLatin1Char('\n');
    // QStringList::value gives an empty string past the end, so a stack of one line still yields
    // three lines, the last two empty.
    for (int i = 0; i < 3; ++i)
        text += stack.value(i) + QLatin1Char('\n');
    text += QStringLiteral("\n\n");
    return text;
}

QString build(const QString& typeName, const QStringList& stack)
{
    const AppVersionTexts& v = AppVersion::current();
    return build(typeName, stack, v.xShort_Version, QString::number(AppVersion::nonReleaseVersion()));
}

QString demangle(const char* mangled)
{
    if (!mangled)
        return QString();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A failed demangle leaves a non-zero status, and the mangled name is shown as it came.
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    std::free(readable);
    return name;
}

}
