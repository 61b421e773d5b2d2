#include "app/AppFolders.h"

#include "app/PreferenceX.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString lit(const char* s)
{
    return QString::fromUtf8(s);
}

bool isDir(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Copies the template where the preferences file is missing or empty: a file
// of no bytes is what a start that could not copy the template leaves when
// its end saves the still empty store. Returns why the copy failed, in
// German; empty when the file is there.
QString ensurePreferencesFile(const QString& prefsDir, const QString& file, const QString& templ)
{
    const QFileInfo info(file);
    if (info.exists() && (info.size() > 0 || !info.isFile()))
        return QString();
    if (!QFileInfo(templ).isFile())
        return QStringLiteral("Die Vorlage „%1“ fehlt im Programmordner.").arg(QFileInfo(templ).fileName());
    if (!QDir().mkpath(prefsDir))
        return QStringLiteral("Der Ordner konnte nicht angelegt werden.");
    // A new file: writable by the user even when the template is installed read-only.
    const WholeFile::Result copied = WholeFile::copy(templ, file);
    if (copied.ok)
        return QString();
    return copied.reason.isEmpty() ? QStringLiteral("Die Vorlage konnte nicht kopiert werden.") : copied.reason;
}

// Makes dst and walks src into it: folders recurse, every other entry goes to
// copyEntry(entry, target), which returns false when it failed. A failure does
// not stop the walk; the result is false when any occurred.
template <class CopyEntry> bool walkTree(const QString& src, const QString& dst, const CopyEntry& copyEntry)
{
    if (!QDir().mkpath(dst))
        return false;
    bool ok = true;
    const QDir from(src);
    const auto entries = from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : entries) {
        const QString target = dst + QLatin1Char('/') + fi.fileName();
        if (fi.isDir())
            ok = walkTree(fi.absoluteFilePath(), target, copyEntry) && ok;
        else
            ok = copyEntry(fi, target) && ok;
    }
    return ok;
}

// Template copy first (it brings "Backups" and any starter files), then mkpath
// for whatever the template did not supply.
bool makeDocumentsFolder(const QString& templ, const QString& docs, const QString& backups)
{
    if (!isDir(backups) && isDir(templ))
        AppFolders::copyTreeKeepExisting(templ, docs);
    if (!isDir(backups))
        QDir().mkpath(backups);
    return isDir(docs) && isDir(backups);
}

}

FolderLocations FolderLocations::fromPlatform()
{
    return FolderLocations {PlatformPaths::documents(), PlatformPaths::preferences(),
        PlatformPaths::applicationSupport(), PlatformPaths::resources()};
}

namespace AppFolders {

AppFolderPaths pathsFor(const FolderLocations& loc)
{
    AppFolderPaths p;
    p.preferencesFile = QDir::cleanPath(loc.preferences + QLatin1Char('/') + lit(kPrefsFileName));
    p.PfadAstroDoks = QDir::cleanPath(loc.documents + QLatin1Char('/') + lit(kDocsFolderName));
    p.PfadAstroBackups = p.PfadAstroDoks + QLatin1Char('/') + lit(kBackupsFolderName);
    p.PfadEphe = QDir::cleanPath(loc.applicationSupport + QLatin1Char('/') + lit(kEpheFolderName));
    p.PfadRsc = QDir::cleanPath(loc.resources);
    p.PfadDuvirov = p.PfadAstroDoks + QLatin1Char('/') + lit(kDatabaseFileName);
    return p;
}

Result PfadeInstall(const FolderLocations& loc)
{
    Result r;
    r.paths = pathsFor(loc);
    const AppFolderPaths& p = r.paths;

    // A folder that takes no file (a read-only home) is said once, here; the
    // store then keeps quiet about its missing file and failed saves.
    const bool prefsWritable = PlatformPaths::folderWritable(loc.preferences);
    PreferenceX::setFolderUnwritableTold(!prefsWritable);
    if (!prefsWritable) {
        const QString folder = QDir::toNativeSeparators(loc.preferences);
        MessageSink::show(QFileInfo::exists(p.preferencesFile)
                ? QStringLiteral("Der Ordner %1 ist schreibgeschützt: Änderungen der Einstellungen können nicht "
                                 "gespeichert werden.")
                      .arg(folder)
                : QStringLiteral("Der Ordner %1 ist schreibgeschützt: die Einstellungsdatei "
                                 "„Vendrakollo3 Preferences2.txt“ kann dort nicht angelegt werden. Das Programm "
                                 "arbeitet mit den eingebauten Einstellungen; Änderungen der Einstellungen werden "
                                 "nicht gespeichert.")
                      .arg(folder),
            MessageSink::Kind::Warning);
    } else if (const QString why = ensurePreferencesFile(
                   loc.preferences, p.preferencesFile, p.PfadRsc + QLatin1Char('/') + lit(kPrefsTemplateName));
               !why.isEmpty()) {
        MessageSink::show(QStringLiteral(" Das File 'Vendrakollo3 Preferences2.txt' konnte nicht in "
                                         "'%1' erstellt werden.\n\n%2")
                              .arg(QDir::toNativeSeparators(loc.preferences), why),
            MessageSink::Kind::Warning);
    }

    // A folder that cannot be made is reported once per attempt; the user decides
    // whether to try again (after fixing it while the message is on screen) or quit.
    const QString docsTemplate = p.PfadRsc + QLatin1Char('/') + lit(kDocsFolderName);
    while (!makeDocumentsFolder(docsTemplate, p.PfadAstroDoks, p.PfadAstroBackups)) {
        const int answer
            = MessageSink::ask(QStringLiteral("Der Ordner 'VendrakolloDoks' fehlt in Ihrem 'Dokument'-Ordner!."),
                {QStringLiteral("Wiederholen"), QStringLiteral("Beenden")},
                QStringLiteral("Der Ordner konnte nicht angelegt werden: %1")
                    .arg(QDir::toNativeSeparators(p.PfadAstroBackups)));
        if (answer != 0) {
            r.quitRequested = true;
            return r;
        }
    }

    // The interpretation texts: the shipped files where they are missing (a
    // user's edited file stays), and the two folders the text windows list.
    if (isDir(p.PfadAstroDoks) && QDir::isAbsolutePath(p.PfadAstroDoks)) {
        const QString texts = p.PfadAstroDoks + QLatin1Char('/') + lit(kAstroTextsFolderName);
        const QString textsTemplate = docsTemplate + QLatin1Char('/') + lit(kAstroTextsFolderName);
        if (isDir(textsTemplate))
            copyTreeKeepExisting(textsTemplate, texts);
        for (const char* sub : {"Vorlagen", "Konstellationen"})
            QDir().mkpath(texts + QLatin1Char('/') + lit(sub));
    }

    // "Vendrakollo" and "ephe"; a failure shows up as the DE431 message below.
    QDir().mkpath(p.PfadEphe);

    const QString de431 = p.PfadEphe + QLatin1Char('/') + lit(kDataSetName);
    const QString de431Source = p.PfadRsc + QLatin1Char('/') + lit(kDataSetName);
    if (!isDir(de431) && isDir(de431Source))
        linkOrCopyTree(de431Source, de431);
    if (!isDir(de431)) {
        MessageSink::show(QStringLiteral(" Der Ordner 'DE431' konnte nicht nach 'Library/Application "
                                         "Support/Vendrakollo/ephe' kopiert/gefunden werden.\n"
                                         "Planeten werden jetzt mit Methode Moshier berechnet."),
            MessageSink::Kind::Warning);
    }
    return r;
}

bool copyTreeKeepExisting(const QString& src, const QString& dst)
{
    return walkTree(src, dst, [](const QFileInfo& fi, const QString& target) {
        return QFileInfo::exists(target) || WholeFile::copy(fi.absoluteFilePath(), target).ok;
    });
}

bool linkOrCopyTree(const QString& src, const QString& dst)
{
    return walkTree(src, dst, [](const QFileInfo& fi, const QString& target) {
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            return true;
        const QString real = fi.canonicalFilePath();
        if (real.isEmpty()) // dangling link in the resource folder
            return false;
        return QFile::link(real, target) || WholeFile::copy(real, target).ok;
    });
}

}
