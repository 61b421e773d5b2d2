#pragma once
// The text of the report of an unhandled error:
//   <type name>
//   <empty line>
//   Vendrakollo3  Version: <short version>.<non-release number>
//   <stack line 1>
//   <stack line 2>
//   <stack line 3>
//   <two line feeds>
// Missing stack lines are empty lines.

#include <QString>
#include <QStringList>

namespace UnhandledErrorText {

QString build(
    const QString& typeName, const QStringList& stack, const QString& shortVersion, const QString& nonReleaseVersion);

// The same with the running program's version texts.
QString build(const QString& typeName, const QStringList& stack);

// Readable type name of a C++ type (demangled typeid name).
QString demangle(const char* mangled);

}
