/*
 * Holds the run's one preferences store and its told-flag in function-local statics. Prefs()
 * builds the store on first use, hands it the flag and then reads the file;
 * setFolderUnwritableTold() updates the flag and any live store, so a store made after
 * ResetPrefs() still gets it.
 */
#include "app/PreferenceX.h"

#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QDir>

#include <memory>

namespace {
std::unique_ptr<NamedStrings>& store()
{
    static std::unique_ptr<NamedStrings> s;
    return s;
}

bool& unwritableTold()
{
    static bool told = false;
    return told;
}
}

namespace PreferenceX {

NamedStrings& Prefs()
{
    if (!store()) {
        store() = std::make_unique<NamedStrings>();
        store()->setUnwritableTold(unwritableTold());
        store()->Read(PreferencesFile(QString::fromUtf8(kAppName)));
    }
    return *store();
}

QString PreferencesFile(const QString& appName)
{
    if (appName.isEmpty())
        MessageSink::show(QStringLiteral("Error - Preferences.File was called with an empty application name."),
            MessageSink::Kind::Error);
    constexpr qsizetype kMaxName = 255;
    QString name = appName + QStringLiteral(" Preferences2.txt");
    // A 250-character name gives 267 characters, then 256 with " Prefs", so the bare name is used.
    if (name.size() > kMaxName)
        name = appName + QStringLiteral(" Prefs");
    if (name.size() > kMaxName)
        name = appName;
    name.truncate(kMaxName);
    return QDir(PlatformPaths::preferences()).filePath(name);
}

void setFolderUnwritableTold(bool told)
{
    unwritableTold() = told;
    if (store())
        store()->setUnwritableTold(told);
}

bool folderUnwritableTold()
{
    return unwritableTold();
}

void ResetPrefs()
{
    store().reset();
}

}
