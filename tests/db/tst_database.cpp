/*
 * Exercises the Datenbank layer against keyed database files in one temporary folder: creation,
 * reopening, the file key, schema upgrades, reading and writing the version variables, added
 * columns, cell updates, vacuum with renumbering, the choice of a folder for the compaction copy,
 * and read-only files and folders. Most tests open a file through ConnectToDatabase and then read
 * it back over the returned SqlConnection. MessageSink::Recorder collects each text the code would
 * show, and ProgressCapture or ProgressWindowLog stand in for the progress window. FaultVfs
 * injects slowed reads, refused writes or a read-only file. init and cleanup run around every
 * test, so a changed file key or the shared DuvirOV connection never carries over into the next
 * one.
 */
#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OlderFiles.h"
#include "support/FullDisk.h"
#include "support/ProgressWindowLog.h"

#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/BulkRewrite.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/TableImport.h"
#include "db/TempRoom.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test fixture: each private slot runs as one test, and a slot ending in _data supplies the
// rows for the slot of the same name, which then runs once per row.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newFileHasTheSchemaAndDefaultRows();
    void reopenRunsOnlyTheEveryOpenSteps();
    void otherKeyOrNoDatabaseGivesNoConnection();
    void creationInMissingFolderLeavesNothing();
    void halfCreatedFileIsRemovedAndReported();
    void keyComesFromTheSetting();
    void checkDbEmpty();
    void readDatabaseVariable_data();
    void readDatabaseVariable();
    void setDatabaseVariableChecksNames();
    void dbAddField();
    void escapeSqlData();
    void vacuumRenumbers_data();
    void vacuumRenumbers();
    void tidyKeepsItsCopyOnDisk();
    void tidyFolderWithRoom_data();
    void tidyFolderWithRoom();
    void tidyCountsTheJournalOnItsDisk();
    void failedCompactionIsToldAndRenumbers();
    void updateCellValue();
    void updateCellValueFailureKeepsRow();
    void zeroByteFileBecomesTheNewDatabase();
    void lostVersionRowKeepsThePlaces_data();
    void lostVersionRowKeepsThePlaces();
    void olderFileIsUpgradedWhole_data();
    void olderFileIsUpgradedWhole();
    void newerFileIsNeverStampedDown();
    void symbolicLinkIsNeverReplaced_data();
    void symbolicLinkIsNeverReplaced();
    void readOnlyFileIsSaidOnce_data();
    void readOnlyFileIsSaidOnce();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void writeSchemaVersion_data();
    void writeSchemaVersion();
    void schemaNotReadIsToldApart_data();
    void schemaNotReadIsToldApart();

private:
    // Joins a name onto the temporary folder; a name may carry a subfolder, such as
    // "fehlt/neu.sdb", which is not created here.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Made once for the whole test object, so files of all tests lie side by side; each test
    // therefore picks its own file name, often its data tag.
    QTemporaryDir m_dir;
};

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// equal.
QByteArray fileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Table `name` of `count` rows of 900 random bytes each, with the IDs
// idStep, 2 idStep, 3 idStep ...
bool makeBlobTable(SqlConnection& db, const QString& name, int count, int idStep)
{
    // The recursive WITH counts i from 1 to count, and each row's ID is idStep times i; for
    // example, count 3 and idStep 2 give the IDs 2, 4 and 6, while idStep 1 gives IDs already in
    // order with no gaps.
    return db.exec(QStringLiteral("CREATE TABLE %1 (ID Integer NOT NULL PRIMARY KEY, v Blob);"
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                  "INSERT INTO %1 SELECT %3 * i, randomblob(900) FROM n")
                       .arg(name)
                       .arg(count)
                       .arg(idStep));
}

}

// Puts back the built-in key before each test, so a test that sets another key cannot make the
// next test's files unreadable.
void TestDatabase::init()
{
    Datenbank::setFileKey(Datenbank::defaultFileKey());
}

// Closes the shared connection that checkDbEmpty assigns, so no test leaves it open on a file of
// its own.
void TestDatabase::cleanup()
{
    Datenbank::DuvirOV().close();
}

// A missing file is created with one notice, the full schema, a Variablen row with ID 1 carrying
// the current version in both columns, one users row and seven empty data tables.
void TestDatabase::newFileHasTheSchemaAndDefaultRows()
{
    // Collects in shown every text MessageSink would show while the recorder is alive.
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path("neu.sdb"));
    QVERIFY(db.isOpen());
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral(" Es wurde keine Datenbank gefunden. Eine neue leere Datenbank wird erstellt.")});

    // Exactly the nine tables, each with its statement as written, in creation
    // order, and the index of the record numbers.
    QCOMPARE(rows(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY rowid")),
        DbSchema::createStatements()
            + QStringList {QStringLiteral("CREATE INDEX HoroskopeHRecNr ON Horoskope (HRecNr)")});
    // 20200930 is the version every later test expects as current, in both version columns.
    QCOMPARE(rows(db, QStringLiteral("SELECT ID, schema_version, schema_compatible FROM Variablen")),
        QStringList {QStringLiteral("1|20200930|20200930")});
    QCOMPARE(rows(db, QStringLiteral("SELECT name, password FROM users")),
        QStringList {QStringLiteral("Kavrin|P\u00fcntz")});
    for (const char* table : {"Orte", "ZeitZonen", "GS", "GSP", "Horoskope", "Laender", "TimeZones"})
        QCOMPARE(DbSchema::rowCount(db, QString::fromLatin1(table)), 0);
    // The shared state mirrors both versions after the open, without reading the file again.
    QCOMPARE(Datenbank::state().kDbSchemaVersion, 20200930);
    QCOMPARE(Datenbank::state().kAppSchemaVersion, 20200930);
    // The table is named in lower case here: columnNames finds Horoskope regardless of case.
    QCOMPARE(*DbSchema::columnNames(db, QStringLiteral("horoskope")), DbSchema::horoskopeColumns());

    // Closed first, so the bytes read next are those the connection left in the file.
    db.close();
    const QByteArray raw = readFile(path("neu.sdb"));
    // Neither the plain SQLite header nor the stored user name shows in the raw bytes: the file is
    // not kept in plain form.
    QVERIFY(!raw.startsWith("SQLite format 3"));
    QVERIFY(!raw.contains("Kavrin"));
}

// Reopening a current file shows nothing, runs no upgrade work, keeps a table an upgrade step
// would drop, still writes the current version into schema_compatible and keeps the OrteNamen
// index.
void TestDatabase::reopenRunsOnlyTheEveryOpenSteps()
{
    {
        MessageSink::Recorder rec;
        SqlConnection db = Datenbank::ConnectToDatabase(path("wieder.sdb"));
        QVERIFY(db.isOpen());
        // Both columns changed; the next line restores only schema_version, so the file reads as
        // current while schema_compatible stays 2.
        QVERIFY(db.exec(QStringLiteral("UPDATE Variablen SET schema_version = 1, schema_compatible = 2")));
        // A current file keeps a table that an old-version step would drop.
        QVERIFY(db.exec(QStringLiteral("UPDATE Variablen SET schema_version = 20200930")));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE Somzeiten (ID Integer)")));
    }
    // The first connection closed at the end of the block above, so this is a fresh open of the
    // same file.
    MessageSink::Recorder rec;
    ProgressCapture progress;
    SqlConnection db = Datenbank::ConnectToDatabase(path("wieder.sdb"));
    QVERIFY(db.isOpen());
    QVERIFY(rec.shown.isEmpty());
    // No progress window opened: no upgrade step ran for a file already at the current version.
    QCOMPARE(progress.log.opened, 0);
    QCOMPARE(Datenbank::state().kDbSchemaVersion, 20200930);
    // schema_compatible is back from 2 to the current number, so this step runs even when no
    // upgrade does.
    QCOMPARE(rows(db, QStringLiteral("SELECT schema_version, schema_compatible FROM Variablen")),
        QStringList {QStringLiteral("20200930|20200930")});
    QCOMPARE(
        scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Somzeiten'")), QStringLiteral("1"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'OrteNamen'")),
        QStringLiteral("CREATE INDEX OrteNamen ON Orte( OrtName, Land )"));
}

// Three files the default key cannot read: a database under another key, a text file and a
// non-empty file of one repeated byte. Each gives a closed connection and no message, and its
// bytes stay as they were, so none is replaced by a new database.
void TestDatabase::otherKeyOrNoDatabaseGivesNoConnection()
{
    {
        SqlConnection other;
        // The third argument is passed as true wherever the file does not exist yet.
        QVERIFY(other.open(path("fremd.sdb"), "anderer Schluessel", true));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE t (a)")));
    }
    QVERIFY(writeFile(path("text.sdb"), "Dies ist keine Datenbank, sondern nur ein Text.\n"));
    // Non-empty, unlike zeroByteFileBecomesTheNewDatabase, where an empty file does become the new
    // database.
    QVERIFY(writeFile(path("leer.sdb"), QByteArray(4096, '\x5a')));

    for (const char* name : {"fremd.sdb", "text.sdb", "leer.sdb"}) {
        MessageSink::Recorder rec;
        const QByteArray before = readFile(path(name));
        SqlConnection db = Datenbank::ConnectToDatabase(path(name));
        QVERIFY2(!db.isOpen(), name);
        QVERIFY2(rec.shown.isEmpty(), name);
        QCOMPARE(readFile(path(name)), before);
    }
}

// A folder that does not exist is not created, and no file is left behind; the message text is not
// checked here.
void TestDatabase::creationInMissingFolderLeavesNothing()
{
    MessageSink::Recorder rec;
    const QString file = path("fehlt/neu.sdb");
    SqlConnection db = Datenbank::ConnectToDatabase(file);
    QVERIFY(!db.isOpen());
    QVERIFY(!QFile::exists(file));
}

// The journal path is taken by a folder, so creation gets as far as opening the file and then
// fails on the first write; the half-made file is removed.
void TestDatabase::halfCreatedFileIsRemovedAndReported()
{
    // A folder in the place of the journal: the file opens, the first table cannot be written.
    const QString file = path("halb.sdb");
    QVERIFY(QDir().mkpath(file + QStringLiteral("-journal")));
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(file);
    QVERIFY(!db.isOpen());
    QVERIFY(!QFile::exists(file));
    // Two texts: first the notice that a new database is made, then the error with the database's
    // own text between its prefix and its closing sentence.
    QCOMPARE(rec.shown.size(), 2);
    QVERIFY(rec.shown.last().startsWith(QStringLiteral("Database Fehler: ")));
    QVERIFY(rec.shown.last().endsWith(QStringLiteral("Die neue Datenbank konnte nicht angelegt werden.")));
}

// defaultFileKey is 11 UTF-8 bytes but 10 characters because of the umlaut; a file made under one
// key does not open under another, and an empty setting falls back to the built-in key.
void TestDatabase::keyComesFromTheSetting()
{
    MessageSink::Recorder rec;
    QCOMPARE(Datenbank::defaultFileKey().size(), 11); // ten characters, one umlaut
    QCOMPARE(QString::fromUtf8(Datenbank::defaultFileKey()).size(), 10);

    Datenbank::setFileKey("Ein anderer Schl\xc3\xbcssel");
    // Creates eigener.sdb under the other key; the temporary connection closes at the end of the
    // statement.
    QVERIFY(Datenbank::ConnectToDatabase(path("eigener.sdb")).isOpen());
    Datenbank::setFileKey(Datenbank::defaultFileKey());
    // The same file under the default key does not open, as in
    // otherKeyOrNoDatabaseGivesNoConnection.
    QVERIFY(!Datenbank::ConnectToDatabase(path("eigener.sdb")).isOpen());
    // An empty setting falls back to the built-in key.
    Datenbank::setFileKey(QByteArray());
    QCOMPARE(Datenbank::fileKey(), Datenbank::defaultFileKey());
}

// With Orte empty, CheckDbEmpty returns false, clears DBisOk, calls the given function once and
// shows one text; after one place is added it returns true, sets DBisOk and neither calls the
// function nor shows anything.
void TestDatabase::checkDbEmpty()
{
    MessageSink::Recorder rec;
    // Assigned to the shared connection that CheckDbEmpty reads; cleanup closes it.
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(path("leer_orte.sdb"));
    // Drops the creation notice, so only CheckDbEmpty's text is compared.
    rec.shown.clear();
    int editorOpened = 0;
    QVERIFY(!Datenbank::CheckDbEmpty([&] { ++editorOpened; }));
    QVERIFY(!Datenbank::state().DBisOk);
    QCOMPARE(editorOpened, 1);
    QCOMPARE(rec.shown,
        QStringList {
            QStringLiteral("Es müssen zuerst einige Daten importiert werden:\nMindestens Orte, Zeitzonen und Länder")});

    // A single place is enough to pass, although ZeitZonen and Laender stay empty.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Wasserburg')")));
    rec.shown.clear();
    QVERIFY(Datenbank::CheckDbEmpty([&] { ++editorOpened; }));
    QVERIFY(Datenbank::state().DBisOk);
    QCOMPARE(editorOpened, 1);
    QVERIFY(rec.shown.isEmpty());
}

// No table and an empty table both read as 0, and a number stored as text reads as its value.
void TestDatabase::readDatabaseVariable_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("no table") << QString() << qint64(0);
    QTest::newRow("empty table") << QStringLiteral(
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer, schema_compatible integer)")
                                 << qint64(0);
    QTest::newRow("one row") << QStringLiteral(
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer, schema_compatible integer);"
        "INSERT INTO Variablen VALUES (1, 20160120, 20160120)")
                             << qint64(20160120);
    QTest::newRow("stored as text") << QStringLiteral(
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version, schema_compatible);"
        "INSERT INTO Variablen VALUES (1, '20170825', '1')")
                                    << qint64(20170825);
}

// Each row builds its own file, named by its data tag, so the rows never share a Variablen table.
void TestDatabase::readDatabaseVariable()
{
    QFETCH(QString, setup);
    QFETCH(qint64, expected);
    SqlConnection db;
    QVERIFY(db.open(path(QTest::currentDataTag()), Datenbank::fileKey(), true));
    if (!setup.isEmpty())
        QVERIFY(db.exec(setup));
    // For the no-table and empty-table rows, the optional holds 0 and is not empty.
    QCOMPARE(Datenbank::ReadDatabaseVariable(db, QStringLiteral("schema_version")), std::optional<qint64>(expected));
}

// Names written in another case are accepted; a column name that carries a second assignment, or a
// table name that carries a second statement, is refused, and users keeps its one row.
void TestDatabase::setDatabaseVariableChecksNames()
{
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path("var.sdb"));
    // The row is chosen by the condition text "id = 1".
    QVERIFY(Datenbank::SetDatabaseVariable(
        db, QStringLiteral("variablen"), QStringLiteral("SCHEMA_VERSION"), qint64(20300101), QStringLiteral("id = 1")));
    QCOMPARE(Datenbank::ReadDatabaseVariable(db, QStringLiteral("schema_version")), std::optional<qint64>(20300101));
    QVERIFY(!Datenbank::SetDatabaseVariable(db, QStringLiteral("Variablen"),
        QStringLiteral("schema_version = 0, schema_compatible"), 1, QStringLiteral("id = 1")));
    QVERIFY(!Datenbank::SetDatabaseVariable(db, QStringLiteral("Variablen; DROP TABLE users"),
        QStringLiteral("schema_version"), 1, QStringLiteral("id = 1")));
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("users")), 1);
}

// A new column is added at the end; adding it again fails with the database's own text; a
// definition carrying a second statement fails and leaves users whole; a closed connection is
// reported as such.
void TestDatabase::dbAddField()
{
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path("feld.sdb"));
    // Drops the creation notice, so the later size checks count only DbAddField's texts.
    rec.shown.clear();
    QVERIFY(Datenbank::DbAddField(db, QStringLiteral("ZeitZonen"), QStringLiteral("Extra VarChar")));
    QCOMPARE((*DbSchema::columnNames(db, QStringLiteral("ZeitZonen"))).last(), QStringLiteral("Extra"));
    QVERIFY(rec.shown.isEmpty());

    // A second time: the database's own message.
    QVERIFY(!Datenbank::DbAddField(db, QStringLiteral("ZeitZonen"), QStringLiteral("Extra VarChar")));
    QCOMPARE(rec.shown.size(), 1);
    // "duplicate column" is SQLite's own error text, passed on inside the shown message.
    QVERIFY(rec.shown.first().contains(QStringLiteral("duplicate column")));

    QVERIFY(!Datenbank::DbAddField(db, QStringLiteral("ZeitZonen"), QStringLiteral("x Integer; DROP TABLE users")));
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("users")), 1);

    SqlConnection closed;
    rec.shown.clear();
    QVERIFY(!Datenbank::DbAddField(closed, QStringLiteral("Orte"), QStringLiteral("y Integer")));
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Verbindung zur Datenbank fehlgeschlagen.")});
}

// Each single quote is doubled, so "O'Brien's" becomes "O''Brien''s"; text without quotes and a
// null string come back unchanged.
void TestDatabase::escapeSqlData()
{
    QCOMPARE(Datenbank::EscapeSQLData(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    QCOMPARE(Datenbank::EscapeSQLData(QStringLiteral("ohne")), QStringLiteral("ohne"));
    QCOMPARE(Datenbank::EscapeSQLData(QString()), QString());
}

// Columns: the IDs to insert, whether Abbruch is pressed as soon as the progress window shows, and
// the rows "ID|v" expected afterwards.
void TestDatabase::vacuumRenumbers_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("abort");
    QTest::addColumn<QStringList>("expected");
    // IDs are renumbered in their old order: 3, 7 and 9 become 1, 2 and 3, each keeping its value.
    QTest::newRow("gaps") << QList<int> {3, 7, 9} << false << QStringList {"1|c", "2|g", "3|i"};
    // A single row is left with its ID 5 and is not moved to 1.
    QTest::newRow("one row keeps its ID") << QList<int> {5} << false << QStringList {"5|e"};
    QTest::newRow("empty") << QList<int> {} << false << QStringList {};
    // Old order -2, 0, 1 gives the new IDs 1, 2, 3 with the values x, y, a.
    QTest::newRow("zero and negative") << QList<int> {-2, 0, 1} << false << QStringList {"1|x", "2|y", "3|a"};
    QTest::newRow("no gaps") << QList<int> {1, 2, 3} << false << QStringList {"1|a", "2|b", "3|c"};
    QTest::newRow("gap below IDs in order")
        << QList<int> {1, 4, 5, 6} << false << QStringList {"1|a", "2|d", "3|e", "4|f"};
    // "Abbruch": no half-renumbered IDs, every row as it was.
    QTest::newRow("Abbruch") << QList<int> {3, 7, 9} << true << QStringList {"3|c", "7|g", "9|i"};
    // "Abbruch" landing on the final commit: too late to stop, the rows
    // renumbered.
    QTest::newRow("Abbruch on the final commit") << QList<int> {3, 7, 9} << false << QStringList {"1|c", "2|g", "3|i"};
}

// Fills a table T with an index on v, runs DBVacuum with its work slowed or stopped, and checks
// the rows, the index, the integrity and the open transaction afterwards.
void TestDatabase::vacuumRenumbers()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, abort);
    QFETCH(QStringList, expected);
    // The one row that presses Abbruch at the commit, chosen by its tag because its abort column
    // is false.
    const bool stopOnCommit = QTest::currentDataTag() == QByteArrayLiteral("Abbruch on the final commit");
    const QString file = path(QTest::currentDataTag());
    SqlConnection db;
    QVERIFY(db.open(file, "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE T (ID Integer NOT NULL PRIMARY KEY, v VarChar);"
                                   "CREATE INDEX Tv ON T (v)")));
    for (int id : ids) {
        // The value is the letter at the ID's place in the alphabet: 1 gives a and 7 gives g; 0
        // gives y, and a negative ID gives x.
        const QString v = id > 0 ? QString(QChar('a' + id - 1)) : (id == 0 ? QStringLiteral("y") : QStringLiteral("x"));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(id).arg(v)));
    }
    // Records every progress window and its texts; with abortOnShow, Abbruch is pressed as soon as
    // a window shows.
    ProgressWindowLog windows;
    windows.abortOnShow = abort;
    windows.install();
    // Clears LongWork's display factory when the test returns, also after a failed check returns
    // early.
    const auto reset = qScopeGuard([] { LongWork::setDisplayFactory({}); });
    MessageSink::Recorder rec;
    bool tidied = false;
    int readsAside = 0;
    {
        // Cut short: each read of the file slowed, so the work outlasts the
        // second before the progress window shows.
        FaultVfs vfs(FaultVfs::Faults {file, -1, false, abort ? 200000 : 0});
        // Watches the statements run on db; actOn runs its function when the named statement
        // comes, and acts() counts how often that happened.
        StatementLog log(db, true);
        // As the renumbering commits: "Abbruch" in the progress window,
        // shown for it (on the window's thread, while this one waits); the
        // commit goes on once the window says what the work does (the time
        // only keeps a failing run from hanging).
        log.actOn(QStringLiteral("COMMIT"), [&](sqlite3*) {
            if (!stopOnCommit)
                return;
            // Runs on the application object's thread while the committing thread waits for it to
            // return; there it presses Abbruch through abortNow once the window has set it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    LongWork::passDelay();
                    if (windows.abortNow)
                        windows.abortNow();
                },
                Qt::BlockingQueuedConnection);
            // At most 2000 waits of 5 ms, 10 seconds in all, for the window to report that the
            // work is finishing.
            for (int i = 0; i < 2000 && windows.finishing == 0; ++i)
                QThread::msleep(5);
        });
        // The table is named in lower case, yet the window text names it as T.
        tidied = Datenbank::DBVacuum(db, QStringLiteral("t"));
        readsAside = vfs.readsOffThread();
        // The renumbering's commit, the only one (the compaction has none of its own).
        QCOMPARE(log.acts(), abort ? 0 : 1);
    }
    // The work ran on a thread of its own while this one waited.
    QVERIFY(readsAside > 0);
    if (abort || stopOnCommit)
        QCOMPARE(windows.texts, QStringList {QStringLiteral("Die Tabelle T wird aufgeräumt.")});
    // Told as too late, never as the file put back.
    if (stopOnCommit)
        QCOMPARE(windows.finishingLine, QStringLiteral("Zu spät: Die Änderung wird schon gespeichert."));
    // Only an Abbruch before the commit makes DBVacuum return false; one at the commit still
    // counts as tidied.
    QCOMPARE(tidied, !abort);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(rows(db, QStringLiteral("SELECT ID, v FROM T ORDER BY ID")), expected);
    // The same number of rows through v, which the index Tv covers, as through the IDs: the index
    // agrees with the renumbered table.
    QCOMPARE(rows(db, QStringLiteral("SELECT ID FROM T ORDER BY v")).size(), expected.size());
    QCOMPARE(rows(db, QStringLiteral("PRAGMA integrity_check")), QStringList {QStringLiteral("ok")});
    // Neither an Abbruch nor a finished run leaves a transaction open.
    QVERIFY(!db.inTransaction());
}

// Measures SQLite's memory high-water mark during DBVacuum on a file above 15 MB and requires it
// to grow by less than half the file's size.
void TestDatabase::tidyKeepsItsCopyOnDisk()
{
    // A file of 16 MB, far above what the library keeps of a file in memory
    // (2 MB of pages per file open).
    const QString file = path("gross.sdb");
    SqlConnection db;
    QVERIFY(db.open(file, "k", true));
    // 16000 rows with the IDs 2, 4 ... 32000, so the renumbering moves every row.
    QVERIFY(makeBlobTable(db, QStringLiteral("T"), 16000, 2));
    const qint64 size = QFileInfo(file).size();
    QVERIFY(size > 15000000);
    MessageSink::Recorder rec;
    sqlite3_int64 before = 0;
    sqlite3_int64 peak = 0;
    // The library's memory in use: its high-water mark from here on.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
    QVERIFY(Datenbank::DBVacuum(db, QStringLiteral("T")));
    sqlite3_int64 now = 0;
    // Argument 0 reads the values without resetting the mark.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 0);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    // The 16000 rows now carry the IDs 1 to 16000.
    QCOMPARE(scalar(db, QStringLiteral("SELECT max(ID) FROM T")), QStringLiteral("16000"));
    // The copy went to a file: the peak stays well below the file's size.
    QVERIFY2(peak - before < size / 2, qPrintable(QStringLiteral("%1 of %2 bytes").arg(peak - before).arg(size)));
}

// Each row gives the temporary folder's free room, whether it lies in memory, its file system and
// the database folder's free room, then the folder expected to be chosen and the lines the refusal
// must contain.
void TestDatabase::tidyFolderWithRoom_data()
{
    // Two folders: the system's temporary one and the database's own (on
    // file system 2), for a file of 100 MB. The journal beside the database
    // takes 100 MB, 1.6 MB for its pages' numbers and check sums and 64 KiB
    // of header: 102 MB rounded up; copy and journal on one file system, 202 MB.
    QTest::addColumn<qint64>("tempFree");
    QTest::addColumn<bool>("tempInMemory");
    QTest::addColumn<quint64>("tempDevice");
    QTest::addColumn<qint64>("ownFree");
    QTest::addColumn<QString>("chosen"); // empty: none
    QTest::addColumn<QStringList>("named"); // what the refusal names
    // One MB here is 2^20 bytes, so the 102 MB journal means 102 * 2^20 bytes.
    constexpr qint64 mb = 1 << 20;
    const quint64 other = 1;
    const quint64 same = 2;
    // 100 MB free on another file system holds the copy; 102 MB beside the database holds the
    // journal.
    QTest::newRow("other disk, room for copy and journal")
        << 100 * mb << false << other << 102 * mb << "/tmp" << QStringList {};
    // Copy and journal share file system 2, so /tmp needs 202 MB and has exactly that.
    QTest::newRow("one disk, room for copy and journal")
        << 202 * mb << false << same << 202 * mb << "/tmp" << QStringList {};
    // The common install, free room 1.5 times the file: the copy alone fits.
    QTest::newRow("one disk, 1.5 times the file") << 150 * mb << false << same << 150 * mb << ""
                                                  << QStringList {"(100 MB) und das Journal neben ihr (102 MB)",
                                                         "/tmp: 150 MB frei, 202 MB nötig für Kopie und Journal",
                                                         "/daten: 150 MB frei, 202 MB nötig für Kopie und Journal"};
    // /tmp holds the 100 MB copy, but 101 MB beside the database is 1 MB short of the 102 MB
    // journal.
    QTest::newRow("other disk, no room for the journal")
        << 900 * mb << false << other << 101 * mb << ""
        << QStringList {"/tmp: 900 MB frei, 100 MB nötig für die Kopie; neben der Datenbank 101 MB frei, 102 MB "
                        "nötig für das Journal",
               "/daten: 101 MB frei, 202 MB nötig für Kopie und Journal"};
    // A folder in memory is passed over even with 900 MB free; /daten with 210 MB covers the 202
    // MB of copy and journal.
    QTest::newRow("temporary folder in memory") << 900 * mb << true << same << 210 * mb << "/daten" << QStringList {};
    // 99 MB is below the 100 MB copy, so the database's own folder with 210 MB is chosen.
    QTest::newRow("temporary folder too small") << 99 * mb << false << other << 210 * mb << "/daten" << QStringList {};
    // 0LL keeps the value a qint64, the type of the ownFree column; a plain 0 would be an int.
    QTest::newRow("none, one in memory") << 900 * mb << true << other << 0LL << ""
                                         << QStringList {"/tmp: liegt im Arbeitsspeicher",
                                                "/daten: 0 MB frei, 202 MB nötig für Kopie und Journal"};
}

// Checks TempRoom::choose on the given folders, then TempRoom::candidates on this machine.
void TestDatabase::tidyFolderWithRoom()
{
    QFETCH(qint64, tempFree);
    QFETCH(bool, tempInMemory);
    QFETCH(quint64, tempDevice);
    QFETCH(qint64, ownFree);
    QFETCH(QString, chosen);
    QFETCH(QStringList, named);
    // Fields in order: path, free bytes, in memory, holds the database, file system.
    const QList<TempRoom::Folder> folders {
        {QStringLiteral("/tmp"), tempFree, tempInMemory, false, tempDevice},
        {QStringLiteral("/daten"), ownFree, false, true, 2},
    };
    // 100 << 20 bytes is the 100 MB file of every row.
    const TempRoom::Choice choice = TempRoom::choose(folders, 100 << 20);
    QCOMPARE(choice.folder, chosen);
    // Either a folder is chosen or there is a refusal text, never both.
    QCOMPARE(choice.refusal.isEmpty(), !chosen.isEmpty());
    for (const QString& line : named)
        QVERIFY2(choice.refusal.contains(line), qPrintable(choice.refusal));
    // The folders of this machine: the temporary one first, each with its
    // file system.
    const QList<TempRoom::Folder> here = TempRoom::candidates(path("x.sdb"));
    QVERIFY(!here.isEmpty());
    // The database's own folder comes last, cleaned, marked as holding the database, with the
    // device that stat reports for it.
    QCOMPARE(here.last().path, QDir::cleanPath(m_dir.path()));
    QVERIFY(here.last().holdsDatabase);
    struct stat own { };
    QCOMPARE(::stat(QFile::encodeName(m_dir.path()).constData(), &own), 0);
    QCOMPARE(here.last().device, quint64(own.st_dev));
}

// On one small mounted file system holding both the temporary folder and the database, DBVacuum
// refuses the compaction with one message naming the temporary folder, and writes nothing at all.
void TestDatabase::tidyCountsTheJournalOnItsDisk()
{
    // One small file system holds the temporary folder and the database, with
    // free room 1.5 times the file: room for the copy, not for the journal
    // beside it as well.
    SmallDisk disk(32);
    // Skipped where the file system cannot be mounted.
    if (!disk.isMounted())
        QSKIP("needs the right to mount a file system (root)");
    const QString temp = disk.filePath(QStringLiteral("tmp"));
    const QString folder = disk.filePath(QStringLiteral("daten"));
    QVERIFY(QDir().mkpath(temp) && QDir().mkpath(folder));
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    // TMPDIR points at the small disk; the guard above puts back its former value when the test
    // returns.
    qputenv("TMPDIR", QFile::encodeName(temp));
    // Makes sure Qt's temporary folder now is the small disk before the test relies on it.
    QCOMPARE(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(temp));

    const QString file = folder + QStringLiteral("/klein.sdb");
    SqlConnection db;
    QVERIFY(db.open(file, "k", true));
    // IDs 1 .. n already: the renumbering has nothing to write.
    QVERIFY(makeBlobTable(db, QStringLiteral("T"), 4000, 1));
    const qint64 size = QFileInfo(file).size();
    // Leaves free room of 1.5 times the file: a 4 MB file leaves 6 MB, enough for the 4 MB copy
    // but not also for a journal of a little over 4 MB.
    QVERIFY(disk.fillLeaving(size * 3 / 2));
    const double room = double(disk.freeBytes()) / double(size);
    // Checked within 1.3 to 1.7, as the fill may not leave exactly 1.5 times the file.
    QVERIFY2(room > 1.3 && room < 1.7, qPrintable(QString::number(room)));
    const QByteArray before = fileBytes(file);

    MessageSink::Recorder rec;
    // True although the compaction was refused: the renumbering had nothing to write, and the
    // refusal is told in the one message.
    QVERIFY(Datenbank::DBVacuum(db, QStringLiteral("T")));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY2(rec.shown.first().startsWith(QLatin1String("Die Datenbank kann nicht verdichtet werden")),
        qPrintable(rec.shown.first()));
    QVERIFY2(rec.shown.first().contains(QDir::toNativeSeparators(temp) + QStringLiteral(": ")),
        qPrintable(rec.shown.first()));
    QVERIFY(rec.shown.first().contains(QStringLiteral("nötig für Kopie und Journal")));
    // Nothing written: no copy begun, the file as it was.
    QCOMPARE(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList {});
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
    QCOMPARE(QFileInfo(file).size(), size);
    QVERIFY(fileBytes(file) == before);
    QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("4000"));
}

// The disk fills while the compaction writes back, and DBVacuum still returns true with one
// message saying the file was not made smaller but the IDs were renumbered; the large table stays
// whole and the file passes its integrity check.
void TestDatabase::failedCompactionIsToldAndRenumbers()
{
    // A disk that fills while the copy is written back, after its room was
    // counted: each file of the database may grow to half the file's size.
    // The small table lies at the start of the file, so its renumbering fits.
    const QString file = path("voll.sdb");
    SqlConnection db;
    QVERIFY(db.open(file, "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE T (ID Integer NOT NULL PRIMARY KEY, v VarChar);"
                                   "INSERT INTO T VALUES (3, 'c'), (7, 'g'), (9, 'i')")));
    // The blob table is made after T, so T lies at the start of the file.
    QVERIFY(makeBlobTable(db, QStringLiteral("B"), 2000, 1));
    const qint64 size = QFileInfo(file).size();
    MessageSink::Recorder rec;
    bool tidied = false;
    int refused = 0;
    {
        FaultVfs vfs(FaultVfs::Faults {file, size / 2});
        tidied = Datenbank::DBVacuum(db, QStringLiteral("T"));
        // More than zero refused writes: the growth limit was reached, so the message comes from a
        // real failed write.
        refused = vfs.refusedWrites();
    }
    QVERIFY(refused > 0);
    QVERIFY(tidied);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY2(rec.shown.first().startsWith(
                 QStringLiteral("Die Datenbank wurde nicht verkleinert: der Datenträger wurde voll.")),
        qPrintable(rec.shown.first()));
    QVERIFY(rec.shown.first().contains(QLatin1String("Die IDs wurden neu nummeriert.")));
    QCOMPARE(rows(db, QStringLiteral("SELECT ID, v FROM T ORDER BY ID")), (QStringList {"1|c", "2|g", "3|i"}));
    QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM B")), QStringLiteral("2000"));
    QCOMPARE(rows(db, QStringLiteral("PRAGMA integrity_check")), QStringList {QStringLiteral("ok")});
}

// Table and column names in another case are accepted, a value with a quote is stored as given, a
// second column and value pair is written in the same call, and a column name carrying a quote is
// refused with one message and the old value kept.
void TestDatabase::updateCellValue()
{
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path("zelle.sdb"));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (17, 'Bad Toelz');"
                                   "INSERT INTO GS (ID, GSHex, GS) VALUES (2, '0', 'a')")));
    QVERIFY(Datenbank::UpdateCellValue(
        db, QStringLiteral("orte"), 17, QStringLiteral("ortname"), QStringLiteral("Bad Tölz's")));
    QCOMPARE(scalar(db, QStringLiteral("SELECT OrtName FROM Orte WHERE ID = 17")), QStringLiteral("Bad Tölz's"));

    // Two column and value pairs for the row with ID 2.
    QVERIFY(Datenbank::UpdateCellValue(db, QStringLiteral("GS"), 2, QStringLiteral("GSHex"), QStringLiteral("1,3"),
        QStringLiteral("GS"), QStringLiteral("b,d")));
    QCOMPARE(rows(db, QStringLiteral("SELECT GSHex, GS FROM GS")), QStringList {QStringLiteral("1,3|b,d")});

    rec.shown.clear();
    QVERIFY(!Datenbank::UpdateCellValue(
        db, QStringLiteral("Orte"), 17, QStringLiteral("OrtName' = 'x"), QStringLiteral("y")));
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(scalar(db, QStringLiteral("SELECT OrtName FROM Orte WHERE ID = 17")), QStringLiteral("Bad Tölz's"));
}

// A CHECK constraint refuses the value; the message shows SQLite's error code 19 for a constraint,
// and the transaction is rolled back before the message is shown.
void TestDatabase::updateCellValueFailureKeepsRow()
{
    MessageSink::Recorder rec;
    SqlConnection db;
    QVERIFY(db.open(path("check.sdb"), "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE T (ID Integer NOT NULL PRIMARY KEY, v VarChar CHECK (v <> 'bad'));"
                                   "INSERT INTO T VALUES (1, 'gut')")));
    // Rolled back before the message waits for the user.
    bool inTransactionWhileShown = true;
    // Replaces the show handler, so the transaction state is recorded at the very moment the
    // message would be shown.
    MessageSink::setShowHandler([&](const QString& text, MessageSink::Kind) {
        rec.shown << text;
        inTransactionWhileShown = db.inTransaction();
    });
    QVERIFY(!Datenbank::UpdateCellValue(db, QStringLiteral("T"), 1, QStringLiteral("v"), QStringLiteral("bad")));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: 19\n\n")));
    QVERIFY(!inTransactionWhileShown);
    QVERIFY(!db.inTransaction());
    QCOMPARE(scalar(db, QStringLiteral("SELECT v FROM T")), QStringLiteral("gut"));
}

// A file of zero bytes is treated like a missing one: one notice and the full schema; the next
// open finds the schema and shows nothing.
void TestDatabase::zeroByteFileBecomesTheNewDatabase()
{
    const QString file = path("null.sdb");
    QVERIFY(writeFile(file, QByteArray()));
    {
        MessageSink::Recorder rec;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.isOpen());
        QCOMPARE(rec.shown,
            QStringList {
                QStringLiteral(" Es wurde keine Datenbank gefunden. Eine neue leere Datenbank wird erstellt.")});
        // Only tables are compared here, so the index on HRecNr is not part of the list.
        QCOMPARE(rows(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
            DbSchema::createStatements());
    }
    // The next start finds the whole schema and says nothing.
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(file);
    QVERIFY(db.isOpen());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(rows(db, QStringLiteral("SELECT schema_version, schema_compatible FROM Variablen")),
        QStringList {QStringLiteral("20200930|20200930")});
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Horoskope")), 0);
}

void TestDatabase::lostVersionRowKeepsThePlaces_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("Variablen empty") << QStringLiteral("DELETE FROM Variablen");
    QTest::newRow("Variablen missing") << QStringLiteral("DROP TABLE Variablen");
}

// After the shipped data files are imported, Variablen is emptied or dropped; on each of three
// later opens the four tables keep their row counts and Variablen has its row 1 with the current
// version again.
void TestDatabase::lostVersionRowKeepsThePlaces()
{
    QFETCH(QString, damage);
    // The shipped data files, as a first start imports them.
    const QString resources = QStringLiteral(VK_RESOURCE_DIR);
    // Data files are looked up in the shipped folder until the override is cleared at the end of
    // the test.
    PlatformPaths::setResourceOverride(resources);
    m1().paths.PfadAstroBackups = m_dir.filePath(QStringLiteral("backups"));
    const QString file = path(QTest::currentDataTag());
    MessageSink::Recorder rec;
    const QStringList tables {"Laender", "ZeitZonen", "TimeZones", "Orte"};
    QList<qint64> counts;
    {
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.isOpen());
        for (const char* name : {"Laender.txt", "ZeitZonen.txt", "TimeZonesX.txt", "Orte5000.txt"}) {
            // counts grows by one per pass, so each data file goes into the table at the same
            // position: Laender.txt into Laender, Orte5000.txt into Orte.
            const QString table = tables.at(counts.size());
            QCOMPARE(Datenbank::ImportTxt2Table(db, resources + QLatin1Char('/') + QLatin1String(name), table).outcome,
                Datenbank::ImportOutcome::Imported);
            counts << DbSchema::rowCount(db, table);
        }
        // Orte5000.txt gives 4931 places.
        QCOMPARE(counts.last(), 4931);
        QVERIFY(db.exec(damage));
    }
    // Three opens, so the repair has to hold on each later start as well, not only on the first.
    for (int start = 1; start <= 3; ++start) {
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.isOpen());
        for (qsizetype t = 0; t < tables.size(); ++t)
            QCOMPARE(DbSchema::rowCount(db, tables.at(t)), counts.at(t));
        QCOMPARE(rows(db, QStringLiteral("SELECT ID, schema_version, schema_compatible FROM Variablen")),
            QStringList {QStringLiteral("1|20200930|20200930")});
    }
    PlatformPaths::setResourceOverride(QString());
}

// The values are compared with the version bounds in olderFileIsUpgradedWhole; 0 makes a file
// without a Variablen table.
void TestDatabase::olderFileIsUpgradedWhole_data()
{
    // The version of the program that made the file (makeFileOfVersion).
    QTest::addColumn<qint64>("version");
    QTest::newRow("without Variablen") << qint64(0);
    QTest::newRow("no Laender, no TimeZones") << qint64(20120101);
    QTest::newRow("TimeZones without UTC") << qint64(20130525);
    QTest::newRow("last without the zone names") << qint64(20160614);
    QTest::newRow("former names in Laender") << DbSchema::kLastWithFormerCountryNames;
    QTest::newRow("today's") << DbSchema::kCurrentVersion;
}

// A file as the given version left it is first checked only for the program's tables; after the
// first and second open as the program it shows no message, has every table of the current schema
// and the current version, keeps both horoscopes and holds the data the upgrade fills in.
void TestDatabase::olderFileIsUpgradedWhole()
{
    QFETCH(qint64, version);
    const QString file = path(QTest::currentDataTag());
    QVERIFY(makeFileOfVersion(file, version, {QStringLiteral("Anna"), QStringLiteral("Berta")}));
    // The program's own file as that version left it, and after each of two
    // opens: the first upgrades it, without a word with all data files there.
    for (int opened = 0; opened <= 2; ++opened) {
        QStringList shown;
        if (opened > 0)
            QVERIFY(openAsTheProgram(file, &shown));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
        SqlConnection db;
        QVERIFY(db.open(file, Datenbank::fileKey()));
        QVERIFY(bool(Datenbank::holdsProgramTables(db)));
        if (opened == 0)
            continue;
        for (const QString& statement : DbSchema::createStatements()) {
            // The third space-separated word: for a statement beginning "CREATE TABLE Orte (" this
            // is "Orte".
            const QString table = statement.section(QLatin1Char(' '), 2, 2);
            QVERIFY2(DbSchema::tableName(db, table), qPrintable(table));
        }
        QCOMPARE(rows(db, QStringLiteral("SELECT schema_version, schema_compatible FROM Variablen")),
            QStringList {QStringLiteral("20200930|20200930")});
        QCOMPARE(rows(db, QStringLiteral("SELECT VorName FROM Horoskope ORDER BY ID")),
            (QStringList {QStringLiteral("Anna"), QStringLiteral("Berta")}));
        if (version < DbSchema::kCurrentVersion) {
            // The tables the upgrade fills from the data files, read by position.
            QCOMPARE(rows(db, QStringLiteral("SELECT * FROM Laender ORDER BY ID")),
                (QStringList {QStringLiteral("1|Österreich|AT|A|MEZ|+1|Europe/Vienna|1893"),
                    QStringLiteral("2|Deutschland|DE|D|MEZ|+1|Europe/Berlin|1893")}));
            // Three TimeZones rows for files up to 20160614; later files keep their table empty.
            QCOMPARE(DbSchema::rowCount(db, QStringLiteral("TimeZones")), version <= 20160614 ? 3 : 0);
        }
    }
}

// A file stamped 20991231 is never lowered: on each of two starts one message names that version,
// the state keeps it, the table and the comma-written place stay untouched and no upgrade runs.
void TestDatabase::newerFileIsNeverStampedDown()
{
    const QString file = path("neuer.sdb");
    {
        MessageSink::Recorder rec;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        // A table that an upgrade step would drop, a place that one would rewrite.
        QVERIFY(db.exec(QStringLiteral("UPDATE Variablen SET schema_version = 20991231, schema_compatible = 20991231;"
                                       "CREATE TABLE Somzeiten (ID Integer);"
                                       "INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge) VALUES ('Komma', '48,5', "
                                       "'12,25')")));
    }
    for (int start = 1; start <= 2; ++start) {
        MessageSink::Recorder rec;
        ProgressCapture progress;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.isOpen());
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown.first().contains(QStringLiteral("neueren Programmversion (Version 20991231)")));
        QCOMPARE(Datenbank::state().kDbSchemaVersion, 20991231);
        QCOMPARE(rows(db, QStringLiteral("SELECT schema_version, schema_compatible FROM Variablen")),
            QStringList {QStringLiteral("20991231|20991231")});
        QVERIFY(DbSchema::tableName(db, QStringLiteral("Somzeiten")));
        QCOMPARE(scalar(db, QStringLiteral("SELECT OrtBreite FROM Orte")), QStringLiteral("48,5"));
        QCOMPARE(progress.log.opened, 0);
    }
}

void TestDatabase::symbolicLinkIsNeverReplaced_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");
    QTest::newRow("target folder missing") << QStringLiteral("weg/ziel.sdb") << false;
    QTest::newRow("target file missing") << QStringLiteral("ziel_fehlt.sdb") << false;
    QTest::newRow("target is a database") << QStringLiteral("ziel_da.sdb") << true;
}

// A link to a missing file or into a missing folder does not open and creates nothing behind the
// link; a link to a database opens through the link. The link stays a link in each row, and no
// message is shown.
void TestDatabase::symbolicLinkIsNeverReplaced()
{
    QFETCH(QString, target);
    QFETCH(bool, opens);
    const QString targetPath = m_dir.filePath(target);
    // For the row that opens, the target database is made first.
    if (opens) {
        MessageSink::Recorder quiet;
        QVERIFY(Datenbank::ConnectToDatabase(targetPath).isOpen());
    }
    const QString link = m_dir.filePath(QStringLiteral("link_") + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QFile::link(targetPath, link));

    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(link);
    QCOMPARE(db.isOpen(), opens);
    // Failing like any file that does not open: the caller reports it.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(targetPath).absoluteFilePath());
    // The target exists only in the row where it was made beforehand.
    QCOMPARE(QFileInfo::exists(targetPath), opens);
}

void TestDatabase::readOnlyFileIsSaidOnce_data()
{
    QTest::addColumn<bool>("byPermission");
    QTest::newRow("file system opens it read-only") << false;
    QTest::newRow("file without write permission") << true;
}

// Two ways to a read-only file: the file system refusing writes, or the owner's write permission
// removed. Either way the file opens read-only with one message and no upgrade, although its
// version is old; reading works, a change is refused, and the bytes stay as they were.
void TestDatabase::readOnlyFileIsSaidOnce()
{
    QFETCH(bool, byPermission);
    // Skipped for root, who may write a file despite its permissions.
    if (byPermission && ::geteuid() == 0)
        QSKIP("root may write every file");
    const QString file = path(byPermission ? "nurlesen_rechte.sdb" : "nurlesen.sdb");
    {
        MessageSink::Recorder quiet;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        // An old version: the upgrade chain would write.
        QVERIFY(db.exec(QStringLiteral("UPDATE Variablen SET schema_version = 20160120;"
                                       "INSERT INTO Orte (OrtName) VALUES ('Wasserburg')")));
    }
    const QByteArray before = readFile(file);
    std::unique_ptr<FaultVfs> vfs;
    if (byPermission)
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
    else
        vfs = std::make_unique<FaultVfs>(FaultVfs::Faults {file, -1, true});
    {
        MessageSink::Recorder rec;
        ProgressCapture progress;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.isOpen());
        QVERIFY(db.isReadOnly());
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown.first().contains(QStringLiteral("schreibgeschützt")));
        QCOMPARE(progress.log.opened, 0);
        // Reading goes on; a change is refused.
        QCOMPARE(scalar(db, QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Wasserburg"));
        QVERIFY(!db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Rosenheim')")));
    }
    // The fault layer and the write permission are restored before the bytes are compared.
    vfs.reset();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(readFile(file), before);
}

// Six rows, two ways to make the folder read-only times three contents, tagged as for example
// "permission, database".
void TestDatabase::readOnlyFolder_data()
{
    // How the folder is made read-only: file permissions (not for root, who
    // writes anywhere) or the program's own access check replaced; and what the
    // folder holds.
    QTest::addColumn<bool>("byPermission");
    QTest::addColumn<QString>("holds");
    for (const bool permission : {false, true}) {
        const char* how = permission ? "permission" : "access check";
        for (const char* holds : {"database", "nothing", "zero bytes"})
            QTest::addRow("%s, %s", how, holds) << permission << QString::fromLatin1(holds);
    }
}

void TestDatabase::readOnlyFolder()
{
    QFETCH(bool, byPermission);
    QFETCH(QString, holds);
    if (byPermission && ::geteuid() == 0)
        QSKIP("root may write in every folder; the rows of the access check cover the same path");
    // The folder name takes 0 or 1 for byPermission and the first letter of holds, for example
    // "nurlesen-1-d"; d, n and z keep the three contents apart.
    const QString folder = path(qPrintable(QStringLiteral("nurlesen-%1-%2").arg(byPermission).arg(holds.at(0))));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/DuvirOV.sdb");
    if (holds == QLatin1String("database")) {
        MessageSink::Recorder quiet;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Wasserburg')")));
    } else if (holds == QLatin1String("zero bytes")) {
        QVERIFY(writeFile(file, QByteArray()));
    }
    const QByteArray before = readFile(file);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (byPermission)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else
        PlatformPaths::setWritableCheck([folder](const QString& f) { return QDir(f) != QDir(folder); });
    {
        MessageSink::Recorder rec;
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY2(rec.shown.first().contains(QDir::toNativeSeparators(folder) + QStringLiteral(" ist schreibgeschützt")),
            qPrintable(rec.shown.first()));
        if (holds == QLatin1String("database")) {
            // Read only: the places are there, a change says why it is refused.
            QVERIFY(db.isOpen());
            QVERIFY(db.isReadOnly());
            QCOMPARE(scalar(db, QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Wasserburg"));
            rec.shown.clear();
            QVERIFY(!Datenbank::UpdateCellValue(
                db, QStringLiteral("Orte"), 1, QStringLiteral("OrtName"), QStringLiteral("Rosenheim")));
            QCOMPARE(rec.shown.size(), 1);
            QVERIFY2(
                rec.shown.first().contains(QStringLiteral("nur zum Lesen geöffnet")), qPrintable(rec.shown.first()));
        } else {
            // No new database: said once with the folder, nothing made.
            QVERIFY(!db.isOpen());
            // Exactly the text cannotCreateText gives for the file.
            QCOMPARE(rec.shown.first(), Datenbank::cannotCreateText(file));
        }
    }
    PlatformPaths::setWritableCheck({});
    // Write permission back before the final reads; for the access-check rows this changes
    // nothing.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readFile(file), before);
    // The same entries as before: no journal or new file was left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), entries);
}

// Rows give an existing Variablen setup and the table's rows expected after writeSchemaVersion.
void TestDatabase::writeSchemaVersion_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    const QString table = QStringLiteral(
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer, schema_compatible integer);");
    QTest::newRow("row there") << table + QStringLiteral("INSERT INTO Variablen VALUES (1, 20160120, 20160120)")
                               << QStringList {"1|20200930|20200930"};
    // An existing row keeps its ID 7 and gets the new version.
    QTest::newRow("row with another ID") << table + QStringLiteral("INSERT INTO Variablen VALUES (7, 0, 0)")
                                         << QStringList {"7|20200930|20200930"};
    // Without a row, or without the table, a row with ID 1 is written.
    QTest::newRow("no row") << table << QStringList {"1|20200930|20200930"};
    QTest::newRow("no table") << QString() << QStringList {"1|20200930|20200930"};
    // With only schema_version present, only that column is written.
    QTest::newRow("only schema_version") << QStringLiteral(
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer)")
                                         << QStringList {"1|20200930"};
    // A newer version already in the file is kept and not lowered.
    QTest::newRow("newer kept") << table + QStringLiteral("INSERT INTO Variablen VALUES (1, 20991231, 20991231)")
                                << QStringList {"1|20991231|20991231"};
}

// Each row builds its own file with an Orte table, runs its setup and checks that
// writeSchemaVersion succeeds silently, leaves no transaction open and writes the expected rows.
void TestDatabase::writeSchemaVersion()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    SqlConnection db;
    QVERIFY(db.open(path(QTest::currentDataTag()), Datenbank::fileKey(), true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE Orte (ID Integer)")));
    if (!setup.isEmpty())
        QVERIFY(db.exec(setup));
    MessageSink::Recorder rec;
    QVERIFY(Datenbank::writeSchemaVersion(db, 20200930));
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(!db.inTransaction());
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM Variablen")), expected);
}

void TestDatabase::schemaNotReadIsToldApart_data()
{
    QTest::addColumn<QString>("caller");
    // Told in the words of a change refused (the import changes the table),
    // else as the read it is.
    QTest::addColumn<bool>("asChange");
    QTest::newRow("correction of the flags") << "flags" << false;
    QTest::newRow("import, the file taken after its table was looked up") << "import" << true;
}

// While another program holds the file, ChangeFlagsTo0 tells that the schema could not be read,
// while the import tells that its change was refused; neither changes a row nor leaves a
// transaction open.
void TestDatabase::schemaNotReadIsToldApart()
{
    QFETCH(QString, caller);
    QFETCH(bool, asChange);
    SqlConnection db;
    {
        MessageSink::Recorder quiet;
        db = Datenbank::ConnectToDatabase(m_dir.filePath(caller + QStringLiteral(".sdb")));
    }
    QVERIFY(db.isOpen());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, NachName, Flags) VALUES (1, 'Muster', 0)")));
    // Both tables' rows in one list, so a single comparison shows whether either changed.
    const auto contents = [&db] {
        return rows(db, QStringLiteral("SELECT * FROM Horoskope"))
            + rows(db, QStringLiteral("SELECT * FROM ZeitZonen"));
    };
    const QStringList before = contents();
    OtherProgram other(db.source());
    ProgressCapture progress;
    MessageSink::Recorder rec;
    QStringList told;
    if (caller == u"flags") {
        QVERIFY(other.write());
        // -1 for the correction that could not read the schema.
        QCOMPARE(Datenbank::ChangeFlagsTo0(db, QStringLiteral("Horoskope"), QStringLiteral("Flags"), 36), -1);
        told = rec.shown;
    } else {
        // Another program takes the file between the import's lookup of the
        // table and that of its columns, and lets go before the import goes
        // on (as it reads the table aside, over a connection of its own).
        std::atomic<bool> taken {false};
        StatementLog statements(db, true);
        statements.actOn(QStringLiteral("SELECT name FROM sqlite_master"), [&](sqlite3*) {
            if (taken)
                other.letGo();
        });
        Datenbank::ImportOptions options;
        // The other program's write result is stored and returned, so the import goes on only once
        // the file is taken.
        options.beforeImport = [&](SqlConnection&) { return taken = other.write(); };
        const QString file = path("import.txt");
        QVERIFY(writeFile(file, "9\tXX\tIrgendwo\t1\t0\t0\t0\n"));
        QCOMPARE(Datenbank::ImportTxt2Table(db, file, QStringLiteral("ZeitZonen"), options).outcome,
            Datenbank::ImportOutcome::Failed);
        QVERIFY(taken);
        told = rec.shown;
    }
    // Released again, as in the flags row the file is still taken at this point.
    other.letGo();
    QCOMPARE(told, QStringList {asChange ? notChangedText(db.fileName()) : notReadText(db.fileName())});
    QCOMPARE(contents(), before);
    QVERIFY(!db.inTransaction());
}

// A main function with a QCoreApplication and no GUI; vacuumRenumbers needs
// QCoreApplication::instance for its blocking call.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
