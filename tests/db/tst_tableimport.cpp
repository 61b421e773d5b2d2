/*
 * Drives Datenbank::ImportTxt2Table against a new SQLite database file per slot, then checks the
 * returned outcome and record count, the stored rows, the messages caught by MessageSink::Recorder
 * and the progress calls caught by ProgressCapture. init opens the connection before each slot and
 * cleanup closes it after. file() writes the bytes a slot needs into a numbered file in the same
 * temporary directory. The captures are local to each slot and are created before the import call.
 * Many slots also check that no transaction is left open, and that a failed or refused import
 * leaves earlier rows as they were.
 */
#include "DbTestSupport.h"
#include "FaultVfs.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/SchemaUpgrade.h"
#include "db/TableImport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Directory of the checked-in import files; the build-time literal VK_TEST_DATA_DIR is joined to
// the suffix by string literal concatenation.
const QString kData = QStringLiteral(VK_TEST_DATA_DIR "/db/");
// Thirteen letters, one for each hex digit value 0 to C, passed to the import as options.plz.
const QStringList kPlz {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "n", "o", "m"};
}

class TestTableImport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placesWithAnyLineEnd_data();
    void placesWithAnyLineEnd();
    void emptyFileCommitsNothing();
    void unreadableFileChangesNothing();
    void glyphColumnsComeFromTheCodes();
    void multiLineCommentKeepsEveryLineAndFlags();
    void unterminatedLastRecordIsStoredAndReported();
    void existingRecordNumber_data();
    void existingRecordNumber();
    void hugeStoredRecordNumberIsNoNumber();
    void rejectedInsertRollsBack();
    void abortKeepsTheTable();
    void fullDiskKeepsTheTable();
    void beforeImportRunsInTheSameTransaction();
    void workOnAThreadLeavesTheCallersConnection_data();
    void workOnAThreadLeavesTheCallersConnection();
    void leadingNumber_data();
    void leadingNumber();
    void binaryFileIsRefused_data();
    void binaryFileIsRefused();
    void refusalClosesProgressFirst_data();
    void refusalClosesProgressFirst();

private:
    // Holds both the database files and the import files of one slot run.
    QTemporaryDir m_dir;
    // Opened by init for the current slot and closed by cleanup.
    SqlConnection m_db;
    // Shared by init and file(), so every database and text file gets a new number.
    int m_fileNo = 0;
    // Writes the bytes to a new f<N>.txt and returns its path, so each call within a slot gets its
    // own file.
    QString file(const QByteArray& bytes)
    {
        const QString p = m_dir.filePath(QStringLiteral("f%1.txt").arg(++m_fileNo));
        writeFile(p, bytes);
        return p;
    }
};

void TestTableImport::init()
{
    // Keeps messages raised by the connect step out of the slot's own checks.
    MessageSink::Recorder quiet;
    // A new file per slot, so rows written by one slot never reach another.
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("db%1.sdb").arg(++m_fileNo)));
    QVERIFY(m_db.isOpen());
}

void TestTableImport::cleanup()
{
    // Closes the connection before the next slot's init replaces it.
    m_db.close();
}

void TestTableImport::placesWithAnyLineEnd_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<int>("maximum");
    QTest::newRow("LF") << QByteArray("\n") << 0;
    QTest::newRow("CR LF") << QByteArray("\r\n") << 4;
    QTest::newRow("CR") << QByteArray("\r") << 4;
}

void TestTableImport::placesWithAnyLineEnd()
{
    QFETCH(QByteArray, eol);
    QFETCH(int, maximum);
    // Empty line, short line, long line with trailing TAB, quotes and blanks kept as they are.
    const QByteArray text = "Bad T\xc3\xb6lz\t47.45.41 N\t011.33.21 O\tDE" + eol + eol
        + "O'Higgins\t\"-34.35.00\"\t070.45.00 W\tCL\t\tAmerica/Santiago\ta1\ta2\ta3\ta4\t3874960\tzu viel\t" + eol
        + "  Linz \t48.18.24 N\t014.17.10 O\tAT\t" + eol + "\t";
    ProgressCapture progress;
    MessageSink::Recorder rec;
    const auto result = Datenbank::ImportTxt2Table(m_db, file(text), QStringLiteral("orte"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    // The empty second line yields no row, while the lone TAB after the last line end yields row 4
    // with every column empty.
    QCOMPARE(result.records, 4);
    QVERIFY(rec.shown.isEmpty());
    // Cells keep their leading and trailing blanks and their quotes. Columns a line lacks come
    // back empty, and fields past the table's columns, such as 'zu viel', are dropped.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Orte ORDER BY ID")),
        (QStringList {
            QStringLiteral("1|Bad Tölz|47.45.41 N|011.33.21 O|DE|||||||"),
            QStringLiteral("2|O'Higgins|\"-34.35.00\"|070.45.00 W|CL||America/Santiago|a1|a2|a3|a4|3874960"),
            QStringLiteral("3|  Linz |48.18.24 N|014.17.10 O|AT|||||||"),
            QStringLiteral("4|||||||||||"),
        }));
    QCOMPARE(progress.log.titles, QStringList {QStringLiteral("Datensätze importieren...")});
    QCOMPARE(progress.log.infos, QStringList {QStringLiteral("Orte importieren")});
    QCOMPARE(progress.log.maxima, QList<int> {maximum});
    // The to-text has two blanks before the maximum.
    QCOMPARE(progress.log.tos, QStringList {QStringLiteral("von  %1").arg(maximum)});
    QCOMPARE(progress.log.closed, 1);
    // No transaction stays open after a successful import.
    QVERIFY(!m_db.inTransaction());
}

void TestTableImport::emptyFileCommitsNothing()
{
    ProgressCapture progress;
    MessageSink::Recorder rec;
    // An empty file still opens and closes the progress window once, and reports Imported with
    // zero records.
    const auto result = Datenbank::ImportTxt2Table(m_db, file(QByteArray()), QStringLiteral("TimeZones"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(result.records, 0);
    QCOMPARE(progress.log.opened, 1);
    QCOMPARE(progress.log.closed, 1);
    QCOMPARE(progress.log.infos, QStringList {QStringLiteral("TimeZones importieren")});
    QVERIFY(!m_db.inTransaction());
    QVERIFY(rec.shown.isEmpty());
}

void TestTableImport::unreadableFileChangesNothing()
{
    // A row stored beforehand shows that a failed open leaves the table untouched.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO ZeitZonen (ZeitZone) VALUES ('MEZ')")));
    ProgressCapture progress;
    MessageSink::Recorder rec;
    const auto result
        = Datenbank::ImportTxt2Table(m_db, m_dir.filePath(QStringLiteral("fehlt.txt")), QStringLiteral("ZeitZonen"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::FileUnreadable);
    // The message names the file only, without its directory.
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Das File:\nfehlt.txt\nkonnte nicht geöffnet werden, oder ist nicht lesbar. ")});
    QCOMPARE(progress.log.closed, 1);
    QCOMPARE(DbSchema::rowCount(m_db, QStringLiteral("ZeitZonen")), 1);
}

void TestTableImport::glyphColumnsComeFromTheCodes()
{
    Datenbank::ImportOptions options;
    // With these letters the glyph columns GS and GSP are filled from the hex codes, each digit
    // picking the list entry at its value: 0,1A becomes a,bn (0→a, 1→b, A=10→n) and 1,3C becomes
    // b,dm (C=12→m).
    options.plz = kPlz;
    MessageSink::Recorder rec;
    QCOMPARE(
        Datenbank::ImportTxt2Table(m_db, file("01.01.1900\t0,1A\tfalsch\tDE\n"), QStringLiteral("GS"), options).outcome,
        Datenbank::ImportOutcome::Imported);
    QCOMPARE(
        Datenbank::ImportTxt2Table(m_db, file("15\tWid\t1,3C\tfalsch\tText\n"), QStringLiteral("GSP"), options).outcome,
        Datenbank::ImportOutcome::Imported);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT GSDat, GSHex, GS, GSLand FROM GS")),
        QStringList {QStringLiteral("01.01.1900|0,1A|a,bn|DE")});
    QCOMPARE(rows(m_db, QStringLiteral("SELECT GSPGrad, GSPHex, GSP, GSPText FROM GSP")),
        QStringList {QStringLiteral("15|1,3C|b,dm|Text")});
}

void TestTableImport::multiLineCommentKeepsEveryLineAndFlags()
{
    ProgressCapture progress;
    MessageSink::Recorder rec;
    // Reads a checked-in Horoskope export whose records end in a ¶ marker and may span several
    // lines.
    const auto result = Datenbank::ImportTxt2Table(
        m_db, kData + QStringLiteral("horoskope_kommentar.txt"), QStringLiteral("Horoskope"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(result.records, 3);
    QVERIFY(!result.unterminatedLastRecord);
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(progress.log.maxima, QList<int> {3}); // one "¶" per record
    // Line breaks inside a comment are stored as \n, blank inner lines included. Quotes and
    // apostrophes in names are kept, and dummy holds the record's ¶.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT HRecNr, VorName, NachName, Kommentar, dummy, Flags FROM Horoskope")),
        (QStringList {
            QStringLiteral("12|Anna|O'Hara|kurz|\u00b6|8"),
            QStringLiteral("13|Beate|\"Bea\" Huber|Erste Zeile\nZweite Zeile\n\nVierte Zeile|\u00b6|65"),
            QStringLiteral("14|Carl|Ohne||\u00b6|16"),
        }));
    // The trailing blank of Mk survives the import.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT Mk FROM Horoskope WHERE HRecNr = 13")), QStringLiteral("220,25 "));
    // HRecNr is stored as an integer, not as the file's text.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT typeof(HRecNr) FROM Horoskope WHERE HRecNr = 13")),
        QStringLiteral("integer"));
}

void TestTableImport::unterminatedLastRecordIsStoredAndReported()
{
    MessageSink::Recorder rec;
    const auto result
        = Datenbank::ImportTxt2Table(m_db, kData + QStringLiteral("horoskope_offen.txt"), QStringLiteral("Horoskope"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QVERIFY(result.unterminatedLastRecord);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("horoskope_offen.txt")));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT HRecNr, Kommentar, dummy, Flags FROM Horoskope ORDER BY ID")),
        (QStringList {QStringLiteral("20|kurz|\u00b6|8"), QStringLiteral("21|Anfang\r\nMitte||")}));
}

void TestTableImport::existingRecordNumber_data()
{
    // answer is passed to the Recorder as the reply to the duplicate question: per the row names,
    // 0 overwrites and 1 asks for a new HRecNr.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    // 41 rows stored (HRecNr 1..40 and 44); the file's 2nd record has 0012.
    QTest::newRow("überschreiben") << 0 << QStringList {"12|Neu", "41|Erster"};
    // Row count 41 + record 2 + 1 = 44 is taken: the next free number.
    QTest::newRow("neue HRecNr") << 1 << QStringList {"12|Alt12", "41|Erster", "45|Neu"};
}

void TestTableImport::existingRecordNumber()
{
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    // The 41 rows go in as one transaction. Numbers 42 and 43 stay free and 44 is taken, so a
    // number derived from the count lands on a stored one.
    QVERIFY(m_db.begin());
    for (int i = 1; i <= 40; ++i)
        QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (%1, 'Alt%1')").arg(i)));
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (44, 'Alt44')")));
    QVERIFY(m_db.commit());

    MessageSink::Recorder rec(answer);
    // The first record's 41 is free; the second's 0012 is read as 12 and meets the stored Alt12.
    const QByteArray text = "41\tErster\t\xc2\xb6\n0012\tNeu\t\xc2\xb6\n";
    QCOMPARE(Datenbank::ImportTxt2Table(m_db, file(text), QStringLiteral("Horoskope")).outcome,
        Datenbank::ImportOutcome::Imported);
    // Exactly one question, raised only for the clashing number.
    QCOMPARE(rec.asked, QStringList {QStringLiteral("Eine HRecnr= 12 existiert bereits!")});
    // Including 42 in the filter shows that no row lands on the count plus one.
    QCOMPARE(rows(m_db,
                 QStringLiteral("SELECT HRecNr, VorName FROM Horoskope WHERE HRecNr IN (12, 41, 42, 45) OR VorName = "
                                "'Neu' ORDER BY HRecNr")),
        expected);
    // The stored 44 is neither overwritten nor duplicated.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT count(*) FROM Horoskope WHERE HRecNr = 44")), QStringLiteral("1"));
}

void TestTableImport::hugeStoredRecordNumberIsNoNumber()
{
    // A REAL HRecNr beyond every integer (written by some other tool) takes no
    // record number: the import neither asks nor fails.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (1e23, 'Riesig')")));
    MessageSink::Recorder rec;
    QCOMPARE(Datenbank::ImportTxt2Table(m_db, file("0012\tNeu\t\xc2\xb6\n"), QStringLiteral("Horoskope")).outcome,
        Datenbank::ImportOutcome::Imported);
    QVERIFY(rec.asked.isEmpty());
    // With no stored integer 12 to clash with, the record keeps the number from its file.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT VorName FROM Horoskope WHERE HRecNr = 12")), QStringLiteral("Neu"));
}

void TestTableImport::rejectedInsertRollsBack()
{
    // A table whose CHECK refuses the value 'schlecht', with one row already in it.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE Streng (ID Integer NOT NULL PRIMARY KEY, v VarChar CHECK (v <> "
                                     "'schlecht'));INSERT INTO Streng (v) VALUES ('vorher')")));
    ProgressCapture progress;
    MessageSink::Recorder rec;
    // The file is free again while the message waits for the user: another
    // program could write to it then.
    OtherProgram other(m_db.source());
    bool freeWhileShown = false;
    // Replaces the Recorder's show handler, so the lock check runs at the moment the error message
    // appears.
    MessageSink::setShowHandler([&](const QString& text, MessageSink::Kind) {
        rec.shown << text;
        freeWhileShown = other.exec(QStringLiteral("BEGIN IMMEDIATE")) && other.exec(QStringLiteral("ROLLBACK"));
    });
    // The fifth record breaks the CHECK after four rows went in.
    const auto result = Datenbank::ImportTxt2Table(m_db, file("a\nb\nc\nd\nschlecht\nf\n"), QStringLiteral("Streng"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Failed);
    QVERIFY(freeWhileShown);
    QCOMPARE(rec.shown.size(), 1);
    // 19 is SQLite's constraint error code, shown at the head of the message.
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: 19\n\n")));
    // The four rows inserted before the failure are rolled back; only the old row remains.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT v FROM Streng")), QStringList {QStringLiteral("vorher")});
    QCOMPARE(progress.log.closed, 1);
    QVERIFY(!m_db.inTransaction());
}

void TestTableImport::abortKeepsTheTable()
{
    // A stored row that the aborted import must leave in place.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO TimeZones (CountryCode) VALUES ('XX')")));
    ProgressCapture progress;
    progress.log.abortAtPoll = 3; // "Abbruch" after two records
    MessageSink::Recorder rec;
    const auto result = Datenbank::ImportTxt2Table(
        m_db, kData + QStringLiteral("resources/TimeZonesX.txt"), QStringLiteral("TimeZones"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Aborted);
    // Rows from the records read before the abort are rolled back with the transaction.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT CountryCode FROM TimeZones")), QStringList {QStringLiteral("XX")});
    QCOMPARE(progress.log.closed, 1);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(!m_db.inTransaction());
}

void TestTableImport::fullDiskKeepsTheTable()
{
    const QString path = m_dir.filePath(QStringLiteral("voll.sdb"));
    const QString places = QStringLiteral(VK_RESOURCE_DIR "/Orte5000.txt");
    {
        MessageSink::Recorder quiet;
        QVERIFY(Datenbank::ConnectToDatabase(path).isOpen());
    }
    {
        // Room for the new file and a few pages more, not for the places.
        FaultVfs vfs(FaultVfs::Faults {path, QFileInfo(path).size() + 16 * 1024, false});
        // Declared after vfs, so it is destroyed before the fault layer at the end of the block.
        SqlConnection db = Datenbank::ConnectToDatabase(path);
        QVERIFY(db.isOpen());
        MessageSink::Recorder rec;
        QCOMPARE(
            Datenbank::ImportTxt2Table(db, places, QStringLiteral("Orte")).outcome, Datenbank::ImportOutcome::Failed);
        // Writes were refused, so the failure does come from the size limit.
        QVERIFY(vfs.refusedWrites() > 0);
        QCOMPARE(rec.shown.size(), 1);
        // 13 is SQLite's full-disk error code; the message follows it with the German full-disk
        // text.
        QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Database Fehler: 13\n\nDer Datenträger ist voll")),
            qPrintable(rec.shown.first()));
        QVERIFY(!db.inTransaction());
        // The partly written import is rolled back, leaving Orte empty.
        QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 0);
    }
    // With space again the same import goes through.
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path);
    // Nothing from the failed attempt is present after reopening.
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 0);
    QCOMPARE(
        Datenbank::ImportTxt2Table(db, places, QStringLiteral("Orte")).outcome, Datenbank::ImportOutcome::Imported);
    // 4931 is the number of rows the resource file yields when no limit stops the writes.
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 4931);
}

void TestTableImport::beforeImportRunsInTheSameTransaction()
{
    // A row that the beforeImport hook deletes.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO ZeitZonen (ZeitZone) VALUES ('alt')")));
    Datenbank::ImportOptions options;
    // The hook empties the table inside the import's transaction, so a rollback restores whatever
    // it deleted.
    options.beforeImport = [](SqlConnection& c) { return c.exec(QStringLiteral("DELETE FROM ZeitZonen")); };
    MessageSink::Recorder rec;
    // An insert rejected after the table was emptied brings the old rows back.
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON ZeitZonen WHEN NEW.ZeitZone = 'WEZ' "
                                     "BEGIN SELECT RAISE(ABORT, 'nein'); END")));
    QCOMPARE(Datenbank::ImportTxt2Table(
                 m_db, kData + QStringLiteral("resources/ZeitZonen.txt"), QStringLiteral("ZeitZonen"), options)
                 .outcome,
        Datenbank::ImportOutcome::Failed);
    // The failure brings back 'alt': the hook's DELETE was undone together with the rejected
    // inserts.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ZeitZone FROM ZeitZonen")), QStringList {QStringLiteral("alt")});

    QVERIFY(m_db.exec(QStringLiteral("DROP TRIGGER nein")));
    QCOMPARE(Datenbank::ImportTxt2Table(
                 m_db, kData + QStringLiteral("resources/ZeitZonen.txt"), QStringLiteral("ZeitZonen"), options)
                 .outcome,
        Datenbank::ImportOutcome::Imported);
    // Without the trigger, 'alt' is deleted and both zones of the file are stored.
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, ZeitZone, ZZBeschr FROM ZeitZonen")),
        (QStringList {QStringLiteral("1|MEZ|Mitteleuropäische Zeit"), QStringLiteral("2|WEZ|Westeuropäische Zeit")}));
}

void TestTableImport::workOnAThreadLeavesTheCallersConnection_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("import (count, stored numbers, commit)") << "import";
    QTest::newRow("index of the record numbers") << "index";
}

void TestTableImport::workOnAThreadLeavesTheCallersConnection()
{
    QFETCH(QString, work);
    // The caller's connection serves the windows (their lists read through
    // it while the work runs): the work on a thread opens one of its own.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (1, 'Anna'), (2, 'Berta')")));
    MessageSink::Recorder rec(1); // "neue HRecNr"
    // Counts statements run on m_db and on any other connection while the slot runs.
    StatementLog statements(m_db);
    if (work == QLatin1String("import")) {
        QCOMPARE(Datenbank::ImportTxt2Table(m_db, file("2\tCarla\t\xc2\xb6\n"), QStringLiteral("Horoskope")).outcome,
            Datenbank::ImportOutcome::Imported);
        // The table was counted and its numbers read: 2 is taken, Carla gets
        // the first free number after the 2 rows and her own, 4.
        QCOMPARE(rec.asked.size(), 1);
        QCOMPARE(
            scalar(m_db, QStringLiteral("SELECT HRecNr FROM Horoskope WHERE VorName = 'Carla'")), QStringLiteral("4"));
    } else {
        QVERIFY(m_db.exec(QStringLiteral("DROP INDEX ") + QLatin1String(DbSchema::kHoroskopeNumberIndex)));
        Datenbank::state().indexRoomNoted = -1;
        // Re-adds the index dropped above; the statement log must see this work on m_db.
        QVERIFY(SchemaUpgrade::addHoroskopeNumberIndex(m_db));
        QVERIFY(DbSchema::hasHoroskopeNumberIndex(m_db));
    }
    // Both kinds of work must run their statements on m_db and none on another connection.
    QVERIFY(statements.here() > 0);
    QCOMPARE(statements.elsewhere(), 0);
}

void TestTableImport::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // Leading blanks and a sign are read, and digits stop at the first other character. Text
    // without digits, or empty text, gives 0.
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("no digits") << "abc" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("blanks and sign") << "  -12x" << qint64(-12);
    QTest::newRow("decimal") << "12,7" << qint64(12);
}

void TestTableImport::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(Datenbank::leadingNumber(text), value);
}

void TestTableImport::binaryFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    // 4096 bytes drawn from a fixed seed, so the row is the same on each run.
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator random(13);
    for (char& c : noise)
        c = char(random.bounded(1, 256)); // no NUL byte: the control bytes give it away
    QTest::newRow("UTF-8 with umlauts") << QByteArray("Bad T\xc3\xb6lz\t47.45.41 N\r\n") << true;
    QTest::newRow("8-bit code page (Latin-1)") << QByteArray("Bad T\xf6lz\t47.45.41 N\r\n") << true;
    QTest::newRow("UTF-8 with a form feed") << QByteArray("a\fb\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    // The explicit length 15 keeps the bytes after the embedded NUL.
    QTest::newRow("one NUL byte in text") << QByteArray("Linz\t48\0.18 N\n", 15) << false;
    QTest::newRow("random bytes without NUL") << noise << false;
    QTest::newRow("Latin-1 with a control byte") << QByteArray("Bad T\xf6lz\x02\n") << false;
}

void TestTableImport::binaryFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    // Rows judged as text end after the classifier check; only refused bytes are fed to the
    // import.
    QCOMPARE(Datenbank::isTextData(bytes), text);
    if (text)
        return;
    const qint64 before = DbSchema::rowCount(m_db, QStringLiteral("ZeitZonen"));
    ProgressCapture progress;
    MessageSink::Recorder rec;
    const QString path = file(bytes);
    const auto result = Datenbank::ImportTxt2Table(m_db, path, QStringLiteral("ZeitZonen"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::NotText);
    QCOMPARE(
        rec.shown, QStringList {QStringLiteral("Die Datei %1 ist keine Textdatei.").arg(QFileInfo(path).fileName())});
    // Nothing is written for a refused file.
    QCOMPARE(DbSchema::rowCount(m_db, QStringLiteral("ZeitZonen")), before);
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(progress.log.closed, 1);
}

// The progress window goes before the refusal's message box, not behind it.
void TestTableImport::refusalClosesProgressFirst_data()
{
    QTest::addColumn<QString>("name"); // empty: a file that does not exist
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("outcome");
    QTest::newRow("missing file") << QString() << QByteArray() << "ZeitZonen"
                                  << int(Datenbank::ImportOutcome::FileUnreadable);
    QTest::newRow("binary file") << "b.txt" << QByteArray("Linz\t48\0.18 N\n", 15) << "ZeitZonen"
                                 << int(Datenbank::ImportOutcome::NotText);
    QTest::newRow("unknown table") << "t.txt" << QByteArray("Linz\t48\n") << "GibtEsNicht"
                                   << int(Datenbank::ImportOutcome::UnknownTable);
}

void TestTableImport::refusalClosesProgressFirst()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, table);
    QFETCH(int, outcome);
    // The missing-file row uses a name that is never written.
    const QString path = m_dir.filePath(name.isEmpty() ? QStringLiteral("fehlt.txt") : name);
    if (!name.isEmpty())
        QVERIFY(writeFile(path, bytes));
    ProgressCapture progress;
    MessageSink::Recorder rec;
    QList<int> closedAtMessage;
    // Notes, at each message, how many times the progress window had been closed so far.
    MessageSink::setShowHandler([&](const QString&, MessageSink::Kind) { closedAtMessage << progress.log.closed; });
    const auto result = Datenbank::ImportTxt2Table(m_db, path, table);
    QCOMPARE(int(result.outcome), outcome);
    // A single message, shown after the one close of the progress window.
    QCOMPARE(closedAtMessage, QList<int> {1});
}

QTEST_GUILESS_MAIN(TestTableImport)
#include "tst_tableimport.moc"
