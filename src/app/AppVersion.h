#pragma once
// The program's version texts. The numbers are build settings (major, bug and
// non-release number); makeVersionTexts() turns them into the texts that the
// About window, the placeholders and the error report show.

#include <QString>

struct AppVersionTexts {
    QString xBug_Version = QStringLiteral("18");
    QString xNonRelease_Version = QStringLiteral("540");
    QString xShort_Version = QStringLiteral("3.540");
    QString xLong_Version = QStringLiteral("3.540");
};

namespace AppVersion {

// Name of the program as shown in the error report and the About menu entry.
inline constexpr const char* kProgramName = "Vendrakollo3";
// Author line at the end of the long version text ("3.18.540 by <author>").
inline constexpr const char* kAuthorLine = "Vendrakollo-Team";

// Major 3, bug 18, non-release 540 gives short "3.18.540" and long
// "3.18.540 by <author>".
AppVersionTexts makeVersionTexts(int major, int bug, int nonRelease, const QString& author);

// The build's numbers.
int majorVersion();
int bugVersion();
int nonReleaseVersion();

// The texts of the running program: the defaults until DoVersion() ran.
const AppVersionTexts& current();
// Makes the texts from the build's numbers and stores them as current().
void DoVersion();

}
