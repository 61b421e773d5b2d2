// The questions whose first answer overwrites or deletes stored data: the
// answer Return gives (the default button) and the answer Escape and the box's
// close button give, each with what it leaves of the data.

#include "chart/render/PictureExport.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlConnection.h"
#include "db/TableImport.h"
#include "db/ui/ListBoxes.h"
#include "entry/BirthAcceptance.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks each question whose first answer overwrites or deletes stored data, replying either as
// Return or as Escape/close. Each data row gives a caller, the reply the Recorder gives (kReturn
// or kClose), the button text expected for that reply, and whether the data must stay.
// keysKeepStoredData opens a fresh numbered database holding one Horoskope row (HRecNr 12, Erika
// Muster). It then runs the caller under the Recorder, computes `unchanged` from files or fields,
// and checks that exactly one question was asked, the button text, and `unchanged` against `kept`.
// fileBytes returns an empty array for a file it cannot open.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole array is written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}

class TestQuestions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysKeepStoredData_data();
    void keysKeepStoredData();

private:
    QTemporaryDir m_dir;
    // Incremented once per row, so each row gets its own database, backup folder, import file and
    // picture folder.
    int m_fileNo = 0;
};

void TestQuestions::initTestCase()
{
    // Points QStandardPaths at test locations, so the tests do not touch the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void TestQuestions::keysKeepStoredData_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("kept");
    const int ret = MessageSink::Recorder::kReturn;
    const int close = MessageSink::Recorder::kClose;
    // The delete question names "Löschen" as its default button.
    QTest::newRow("delete a row: Return") << "delete" << ret << "Löschen" << false;
    QTest::newRow("delete a row: close") << "delete" << close << "Abbruch" << true;
    // A damaged file at the start: only "Backup laden" moves it aside.
    QTest::newRow("backup for a damaged file: Return") << "damaged" << ret << "Backup laden" << false;
    QTest::newRow("backup for a damaged file: close") << "damaged" << close << "Beenden" << true;
    // The import's question names "überschreiben" as its default button.
    QTest::newRow("import over a record number: Return") << "import" << ret << "überschreiben" << false;
    QTest::newRow("import over a record number: close") << "import" << close << "neue HRecNr" << true;
    // "Nein" (the default) empties the comment field taken from the chart shown.
    QTest::newRow("comment of the chart shown: Return") << "comment" << ret << "Nein" << false;
    QTest::newRow("comment of the chart shown: close") << "comment" << close << "Ja" << true;
    // Both replies give "Abbrechen" here, so the old picture stays either way.
    QTest::newRow("export over a picture: Return") << "picture" << ret << "Abbrechen" << true;
    QTest::newRow("export over a picture: close") << "picture" << close << "Abbrechen" << true;
    // Only the close reply is checked for restore and backup.
    QTest::newRow("restore a backup: close") << "restore" << close << "Nein" << true;
    QTest::newRow("make a backup: close") << "backup" << close << "Nein" << true;
}

void TestQuestions::keysKeepStoredData()
{
    QFETCH(QString, caller);
    QFETCH(int, reply);
    QFETCH(QString, answer);
    QFETCH(bool, kept);
    // Pre-increment: the first row uses db1.sdb.
    const QString dbFile = m_dir.filePath(QStringLiteral("db%1.sdb").arg(++m_fileNo));
    SqlConnection db;
    {
        // Messages from creating the database go to this recorder, not to rec, so they do not
        // count in rec.asked.
        MessageSink::Recorder quiet;
        db = Datenbank::ConnectToDatabase(dbFile);
    }
    QVERIFY(db.isOpen());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (12, 'Erika', 'Muster')")));

    MessageSink::Recorder rec(reply);
    bool unchanged = false;
    if (caller == QLatin1String("delete")) {
        // ConfirmDelete returning false means the delete was declined.
        unchanged = !Datenbank::ConfirmDelete(QStringLiteral("Einen Record"));
    } else if (caller == QLatin1String("damaged")) {
        const QString backups = m_dir.filePath(QStringLiteral("Sicherungen%1").arg(m_fileNo));
        QVERIFY(QDir().mkpath(backups));
        // A sound copy of the database, named DuvirOV.sdb, gives the offer a backup to load.
        QVERIFY(QFile::copy(dbFile, QDir(backups).filePath(QStringLiteral("DuvirOV.sdb"))));
        const QByteArray before = fileBytes(dbFile);
        const bool loaded = Datenbank::offerBackupForDamaged(
            dbFile, Datenbank::IntegrityReport {false, QStringLiteral("Seite 3: falscher Inhalt")}, backups);
        // Kept means not loaded, identical bytes, and no "<base>-beschädigt*" file beside it, for
        // example db3-beschädigt… for db3.sdb.
        unchanged = !loaded && fileBytes(dbFile) == before
            && QDir(m_dir.path())
                   .entryList({QFileInfo(dbFile).completeBaseName() + QStringLiteral("-beschädigt*")})
                   .isEmpty();
    } else if (caller == QLatin1String("import")) {
        const QString file = m_dir.filePath(QStringLiteral("import%1.txt").arg(m_fileNo));
        // Record number 0012 meets the existing row 12, so the import asks whether to overwrite
        // it.
        QVERIFY(writeBytes(file, "0012\tMax\t\xc2\xb6\n"));
        QCOMPARE(Datenbank::ImportTxt2Table(db, file, QStringLiteral("Horoskope")).outcome,
            Datenbank::ImportOutcome::Imported);
        SqlStatement st = db.prepare(QStringLiteral("SELECT VorName FROM Horoskope WHERE HRecNr = 12"));
        QVERIFY(st.next());
        // Kept when VorName is still Erika, that is, Max did not overwrite it.
        unchanged = st.text(0) == QLatin1String("Erika");
    } else if (caller == QLatin1String("comment")) {
        m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Aszendent genau geprüft");
        m1().mode.Flg_Komment = true;
        BirthAcceptance::Chk_Kommentar();
        // Both the comment text and Flg_Komment must survive.
        unchanged = m1().entry.Eing[EingField::Kommentar] == QStringLiteral("Aszendent genau geprüft")
            && m1().mode.Flg_Komment;
    } else if (caller == QLatin1String("picture")) {
        const QString folder = m_dir.filePath(QStringLiteral("Bilder%1").arg(m_fileNo));
        QVERIFY(QDir().mkpath(folder));
        const QString old = QDir(folder).filePath(PictureExport::exportFileName(QStringLiteral("Erika"), QStringLiteral("Muster")));
        QVERIFY(writeBytes(old, "altes Bild"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // An empty returned path means the export was cancelled.
        QCOMPARE(PictureExport::SavePict(picture, QStringLiteral("Erika"), QStringLiteral("Muster"), folder), QString());
        unchanged = fileBytes(old) == "altes Bild";
    } else if (caller == QLatin1String("restore")) {
        QVERIFY(!Datenbank::BackupGet(db, QStringLiteral("DuvirOV.sdb"), m_dir.path()));
        // Kept when the same database file is still open.
        unchanged = db.isOpen() && db.fileName() == dbFile;
    } else if (caller == QLatin1String("backup")) {
        const QString backups = m_dir.filePath(QStringLiteral("Backups%1").arg(m_fileNo));
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(!Datenbank::BackupSave(db, QStringLiteral("DuvirOV.sdb"), true, backups));
        // An empty backup folder means no backup was written.
        unchanged = QDir(backups).isEmpty();
    } else {
        QFAIL("unknown caller");
    }
    QCOMPARE(rec.asked.size(), 1);
    // value(0) is the first question's button text for the given reply, or an empty string if none
    // was recorded.
    QCOMPARE(reply == MessageSink::Recorder::kReturn ? rec.onReturn.value(0) : rec.onClose.value(0), answer);
    QCOMPARE(unchanged, kept);
    db.close();
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
