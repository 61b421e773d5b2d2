#pragma once
// Placeholders in window captions and label texts: "{AppName}", "{AppVersion}",
// "{AppVersion_Short}", "{AppVersion_Long}", "{AppCopyright}", "{AppURL}" and
// "{AppEmail}", matched without regard to letter case.

#include <QList>
#include <QString>

#include <functional>

class QLabel;

namespace AppStrings {

inline constexpr const char* kAppName = "Vendrakollo3";
inline constexpr const char* kAppURL = "https://www.vendrakollo.de";
// Contact address of the program; the error report mails to it.
inline constexpr const char* kAppEmail = "fehler@vendrakollo.de";
// Author's short name at the end of "{AppVersion_Long}".
inline constexpr const char* kAuthorShort = "VK-Team";

// The application's version data, read afresh at every replacement.
struct VersionInfo {
    QString shortVersion; // the framework's short version, "3.18"
    QString longVersion; // the framework's long version text; its first word is used
    qint64 nonRelease = 0; // build number
    QString xLongVersion; // "3.18.540 by <author line>"; the copyright takes what follows "by"
};
using VersionSource = std::function<VersionInfo()>;
// Installs where the version data comes from (the application object); an empty
// function restores the built-in source.
void setVersionSource(VersionSource source);
VersionInfo versionInfo();

// The text with every placeholder replaced; a text without "{" comes back as it is.
QString ReplaceAppStrings(const QString& text);

// The first word of the long version text.
QString AppVersion_Long();
// "©" followed by what follows the first "by" of the long version text.
QString AppCopyright();

// Window form: the title and the texts of all labels of the window (labels in
// tab pages and group boxes included). Nothing else is touched.
template <class Window, class Label = QLabel>
requires requires(Window* w)
{
    w->windowTitle();
}
void ReplaceAppStrings(Window* window)
{
    if (!window)
        return;
    window->setWindowTitle(ReplaceAppStrings(window->windowTitle()));
    const QList<Label*> labels = window->template findChildren<Label*>();
    for (Label* label : labels)
        label->setText(ReplaceAppStrings(label->text()));
}

}
