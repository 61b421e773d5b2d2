#include "../db/DbTestSupport.h"
#include "../db/FaultVfs.h"
#include "../db/OlderFiles.h"
#include "../db/OtherProgram.h"
#include "../support/ChildProcess.h"
#include "../support/QuitKey.h"

#include "app/AppContext.h"
#include "app/AppFolders.h"
#include "app/PreferenceX.h"
#include "app/ProgramServices.h"
#include "app/QuitSequence.h"
#include "app/StartupSequence.h"
#include "app/ui/App.h"
#include "app/ui/AppUiInstall.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"
#include "db/ui/DbUiInstall.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 0));

qint64 rowCount(const QString& dbFile, const QString& table)
{
    SqlConnection db;
    if (!db.open(dbFile, Datenbank::fileKey()))
        return -1;
    SqlStatement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return st.isValid() && st.next() ? st.value(0).toLongLong() : -1;
}

// Records of a shipped data file: its lines that hold text.
qint64 recordCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    qint64 n = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        n += line.trimmed().isEmpty() ? 0 : 1;
    return n;
}

bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& t : texts) {
        if (t.contains(part))
            return true;
    }
    return false;
}

}

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartInEmptyHome();
    void secondStartOpensTheDatabase();
    void missingTemplatesAreReportedAndStartGoesOn();
    void firstStartWithoutThePreferencesTemplate_data();
    void firstStartWithoutThePreferencesTemplate();
    void documentsFolderRetryOrQuit();
    void unusableDatabaseEndsWithNonZeroCode_data();
    void unusableDatabaseEndsWithNonZeroCode();
    void readerAfterTheProbeIsKeptOutOfTheUpgrade();
    void transitsEngineCheck_data();
    void transitsEngineCheck();
    void existingFilesAreNotTouched();
    void laterStartImportsWhatTheFirstCouldNot_data();
    void laterStartImportsWhatTheFirstCouldNot();
    void zeroByteDatabaseBecomesTheNewDatabase();
    void danglingLinkIsReportedAndKept();
    void readOnlyDatabaseIsSaidOnce();
    void readOnlyFolderIsSaidOnce_data();
    void readOnlyFolderIsSaidOnce();
    void damagedDatabaseOffersTheBackup_data();
    void damagedDatabaseOffersTheBackup();
    void damageKeepingTheStampIsToldOnceAtQuit();
    void touchedDatabaseIsCheckedAside_data();
    void touchedDatabaseIsCheckedAside();
    void unfinishedRestoreOffersTheBackupAgain_data();
    void unfinishedRestoreOffersTheBackupAgain();
    void leftoversOfUnfinishedWritesAreRemoved();
    void quitKeyInTheStartsWindows_data();
    void quitKeyInTheStartsWindows();

private:
    // A resource folder: the build's data files, engine and ephemeris links, and
    // the preferences template of the fixture (it stores DE422 as the ephemeris
    // choice, which is not installed here).
    void makeResources(bool withTemplate = true, bool withDataSet = true);
    int start();
    QString home() const { return m_home->path(); }
    QString dbFile() const { return home() + QStringLiteral("/Documents/VendrakolloDoks/DuvirOV.sdb"); }

    std::unique_ptr<QTemporaryDir> m_home;
    QString m_resources;
    AppContext m_ctx;
};

void TestStartup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home() + QStringLiteral("/.local/share")));
    m_resources = home() + QStringLiteral("/programm/resources");
    resetChartState();
    PreferenceX::ResetPrefs();
    Datenbank::DuvirOV().close();
}

void TestStartup::cleanup()
{
    Datenbank::DuvirOV().close();
    PreferenceX::ResetPrefs();
    PlatformPaths::setResourceOverride(QString());
}

void TestStartup::makeResources(bool withTemplate, bool withDataSet)
{
    QVERIFY(QDir().mkpath(m_resources));
    const QDir built(QStringLiteral(VK_RESOURCE_DIR));
    for (const QFileInfo& fi : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (fi.fileName() == QLatin1String("DE431") && !withDataSet)
            continue;
        if (fi.fileName() == QLatin1String("Vendrakollo Preferences.txt"))
            continue;
        QVERIFY(QFile::link(fi.absoluteFilePath(), m_resources + QLatin1Char('/') + fi.fileName()));
    }
    if (withTemplate) {
        QVERIFY(QFile::copy(QStringLiteral(VK_TEST_DATA_DIR "/app/startup/Vendrakollo Preferences.txt"),
            m_resources + QStringLiteral("/Vendrakollo Preferences.txt")));
    }
    PlatformPaths::setResourceOverride(m_resources);
    // The program's hooks for this HOME; message boxes are replaced by each
    // test's recorder afterwards.
    fillFromProgram(m_ctx, FolderLocations::fromPlatform());
    AppUi::install(m_ctx);
    App::instance()->startupServices().now = [] { return kNow; };
}

int TestStartup::start()
{
    return App::instance()->start();
}

void TestStartup::firstStartInEmptyHome()
{
    makeResources();
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    const StartupResult& r = App::instance()->startupResult();
    QVERIFY(r.running);

    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    QVERIFY(QFileInfo(docs + QStringLiteral("/Backups")).isDir());
    const QString prefs = home() + QStringLiteral("/.config/Vendrakollo/Vendrakollo3 Preferences2.txt");
    QVERIFY(QFileInfo::exists(prefs));
    const QString de431 = home() + QStringLiteral("/.local/share/Vendrakollo/ephe/DE431/sepl_18.se1");
    QVERIFY(QFileInfo(de431).isFile());

    const QString db = docs + QStringLiteral("/DuvirOV.sdb");
    QCOMPARE(r.databaseFile, db);
    QVERIFY(Datenbank::DuvirOV().isOpen());
    QCOMPARE(Datenbank::state().dbName, QStringLiteral("DuvirOV.sdb"));
    QVERIFY(r.dbIsOk);
    QVERIFY(rowCount(db, QStringLiteral("Orte")) > 4000);
    QVERIFY(rowCount(db, QStringLiteral("Laender")) > 200);
    QVERIFY(rowCount(db, QStringLiteral("ZeitZonen")) > 100);
    QVERIFY(rowCount(db, QStringLiteral("TimeZones")) > 300);

    // The documented order; the ephemeris choice is checked again after the
    // preferences, which stored DE422 although only DE431 is installed.
    QCOMPARE(r.steps,
        (QStringList {"environment", "version", "aboutCaption", "transitsEngine", "folders", "fonts", "printerVars",
            "initValues", "ephemerisSets", "database", "preferences", "ephemerisSets", "checkDbEmpty", "acUhr",
            "triggerValues"}));
    QCOMPARE(m1().tables.ephIndex, 3);
    QCOMPARE(m1().sizes.P_Size, 28);

    QCOMPARE(m1().paths.PfadAstroDoks, docs);
    QCOMPARE(m1().paths.PfadAstroBackups, docs + QStringLiteral("/Backups"));
    QCOMPARE(m1().paths.PfadRsc, m_resources);
    QCOMPARE(m1().trigger.AuslDatum, QStringLiteral("05.03.2024"));
    QCOMPARE(m1().trigger.aktDate, QDate(2024, 3, 5));
    QCOMPARE(m1().cal.TZZ, QStringLiteral(":"));
    QVERIFY(m1().sizes.prtscale > 4.1 && m1().sizes.prtscale < 4.2); // 300 dpi / 72
    QCOMPARE(QLocale().language(), QLocale::German);
    QCOMPARE(qgetenv("LANG"), QByteArray("de_DE.UTF8"));
    QVERIFY(qEnvironmentVariable("HOME") == home());

    QVERIFY(anyContains(rec.shown, QStringLiteral("neue leere Datenbank")));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("VendrakolloDoks")));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("DE431")));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("Preferences2")));
    QVERIFY(rec.asked.isEmpty());
}

void TestStartup::secondStartOpensTheDatabase()
{
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    const QString db = home() + QStringLiteral("/Documents/VendrakolloDoks/DuvirOV.sdb");
    const qint64 places = rowCount(db, QStringLiteral("Orte"));
    Datenbank::DuvirOV().close();
    PreferenceX::ResetPrefs();
    resetChartState();

    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    QVERIFY(Datenbank::DuvirOV().isOpen());
    QVERIFY(!anyContains(rec.shown, QStringLiteral("neue leere Datenbank")));
    QCOMPARE(rowCount(db, QStringLiteral("Orte")), places);
    QVERIFY(App::instance()->startupResult().dbIsOk);
}

void TestStartup::missingTemplatesAreReportedAndStartGoesOn()
{
    makeResources(false, false);
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    // The message names the folder it could not write to.
    QVERIFY(anyContains(rec.shown,
        QStringLiteral(" Das File 'Vendrakollo3 Preferences2.txt' konnte nicht in '%1/.config/Vendrakollo' erstellt "
                       "werden.")
            .arg(home())));
    QVERIFY(anyContains(rec.shown, QStringLiteral("Planeten werden jetzt mit Methode Moshier berechnet.")));
    // No data set at all: the Moshier method.
    QCOMPARE(m1().tables.ephIndex, 0);
    QVERIFY(App::instance()->startupResult().running);
}

void TestStartup::firstStartWithoutThePreferencesTemplate_data()
{
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QString>("cause"); // said at the first start
    QTest::newRow("full disk") << true << "Der Datenträger ist voll.";
    QTest::newRow("no template") << false << "Die Vorlage „Vendrakollo Preferences.txt“ fehlt im Programmordner.";
}

void TestStartup::firstStartWithoutThePreferencesTemplate()
{
    QFETCH(bool, withTemplate);
    QFETCH(QString, cause);
    makeResources(withTemplate);
    const QString prefs = AppFolders::pathsFor(FolderLocations::fromPlatform()).preferencesFile;
    {
        // No byte fits, except for the database (not written through here).
        std::optional<FullDisk> full;
        if (withTemplate)
            full.emplace(0);
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
        const QStringList told = rec.shown.filter(QStringLiteral("Preferences2.txt' konnte nicht"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().endsWith(cause), qPrintable(told.first()));
        // The end of that run saves the store it read from no file: no entry
        // at all, which takes no room even on a full disk.
        QuitSequence::finish(ProgramServices::quit());
    }
    QCOMPARE(QFileInfo(prefs).size(), 0);

    // Room made, or the template installed: the next start copies the template.
    const QString templ = QStringLiteral(VK_TEST_DATA_DIR "/app/startup/Vendrakollo Preferences.txt");
    if (!withTemplate)
        QVERIFY(QFile::copy(templ, m_resources + QStringLiteral("/Vendrakollo Preferences.txt")));
    PreferenceX::ResetPrefs();
    resetChartState();
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    QCOMPARE(readFile(prefs), readFile(templ));
    QCOMPARE(PreferenceX::Prefs().Value(QStringLiteral("P_Size")), QStringLiteral("28"));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("Preferences2")));
}

void TestStartup::documentsFolderRetryOrQuit()
{
    makeResources();
    // A file where the documents folder should be: nothing can be made below it.
    const QString blocker = home() + QStringLiteral("/Documents");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    MessageSink::Recorder rec(1); // "Beenden"
    QCOMPARE(start(), Startup::kExitStartFailed);
    QCOMPARE(rec.asked.size(), 1);
    QVERIFY(rec.asked.first().contains(QStringLiteral("'VendrakolloDoks' fehlt")));
    QVERIFY(!App::instance()->startupResult().steps.contains(QStringLiteral("database")));

    // "Wiederholen" after the user fixed the folder goes on.
    int asks = 0;
    MessageSink::setAskHandler([&](const QString&, const QStringList& buttons, const QString&, MessageSink::Keys) {
        ++asks;
        [&] { QCOMPARE(buttons, (QStringList {"Wiederholen", "Beenden"})); }();
        QFile::remove(blocker);
        return 0;
    });
    QCOMPARE(App::instance()->start(), 0);
    QCOMPARE(asks, 1);
    QVERIFY(QFileInfo(blocker + QStringLiteral("/VendrakolloDoks/Backups")).isDir());
}

void TestStartup::unusableDatabaseEndsWithNonZeroCode_data()
{
    // What stands at the database's place, and what the user is told.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    // Not readable as a database: told as possibly damaged; without a sound
    // backup the start ends.
    QTest::newRow("not a database") << "text"
                                    << "kein fehlerfreies Backup gefunden";
    // A sound file another program holds locked is neither damaged nor missing,
    // whether the lock is there at the start's first open or lands between
    // that open and the check's: no backup is offered, nothing set aside.
    const QString locked = QStringLiteral("konnte nicht geprüft werden: Sie wird gerade von einem anderen Programm "
                                          "benutzt, das sie gesperrt hat.");
    QTest::newRow("held by another program") << "locked" << locked;
    QTest::newRow("locked between the start's opens") << "lockedLater" << locked;
    // An older file that the start would upgrade, while another program
    // reads it (the steps' commits are refused), has written to it without
    // committing yet (readers go on, writers are refused), or holds it whole:
    // told alike, and no step of the upgrade is tried. The next start
    // upgrades it.
    QTest::newRow("older file, another program reading") << "olderRead" << locked;
    QTest::newRow("older file, another program's write under way") << "olderWritten" << locked;
    QTest::newRow("older file held by another program") << "olderLocked" << locked;
}

void TestStartup::unusableDatabaseEndsWithNonZeroCode()
{
    QFETCH(QString, file);
    QFETCH(QString, told);
    makeResources();
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    QVERIFY(QDir().mkpath(docs));
    OtherProgram other;
    const auto lock = [&other, this] {
        return other.open(dbFile(), Datenbank::fileKey())
            && other.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"));
    };
    FaultVfs::Faults faults {QStringLiteral("VendrakolloDoks/DuvirOV.sdb")};
    int locksTaken = 0;
    const bool older = file.startsWith(QLatin1String("older"));
    if (file == QLatin1String("text")) {
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (older) {
        QVERIFY(makeFileOfVersion(dbFile(), 20120101, {QStringLiteral("Anna")}));
        if (file == QLatin1String("olderLocked")) {
            QVERIFY(lock());
        } else if (file == QLatin1String("olderRead")) {
            QVERIFY(other.open(dbFile(), Datenbank::fileKey()));
            QVERIFY(other.read());
        } else {
            QVERIFY(other.open(dbFile(), Datenbank::fileKey()));
            QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Horoskope (VorName) VALUES ('vk');")));
        }
    } else {
        {
            MessageSink::Recorder quiet;
            QCOMPARE(start(), 0);
        }
        ProgramServices::quit().closeDatabase();
        PreferenceX::ResetPrefs();
        resetChartState();
        // A sound backup beside it: nothing is to be offered all the same.
        QVERIFY(QFile::copy(dbFile(), docs + QStringLiteral("/Backups/DuvirOV-Sicherung.sdb")));
        if (file == QLatin1String("locked")) {
            QVERIFY(lock());
        } else {
            // Touched since the quit, so the start checks it; the check's open
            // (the one for reading only) finds the lock.
            ProgramServices::storeDatabaseStamp(QString());
            faults.beforeOpen = [&](int flags) {
                if ((flags & SQLITE_OPEN_READONLY) && !other.isOpen() && lock())
                    ++locksTaken;
            };
        }
    }
    const QByteArray before = readFile(dbFile());
    MessageSink::Recorder rec;
    {
        FaultVfs vfs(faults);
        QCOMPARE(start(), Startup::kExitStartFailed);
        other.close();
        Datenbank::DuvirOV().close();
    }
    QCOMPARE(locksTaken, file == QLatin1String("lockedLater") ? 1 : 0);
    const QStringList shown = rec.shown.filter(told);
    // Told once, and nothing else of the file (beside it only the note of
    // the transits engine, which the test's folder lacks).
    QVERIFY2(shown.size() == 1 && rec.shown.size() - rec.shown.filter(QStringLiteral("Transite-Programm")).size() == 1,
        qPrintable(rec.shown.join(QStringLiteral("\n----\n"))));
    QVERIFY(shown.first().contains(QDir::toNativeSeparators(dbFile())));
    QCOMPARE(rec.asked, QStringList());
    QVERIFY(!anyContains(rec.shown, QStringLiteral("Kein Zugriff")));
    const StartupResult& r = App::instance()->startupResult();
    QVERIFY(!r.running);
    QVERIFY(!r.steps.contains(QStringLiteral("preferences")));
    // The file is left as it was, and where it was.
    QCOMPARE(readFile(dbFile()), before);
    QCOMPARE(QDir(docs).entryList({QStringLiteral("*.sdb")}), QStringList {QStringLiteral("DuvirOV.sdb")});
    if (!older)
        return;

    // The other program gone, the next start upgrades the file.
    PreferenceX::ResetPrefs();
    resetChartState();
    MessageSink::Recorder quiet;
    QCOMPARE(start(), 0);
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT schema_version FROM Variablen")),
        QStringList {QStringLiteral("20200930")});
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT VorName FROM Horoskope")),
        QStringList {QStringLiteral("Anna")});
    QVERIFY(DbSchema::rowCount(Datenbank::DuvirOV(), QStringLiteral("Laender")) > 0);
}

void TestStartup::readerAfterTheProbeIsKeptOutOfTheUpgrade()
{
    // An older file that no other program holds when the start probes it;
    // another program begins to read at the program's next touch of the file
    // after the probe's lock (its letting go, the first step's read or
    // write). The probe's lock is kept through the steps: the reader is
    // refused, and the start upgrades the file whole, telling nothing of it.
    makeResources();
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(makeFileOfVersion(dbFile(), 20120101, {QStringLiteral("Anna")}));
    OtherProgram other;
    QVERIFY(other.open(dbFile(), Datenbank::fileKey()));
    std::atomic<bool> probed {false};
    std::atomic<bool> tried {false};
    std::atomic<bool> admitted {false};
    const auto touched = [&] {
        if (probed && !tried.exchange(true))
            admitted = other.read();
    };
    FaultVfs::Faults faults {QStringLiteral("VendrakolloDoks/DuvirOV.sdb")};
    faults.lockTaken = [&](int level) {
        if (level == SQLITE_LOCK_EXCLUSIVE && !probed.exchange(true))
            return;
        touched();
    };
    faults.lockLetGo = [&](int) { touched(); };
    faults.readDone = [&](int) { touched(); };
    faults.journalOpen = touched;
    MessageSink::Recorder rec;
    {
        FaultVfs vfs(faults);
        QCOMPARE(start(), 0);
        QVERIFY(tried);
        QVERIFY(!admitted);
        other.close();
        // Let go of at the start's end.
        OtherProgram later(dbFile(), Datenbank::fileKey());
        QVERIFY(later.read());
    }
    // Nothing said but what an upgrade nobody disturbs says here: the notes
    // of the transits engine and of the country file of an older program's
    // backups folder, both of which the test's folders lack.
    const qsizetype notes = rec.shown.filter(QStringLiteral("Transite-Programm")).size()
        + rec.shown.filter(QStringLiteral("Laender.txt")).size();
    QVERIFY2(rec.shown.size() == notes, qPrintable(rec.shown.join(QStringLiteral("\n----\n"))));
    QCOMPARE(rec.asked, QStringList());
    QVERIFY(App::instance()->startupResult().running);
    SqlConnection& db = Datenbank::DuvirOV();
    QCOMPARE(
        rows(db, QStringLiteral("SELECT schema_version FROM Variablen")), QStringList {QStringLiteral("20200930")});
    QCOMPARE(rows(db, QStringLiteral("SELECT VorName FROM Horoskope")), QStringList {QStringLiteral("Anna")});
    QVERIFY(DbSchema::hasColumn(db, QStringLiteral("Horoskope"), QStringLiteral("Flags")));
    QVERIFY(DbSchema::rowCount(db, QStringLiteral("Laender")) > 0);
    QVERIFY(DbSchema::rowCount(db, QStringLiteral("TimeZones")) > 0);
    QVERIFY(DbSchema::hasHoroskopeNumberIndex(db));
    // No journal left beside the file.
    QCOMPARE(QDir(docs).entryList({QStringLiteral("DuvirOV.sdb*")}), QStringList {QStringLiteral("DuvirOV.sdb")});
}

void TestStartup::transitsEngineCheck_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("present") << true;
    QTest::newRow("missing") << false;
}

void TestStartup::transitsEngineCheck()
{
    QFETCH(bool, present);
    const QString dir = home() + QStringLiteral("/res");
    QVERIFY(QDir().mkpath(dir));
    if (present) {
        QFile f(dir + QStringLiteral("/transits"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    MessageSink::Recorder rec;
    QCOMPARE(Startup::checkTransitsEngine(dir), present);
    QCOMPARE(rec.shown.size(), present ? 0 : 1);
    if (!present) {
        QVERIFY(rec.shown.first().startsWith(QStringLiteral("Damit alle Funktionen von Vendrakollo")));
        QVERIFY(!rec.shown.first().contains(QStringLiteral("JAVA")));
    }
}

void TestStartup::existingFilesAreNotTouched()
{
    makeResources();
    const FolderLocations loc = FolderLocations::fromPlatform();
    const AppFolderPaths p = AppFolders::pathsFor(loc);
    QVERIFY(QDir().mkpath(QFileInfo(p.preferencesFile).absolutePath()));
    QVERIFY(QDir().mkpath(p.PfadAstroDoks)); // documents folder without "Backups"
    {
        QFile f(p.preferencesFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("P_Size\t40\n");
        QFile d(p.PfadAstroDoks + QStringLiteral("/DuvirOV.sdb"));
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("meine Daten");
    }
    MessageSink::Recorder rec;
    const AppFolders::Result r = AppFolders::PfadeInstall(loc);
    QVERIFY(!r.quitRequested);
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(QFileInfo(p.PfadAstroBackups).isDir());
    QFile f(p.preferencesFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("P_Size\t40\n"));
    QFile d(p.PfadAstroDoks + QStringLiteral("/DuvirOV.sdb"));
    QVERIFY(d.open(QIODevice::ReadOnly));
    QCOMPARE(d.readAll(), QByteArray("meine Daten"));
}

void TestStartup::laterStartImportsWhatTheFirstCouldNot_data()
{
    QTest::addColumn<bool>("fullDisk"); // else "Abbruch" in the progress window
    QTest::addColumn<int>("roomKiB"); // room for the database file when the disk is full
    QTest::newRow("full disk") << true << 64;
    // Full already at the zone tables: the next three imports would fail too.
    QTest::newRow("full disk, earlier") << true << 48;
    QTest::newRow("Abbruch") << false << 0;
}

void TestStartup::laterStartImportsWhatTheFirstCouldNot()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, roomKiB);
    makeResources();
    {
        // Room for the new database, not for the places.
        FaultVfs vfs(FaultVfs::Faults {QStringLiteral("DuvirOV.sdb"), fullDisk ? roomKiB * 1024 : -1, false});
        // The progress display with "Abbruch" pressed from the start.
        ProgressLog progress;
        progress.abortAtPoll = 1;
        if (!fullDisk)
            Progress::setFactory([&progress] { return std::make_unique<RecordingProgress>(progress); });
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
        Progress::setFactory({});
        Datenbank::DuvirOV().close();
        QCOMPARE(rowCount(dbFile(), QStringLiteral("Orte")), 0);
        QVERIFY(!App::instance()->startupResult().dbIsOk);
        QVERIFY(anyContains(rec.shown,
            fullDisk ? QStringLiteral("Der Datenträger ist voll") : QStringLiteral("Der Import wurde abgebrochen.")));
        // One failure, one box.
        if (fullDisk)
            QCOMPARE(rec.shown.filter(QStringLiteral("Der Datenträger ist voll")).size(), 1);
        QVERIFY(fullDisk ? vfs.refusedWrites() > 0 : true);
    }
    PreferenceX::ResetPrefs();
    resetChartState();

    // The next start, with space and without "Abbruch", imports each empty table once.
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    QVERIFY(App::instance()->startupResult().dbIsOk);
    const QString res = QStringLiteral(VK_RESOURCE_DIR "/");
    QCOMPARE(rowCount(dbFile(), QStringLiteral("Orte")), 4931);
    QCOMPARE(rowCount(dbFile(), QStringLiteral("Laender")), recordCount(res + QStringLiteral("Laender.txt")));
    QCOMPARE(rowCount(dbFile(), QStringLiteral("ZeitZonen")), recordCount(res + QStringLiteral("ZeitZonen.txt")));
    QCOMPARE(rowCount(dbFile(), QStringLiteral("TimeZones")), recordCount(res + QStringLiteral("TimeZonesX.txt")));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("Es müssen zuerst einige Daten importiert werden")));

    // And a third start imports nothing more.
    Datenbank::DuvirOV().close();
    PreferenceX::ResetPrefs();
    resetChartState();
    QCOMPARE(start(), 0);
    QCOMPARE(rowCount(dbFile(), QStringLiteral("Orte")), 4931);
}

void TestStartup::zeroByteDatabaseBecomesTheNewDatabase()
{
    makeResources();
    QVERIFY(QDir().mkpath(QFileInfo(dbFile()).absolutePath()));
    {
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    QVERIFY(anyContains(rec.shown, QStringLiteral("neue leere Datenbank")));
    QVERIFY(!anyContains(rec.shown, QStringLiteral("Database Fehler")));
    QCOMPARE(rowCount(dbFile(), QStringLiteral("Orte")), 4931);
    QCOMPARE(rowCount(dbFile(), QStringLiteral("Horoskope")), 0);
}

void TestStartup::danglingLinkIsReportedAndKept()
{
    makeResources();
    const QString target = home() + QStringLiteral("/anderswo/DuvirOV.sdb");
    QVERIFY(QDir().mkpath(QFileInfo(dbFile()).absolutePath()));
    QVERIFY(QFile::link(target, dbFile()));
    MessageSink::Recorder rec;
    QCOMPARE(start(), Startup::kExitStartFailed);
    QVERIFY(anyContains(rec.shown, QStringLiteral(" Kein Zugriff auf die Daten möglich")));
    QVERIFY(QFileInfo(dbFile()).isSymLink());
    QCOMPARE(QFileInfo(dbFile()).symLinkTarget(), target);
    QVERIFY(!QFileInfo::exists(target));
}

void TestStartup::readOnlyDatabaseIsSaidOnce()
{
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    Datenbank::DuvirOV().close();
    PreferenceX::ResetPrefs();
    resetChartState();
    {
        FaultVfs vfs(FaultVfs::Faults {QStringLiteral("DuvirOV.sdb"), -1, true});
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
        QVERIFY(Datenbank::DuvirOV().isReadOnly());
        QVERIFY(App::instance()->startupResult().dbIsOk);
        QCOMPARE(rec.shown.filter(QStringLiteral("schreibgeschützt")).size(), 1);
        QVERIFY(!anyContains(rec.shown, QStringLiteral("Database Fehler")));
        Datenbank::DuvirOV().close();
    }
}

void TestStartup::readOnlyFolderIsSaidOnce_data()
{
    // Which folder takes no file (the program's access check says so: the
    // tests run as root, who may write anywhere), and whether the start runs.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<bool>("runs");
    QTest::newRow("database folder without a database") << "Documents/VendrakolloDoks" << false << false;
    QTest::newRow("database folder with the database") << "Documents/VendrakolloDoks" << true << true;
    QTest::newRow("preferences folder") << ".config" << true << true;
}

void TestStartup::readOnlyFolderIsSaidOnce()
{
    QFETCH(QString, folder);
    QFETCH(bool, withDatabase);
    QFETCH(bool, runs);
    makeResources();
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    QVERIFY(QDir().mkpath(docs + QStringLiteral("/Backups")));
    if (withDatabase) {
        MessageSink::Recorder quiet;
        QCOMPARE(start(), 0);
        QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Ilse')")));
        ProgramServices::quit().closeDatabase();
        PreferenceX::ResetPrefs();
        resetChartState();
    }
    const QString locked = home() + QLatin1Char('/') + folder;
    QVERIFY(QDir().mkpath(locked));
    PlatformPaths::setWritableCheck(
        [locked](const QString& f) { return !(f + QLatin1Char('/')).startsWith(locked + QLatin1Char('/')); });
    const QByteArray before = readFile(dbFile());
    MessageSink::Recorder rec(0);
    const int code = start();
    const QuitServices quit = ProgramServices::quit();
    if (runs) {
        QCOMPARE(code, 0);
        QCOMPARE(Datenbank::DuvirOV().isReadOnly(), folder.startsWith(QLatin1String("Documents")));
        m1().windows.Flg_DoBkup = false;
        QVERIFY(!QuitSequence::quit(quit));
        QuitSequence::finish(quit);
    } else {
        QCOMPARE(code, Startup::kExitStartFailed);
    }
    PlatformPaths::setWritableCheck({});
    // One message for the one cause, naming the folder; nothing else about it.
    const QStringList told = rec.shown.filter(QStringLiteral("schreibgeschützt"));
    QVERIFY2(told.size() == 1, qPrintable(rec.shown.join(QStringLiteral("\n----\n"))));
    QVERIFY(told.first().contains(QDir::toNativeSeparators(locked)));
    for (const char* other : {"Kein Zugriff", "wird erstellt", "Database Fehler", "konnte nicht gefunden",
             "kann nicht erstellt", "Preferences2.txt' konnte nicht"})
        QVERIFY2(!anyContains(rec.shown, QString::fromUtf8(other)), other);
    if (folder.startsWith(QLatin1String("Documents")) && withDatabase)
        QCOMPARE(readFile(dbFile()), before);
    else if (!withDatabase)
        QVERIFY(!QFileInfo::exists(dbFile()));
}

void TestStartup::damagedDatabaseOffersTheBackup_data()
{
    // The working file before the first start: made by it (-1), or by the
    // program of that version (makeFileOfVersion, with two charts), which the
    // first start upgrades. Where the working file is damaged (a page is 4096
    // bytes); how the question begins ("%1" the file) and what the note after
    // "Backup laden" says of the file set aside.
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("note");
    const QString damaged = QStringLiteral("Die Datenbank %1 ist beschädigt.");
    // A wrong key and a damaged first page look alike to SQLite: both named.
    const QString unopened = QStringLiteral("Die Datenbank %1 lässt sich mit dem eingestellten Datenbank-Schlüssel "
                                            "nicht öffnen. Entweder ist sie beschädigt");
    const QString keptAside = QStringLiteral("oder wurde mit einem anderen Schlüssel geschrieben. Sie bleibt "
                                             "unverändert.");
    const QString readOnly = QStringLiteral("„DbBackup laden“ (Menü Bearbeiten) öffnet diese Datei nur zum Lesen");
    const qint64 made = -1;
    QTest::newRow("middle page overwritten") << made << "middle" << damaged << readOnly;
    QTest::newRow("first page overwritten") << made << "first" << unopened << keptAside;
    QTest::newRow("cut to half its size")
        << made << "half" << damaged << "Diese Datei lässt sich nicht mehr als Datenbank öffnen.";
    QTest::newRow("cut within the first page") << made << "short" << unopened << keptAside;
    QTest::newRow("emptied to zero bytes") << made << "zero" << damaged << "Die Datenbank-Datei war leer (0 Bytes)";
    QTest::newRow("written with another key") << made << "key" << unopened << keptAside;
    QTest::newRow("older file upgraded, first page overwritten")
        << qint64(20120101) << "first" << unopened << keptAside;
    QTest::newRow("file without Variablen upgraded, middle page overwritten")
        << qint64(0) << "middle" << damaged << readOnly;
}

void TestStartup::damagedDatabaseOffersTheBackup()
{
    QFETCH(qint64, version);
    QFETCH(QString, damage);
    QFETCH(QString, heading);
    QFETCH(QString, note);
    makeResources();
    if (version >= 0) {
        QVERIFY(QDir().mkpath(QFileInfo(dbFile()).absolutePath()));
        QVERIFY(makeFileOfVersion(dbFile(), version, {QStringLiteral("Anna"), QStringLiteral("Berta")}));
    }
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
        QVERIFY2(!anyContains(rec.shown, QStringLiteral("gibt es in der Datenbank nicht")),
            qPrintable(rec.shown.join(QStringLiteral("\n----\n"))));
        // A chart saved in this session.
        QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Carla')")));
    }
    const qint64 charts = version >= 0 ? 3 : 1;
    // The quit checks the file and keeps its stamp; the stamp does not hide a
    // change made afterwards.
    const QuitServices quit = ProgramServices::quit();
    quit.closeDatabase();
    QCOMPARE(ProgramServices::storedDatabaseStamp(), Datenbank::fileStamp(dbFile()));
    QTest::qSleep(20);
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    const QString backup = docs + QStringLiteral("/Backups/DuvirOV-Sicherung.sdb");
    QVERIFY(QFile::copy(dbFile(), backup));
    QByteArray bytes = readFile(dbFile());
    const qsizetype page = 4096;
    QVERIFY(bytes.size() > 8 * page);
    if (damage == QLatin1String("middle"))
        bytes.replace((bytes.size() / page / 2) * page + 100, 1024, QByteArray(1024, '\x5A'));
    else if (damage == QLatin1String("first"))
        bytes.replace(200, 1024, QByteArray(1024, '\x5A'));
    else if (damage == QLatin1String("half"))
        bytes.truncate((bytes.size() / page / 2) * page);
    else if (damage == QLatin1String("short"))
        bytes.truncate(1000);
    else if (damage == QLatin1String("zero"))
        bytes.clear();
    if (damage == QLatin1String("key")) {
        SqlConnection db;
        QVERIFY(db.open(dbFile(), Datenbank::fileKey()));
        QVERIFY(db.exec(QStringLiteral("PRAGMA rekey = 'ein anderer Schlüssel'")));
        db.close();
        bytes = readFile(dbFile());
        QVERIFY(!Datenbank::holdsDatabaseSchema(dbFile()));
    }
    QVERIFY(QFile::remove(dbFile()));
    QVERIFY(writeFile(dbFile(), bytes));

    // First "Beenden": the start ends without a further message and writes
    // nothing; then "Backup laden".
    for (const int answer : {1, 0}) {
        PreferenceX::ResetPrefs();
        resetChartState();
        MessageSink::Recorder rec(answer);
        int code = -1;
        bool opened = false;
        {
            // The backup is checked once, on a thread of its own while the
            // start waits (a big one takes seconds).
            FaultVfs watch(FaultVfs::Faults {QStringLiteral("Backups/DuvirOV-Sicherung.sdb")});
            code = start();
            QCOMPARE(watch.opens(), 1);
            QVERIFY(watch.reads() > 0);
            QCOMPARE(watch.readsOffThread(), watch.reads());
            opened = Datenbank::DuvirOV().isOpen();
            Datenbank::DuvirOV().close();
        }
        QCOMPARE(rec.asked.size(), 1);
        QVERIFY2(rec.asked.first().startsWith(heading.arg(dbFile())), qPrintable(rec.asked.first()));
        QVERIFY(rec.asked.first().contains(backup));
        QVERIFY2(rec.asked.first().contains(charts == 1 ? QStringLiteral("; es enthält 1 Horoskop.")
                                                        : QStringLiteral("; es enthält %1 Horoskope.").arg(charts)),
            qPrintable(rec.asked.first()));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("neue leere Datenbank")));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("Kein Zugriff")));
        const StartupResult& r = App::instance()->startupResult();
        if (answer == 1) {
            QCOMPARE(code, Startup::kExitStartFailed);
            QVERIFY(!r.running);
            QVERIFY(!r.steps.contains(QStringLiteral("preferences")));
            QCOMPARE(readFile(dbFile()), bytes);
        } else {
            // The damaged file is set aside, the start goes on with the backup.
            QCOMPARE(code, 0);
            QVERIFY(r.running);
            QVERIFY(opened);
            QCOMPARE(readFile(docs + QStringLiteral("/DuvirOV-beschädigt.sdb")), bytes);
            QVERIFY(r.dbIsOk);
            QCOMPARE(rowCount(dbFile(), QStringLiteral("Horoskope")), charts);
            QVERIFY(anyContains(rec.shown, QStringLiteral("„DuvirOV-beschädigt.sdb“ im Ordner")));
            QVERIFY2(anyContains(rec.shown, note), qPrintable(rec.shown.join(QStringLiteral("\n----\n"))));
        }
    }
}

void TestStartup::damageKeepingTheStampIsToldOnceAtQuit()
{
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    const QuitServices quit = ProgramServices::quit();
    quit.closeDatabase();
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    const QString backup = docs + QStringLiteral("/Backups/DuvirOV-Sicherung.sdb");
    QVERIFY(QFile::copy(dbFile(), backup));
    // A middle page goes bad with size and time as they were: the stamp still
    // matches, so the start leaves the check out.
    const QString stamp = ProgramServices::storedDatabaseStamp();
    QCOMPARE(stamp, Datenbank::fileStamp(dbFile()));
    const QDateTime modified = QFileInfo(dbFile()).lastModified();
    {
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((f.size() / 4096 / 2) * 4096 + 100));
        QCOMPARE(f.write(QByteArray(1024, '\x5A')), 1024);
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QCOMPARE(Datenbank::fileStamp(dbFile()), stamp);

    PreferenceX::ResetPrefs();
    resetChartState();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
        QCOMPARE(rec.asked, QStringList());
        // A chart saved in this run makes the quit check the file: the damage is
        // told once, although a backup was due and offered too.
        QVERIFY(Datenbank::DuvirOV().exec(
            QStringLiteral("INSERT INTO Horoskope (VorName, NachName) VALUES ('Ilse', 'Marwitz')")));
        m1().windows.Flg_DoBkup = true;
        rec.answer = 0;
        QVERIFY(!QuitSequence::quit(quit));
        QuitSequence::finish(quit);
        QCOMPARE(rec.shown.filter(QStringLiteral("ist beschädigt")).size(), 1);
        QCOMPARE(ProgramServices::storedDatabaseStamp(), QString());
    }
    // The next start checks, finds the damage and offers the backup; once it is
    // loaded the user learns where the charts saved since are.
    PreferenceX::ResetPrefs();
    resetChartState();
    MessageSink::Recorder rec(0);
    QCOMPARE(start(), 0);
    QCOMPARE(rec.asked.size(), 1);
    QVERIFY(rec.asked.first().contains(backup));
    const QStringList told = rec.shown.filter(QStringLiteral("Horoskope, die nach dem"));
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains(QDir::toNativeSeparators(docs)));
    QVERIFY(told.first().contains(QStringLiteral("DuvirOV-beschädigt.sdb")));
}

void TestStartup::touchedDatabaseIsCheckedAside_data()
{
    QTest::addColumn<bool>("abort"); // "Abbruch" in the progress window
    QTest::addColumn<bool>("wal"); // another tool put the file in write-ahead-log mode
    QTest::newRow("check waited for") << false << false;
    QTest::newRow("Abbruch") << true << false;
    // Sound in another mode of SQLite's: it passes, nothing offered or set aside.
    QTest::newRow("file in WAL mode") << false << true;
}

void TestStartup::touchedDatabaseIsCheckedAside()
{
    QFETCH(bool, abort);
    QFETCH(bool, wal);
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    ProgramServices::quit().closeDatabase();
    if (wal) {
        SqlConnection other;
        QVERIFY(other.open(dbFile(), Datenbank::fileKey()));
        SqlStatement st = other.prepare(QStringLiteral("PRAGMA journal_mode = WAL"));
        QVERIFY(st.isValid() && st.next());
        QCOMPARE(st.text(0), QStringLiteral("wal"));
    }
    // Touched since: the stamp no longer matches, so the start checks the file.
    {
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(kNow.addDays(-1), QFileDevice::FileModificationTime));
    }
    const QString stamp = ProgramServices::storedDatabaseStamp();
    QVERIFY(!stamp.isEmpty());
    QVERIFY(stamp != Datenbank::fileStamp(dbFile()));
    const QByteArray before = readFile(dbFile());
    PreferenceX::ResetPrefs();
    resetChartState();

    struct Shown : LongWork::Display {
        void setProgress(int, int) override { }
    };
    QStringList windows;
    LongWork::AbortCallback abortCheck;
    const QString checking = QStringLiteral("Die Datenbank wird geprüft …");
    LongWork::setDisplayFactory([&](const QString&, const QString& info, LongWork::AbortCallback abortNow) {
        windows << info;
        if (info == checking)
            abortCheck = std::move(abortNow);
        return std::make_unique<Shown>();
    });
    // No window shows by the clock: the delay passes once the check has read
    // its first page on its thread, which waits meanwhile, and the program
    // shows the check's window then, as that of the check of a big file
    // shows while it reads; "Abbruch" in it then.
    LongWork::holdDelay(true);
    const auto delayHeld = qScopeGuard([] { LongWork::holdDelay(false); });
    int code = -1;
    int readsAside = 0;
    int readsAtAbort = -1;
    MessageSink::Recorder rec;
    {
        FaultVfs::Faults faults {QStringLiteral("DuvirOV.sdb")};
        std::atomic<bool> shown {false};
        const FaultVfs* watch = nullptr;
        faults.readDone = [&](int) {
            if (QThread::currentThread() == thread() || shown.exchange(true))
                return;
            QMetaObject::invokeMethod(
                this,
                [&] {
                    LongWork::passDelay();
                    if (abort && abortCheck) {
                        readsAtAbort = watch->readsOffThread();
                        abortCheck();
                    }
                },
                Qt::BlockingQueuedConnection);
        };
        const FaultVfs layer(faults);
        watch = &layer;
        code = start();
        readsAside = layer.readsOffThread();
        Datenbank::DuvirOV().close();
    }
    LongWork::setDisplayFactory({});
    // The check ran on a thread while the start waited with its progress
    // window: to its end (the whole file read), or until "Abbruch".
    QVERIFY2(readsAside > (abort ? 0 : 50), qPrintable(QString::number(readsAside)));
    // One window for the check, none more for the database.
    QCOMPARE(windows.filter(QStringLiteral("Datenbank")), QStringList {checking});
    // "Abbruch" ends the check within a few pages, not at the end of the file.
    if (abort)
        QVERIFY2(readsAside - readsAtAbort <= 3, qPrintable(QStringLiteral("%1 %2").arg(readsAtAbort).arg(readsAside)));
    const StartupResult& r = App::instance()->startupResult();
    if (abort) {
        // The start ends; the file and its stamp stay as they were, nothing is
        // set aside and nothing more is said.
        QCOMPARE(code, Startup::kExitStartFailed);
        QVERIFY(!r.running);
        QVERIFY(!r.steps.contains(QStringLiteral("preferences")));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("Datenbank")));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("Kein Zugriff")));
        QCOMPARE(rec.asked, QStringList());
        QCOMPARE(ProgramServices::storedDatabaseStamp(), stamp);
        QCOMPARE(QDir(QFileInfo(dbFile()).absolutePath()).entryList({QStringLiteral("*.sdb")}),
            QStringList {QStringLiteral("DuvirOV.sdb")});
        QCOMPARE(readFile(dbFile()), before);
    } else {
        QCOMPARE(code, 0);
        QVERIFY(r.running);
        QVERIFY(r.dbIsOk);
        QCOMPARE(rec.asked, QStringList());
        QVERIFY2(
            !anyContains(rec.shown, QStringLiteral("Die Datenbank ")), qPrintable(rec.shown.join(QLatin1Char('\n'))));
        QCOMPARE(QDir(QFileInfo(dbFile()).absolutePath()).entryList({QStringLiteral("*.sdb")}),
            QStringList {QStringLiteral("DuvirOV.sdb")});
    }
}

void TestStartup::unfinishedRestoreOffersTheBackupAgain_data()
{
    // The damaged file lies aside and there is no working file: left by a
    // restore cut short, its mark beside (a restore of today's program), or
    // by the user who moved the database away after a finished restore.
    // Only a mark as the restore writes it counts: a file of its own naming
    // a file of the folder that the restore set aside; anything else found
    // under the mark's name is no mark.
    QTest::addColumn<QString>("markSays"); // empty: no mark
    QTest::addColumn<QString>("asideName"); // where the damaged file lies
    QTest::addColumn<QString>("links"); // "aside", "mark": that name is a link
    QTest::addColumn<int>("answer"); // "Backup laden", "Beenden"
    QTest::addColumn<bool>("offered");
    const QString aside = QStringLiteral("DuvirOV-beschädigt.sdb");
    QTest::newRow("restore cut short, Backup laden") << aside << aside << QString() << 0 << true;
    QTest::newRow("restore cut short, Beenden") << aside << aside << QString() << 1 << true;
    QTest::newRow("restore cut short, second name aside") << "DuvirOV-beschädigt-2.sdb"
                                                          << "DuvirOV-beschädigt-2.sdb" << QString() << 0 << true;
    QTest::newRow("database moved away after a finished restore") << QString() << aside << QString() << 0 << false;
    QTest::newRow("mark names itself") << "DuvirOV.sdb.Backup-wird-geladen" << aside << QString() << 0 << false;
    QTest::newRow("mark names a file of the user's") << "Notizen.txt" << aside << QString() << 0 << false;
    QTest::newRow("mark names a link") << aside << aside << "aside" << 0 << false;
    QTest::newRow("mark is a link") << aside << aside << "mark" << 0 << false;
}

void TestStartup::unfinishedRestoreOffersTheBackupAgain()
{
    QFETCH(QString, markSays);
    QFETCH(QString, asideName);
    QFETCH(QString, links);
    QFETCH(int, answer);
    QFETCH(bool, offered);
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Horoskope (VorName, NachName) VALUES ('Anna', 'Muster')")));
    ProgramServices::quit().closeDatabase();
    const QString docs = home() + QStringLiteral("/Documents/VendrakolloDoks");
    const QString backup = docs + QStringLiteral("/Backups/DuvirOV-Sicherung.sdb");
    QVERIFY(QFile::copy(dbFile(), backup));
    const QByteArray good = readFile(backup);
    // The damaged file under the name a restore set it aside with (or, where
    // that name is a link, outside the folder); a restore cut short before
    // the backup's copy took its name left its mark too.
    const QString aside = links == QLatin1String("aside") ? home() + QStringLiteral("/Beiseite.sdb")
                                                          : docs + QLatin1Char('/') + asideName;
    QVERIFY(QFile::rename(dbFile(), aside));
    if (links == QLatin1String("aside"))
        QVERIFY(QFile::link(aside, docs + QLatin1Char('/') + asideName));
    {
        QFile f(aside);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(200));
        QCOMPARE(f.write(QByteArray(1024, '\x5A')), 1024);
    }
    const QString notes = docs + QStringLiteral("/Notizen.txt");
    const QByteArray noted("Sonntag: Horoskop von Berta rechnen.");
    QVERIFY(writeFile(notes, noted));
    const QString mark = Datenbank::restoreMarkName(dbFile());
    if (links == QLatin1String("mark")) {
        QVERIFY(writeFile(home() + QStringLiteral("/Merker"), markSays.toUtf8()));
        QVERIFY(QFile::link(home() + QStringLiteral("/Merker"), mark));
    } else if (!markSays.isEmpty()) {
        QVERIFY(writeFile(mark, markSays.toUtf8()));
    }
    const QByteArray damaged = readFile(aside);

    PreferenceX::ResetPrefs();
    resetChartState();
    MessageSink::Recorder rec(answer);
    const int code = start();
    QCOMPARE(readFile(aside), damaged);
    QCOMPARE(readFile(backup), good);
    QCOMPARE(readFile(notes), noted);
    if (!offered) {
        // As when no database is found: the new empty one, nothing asked.
        QCOMPARE(code, 0);
        QCOMPARE(rec.asked, QStringList());
        QVERIFY(anyContains(rec.shown,
            QStringLiteral("Es wurde keine Datenbank gefunden. Eine neue leere Datenbank "
                           "wird erstellt.")));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("beschädigt")));
        QVERIFY(!anyContains(rec.shown, QStringLiteral("unverändert")));
        QVERIFY(Datenbank::DuvirOV().isOpen());
        QCOMPARE(DbSchema::rowCount(Datenbank::DuvirOV(), QStringLiteral("Horoskope")), 0);
        return;
    }
    QVERIFY(!anyContains(rec.shown, QStringLiteral("neue leere Datenbank")));
    QCOMPARE(rec.asked.size(), 1);
    QVERIFY2(rec.asked.first().startsWith(QStringLiteral("Die Datenbank %1 fehlt.").arg(dbFile())),
        qPrintable(rec.asked.first()));
    QVERIFY(rec.asked.first().contains(asideName));
    QVERIFY(rec.asked.first().contains(backup));
    QVERIFY(rec.asked.first().contains(QStringLiteral("es enthält 1 Horoskop.")));
    if (answer == 1) {
        // The next start finds the same and asks again.
        QCOMPARE(code, Startup::kExitStartFailed);
        QVERIFY(!QFileInfo::exists(dbFile()));
        QVERIFY(QFileInfo::exists(mark));
        return;
    }
    QCOMPARE(code, 0);
    QVERIFY(Datenbank::DuvirOV().isOpen());
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT VorName FROM Horoskope")), QStringLiteral("Anna"));
    QVERIFY(anyContains(rec.shown, QStringLiteral("„%1“ im Ordner").arg(asideName)));
    QCOMPARE(QDir(docs).entryList({QStringLiteral("DuvirOV*")}, QDir::Files),
        (QStringList {asideName, QStringLiteral("DuvirOV.sdb")}));
}

void TestStartup::leftoversOfUnfinishedWritesAreRemoved()
{
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    Datenbank::DuvirOV().close();
    // The folders the program writes: database, backups, preferences, its data.
    const QStringList folders {home() + QStringLiteral("/Documents/VendrakolloDoks"),
        home() + QStringLiteral("/Documents/VendrakolloDoks/Backups"), home() + QStringLiteral("/.config/Vendrakollo"),
        home() + QStringLiteral("/.local/share/Vendrakollo")};
    // Each gets the file of a write killed in its midst, under the name the
    // writer gives, and a file of the user's whose name comes close.
    QStringList leftovers;
    for (const QString& folder : folders) {
        QString temporary;
        const WholeFile::Result cut
            = WholeFile::write(folder + QStringLiteral("/DuvirOV.sdb"), [&](WholeFile::Sink& sink) {
                  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                      if (WholeFile::isOwnTemporaryName(name))
                          temporary = folder + QLatin1Char('/') + name;
                  }
                  sink.write(QByteArrayView("halb"));
                  return sink.fail(QString());
              });
        QVERIFY(!cut.ok);
        QVERIFY(!temporary.isEmpty());
        QVERIFY(writeFile(temporary, QByteArray(115, 'h')));
        QVERIFY(writeFile(folder + QStringLiteral("/DuvirOV.sdb.backup"), "vom Benutzer"));
        leftovers << temporary;
    }
    PreferenceX::ResetPrefs();
    resetChartState();
    MessageSink::Recorder rec;
    QCOMPARE(start(), 0);
    for (const QString& file : std::as_const(leftovers))
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    for (const QString& folder : folders)
        QCOMPARE(readFile(folder + QStringLiteral("/DuvirOV.sdb.backup")), QByteArray("vom Benutzer"));
}

void TestStartup::quitKeyInTheStartsWindows_data()
{
    QTest::addColumn<QString>("window"); // the line of the start's progress window
    QTest::addColumn<bool>("startRunsOn");
    // "Beenden" (its key) stops the check as "Abbruch" does: the start ends
    // there, and nothing the start has not read is written.
    QTest::newRow("check of a file touched since") << "Die Datenbank wird geprüft …" << false;
    // It stops the building of the index as "Abbruch" does (the next start
    // builds it), or the conversion of the places part way; the start goes
    // on, and the quit follows from the program's event loop, storing the
    // preferences it has read.
    QTest::newRow("record-number index") << "Das Verzeichnis der Horoskopnummern wird angelegt." << true;
    QTest::newRow("conversion of places") << "Ort-Datensätze konvertieren..." << true;
}

void TestStartup::quitKeyInTheStartsWindows()
{
    QFETCH(QString, window);
    QFETCH(bool, startRunsOn);
    makeResources();
    {
        MessageSink::Recorder rec;
        QCOMPARE(start(), 0);
    }
    SqlConnection& db = Datenbank::DuvirOV();
    if (window.startsWith(QLatin1String("Ort-"))) {
        // Places stored with decimal commas, as older programs wrote them.
        QVERIFY(db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                       "INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge) SELECT 'Komma' || i, "
                                       "'48,1', '12,2' FROM n")));
    } else if (window.startsWith(QLatin1String("Das Verzeichnis"))) {
        // Left out by an earlier "Abbruch": the next start builds it.
        QVERIFY(db.exec(QStringLiteral("DROP INDEX ") + QLatin1String(DbSchema::kHoroskopeNumberIndex)));
    }
    ProgramServices::quit().closeDatabase();
    if (!startRunsOn) {
        // Touched since: the stamp no longer matches, so the start checks the file.
        QFile f(dbFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(kNow.addDays(-1), QFileDevice::FileModificationTime));
    }
    const QString stamp = ProgramServices::storedDatabaseStamp();
    QCOMPARE(stamp == Datenbank::fileStamp(dbFile()), startRunsOn);
    // The user's own settings: another window colour, the page size of the
    // template (the built-in value is 30).
    const QString prefs = PreferenceX::PreferencesFile(QString::fromLatin1(PreferenceX::kAppName));
    {
        QFile f(prefs);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.write("ColorFenster\tE0F0FF\n") > 0);
    }
    const QByteArray prefsBefore = readFile(prefs);
    QVERIFY(prefsBefore.contains("P_Size\t28"));
    const QByteArray dbBefore = readFile(dbFile());
    PreferenceX::ResetPrefs();

    // The program, started as the user starts it.
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-child"), window, m_resources});
    QVERIFY(child.waitForStarted());
    // It ends by itself; the time only keeps a program left running from
    // hanging the test.
    const bool ended = child.waitForFinished(60000);
    const QByteArray out = child.readAllStandardOutput();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, out.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    const QList<QByteArray> lines = out.split('\n');
    const auto at = [&lines](const char* line) { return lines.indexOf(QByteArray(line)); };
    QVERIFY2(at("quit key reached the window") >= 0, out.constData());
    QVERIFY2(!out.contains("shown: ") && !out.contains("asked: "), out.constData());
    if (!startRunsOn) {
        // As after "Abbruch" of the check: the start ends, the file, its
        // stamp and the preferences as they were: every line of the user's
        // kept, the one line added the position of the progress window, as
        // every window closed stores its own.
        const QByteArray prefsAfter = readFile(prefs);
        const QList<QByteArray> kept = prefsAfter.split('\n');
        for (const QByteArray& line : prefsBefore.split('\n'))
            QVERIFY2(kept.contains(line), prefsAfter.constData());
        for (const QByteArray& line : kept) {
            QVERIFY2(
                prefsBefore.split('\n').contains(line) || line.startsWith("ProgressAnzeige_"), prefsAfter.constData());
        }
        QCOMPARE(readFile(dbFile()), dbBefore);
        QCOMPARE(ProgramServices::storedDatabaseStamp(), stamp);
        QCOMPARE(child.exitCode(), Startup::kExitStartFailed);
        QVERIFY2(at("start ended") > at("quit key reached the window"), out.constData());
        return;
    }
    // The start ran to its end; the quit came from the event loop.
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(at("quit key reached the window") < at("start done"), out.constData());
    QVERIFY2(at("start done") < at("program ended"), out.constData());
    const QByteArray prefsAfter = readFile(prefs);
    QVERIFY2(prefsAfter.contains("ColorFenster\tE0F0FF") && prefsAfter.contains("P_Size\t28"), prefsAfter.constData());
    SqlConnection after;
    QVERIFY(after.open(dbFile(), Datenbank::fileKey()));
    if (window.startsWith(QLatin1String("Ort-"))) {
        // Stopped part way (the window takes input between places every
        // 40 ms): the rest is converted at the next start.
        SqlStatement st = after.prepare(QStringLiteral("SELECT COUNT(*) FROM Orte WHERE OrtBreite LIKE '%,%'"));
        QVERIFY(st.isValid() && st.next());
        QVERIFY(st.value(0).toLongLong() > 0);
    } else {
        QVERIFY(!DbSchema::hasHoroskopeNumberIndex(after));
    }
}

namespace {

using ChildProcess::say;

// The program's start as main() runs it, with the real progress windows:
// "Beenden" (its key) pressed in the start's window that shows `window`, the
// work there held until the key's handling has ended.
int startChild(int argc, char* argv[])
{
    const QString window = QString::fromUtf8(argv[2]);
    App app(argc, argv);
    PlatformPaths::setResourceOverride(QString::fromLocal8Bit(argv[3]));
    AppContext ctx;
    fillFromProgram(ctx, FolderLocations::fromPlatform());
    AppUi::install(ctx);
    DbUi::install(ctx);
    app.startupServices().now = [] { return kNow; };
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { say(qPrintable(QStringLiteral("shown: ") + text)); });
    MessageSink::setAskHandler([](const QString& text, const QStringList&, const QString&, MessageSink::Keys keys) {
        say(qPrintable(QStringLiteral("asked: ") + text));
        return keys.onClose;
    });
    // The windows of waits show when the work is held below, not by the clock.
    LongWork::holdDelay(true);
    QuitKey key(window, [] { say("quit key reached the window"); }, {});
    const auto holdForTheKey = [&key] { key.holdTheWork(); };
    // The check reads the file on its thread; the index is built there.
    FaultVfs::Faults faults {QStringLiteral("DuvirOV.sdb")};
    if (window.startsWith(QLatin1String("Die Datenbank")))
        faults.readDone = [holdForTheKey](int) { holdForTheKey(); };
    else if (window.startsWith(QLatin1String("Das Verzeichnis")))
        faults.journalOpen = holdForTheKey;
    const FaultVfs layer(faults);
    if (const int failed = app.start(); failed != 0) {
        app.finish();
        say("start ended");
        return failed;
    }
    say("start done");
    const int code = app.exec();
    say("program ended");
    return code;
}

}

int main(int argc, char* argv[])
{
    if (argc >= 4 && qstrcmp(argv[1], "--start-child") == 0)
        return startChild(argc, argv);
    App app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
