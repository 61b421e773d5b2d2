#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OlderFiles.h"
#include "OtherProgram.h"

#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/WholeFile.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Overwrites 1 KiB in a page in the middle of the file, as a failing disk or
// a stray write would.
bool damageMiddlePage(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 kPage = 4096;
    const qint64 pages = f.size() / kPage;
    if (pages < 3 || !f.seek((pages / 2) * kPage + 100))
        return false;
    return f.write(QByteArray(1024, '\xA5')) == 1024;
}

// Damage that keeps the file's size and modification time: its stamp stays.
bool damageKeepingStamp(const QString& file)
{
    const QDateTime modified = QFileInfo(file).lastModified();
    if (!damageMiddlePage(file))
        return false;
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime);
}

bool setModified(const QString& file, const QDateTime& when)
{
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// A backup of a kind, holding one chart per first name, modified `days` ago.
// Kinds: "program" (made as the program makes its files), "older" (of version
// 20120101, as that version made it), "version 0" (from before the version
// was kept: no table Variablen), each of the two also "… opened" (then opened
// once by the program, which upgrades it); "onlyHoroskope" (a table of that
// name and nothing else), "noNachName" (Horoskope lacks a column), "noFlags"
// (today's version without the column Flags), "noLKfz" (Laender lacks a
// column), "damaged" (as "program", a middle page overwritten).
bool makeBackup(const QString& file, const QString& kind, const QStringList& charts, int days)
{
    const auto without = [](const char* table, const char* column) {
        return [table, column](const QString& statement) {
            QString made = statement;
            if (made.startsWith(QStringLiteral("CREATE TABLE %1 ").arg(QLatin1String(table))))
                made.remove(QStringLiteral(", %1").arg(QLatin1String(column)));
            return made;
        };
    };
    bool made = false;
    if (kind.startsWith(QLatin1String("older")) || kind.startsWith(QLatin1String("version 0"))) {
        made = makeFileOfVersion(file, kind.startsWith(QLatin1String("older")) ? 20120101 : 0, charts)
            && (!kind.endsWith(QLatin1String(" opened")) || openAsTheProgram(file));
    } else if (kind == QLatin1String("onlyHoroskope")) {
        const auto onlyHoroskope = [](const QString& statement) {
            return statement.startsWith(QLatin1String("CREATE TABLE Horoskope "))
                ? QStringLiteral("CREATE TABLE Horoskope (ID Integer NOT NULL PRIMARY KEY, VorName VarChar)")
                : QString();
        };
        made = makeDatabaseFile(file, onlyHoroskope, 0, charts);
    } else if (kind == QLatin1String("noNachName")) {
        made = makeDatabaseFile(file, without("Horoskope", "NachName VarChar"), DbSchema::kCurrentVersion, charts);
    } else if (kind == QLatin1String("noFlags")) {
        made = makeDatabaseFile(file, without("Horoskope", "Flags Integer"), DbSchema::kCurrentVersion, charts);
    } else if (kind == QLatin1String("noLKfz")) {
        made = makeDatabaseFile(file, without("Laender", "L_Kfz VarChar"), DbSchema::kCurrentVersion, charts);
    } else {
        made = makeDatabaseFile(
                   file, [](const QString& statement) { return statement; }, DbSchema::kCurrentVersion, charts)
            && (kind != QLatin1String("damaged") || damageMiddlePage(file));
    }
    return made && setModified(file, QDateTime::currentDateTime().addDays(-days));
}

// A disk that keeps other bytes than it was given in the temporary file of a
// backup named "Sicherung.sdb", past its first page.
ssize_t garbledBackupWrite(int fd, const void* data, size_t size)
{
    const QString file = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    if (!file.contains(QLatin1String(".Sicherung.sdb.")))
        return ::write(fd, data, size);
    QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
    for (qsizetype i = 8192; i < bytes.size(); i += 4096)
        bytes[i] = char(bytes[i] ^ 0x5A);
    return ::write(fd, bytes.constData(), size);
}

// What the folder of the working file shows while the backup is copied in:
// seen at the copy's first block, after which the copy goes on or is cut
// short (a read error, or the program killed at that moment).
// The restore's mark is written first (through the same call); the copy's
// blocks follow once it is on the disk. `killed`, when set, gets the files of
// the folder as they are at that block: what a start finds after a kill there.
struct DuringCopy {
    static inline QString work;
    static inline QString aside;
    static inline QByteArray damaged;
    static inline QString killed;
    static inline bool cut = false;
    static inline bool garbled = false;
    static inline int blocks = 0;
    static inline bool workAsFound = false;
    static inline bool asideThere = true;
    static inline QString markSays;

    static ssize_t write(int fd, const void* data, size_t size)
    {
        const QFileInfo mark(Datenbank::restoreMarkName(work));
        if (!mark.exists() || mark.isSymLink())
            return ::write(fd, data, size);
        if (++blocks == 1) {
            workAsFound = readFile(work) == damaged;
            asideThere = QFileInfo::exists(aside);
            markSays = QString::fromUtf8(readFile(Datenbank::restoreMarkName(work)));
            const QDir folder = QFileInfo(work).absoluteDir();
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
                if (!killed.isEmpty())
                    QFile::copy(folder.filePath(name), killed + QLatin1Char('/') + name);
            }
        }
        if (cut) {
            errno = EIO;
            return -1;
        }
        if (garbled) {
            // The disk keeps other bytes than it was given, past the first page.
            QByteArray bytes(static_cast<const char*>(data), qsizetype(size));
            for (qsizetype i = 8192; i < bytes.size(); i += 1024)
                bytes[i] = char(~bytes[i]);
            return ::write(fd, bytes.constData(), size);
        }
        return ::write(fd, data, size);
    }
};
}

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noBackupDueAsksNothing();
    void answers_data();
    void answers();
    void roundTripKeepsTheRows();
    void liveFileIsNoDestination();
    void failedCopyIsReported();
    void restoreOfNonDatabaseKeepsTheOldConnection_data();
    void restoreOfNonDatabaseKeepsTheOldConnection();
    void restoreCancelledOrMissing();
    void damagedFileOpensForReadingOnRequest();
    void damagedFileIsReportedAndBackupOffered_data();
    void damagedFileIsReportedAndBackupOffered();
    void restoreKeepsTheWorkingFileUntilTheCopyIsSound_data();
    void restoreKeepsTheWorkingFileUntilTheCopyIsSound();
    void restoredCopyTakesNoLogOfTheDamagedFile_data();
    void restoredCopyTakesNoLogOfTheDamagedFile();
    void startAfterARestoreCutShort_data();
    void startAfterARestoreCutShort();
    void offeredBackupHoldsTheCharts_data();
    void offeredBackupHoldsTheCharts();
    void restoreTakesEveryFileOfTheProgram_data();
    void restoreTakesEveryFileOfTheProgram();
    void damagedFileNeverReplacesABackup();
    void backupCheckCutShortMovesNothing();
    void quitChecksOnlyWhatWasWritten_data();
    void quitChecksOnlyWhatWasWritten();
    void backupIsTheStateItChecked_data();
    void backupIsTheStateItChecked();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
    QString m_backups;
    QString m_saveAnswer;
    QString m_openAnswer;
    QStringList m_dialogs;
    int m_n = 0;
};

void TestBackup::init()
{
    MessageSink::Recorder quiet;
    const QString folder = m_dir.filePath(QStringLiteral("doks%1").arg(++m_n));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Backups")));
    m_backups = folder + QStringLiteral("/Backups");
    m_db = Datenbank::ConnectToDatabase(folder + QStringLiteral("/DuvirOV.sdb"));
    QVERIFY(m_db.isOpen());
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Wasserburg am Inn')")));
    m_saveAnswer.clear();
    m_openAnswer.clear();
    m_dialogs.clear();
    Datenbank::BackupDialogs dialogs;
    dialogs.chooseSaveFile
        = [this](const QString& title, const QString& prompt, const QString& dir, const QString& name) {
              m_dialogs << QStringList {title, prompt, dir, name}.join(QLatin1Char('|'));
              return m_saveAnswer;
          };
    dialogs.chooseOpenFile = [this](const QString& dir) {
        m_dialogs << QStringLiteral("open|") + dir;
        return m_openAnswer;
    };
    dialogs.closeDatabaseWindows = [this] { m_dialogs << QStringLiteral("close windows"); };
    Datenbank::setBackupDialogs(dialogs);
}

void TestBackup::cleanup()
{
    m_db.close();
    Datenbank::setBackupDialogs({});
}

void TestBackup::noBackupDueAsksNothing()
{
    MessageSink::Recorder rec;
    QVERIFY(!Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), false, m_backups));
    QVERIFY(rec.asked.isEmpty());
    QVERIFY(rec.shown.isEmpty());
}

void TestBackup::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Nein") << 1 << false << QStringList {};
    QTest::newRow("Ja, save dialog cancelled")
        << 0 << true << QStringList {QStringLiteral("Es wurde keine Datenbank gesichert")};
}

void TestBackup::answers()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, shown);
    MessageSink::Recorder rec(answer);
    QCOMPARE(Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups), result);
    QCOMPARE(rec.asked, QStringList {QStringLiteral("Backup Datenbank-Sicherung")});
    QCOMPARE(rec.shown, shown);
    if (answer == 0) {
        QCOMPARE(m_dialogs,
            QStringList {QStringLiteral("Datenbank Backup|Backup von Duvirov sichern|%1|DuvirOV.sdb").arg(m_backups)});
    }
}

void TestBackup::roundTripKeepsTheRows()
{
    MessageSink::Recorder rec;
    m_saveAnswer = m_backups + QStringLiteral("/Sicherung.sdb");
    QVERIFY(Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups));
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Backup Datenbank wird gespeichert")});
    // A database of its own with the same key, sound, holding the same rows.
    QVERIFY(Datenbank::fileIsSound(m_saveAnswer));
    {
        SqlConnection saved;
        QVERIFY(saved.openReadOnly(m_saveAnswer, Datenbank::fileKey()));
        QCOMPARE(
            rows(saved, QStringLiteral("SELECT OrtName FROM Orte")), QStringList {QStringLiteral("Wasserburg am Inn")});
    }
    QCOMPARE(QDir(m_backups).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Sicherung.sdb")});

    // Change the working file, then restore the backup.
    QVERIFY(m_db.exec(QStringLiteral("DELETE FROM Orte")));
    rec.shown.clear();
    m_dialogs.clear();
    m_openAnswer = m_saveAnswer;
    const QString live = m_db.fileName();
    QVERIFY(Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
    QCOMPARE(rec.asked.last(), QStringLiteral("Backup Datenbank-Laden"));
    QCOMPARE(m_dialogs, (QStringList {QStringLiteral("close windows"), QStringLiteral("open|") + m_backups}));
    QCOMPARE(rec.shown,
        (QStringList {
            QStringLiteral(" Die Org-Db ist: %1\n\nDie Ziel-Db ist: %2")
                .arg(QDir::toNativeSeparators(m_backups + QStringLiteral("/DuvirOV.sdb")),
                    QDir::toNativeSeparators(m_openAnswer)),
            QStringLiteral(" Die gewählte Db ist jetzt aktiv"),
        }));
    QCOMPARE(m_db.fileName(), m_openAnswer);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT OrtName FROM Orte")), QStringList {QStringLiteral("Wasserburg am Inn")});
    QVERIFY(m_db.fileName() != live);
}

void TestBackup::liveFileIsNoDestination()
{
    MessageSink::Recorder rec;
    const QByteArray before = readFile(m_db.fileName());
    m_saveAnswer = m_db.fileName();
    QVERIFY(!Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("nicht auf sich selbst")));
    QCOMPARE(readFile(m_db.fileName()), before);
    QCOMPARE(Datenbank::copyDatabaseFile(m_db.fileName(), m_db.fileName()), Datenbank::CopyOutcome::SameFile);
}

void TestBackup::failedCopyIsReported()
{
    MessageSink::Recorder rec;
    m_saveAnswer = m_dir.filePath(QStringLiteral("gibt/es/nicht/b.sdb"));
    QVERIFY(!Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Das Backup konnte nicht geschrieben werden.")));
    QVERIFY(!QFile::exists(m_saveAnswer));
}

void TestBackup::restoreOfNonDatabaseKeepsTheOldConnection_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("table"); // made with the key when not empty
    QTest::addColumn<bool>("damaged"); // a copy of the working file, a page overwritten
    QTest::addColumn<bool>("locked"); // a sound copy another program holds locked
    // With `locked`: a file of an older version, which the program would
    // upgrade, and another program's write under way in it (readers go on).
    QTest::addColumn<bool>("older");
    QTest::newRow("text") << QByteArray("kein SQLite, nur Text") << QString() << false << false << false;
    QTest::newRow("zero bytes") << QByteArray() << QString() << false << false << false;
    QTest::newRow("database without the program's tables")
        << QByteArray() << QStringLiteral("Fremd") << false << false << false;
    QTest::newRow("damaged copy of the database") << QByteArray() << QString() << true << false << false;
    QTest::newRow("held by another program") << QByteArray() << QString() << false << true << false;
    QTest::newRow("older file, another program's write under way")
        << QByteArray() << QString() << false << true << true;
}

void TestBackup::restoreOfNonDatabaseKeepsTheOldConnection()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, table);
    QFETCH(bool, damaged);
    QFETCH(bool, locked);
    QFETCH(bool, older);
    MessageSink::Recorder rec;
    m_openAnswer = m_backups + QStringLiteral("/kaputt.sdb");
    QVERIFY(writeFile(m_openAnswer, content));
    OtherProgram other;
    if (locked) {
        QVERIFY(QFile::remove(m_openAnswer));
        if (older)
            QVERIFY(makeFileOfVersion(m_openAnswer, 20120101, {QStringLiteral("Anna")}));
        else
            QVERIFY(QFile::copy(m_db.fileName(), m_openAnswer));
        QVERIFY(other.open(m_openAnswer, Datenbank::fileKey()));
        QVERIFY(other.exec(older ? QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Horoskope (VorName) VALUES ('vk');")
                                 : QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;")));
        content = readFile(m_openAnswer);
    }
    if (damaged) {
        QVERIFY(
            m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                     "INSERT INTO Laender (Land) SELECT printf('L%04d', i) FROM n")));
        QVERIFY(QFile::remove(m_openAnswer));
        QVERIFY(QFile::copy(m_db.fileName(), m_openAnswer));
        QVERIFY(damageMiddlePage(m_openAnswer));
        content = readFile(m_openAnswer);
    }
    if (!table.isEmpty()) {
        SqlConnection other;
        QVERIFY(other.open(m_openAnswer, Datenbank::fileKey()));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE %1 (a)").arg(table)));
        content = readFile(m_openAnswer);
    }
    // "Ja, laden"; a damaged file is offered for reading only: "Abbrechen".
    MessageSink::setAskHandler([&rec](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        rec.asked << text;
        return rec.asked.size() == 1 ? 0 : 1;
    });
    const QString live = m_db.fileName();
    QVERIFY(!Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
    QVERIFY(m_db.isOpen());
    QCOMPARE(m_db.fileName(), live);
    QCOMPARE(DbSchema::rowCount(m_db, QStringLiteral("Orte")), 1);
    QCOMPARE(rec.shown.size(), 2);
    QVERIFY(rec.shown.last().startsWith(QStringLiteral(" Backup konnte nicht geladen werden!")));
    QVERIFY(rec.shown.last().endsWith(QStringLiteral("Die originale Datenbank wird wieder benützt")));
    QCOMPARE(rec.asked.size(), damaged ? 2 : 1);
    QCOMPARE(rec.asked.last().contains(QStringLiteral(" ist beschädigt.")), damaged);
    QCOMPARE(rec.shown.last().contains(QStringLiteral(" konnte nicht geprüft werden: Sie wird gerade von einem "
                                                      "anderen Programm benutzt")),
        locked);
    other.close();
    QCOMPARE(readFile(m_openAnswer), content);
}

void TestBackup::restoreCancelledOrMissing()
{
    const QString live = m_db.fileName();
    {
        MessageSink::Recorder rec(1); // "Nein"
        QVERIFY(!Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
        QVERIFY(m_dialogs.isEmpty());
    }
    {
        MessageSink::Recorder rec; // "Ja, laden", open dialog cancelled
        QVERIFY(!Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
        QCOMPARE(m_dialogs.first(), QStringLiteral("close windows"));
        QCOMPARE(rec.shown,
            QStringList {
                QStringLiteral(" Backup konnte nicht geladen werden!\n\nDie originale Datenbank wird wieder benützt")});
    }
    {
        MessageSink::Recorder rec;
        m_openAnswer = m_backups + QStringLiteral("/weg.sdb");
        QVERIFY(!Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
        QCOMPARE(rec.shown.size(), 1); // the two paths only
        QVERIFY(!QFile::exists(m_openAnswer));
    }
    QCOMPARE(m_db.fileName(), live);
    QVERIFY(m_db.isOpen());
}

void TestBackup::damagedFileOpensForReadingOnRequest()
{
    // A file set aside as damaged still holds charts no backup has.
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Laender (Land) SELECT printf('L%04d', i) FROM n")));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Ilse')")));
    m_openAnswer = m_backups + QStringLiteral("/DuvirOV-beschädigt.sdb");
    QVERIFY(QFile::copy(m_db.fileName(), m_openAnswer));
    QVERIFY(damageMiddlePage(m_openAnswer));
    const QByteArray damaged = readFile(m_openAnswer);
    MessageSink::Recorder rec(0); // "Ja, laden", then "Nur lesen"
    QVERIFY(Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups));
    QCOMPARE(rec.asked.size(), 2);
    QVERIFY(rec.asked.last().contains(QStringLiteral(" ist beschädigt.")));
    QCOMPARE(m_db.fileName(), m_openAnswer);
    QVERIFY(m_db.isReadOnly());
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT VorName FROM Horoskope")), QStringLiteral("Ilse"));
    // Known damaged: the close neither checks again nor tells again, and keeps no stamp.
    rec.shown.clear();
    QCOMPARE(Datenbank::closeOnLeaving(m_db), QString());
    QCOMPARE(rec.shown, QStringList());
    QCOMPARE(readFile(m_openAnswer), damaged);
}

void TestBackup::damagedFileIsReportedAndBackupOffered_data()
{
    QTest::addColumn<bool>("withBackup");
    QTest::addColumn<int>("answer");
    QTest::newRow("Backup laden") << true << 0;
    QTest::newRow("Beenden") << true << 1;
    QTest::newRow("no sound backup") << false << 0;
}

void TestBackup::damagedFileIsReportedAndBackupOffered()
{
    QFETCH(bool, withBackup);
    QFETCH(int, answer);
    // Enough places for many pages; the backups are copies made now.
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName, Land) SELECT printf('Ort %05d', i), 'DE' FROM n")));
    const QString work = m_db.fileName();
    m_db.close();
    const QString older = m_backups + QStringLiteral("/DuvirOV-alt.sdb");
    const QString newest = m_backups + QStringLiteral("/DuvirOV-neu.sdb");
    QVERIFY(QFile::copy(work, older));
    QVERIFY(setModified(older, QDateTime::currentDateTime().addDays(-3)));
    if (withBackup) {
        // The newest backup is sound, an even newer one holds the same damage.
        QVERIFY(QFile::copy(work, newest));
        QVERIFY(setModified(newest, QDateTime::currentDateTime().addDays(-1)));
    }
    if (!withBackup)
        QVERIFY(damageMiddlePage(older));
    const QString damagedCopy = m_backups + QStringLiteral("/DuvirOV-kaputt.sdb");
    // The stamp of the file as last checked: a page written afterwards changes it.
    const QString stamp = Datenbank::fileStamp(work);
    QTest::qSleep(20);
    QVERIFY(damageMiddlePage(work));
    QVERIFY(Datenbank::fileStamp(work) != stamp);
    QVERIFY(QFile::copy(work, damagedCopy));
    const QByteArray damaged = readFile(work);
    const QByteArray good = readFile(newest);
    const Datenbank::IntegrityReport check = [&] {
        SqlConnection raw;
        return raw.open(work, Datenbank::fileKey()) ? Datenbank::quickCheck(raw) : Datenbank::IntegrityReport {};
    }();
    QVERIFY(!check.ok);
    QVERIFY(!check.detail.isEmpty());
    // The box shows a few of the findings, not every page.
    QVERIFY(check.detail.count(QLatin1Char('\n')) <= 5);
    QVERIFY(!Datenbank::fileIsSound(damagedCopy));
    const std::optional<Datenbank::BackupChoice> choice = Datenbank::newestSoundBackup(m_backups);
    QVERIFY(choice);
    QCOMPARE(choice->offered.file, withBackup ? newest : QString());

    MessageSink::Recorder rec;
    QStringList buttons;
    MessageSink::setAskHandler([&](const QString& text, const QStringList& b, const QString&, MessageSink::Keys) {
        rec.asked << text;
        buttons = b;
        return answer;
    });
    bool ended = false;
    SqlConnection db = Datenbank::ConnectCheckedDatabase(work, m_backups, &ended, stamp);
    const QString aside = m_dir.filePath(QStringLiteral("doks%1/DuvirOV-beschädigt.sdb").arg(m_n));
    const QString said = (rec.asked + rec.shown).join(QLatin1Char('\n'));
    QVERIFY2(said.startsWith(QStringLiteral("Die Datenbank %1 ist beschädigt.").arg(QDir::toNativeSeparators(work))),
        qPrintable(said));
    if (!withBackup) {
        QVERIFY(rec.asked.isEmpty());
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown.first().contains(QStringLiteral("kein fehlerfreies Backup gefunden")));
    } else {
        QCOMPARE(rec.asked.size(), 1);
        QCOMPARE(buttons, QStringList({QStringLiteral("Backup laden"), QStringLiteral("Beenden")}));
        QVERIFY(rec.asked.first().contains(QDir::toNativeSeparators(newest)));
        QVERIFY(rec.asked.first().contains(QDir::toNativeSeparators(aside)));
        if (answer == 0) {
            // After loading: the charts saved since the backup's date are in
            // the file set aside, named with its folder, and how to reach them.
            QCOMPARE(rec.shown.size(), 1);
            const QString when = QFileInfo(newest).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
            QVERIFY2(
                rec.shown.first().contains(QStringLiteral("Horoskope, die nach dem %1 gespeichert wurden").arg(when)),
                qPrintable(rec.shown.first()));
            QVERIFY(rec.shown.first().contains(QStringLiteral("„DuvirOV-beschädigt.sdb“ im Ordner %1")
                                                   .arg(QDir::toNativeSeparators(QFileInfo(work).absolutePath()))));
            QVERIFY(rec.shown.first().contains(QStringLiteral("„DbBackup laden“")));
            QVERIFY(rec.shown.first().contains(QStringLiteral("Tabellen-Editor")));
        } else {
            QCOMPARE(rec.shown, QStringList());
        }
    }
    if (withBackup && answer == 0) {
        // The damaged file is kept aside; the program goes on with the backup's copy.
        QVERIFY(db.isOpen());
        QVERIFY(!ended);
        QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 3001);
        db.close();
        QCOMPARE(readFile(aside), damaged);
        QVERIFY(Datenbank::fileIsSound(work));
        QCOMPARE(readFile(newest), good);
    } else {
        // Nothing changed: the file stays as found, for a rescue elsewhere.
        QVERIFY(!db.isOpen());
        QVERIFY(ended);
        QCOMPARE(readFile(work), damaged);
        QVERIFY(!QFile::exists(aside));
    }
}

void TestBackup::restoreKeepsTheWorkingFileUntilTheCopyIsSound_data()
{
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("garbled");
    QTest::addColumn<QString>("reason"); // of the failure
    QTest::addColumn<bool>("linkAtMark"); // a link to a file elsewhere lies at the mark's name
    QTest::newRow("copy finished") << false << false << QString() << false;
    QTest::newRow("copy cut short") << true << false << QStringLiteral("Der Datenträger meldet einen Fehler.") << false;
    QTest::newRow("copy not sound") << false << true << QStringLiteral("Die Kopie des Backups ist nicht fehlerfrei")
                                    << false;
    // The mark is a file of its own: the link gives way, its file stays as it is.
    QTest::newRow("copy finished, a link at the mark's name") << false << false << QString() << true;
}

void TestBackup::restoreKeepsTheWorkingFileUntilTheCopyIsSound()
{
    QFETCH(bool, cut);
    QFETCH(bool, garbled);
    QFETCH(QString, reason);
    QFETCH(bool, linkAtMark);
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %05d', i) FROM n")));
    const QString work = m_db.fileName();
    m_db.close();
    const QString backup = m_backups + QStringLiteral("/DuvirOV-neu.sdb");
    QVERIFY(QFile::copy(work, backup));
    QVERIFY(damageMiddlePage(work));
    const QString elsewhere = m_dir.filePath(QStringLiteral("Anderswo-%1.txt").arg(m_n));
    const QByteArray kept("Eine Datei außerhalb des Ordners.");
    if (linkAtMark) {
        QVERIFY(writeFile(elsewhere, kept));
        QVERIFY(QFile::link(elsewhere, Datenbank::restoreMarkName(work)));
    }
    DuringCopy::work = work;
    DuringCopy::aside = Datenbank::setAsideName(work);
    DuringCopy::damaged = readFile(work);
    DuringCopy::cut = cut;
    DuringCopy::garbled = garbled;
    DuringCopy::blocks = 0;
    DuringCopy::workAsFound = false;
    DuringCopy::asideThere = true;
    DuringCopy::killed.clear();
    MessageSink::Recorder rec(0); // "Backup laden"
    const WholeFile::WriteCall previous = WholeFile::setWriteCall(&DuringCopy::write);
    const bool loaded = Datenbank::offerBackupForDamaged(
        work, Datenbank::IntegrityReport {false, QStringLiteral("Seite 3: falscher Inhalt")}, m_backups);
    WholeFile::setWriteCall(previous);
    // While the copy is made the damaged file stays under its name: a start
    // after a cut here finds it (and offers the backup again), never no file.
    QVERIFY(DuringCopy::blocks > 0);
    QVERIFY(DuringCopy::workAsFound);
    QVERIFY(!DuringCopy::asideThere);
    // The mark of the restore under way names the file it sets aside; it ends
    // with the restore, whichever way.
    QCOMPARE(DuringCopy::markSays, QStringLiteral("DuvirOV-beschädigt.sdb"));
    QVERIFY(!QFileInfo::exists(Datenbank::restoreMarkName(work)));
    QVERIFY(!QFileInfo(Datenbank::restoreMarkName(work)).isSymLink());
    if (linkAtMark)
        QCOMPARE(readFile(elsewhere), kept);
    QCOMPARE(loaded, reason.isEmpty());
    const QStringList left = QFileInfo(work).absoluteDir().entryList(QDir::Files | QDir::Hidden);
    if (!reason.isEmpty()) {
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Das Backup konnte nicht geladen werden.\n\n") + reason),
            qPrintable(rec.shown.first()));
        QCOMPARE(readFile(work), DuringCopy::damaged);
        QCOMPARE(left, QStringList {QStringLiteral("DuvirOV.sdb")});
    } else {
        QCOMPARE(readFile(DuringCopy::aside), DuringCopy::damaged);
        QCOMPARE(readFile(work), readFile(backup));
        QCOMPARE(left, (QStringList {QStringLiteral("DuvirOV-beschädigt.sdb"), QStringLiteral("DuvirOV.sdb")}));
    }
}

void TestBackup::restoredCopyTakesNoLogOfTheDamagedFile_data()
{
    QTest::addColumn<QString>("damage");
    // Page 1 zeroed while the program that wrote the log keeps the file open
    // (its log stays); or the file cut to zero bytes beside its log.
    QTest::newRow("first page zeroed, file held open") << "first";
    QTest::newRow("cut to zero bytes") << "zero";
}

void TestBackup::restoredCopyTakesNoLogOfTheDamagedFile()
{
    QFETCH(QString, damage);
    // The backup holds Anna; another program put the file in write-ahead-log
    // mode, so the backup's copy is in that mode too.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Anna')")));
    QCOMPARE(scalar(m_db, QStringLiteral("PRAGMA journal_mode = WAL")), QStringLiteral("wal"));
    const QString work = m_db.fileName();
    m_db.close();
    const QString backup = m_backups + QStringLiteral("/DuvirOV-neu.sdb");
    QVERIFY(QFile::copy(work, backup));
    // Charts saved since are still in the log beside the file when it is damaged.
    SqlConnection other;
    QVERIFY(other.open(work, Datenbank::fileKey()));
    QVERIFY(other.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
    QVERIFY(other.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Berta'), ('Xaver'), ('Zora')")));
    const QByteArray log = readFile(work + QStringLiteral("-wal"));
    QVERIFY(log.size() > 1024);
    if (damage == QLatin1String("first")) {
        QFile f(work);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(QByteArray(1024, '\0')), qint64(1024));
    } else {
        other.close();
        QVERIFY(QFile::remove(work));
        QVERIFY(writeFile(work, QByteArray()));
        QVERIFY(writeFile(work + QStringLiteral("-wal"), log));
    }
    const QByteArray bytes = readFile(work);

    MessageSink::Recorder rec(0); // "Backup laden"
    bool ended = true;
    SqlConnection db = Datenbank::ConnectCheckedDatabase(work, m_backups, &ended);
    QVERIFY(!ended);
    QVERIFY(db.isOpen());
    QCOMPARE(
        rows(db, QStringLiteral("SELECT VorName FROM Horoskope ORDER BY ID")), QStringList {QStringLiteral("Anna")});
    db.close();
    // The log went aside with the file it belongs to.
    const QString aside = QFileInfo(work).absolutePath() + QStringLiteral("/DuvirOV-beschädigt.sdb");
    QCOMPARE(readFile(aside), bytes);
    QCOMPARE(readFile(aside + QStringLiteral("-wal")), log);
    other.close();
}

void TestBackup::startAfterARestoreCutShort_data()
{
    // Where the restore of the backup (Anna) in the place of the damaged file
    // ended, and what the next start finds: the folder at a kill while the
    // copy is made; the same once the damaged file went aside under its other
    // name (as on a file system without second names, which renames it); or
    // the restore finished. "moved away": the user then moved the database
    // away to begin afresh. An earlier restore left its file aside before.
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("movedAway");
    QTest::addColumn<QString>("heading"); // of the question, %1 the file; empty: none asked
    QTest::newRow("killed while the copy is made")
        << "copy" << false << QStringLiteral("Die Datenbank %1 lässt sich mit dem eingestellten");
    QTest::newRow("killed after the damaged file went aside")
        << "aside" << false << QStringLiteral("Die Datenbank %1 fehlt. Daneben liegt „DuvirOV-beschädigt-2.sdb“");
    QTest::newRow("killed while the copy is made, database moved away") << "copy" << true << QString();
    QTest::newRow("finished, database moved away") << "finished" << true << QString();
}

void TestBackup::startAfterARestoreCutShort()
{
    QFETCH(QString, step);
    QFETCH(bool, movedAway);
    QFETCH(QString, heading);
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Anna')")));
    const QString work = m_db.fileName();
    m_db.close();
    const QString backup = m_backups + QStringLiteral("/DuvirOV.sdb");
    QVERIFY(QFile::copy(work, backup));
    const QByteArray good = readFile(backup);
    const QString earlier = QFileInfo(work).absolutePath() + QStringLiteral("/DuvirOV-beschädigt.sdb");
    QVERIFY(writeFile(earlier, QByteArray("von einem früheren Laden")));
    {
        QFile f(work);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(200));
        QCOMPARE(f.write(QByteArray(1024, '\x5A')), qint64(1024));
    }
    const QByteArray damaged = readFile(work);
    const QString killed = m_dir.filePath(QStringLiteral("getötet%1").arg(m_n));
    QVERIFY(QDir().mkpath(killed));
    DuringCopy::work = work;
    DuringCopy::aside = Datenbank::setAsideName(work);
    DuringCopy::damaged = damaged;
    DuringCopy::killed = killed;
    DuringCopy::cut = DuringCopy::garbled = false;
    DuringCopy::blocks = 0;
    {
        MessageSink::Recorder rec(0); // "Backup laden"
        const WholeFile::WriteCall previous = WholeFile::setWriteCall(&DuringCopy::write);
        QVERIFY(Datenbank::offerBackupForDamaged(
            work, Datenbank::IntegrityReport {false, QStringLiteral("Seite 1: falscher Inhalt"), false}, m_backups));
        WholeFile::setWriteCall(previous);
    }
    DuringCopy::killed.clear();
    QCOMPARE(DuringCopy::markSays, QStringLiteral("DuvirOV-beschädigt-2.sdb"));
    QString start = killed + QStringLiteral("/DuvirOV.sdb");
    if (step == QLatin1String("finished"))
        start = work;
    else if (step == QLatin1String("aside"))
        QVERIFY(QFile::rename(start, killed + QStringLiteral("/DuvirOV-beschädigt-2.sdb")));
    if (movedAway)
        QVERIFY(QFile::rename(start, m_dir.filePath(QStringLiteral("weggelegt%1.sdb").arg(m_n))));
    const QString folder = QFileInfo(start).absolutePath();
    QStringList before;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("DuvirOV-*")}, QDir::Files))
        before << name + QLatin1Char(':') + QString::fromLatin1(readFile(folder + QLatin1Char('/') + name).toHex());

    MessageSink::Recorder rec(0); // "Backup laden"
    bool ended = true;
    SqlConnection db = Datenbank::ConnectCheckedDatabase(start, m_backups, &ended);
    QVERIFY(!ended);
    QVERIFY(db.isOpen());
    if (!heading.isEmpty()) {
        QCOMPARE(rec.asked.size(), 1);
        QVERIFY2(
            rec.asked.first().startsWith(heading.arg(QDir::toNativeSeparators(start))), qPrintable(rec.asked.first()));
        QVERIFY(rec.shown.filter(QStringLiteral("neue leere Datenbank")).isEmpty());
        QCOMPARE(rows(db, QStringLiteral("SELECT VorName FROM Horoskope")), QStringList {QStringLiteral("Anna")});
        QCOMPARE(readFile(folder + QStringLiteral("/DuvirOV-beschädigt-2.sdb")), damaged);
    } else {
        // No restore under way: the start makes the new database, as without
        // any file; the files set aside stay as they were.
        QCOMPARE(rec.asked, QStringList());
        QCOMPARE(rec.shown
                     .filter(QStringLiteral("Es wurde keine Datenbank gefunden. Eine neue leere Datenbank wird "
                                            "erstellt."))
                     .size(),
            1);
        QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Horoskope")), 0);
        QStringList after;
        for (const QString& name : QDir(folder).entryList({QStringLiteral("DuvirOV-*")}, QDir::Files))
            after << name + QLatin1Char(':') + QString::fromLatin1(readFile(folder + QLatin1Char('/') + name).toHex());
        QCOMPARE(after, before);
    }
    db.close();
    QCOMPARE(readFile(backup), good);
}

void TestBackup::offeredBackupHoldsTheCharts_data()
{
    // The backups: "name:kind:charts:days ago", charts as first names joined
    // by "+", kinds as makeBackup names them.
    // Then the offered backup's name (empty: none), and what the offer says
    // ("%B" the folder of the backups) and does not say.
    QTest::addColumn<QStringList>("backups");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("notSaid");
    QTest::newRow("newer empty backup passed over")
        << QStringList {"DuvirOV.sdb:program:Anna:11", "DuvirOV-neu.sdb:program::3"} << "DuvirOV.sdb"
        << QStringList {"Das neueste fehlerfreie Backup mit Horoskopen ist %B/DuvirOV.sdb vom ",
               "; es enthält 1 Horoskop.", "Ein neueres Backup enthält keine Horoskope."}
        << QStringList {"DuvirOV-neu.sdb"};
    QTest::newRow("only a table named Horoskope")
        << QStringList {"DuvirOV.sdb:program:Anna:11", "Fremd.sdb:onlyHoroskope:Anna+Berta:1"} << "DuvirOV.sdb"
        << QStringList {"Das neueste fehlerfreie Backup ist %B/DuvirOV.sdb vom ", "; es enthält 1 Horoskop."}
        << QStringList {"Fremd.sdb", "neueres"};
    QTest::newRow("older backup holds more charts")
        << QStringList {"Alt.sdb:program:Anna+Berta+Carl:20", "DuvirOV.sdb:program:Anna:2"} << "DuvirOV.sdb"
        << QStringList {"Das neueste fehlerfreie Backup ist %B/DuvirOV.sdb vom ", "; es enthält 1 Horoskop.",
               "Das ältere Backup %B/Alt.sdb vom ", " enthält mehr Horoskope: 3 Horoskope."}
        << QStringList {};
    QTest::newRow("older backup with more charts is damaged")
        << QStringList {"Alt.sdb:damaged:Anna+Berta+Carl:20", "DuvirOV.sdb:program:Anna:2"} << "DuvirOV.sdb"
        << QStringList {"; es enthält 1 Horoskop."} << QStringList {"Alt.sdb", "ältere"};
    QTest::newRow("only empty backups") << QStringList {"DuvirOV-neu.sdb:program::3", "DuvirOV-alt.sdb:program::9"}
                                        << "DuvirOV-neu.sdb"
                                        << QStringList {"Das neueste fehlerfreie Backup ist %B/DuvirOV-neu.sdb vom ",
                                               "; es enthält keine Horoskope."}
                                        << QStringList {"neueres", "ältere"};
    QTest::newRow("file of an older version")
        << QStringList {"DuvirOV-2012.sdb:older:Anna+Berta:30"} << "DuvirOV-2012.sdb"
        << QStringList {"; es enthält 2 Horoskope."} << QStringList {};
    QTest::newRow("file of an older version, opened by the program")
        << QStringList {"DuvirOV-2012.sdb:older opened:Anna+Berta:30"} << "DuvirOV-2012.sdb"
        << QStringList {"; es enthält 2 Horoskope."} << QStringList {};
    QTest::newRow("file of an older version, opened by the program, holds more charts")
        << QStringList {"DuvirOV-2012.sdb:older opened:Anna+Berta:30", "DuvirOV.sdb:program:Anna:2"} << "DuvirOV.sdb"
        << QStringList {"Das neueste fehlerfreie Backup ist %B/DuvirOV.sdb vom ",
               "Das ältere Backup %B/DuvirOV-2012.sdb vom ", " enthält mehr Horoskope: 2 Horoskope."}
        << QStringList {};
    QTest::newRow("file without Variablen")
        << QStringList {"DuvirOV-0.sdb:version 0:Anna+Berta+Carla:30"} << "DuvirOV-0.sdb"
        << QStringList {"; es enthält 3 Horoskope."} << QStringList {};
    QTest::newRow("file without Variablen, opened by the program")
        << QStringList {"DuvirOV-0.sdb:version 0 opened:Anna+Berta+Carla:30"} << "DuvirOV-0.sdb"
        << QStringList {"; es enthält 3 Horoskope."} << QStringList {};
    QTest::newRow("Horoskope without a column")
        << QStringList {"DuvirOV.sdb:program:Anna:11", "Kaputt.sdb:noNachName:Anna+Berta:1"} << "DuvirOV.sdb"
        << QStringList {"; es enthält 1 Horoskop."} << QStringList {"Kaputt.sdb"};
    QTest::newRow("Laender without a column")
        << QStringList {"DuvirOV.sdb:program:Anna:11", "Kaputt.sdb:noLKfz:Anna+Berta:1"} << "DuvirOV.sdb"
        << QStringList {"; es enthält 1 Horoskop."} << QStringList {"Kaputt.sdb"};
    QTest::newRow("today's version without Flags")
        << QStringList {"Neu.sdb:noFlags:Anna:1"} << QString() << QStringList {"kein fehlerfreies Backup gefunden"}
        << QStringList {"Neu.sdb"};
}

void TestBackup::offeredBackupHoldsTheCharts()
{
    QFETCH(QStringList, backups);
    QFETCH(QString, offered);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    for (const QString& entry : std::as_const(backups)) {
        const QStringList part = entry.split(QLatin1Char(':'));
        QVERIFY2(makeBackup(m_backups + QLatin1Char('/') + part.at(0), part.at(1),
                     part.at(2).split(QLatin1Char('+'), Qt::SkipEmptyParts), part.at(3).toInt()),
            qPrintable(entry));
    }
    const std::optional<Datenbank::BackupChoice> choice = Datenbank::newestSoundBackup(m_backups);
    QVERIFY(choice);
    QCOMPARE(QFileInfo(choice->offered.file).fileName(), offered);

    // The offer for a damaged working file; "Beenden" moves nothing.
    const QString work = m_db.fileName();
    m_db.close();
    const QByteArray before = readFile(work);
    MessageSink::Recorder rec(1);
    QVERIFY(!Datenbank::offerBackupForDamaged(
        work, Datenbank::IntegrityReport {false, QStringLiteral("Seite 3: falscher Inhalt")}, m_backups));
    const QString text = (rec.asked + rec.shown).join(QLatin1Char('\n'));
    QCOMPARE(rec.asked.size(), offered.isEmpty() ? 0 : 1);
    for (const QString& part : std::as_const(said))
        QVERIFY2(text.contains(QString(part).replace(QStringLiteral("%B"), QDir::toNativeSeparators(m_backups))),
            qPrintable(part + QStringLiteral("\n----\n") + text));
    for (const QString& part : std::as_const(notSaid))
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral("\n----\n") + text));
    QCOMPARE(readFile(work), before);
}

void TestBackup::restoreTakesEveryFileOfTheProgram_data()
{
    // The chosen file's kind (as makeBackup names them) and whether
    // "DbBackup laden" takes it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("today's file") << "program" << true;
    QTest::newRow("older version") << "older" << true;
    QTest::newRow("older version, opened by the program") << "older opened" << true;
    QTest::newRow("without Variablen") << "version 0" << true;
    QTest::newRow("without Variablen, opened by the program") << "version 0 opened" << true;
    QTest::newRow("only a table named Horoskope") << "onlyHoroskope" << false;
    QTest::newRow("Horoskope without a column") << "noNachName" << false;
    QTest::newRow("Laender without a column") << "noLKfz" << false;
}

void TestBackup::restoreTakesEveryFileOfTheProgram()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    m_openAnswer = m_backups + QStringLiteral("/Sicherung.sdb");
    QVERIFY(makeBackup(m_openAnswer, kind, {QStringLiteral("Anna"), QStringLiteral("Berta")}, 1));
    const QByteArray chosen = readFile(m_openAnswer);
    const QString live = m_db.fileName();
    const TestDataFiles data;
    // Loaded twice: the first load brings an older file up to date in place,
    // the second finds it as the program left it.
    for (int load = 1; load <= 2; ++load) {
        MessageSink::Recorder rec; // "Ja, laden"
        QCOMPARE(Datenbank::BackupGet(m_db, QStringLiteral("DuvirOV.sdb"), m_backups), loaded);
        const QString said = rec.shown.join(QStringLiteral("\n----\n"));
        QVERIFY(m_db.isOpen());
        if (!loaded) {
            QCOMPARE(m_db.fileName(), live);
            QVERIFY2(said.contains(QStringLiteral("%1 ist keine Datenbank dieses Programms oder nicht lesbar.")
                                       .arg(QDir::toNativeSeparators(m_openAnswer))),
                qPrintable(said));
            QCOMPARE(readFile(m_openAnswer), chosen);
            continue;
        }
        QCOMPARE(rec.shown.last(), QStringLiteral(" Die gewählte Db ist jetzt aktiv"));
        QVERIFY2(!said.contains(QStringLiteral("gibt es in der Datenbank nicht")), qPrintable(said));
        QCOMPARE(m_db.fileName(), m_openAnswer);
        QCOMPARE(rows(m_db, QStringLiteral("SELECT VorName FROM Horoskope ORDER BY ID")),
            (QStringList {QStringLiteral("Anna"), QStringLiteral("Berta")}));
        for (const QString& statement : DbSchema::createStatements()) {
            const QString table = statement.section(QLatin1Char(' '), 2, 2);
            QVERIFY2(DbSchema::tableName(m_db, table), qPrintable(table));
        }
        QCOMPARE(scalar(m_db, QStringLiteral("SELECT schema_version FROM Variablen")),
            QString::number(DbSchema::kCurrentVersion));
        m_db.close();
        MessageSink::Recorder quiet;
        m_db = Datenbank::ConnectToDatabase(live);
    }
}

void TestBackup::damagedFileNeverReplacesABackup()
{
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %05d', i) FROM n")));
    const QString work = m_db.fileName();
    m_saveAnswer = m_backups + QStringLiteral("/DuvirOV.sdb");
    QVERIFY(QFile::copy(work, m_saveAnswer));
    const QByteArray good = readFile(m_saveAnswer);
    // Damaged while the program works on it.
    m_db.close();
    QVERIFY(damageMiddlePage(work));
    QVERIFY(m_db.open(work, Datenbank::fileKey()));
    MessageSink::Recorder rec(0); // "Ja"
    QVERIFY(!Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("ist beschädigt")));
    QVERIFY(rec.shown.first().endsWith(
        QStringLiteral("Es wird kein Backup geschrieben, damit kein gutes Backup ersetzt wird.")));
    QCOMPARE(m_dialogs, QStringList()); // no save dialog
    QCOMPARE(readFile(m_saveAnswer), good);
    QVERIFY(Datenbank::fileIsSound(m_saveAnswer));
}

void TestBackup::backupCheckCutShortMovesNothing()
{
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %05d', i) FROM n")));
    const QString work = m_db.fileName();
    m_db.close();
    QVERIFY(QFile::copy(work, m_backups + QStringLiteral("/DuvirOV-neu.sdb")));
    QVERIFY(damageMiddlePage(work));
    const QByteArray damaged = readFile(work);
    struct Shown : LongWork::Display {
        void setProgress(int, int) override { }
    };
    QStringList windows;
    LongWork::setDisplayFactory([&windows](const QString&, const QString& info, LongWork::AbortCallback abortNow) {
        windows << info;
        QTimer::singleShot(0, QCoreApplication::instance(), abortNow);
        return std::make_unique<Shown>();
    });
    MessageSink::Recorder rec(0); // "Backup laden", were it asked
    bool loaded = true;
    {
        // Slow reads: the backup's check takes seconds, as that of a big one does.
        FaultVfs slow(FaultVfs::Faults {QStringLiteral("DuvirOV-neu.sdb"), -1, false, 20000});
        loaded = Datenbank::offerBackupForDamaged(
            work, Datenbank::IntegrityReport {false, QStringLiteral("Seite 3: falscher Inhalt")}, m_backups);
    }
    LongWork::setDisplayFactory({});
    // "Abbruch" while the backups are checked: said, nothing asked or moved.
    QVERIFY(!loaded);
    QCOMPARE(windows, QStringList {QStringLiteral("Die Backups werden geprüft …")});
    QCOMPARE(rec.asked, QStringList());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(
        QStringLiteral("Die Datenbank %1 ist beschädigt.").arg(QDir::toNativeSeparators(work))));
    QVERIFY(rec.shown.first().endsWith(QStringLiteral("Die Suche nach einem fehlerfreien Backup wurde abgebrochen. Das "
                                                      "Programm wird beendet; die Datei bleibt unverändert.")));
    QCOMPARE(readFile(work), damaged);
    QCOMPARE(QFileInfo(work).absoluteDir().entryList({QStringLiteral("*.sdb")}),
        QStringList {QStringLiteral("DuvirOV.sdb")});
}

void TestBackup::quitChecksOnlyWhatWasWritten_data()
{
    // The run: a row written or not, a backup made at its quit or not, and when
    // the file is damaged (its stamp kept, so only a check finds it): before
    // the quit, or after the backup's check. Or no damage at all: another
    // program holds the file locked from before the quit ("locked"), or has
    // put it in write-ahead-log mode at the start ("wal"). Then what the close
    // finds.
    QTest::addColumn<bool>("older"); // the file has an older version: the open upgrades it
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("checked"); // the close's own check ran
    QTest::addColumn<int>("boxes"); // messages telling of the damage
    QTest::addColumn<int>("unread"); // messages telling the file could not be checked
    // Nothing written since the check at the start: no check at the close, so
    // damage the stamp hides goes unseen until a run writes.
    QTest::newRow("nothing written") << false << false << false << "before" << false << 0 << 0;
    QTest::newRow("row written") << false << true << false << "before" << true << 1 << 0;
    // The upgrade at the open wrote after the start's check.
    QTest::newRow("nothing written, older file upgraded") << true << false << false << "before" << true << 1 << 0;
    // The backup's check finds it: said once, not again at the close.
    QTest::newRow("row written, backup finds the damage") << false << true << true << "before" << false << 1 << 0;
    QTest::newRow("nothing written, backup finds the damage") << false << false << true << "before" << false << 1 << 0;
    // The backup's check passed and counts as the close's.
    QTest::newRow("row written, backup checked, damaged after")
        << false << true << true << "afterBackup" << false << 0 << 0;
    QTest::newRow("sound, row written") << false << true << false << "none" << true << 0 << 0;
    // A lock is no damage: said once, no backup copied from under the other
    // program, no stamp (the next start checks).
    QTest::newRow("row written, locked at the quit's check") << false << true << false << "locked" << true << 0 << 1;
    QTest::newRow("row written, locked at the backup's check") << false << true << true << "locked" << false << 0 << 1;
    // A sound file in write-ahead-log mode passes the check.
    QTest::newRow("row written, file in WAL mode") << false << true << false << "wal" << true << 0 << 0;
    QTest::newRow("row written, file in WAL mode, backup") << false << true << true << "wal" << false << 0 << 0;
    // Another connection of the program writes while the backup is copied,
    // then rolls back: the backup holds the file as it was before that write
    // or after it, never a part of it.
    QTest::newRow("row written, a write under way at the backup's copy")
        << false << true << true << "writing" << false << 0 << 0;
}

void TestBackup::quitChecksOnlyWhatWasWritten()
{
    QFETCH(bool, older);
    QFETCH(bool, write);
    QFETCH(bool, backup);
    QFETCH(QString, damage);
    QFETCH(bool, checked);
    QFETCH(int, boxes);
    QFETCH(int, unread);
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %05d', i) FROM n")));
    const QString work = m_db.fileName();
    m_db.close();
    {
        MessageSink::Recorder quiet;
        // One open brings the new file to what every open leaves (its index of places).
        m_db = Datenbank::ConnectToDatabase(work);
        if (older)
            QVERIFY(m_db.exec(QStringLiteral("UPDATE Variablen SET schema_version = 20170824, "
                                             "schema_compatible = 20170824")));
        m_db.close();
        m_db = Datenbank::ConnectToDatabase(work);
    }
    QVERIFY(m_db.isOpen());
    QVERIFY(m_db.checkMark().done && m_db.checkMark().sound);
    if (damage == QLatin1String("wal")) {
        // Another program put the file in write-ahead-log mode.
        SqlConnection other;
        QVERIFY(other.open(work, Datenbank::fileKey()));
        QCOMPARE(scalar(other, QStringLiteral("PRAGMA journal_mode = WAL")), QStringLiteral("wal"));
    }
    if (write)
        QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Ilse')")));
    if (damage == QLatin1String("before"))
        QVERIFY(damageKeepingStamp(work));
    OtherProgram other; // another program on the same file
    if (damage == QLatin1String("locked")) {
        QVERIFY(other.open(work, Datenbank::fileKey()));
        QVERIFY(other.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;")));
    }
    // The write begins once the file was checked for the backup, as the
    // backup is about to be copied: its pages reach the file before its end
    // (a small cache). It rolls back when the backup finds the file locked,
    // else once the backup is done.
    std::unique_ptr<FaultVfs> watch;
    SqlConnection writer;
    bool writing = false;
    if (damage == QLatin1String("writing")) {
        FaultVfs::Faults faults;
        faults.pathPart = work;
        faults.lockRefused = [&writer](int) {
            QMetaObject::invokeMethod(
                qApp, [&writer] { writer.rollback(); }, Qt::QueuedConnection);
        };
        watch = std::make_unique<FaultVfs>(faults);
        Datenbank::BackupDialogs dialogs = Datenbank::backupDialogs();
        dialogs.chooseSaveFile = [&, choose = dialogs.chooseSaveFile](const QString& title, const QString& prompt,
                                     const QString& dir, const QString& name) {
            writing = writer.open(work, Datenbank::fileKey()) && writer.exec(QStringLiteral("PRAGMA cache_size = 5"))
                && writer.begin() && writer.exec(QStringLiteral("UPDATE Orte SET OrtName = printf('%0300d', ID)"))
                && writer.exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO "
                    "Horoskope (VorName, NachName) SELECT 'Rückgängig', printf('%0200d', i) FROM n"));
            return choose(title, prompt, dir, name);
        };
        Datenbank::setBackupDialogs(dialogs);
    }
    const QByteArray before = readFile(work);
    MessageSink::Recorder rec(0); // "Ja" to the backup
    m_saveAnswer = m_backups + QStringLiteral("/Sicherung.sdb");
    if (backup)
        Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups);
    if (damage == QLatin1String("writing")) {
        QVERIFY(writing);
        writer.rollback();
        writer.close();
    }
    if (damage == QLatin1String("afterBackup"))
        QVERIFY(damageKeepingStamp(work));
    const bool soundBeforeClose = damage == QLatin1String("none") || damage == QLatin1String("wal");
    const QString stamp = Datenbank::closeOnLeaving(m_db);
    QVERIFY(!m_db.isOpen());
    other.close();
    watch.reset();
    QCOMPARE(rec.shown.filter(QStringLiteral("ist beschädigt")).size(), boxes);
    const QStringList unreadShown = rec.shown.filter(QStringLiteral("konnte nicht geprüft werden"));
    QCOMPARE(unreadShown.size(), unread);
    for (const QString& text : unreadShown) {
        QVERIFY2(text.startsWith(QStringLiteral("Die Datenbank %1 konnte nicht geprüft werden: Sie wird gerade von "
                                                "einem anderen Programm benutzt")
                                     .arg(QDir::toNativeSeparators(work))),
            qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("beschädigt.")));
    }
    if (unread == 1) {
        QVERIFY(rec.shown.last().endsWith(backup
                ? QStringLiteral("könnte ein gutes Backup ersetzen.")
                : QStringLiteral("Beim nächsten Start wird die Datenbank wieder geprüft.")));
        QCOMPARE(readFile(work), before);
    }
    // A stamp is kept only for a file found sound (or not looked at again).
    const bool stamped = !stamp.isEmpty();
    QCOMPARE(stamped, !checked ? boxes + unread == 0 : soundBeforeClose);
    if (stamped)
        QCOMPARE(stamp, Datenbank::fileStamp(work));
    if (checked && boxes > 0)
        QVERIFY(rec.shown.last().endsWith(
            QStringLiteral("Beim nächsten Start wird das neueste fehlerfreie Backup angeboten.")));
    // A sound file written to is checked and stamped; its backup was not written
    // when the check found damage or could not read the file.
    QCOMPARE(
        QFile::exists(m_saveAnswer), backup && damage != QLatin1String("before") && damage != QLatin1String("locked"));
    if (QFile::exists(m_saveAnswer)) {
        // The backup is sound and holds what was written, also when it was
        // still in the log; nothing of a write rolled back.
        QVERIFY(Datenbank::fileIsSound(m_saveAnswer));
        SqlConnection saved;
        QVERIFY(saved.open(m_saveAnswer, Datenbank::fileKey()));
        QCOMPARE(rows(saved, QStringLiteral("SELECT VorName FROM Horoskope")),
            write ? QStringList {QStringLiteral("Ilse")} : QStringList {});
        const QString places = QStringLiteral("SELECT count(*) FROM Orte WHERE OrtName LIKE 'Ort %'");
        QCOMPARE(scalar(saved, places), QStringLiteral("3000"));
    }
}

void TestBackup::backupIsTheStateItChecked_data()
{
    QTest::addColumn<QString>("between"); // what happens after the backup's check, in the save dialog
    QTest::addColumn<bool>("garbled"); // the backup's copy reaches the disk altered
    QTest::addColumn<QStringList>("charts"); // in the backup; empty: no backup written
    QTest::newRow("nothing") << "nothing" << false << QStringList {"Ilse"};
    QTest::newRow("a chart saved by another connection") << "saved" << false << QStringList {"Ilse", "Jutta"};
    QTest::newRow("damaged by another program's write") << "damaging write" << false << QStringList {};
    QTest::newRow("nothing, the copy garbled on the disk") << "nothing" << true << QStringList {};
    QTest::newRow("a chart saved, the copy garbled on the disk") << "saved" << true << QStringList {};
}

// The backup holds the state the check before it passed, or, when the file
// was written since, a state its own check passed; a copy that is not the
// file never replaces the older backup.
void TestBackup::backupIsTheStateItChecked()
{
    QFETCH(QString, between);
    QFETCH(bool, garbled);
    QFETCH(QStringList, charts);
    QVERIFY(m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %05d', i) FROM n")));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Ilse')")));
    const QString work = m_db.fileName();
    m_saveAnswer = m_backups + QStringLiteral("/Sicherung.sdb");
    const QByteArray older("ein älteres Backup");
    QVERIFY(WholeFile::write(m_saveAnswer, older));

    Datenbank::BackupDialogs dialogs = Datenbank::backupDialogs();
    bool done = false;
    dialogs.chooseSaveFile = [&, choose = dialogs.chooseSaveFile](
                                 const QString& title, const QString& prompt, const QString& dir, const QString& name) {
        SqlConnection other;
        done = other.open(work, Datenbank::fileKey());
        if (between == QLatin1String("saved"))
            done = done && other.exec(QStringLiteral("INSERT INTO Horoskope (VorName) VALUES ('Jutta')"));
        // A table's first page pointed past the end of the file.
        if (between == QLatin1String("damaging write"))
            done = done
                && other.exec(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = "
                                             "100000 WHERE name = 'Orte'; PRAGMA writable_schema = OFF;"));
        return choose(title, prompt, dir, name);
    };
    Datenbank::setBackupDialogs(dialogs);
    const WholeFile::WriteCall plain = garbled ? WholeFile::setWriteCall(garbledBackupWrite) : nullptr;
    MessageSink::Recorder rec(0); // "Ja"
    const bool written = Datenbank::BackupSave(m_db, QStringLiteral("DuvirOV.sdb"), true, m_backups);
    if (garbled)
        WholeFile::setWriteCall(plain);
    QVERIFY(done);

    QCOMPARE(written, !charts.isEmpty());
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(QDir(m_backups).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Sicherung.sdb")});
    if (charts.isEmpty()) {
        QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Das Backup konnte nicht geschrieben werden.\n\n"
                                                             "Die Kopie der Datenbank ist nicht fehlerfrei")),
            qPrintable(rec.shown.first()));
        QCOMPARE(readFile(m_saveAnswer), older);
        return;
    }
    QCOMPARE(rec.shown.first(), QStringLiteral("Backup Datenbank wird gespeichert"));
    QVERIFY(Datenbank::fileIsSound(m_saveAnswer));
    SqlConnection saved;
    QVERIFY(saved.openReadOnly(m_saveAnswer, Datenbank::fileKey()));
    QCOMPARE(rows(saved, QStringLiteral("SELECT VorName FROM Horoskope ORDER BY ID")), charts);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
