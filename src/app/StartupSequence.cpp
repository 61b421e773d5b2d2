/*
 * Runs the start as a fixed series of steps, naming each in StartupResult::steps before it runs,
 * and skipping any hook in StartupServices that is empty. Folders come first because the resource
 * folder and database path used later come from them; the database is connected before the
 * preferences are read, and the ephemeris check runs again after them. A failure sets
 * kExitStartFailed and returns before running is set; only a full pass sets it.
 */
#include "app/StartupSequence.h"

#include "app/AppVersion.h"
#include "core/MessageSink.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QThread>

namespace Startup {

void setEnvironment()
{
    // Both the process locale variable and Qt's default locale are set, so a QLocale() built later
    // formats in German.
    qputenv("LANG", QByteArrayLiteral("de_DE.UTF8"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool checkTransitsEngine(const QString& resourceDir)
{
    const QString program = resourceDir + QLatin1Char('/') + QString::fromLatin1(kTransitsProgramName);
    const QFileInfo fi(program);
    // A file without execute permission counts as missing; run() ignores the result, so the
    // warning does not stop the start.
    if (fi.isFile() && fi.isExecutable())
        return true;
    MessageSink::show(QStringLiteral("Damit alle Funktionen von Vendrakollo zur Verfügung stehen, muß das "
                                     "Transite-Programm im Programmordner vorhanden sein.\n%1")
                          .arg(QDir::toNativeSeparators(program)),
        MessageSink::Kind::Warning);
    return false;
}

QStringList loadFonts(const QString& resourceDir)
{
    QStringList families;
    // Listing both cases of the extensions catches .ttf and .TTF where matching is case-sensitive;
    // a font that fails to load (id below 0) adds no family.
    const QStringList folders {resourceDir, resourceDir + QStringLiteral("/Fonts")};
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const auto files = dir.entryInfoList(
            {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
            QDir::Files);
        for (const QFileInfo& fi : files) {
            const int id = QFontDatabase::addApplicationFont(fi.absoluteFilePath());
            if (id >= 0)
                families << QFontDatabase::applicationFontFamilies(id);
        }
    }
    return families;
}

QString triggerDateText(const QDateTime& now)
{
    return now.date().toString(QStringLiteral("dd.MM.yyyy"));
}

StartupResult run(const StartupServices& s)
{
    StartupResult r;
    auto step = [&r](const char* name) { r.steps << QString::fromLatin1(name); };

    step("environment");
    setEnvironment();

    step("version");
    AppVersion::DoVersion();

    if (s.setAboutCaption) {
        step("aboutCaption");
        s.setAboutCaption();
    }

    step("transitsEngine");
    checkTransitsEngine(s.locations.resources);

    step("folders");
    const AppFolders::Result folders = AppFolders::PfadeInstall(s.locations);
    r.paths = folders.paths;
    if (folders.quitRequested) {
        r.exitCode = kExitStartFailed;
        return r;
    }
    if (s.setPaths)
        s.setPaths(r.paths);

    step("fonts");
    loadFonts(s.locations.resources);

    // Lets the file system settle after the copies before the engine looks at them.
    QThread::msleep(10);

    if (s.printerVars) {
        step("printerVars");
        s.printerVars();
    }
    if (s.initValues) {
        step("initValues");
        s.initValues();
    }
    if (s.checkEphemerisSets) {
        step("ephemerisSets");
        s.checkEphemerisSets();
    }

    step("database");
    QString dbFile = r.paths.PfadDuvirov;
    // Only the file's folder must exist, not the file; otherwise the user is warned and may choose
    // another file, and no chooser hook or an empty answer makes the start fail below.
    if (dbFile.isEmpty() || !QFileInfo(QFileInfo(dbFile).absolutePath()).isDir()) {
        MessageSink::show(QStringLiteral("Die DuvirOV-Datenbank sollte im VendrakolloDoks-Ordner sein, wurde "
                                         "dort aber nicht gefunden.Für weitere Info bitte im "
                                         "Handbuch/Fragen nachschauen.Sie können im folgenden Auswahlfanster "
                                         "eine andere Vendrakollo2-Datenbank auswählen."),
            MessageSink::Kind::Warning);
        dbFile = s.chooseDatabaseFile ? s.chooseDatabaseFile(dbFile) : QString();
    }
    // Temporary files of whole-file writes an earlier run did not finish (it
    // was killed, the machine went off): in the folders the program writes.
    QStringList written {s.locations.applicationSupport, r.paths.PfadAstroBackups};
    for (const QString& file : {r.paths.preferencesFile, dbFile}) {
        if (!file.isEmpty())
            written << QFileInfo(file).absolutePath();
    }
    // The preferences and database folders may equal the others, so each folder is cleared of
    // leftovers once.
    written.removeDuplicates();
    for (const QString& folder : std::as_const(written)) {
        if (!folder.isEmpty())
            WholeFile::removeLeftovers(folder);
    }
    // No file or no connect hook counts as Failed; Ended means the connect step has already told
    // the user, so the general error is not shown.
    const DatabaseOpen opened
        = !dbFile.isEmpty() && s.connectDatabase ? s.connectDatabase(dbFile) : DatabaseOpen::Failed;
    if (opened == DatabaseOpen::Ended) {
        r.exitCode = kExitStartFailed;
        return r;
    }
    if (opened != DatabaseOpen::Connected) {
        MessageSink::show(QStringLiteral(" Kein Zugriff auf die Daten möglich wegen falscher oder nicht "
                                         "vorhandener Datenbank! \nDas Programm wird beendet."),
            MessageSink::Kind::Error);
        r.exitCode = kExitStartFailed;
        return r;
    }
    r.databaseFile = dbFile;

    if (s.readPreferences) {
        step("preferences");
        s.readPreferences();
        // A stored ephemeris choice may name a data set that is not installed here.
        if (s.checkEphemerisSets) {
            step("ephemerisSets");
            s.checkEphemerisSets();
        }
    }

    step("checkDbEmpty");
    // Without a check hook the database counts as fine; the AC clock runs only on a database that
    // passed.
    r.dbIsOk = s.checkDbEmpty ? s.checkDbEmpty() : true;

    if (r.dbIsOk && s.runAcUhr) {
        step("acUhr");
        s.runAcUhr();
    }

    step("triggerValues");
    // The date and its dd.MM.yyyy text come from one instant, so the two cannot fall on different
    // days.
    const QDateTime now = s.now ? s.now() : QDateTime::currentDateTime();
    if (s.setTriggerValues)
        s.setTriggerValues(now, triggerDateText(now));

    r.running = true;
    return r;
}

}
