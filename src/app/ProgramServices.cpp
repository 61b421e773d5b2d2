#include "app/ProgramServices.h"

#include "app/PrefKeys.h"
#include "app/PreferenceX.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/TableImport.h"
#include "engine/ChartEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ProgramServices {

int importReferenceData(SqlConnection& db, const QString& resourceDir)
{
    int imported = 0;
    for (const ReferenceFile& ref : kReferenceFiles) {
        const QString file = resourceDir + QLatin1Char('/') + QString::fromLatin1(ref.file);
        if (!QFileInfo(file).isFile() || DbSchema::rowCount(db, QString::fromLatin1(ref.table)) != 0)
            continue;
        const Datenbank::ImportResult r = Datenbank::ImportTxt2Table(db, file, QString::fromLatin1(ref.table));
        if (r.outcome == Datenbank::ImportOutcome::Imported)
            ++imported;
        // The database refused (a full disk): said once; the next tables would
        // fail the same way and say it again. A later start imports them.
        if (r.outcome == Datenbank::ImportOutcome::Failed)
            break;
    }
    return imported;
}

namespace {

QString stampFile()
{
    return QDir(PlatformPaths::applicationSupport()).filePath(QStringLiteral("DatenbankGeprueft.txt"));
}

}

QString storedDatabaseStamp()
{
    QFile f(stampFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

void storeDatabaseStamp(const QString& stamp)
{
    // A stamp that cannot be written only costs a check at the next start.
    WholeFile::write(stampFile(), stamp.toUtf8());
}

StartupServices startup(const FolderLocations& locations, std::function<void()> openTableEditor)
{
    StartupServices s;
    s.locations = locations;
    s.setPaths = [](const AppFolderPaths& p) {
        PathSettings& paths = m1().paths;
        paths.PfadRsc = p.PfadRsc;
        paths.PfadEphe = p.PfadEphe;
        paths.PfadAstroDoks = p.PfadAstroDoks;
        paths.PfadAstroBackups = p.PfadAstroBackups;
        paths.PfadDuvirov = p.PfadDuvirov;
        // The transits engine lives in the resource folder beside the ephemeris engine.
        ChartServices services = ChartEngine::services();
        services.transitsProgram = p.PfadRsc + QLatin1Char('/') + QString::fromLatin1(Startup::kTransitsProgramName);
        ChartEngine::setServices(services);
    };
    s.initValues = [now = s.now] {
        applyStartupValues(m1(), now().date());
        Datenbank::state().dbName = QStringLiteral("DuvirOv.sdb");
    };
    s.checkEphemerisSets = [] {
        // The shared check keeps the data-set flags for the settings and birth-data windows.
        m1().tables.ephIndex = Java::Chk_SweEphe(m1().tables.ephIndex);
    };
    s.connectDatabase = [resources = locations.resources](const QString& file) {
        Datenbank::state().dbName = QFileInfo(file).fileName();
        // The database key is a setting; without an entry the built-in key stays.
        QString key;
        if (PreferenceX::Prefs().Get(QString::fromLatin1(kDatabaseKeyPreference), key) && !key.isEmpty())
            Datenbank::setFileKey(key.toUtf8());
        // A damaged file is reported, and the newest sound backup offered in its
        // place; one that could not be read (locked by another program) is said
        // and ends the start. The check is left out for a file untouched since
        // the program checked it at its last quit.
        bool ended = false;
        QString room;
        PreferenceX::Prefs().Get(QString::fromLatin1(kIndexRoomPreference), room);
        bool noted = false;
        Datenbank::state().indexRoomNoted = room.toLongLong(&noted);
        if (!noted)
            Datenbank::state().indexRoomNoted = -1;
        SqlConnection db
            = Datenbank::ConnectCheckedDatabase(file, m1().paths.PfadAstroBackups, &ended, storedDatabaseStamp());
        const qint64 roomAfter = Datenbank::state().indexRoomNoted;
        PreferenceX::Prefs().Set(
            QString::fromLatin1(kIndexRoomPreference), roomAfter < 0 ? QString() : QString::number(roomAfter));
        if (!db.isOpen())
            return ended ? DatabaseOpen::Ended : DatabaseOpen::Failed;
        if (!db.isReadOnly())
            importReferenceData(db, resources);
        Datenbank::DuvirOV() = std::move(db);
        Module1::installLaenderLookup();
        return DatabaseOpen::Connected;
    };
    s.readPreferences = [] { Module1::PrefsGet(); };
    s.checkDbEmpty = [openTableEditor] { return Datenbank::CheckDbEmpty(openTableEditor); };
    s.setTriggerValues = [](const QDateTime& now, const QString& today) {
        m1().cal.TZZ = QStringLiteral(":");
        m1().trigger.auslfaktor = 1.0;
        m1().trigger.aktDate = now.date();
        m1().trigger.AuslDatum = today;
    };
    return s;
}

QuitServices quit()
{
    QuitServices q;
    q.removePrinterSetup = [] { PreferenceX::Prefs().Set(QStringLiteral("PrinterSetup"), QString()); };
    q.prefsSave = [] { Module1::PrefsSave(); };
    q.offerBackup = [] {
        // Work the closed windows stopped (a tidy, a delete, a list read
        // aside) may hold the file a while longer, rolling back: the question
        // and the checks come once it has let go.
        LongWork::abortAllAndWindUp();
        Datenbank::BackupSave();
    };
    q.closeDatabase = [] {
        if (!Datenbank::DuvirOV().isOpen())
            return;
        // Checked as it is left when this run wrote to it; the stamp spares
        // the next start the check.
        storeDatabaseStamp(Datenbank::closeOnLeaving(Datenbank::DuvirOV()));
    };
    q.closeDatabaseUnchecked = [] {
        if (Datenbank::DuvirOV().isOpen())
            storeDatabaseStamp(Datenbank::closeOnLeaving(Datenbank::DuvirOV(), Datenbank::LeavingCheck::Skip));
    };
    q.saveStore = [] { PreferenceX::Prefs().Save(); };
    return q;
}

}
