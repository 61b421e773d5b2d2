/*
 * Tests that opening a database file written in an older schema runs only the upgrade steps its
 * stored version calls for, and that the steps run on every open leave a consistent file.
 * makeOldFile writes a file in the old layout with a chosen version in Variablen,
 * ConnectToDatabase upgrades it, and observedSteps recognises each version-guarded step by the
 * mark it leaves in the data. The remaining tests call single SchemaUpgrade functions on small
 * files: old horoscope texts, comma coordinates, column renames, and the number index on a disk
 * that cannot grow. initTestCase points resources and backups at the test data the upgrade reads
 * from, and a test that swaps the resource folder puts it back.
 */
#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OlderFiles.h"

#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Test data folder from a build-time define; the resources and backups folders used by the upgrade
// sit below it.
const QString kData = QStringLiteral(VK_TEST_DATA_DIR "/db/");

// A file as an older version left it: Orte without the admin columns,
// TimeZones without UTC, Laender with the old column names, table Somzeiten,
// horoscopes with data type and source as words.
void makeOldFile(const QString& path, qint64 version)
{
    SqlConnection db;
    // Opened with Datenbank::fileKey(), the same key the later opens use, so ConnectToDatabase can
    // read the file afterwards.
    QVERIFY(db.open(path, Datenbank::fileKey(), true));
    QVERIFY(db.exec(QStringLiteral(
        "CREATE TABLE users (ID Integer NOT NULL PRIMARY KEY, name varchar, password varchar);"
        "CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer, schema_compatible integer);"
        "CREATE TABLE Orte ( ID Integer NOT NULL PRIMARY KEY, OrtName VarChar, OrtBreite VarChar, OrtLaenge VarChar, "
        "Land VarChar, Modus VarChar, tzName VarChar );"
        "CREATE TABLE ZeitZonen ( ID Integer NOT NULL PRIMARY KEY, ZeitZone VarChar, ZZBeschr VarChar, ZZGrenze "
        "VarChar, ZZStd VarChar, SZStd VarChar );"
        "CREATE TABLE GS ( ID Integer NOT NULL PRIMARY KEY, GSDat VarChar, GSHex VarChar, GS VarChar, GSLand VarChar );"
        "CREATE TABLE GSP ( ID Integer NOT NULL PRIMARY KEY, GSPGrad VarChar, GSPTKG VarChar, GSPHex VarChar, GSP "
        "VarChar, GSPText VarChar );"
        "CREATE TABLE Laender ( ID Integer NOT NULL PRIMARY KEY, Land VarChar, L_Iso VarChar, L_Kfz VarChar, Zeitzone "
        "VarChar, UTC VarChar, Iso_ab VarChar, LMT_ab VarChar );"
        "CREATE INDEX lndx on Laender (ID);"
        "CREATE TABLE TimeZones (ID Integer NOT NULL PRIMARY KEY, CountryCode varchar, TimeZoneID varchar);"
        "CREATE TABLE Somzeiten (ID Integer NOT NULL PRIMARY KEY, Jahr VarChar);")));
    QVERIFY(db.exec(DbSchema::createStatements().at(6))); // Horoskope
    // The version goes into both schema_version and schema_compatible. Graz has an empty tzName
    // and Wien a filled one, so step 6 must fill only the empty one. Kommaort holds comma
    // coordinates for the every-open rewrite. Row 3 has Flags 0, so step 4's change to 8 shows.
    QVERIFY(db.exec(
        QStringLiteral("INSERT INTO Variablen VALUES (1, %1, %1);"
                       "INSERT INTO Orte VALUES (1, 'Graz', '47.04.15 N', '015.26.15 O', 'AT', '', '');"
                       "INSERT INTO Orte VALUES (2, 'Wien', '48.12.30 N', '016.22.20 O', 'AT', '', 'Europe/Wien');"
                       "INSERT INTO Orte VALUES (3, 'Kommaort', '48,5', '12,25', 'IT', '', 'Europe/Rome');"
                       "INSERT INTO ZeitZonen (ZeitZone) VALUES ('alt');"
                       "INSERT INTO TimeZones (CountryCode) VALUES ('XX');"
                       "INSERT INTO Laender VALUES (1, 'Altland', 'XX', 'X', 'MEZ', '+1', 'Europe/Alt', '1900');"
                       "INSERT INTO Horoskope (HRecNr, Art, Quelle, Land, ZZ, SZ, Flags) VALUES "
                       "(1, 'weiblich', 'Mutter', 'DE', 'MEZ -1', '1', 8),"
                       "(2, 'weiblich', 'Mutter', 'US', 'MEZ -1', '1', 8),"
                       "(3, '13', 'Europe/Berlin', 'DE', 'CET -1', '0', 0);")
            .arg(version)));
}

// Which of the version-guarded steps 1, 4, 5, 6, 7 and 8 left their mark.
QStringList observedSteps(SqlConnection& db)
{
    // A step counts only when its whole mark is present, so a step done halfway is not listed.
    QStringList steps;
    // Step 1 shows as table Somzeiten being gone.
    if (!DbSchema::tableName(db, QStringLiteral("Somzeiten")))
        steps << QStringLiteral("1");
    if (scalar(db, QStringLiteral("SELECT Flags FROM Horoskope WHERE HRecNr = 3")) == QLatin1String("8"))
        steps << QStringLiteral("4");
    // Step 5 replaced the single 'alt' row, leaving exactly MEZ then WEZ in ID order.
    if (rows(db, QStringLiteral("SELECT ZeitZone FROM ZeitZonen ORDER BY ID"))
        == QStringList {QStringLiteral("MEZ"), QStringLiteral("WEZ")})
        steps << QStringLiteral("5");
    // rows() joins the columns of a row with '|', as the expected strings below show.
    const bool zonesFilled = rows(db, QStringLiteral("SELECT tzName FROM Orte WHERE ID IN (1, 2) ORDER BY ID"))
        == QStringList {QStringLiteral("Europe/Vienna"), QStringLiteral("Europe/Wien")};
    // The rebuilt TimeZones holds the three resource rows with the new UTC column, and its stored
    // CREATE text contains the spelling "VarChr".
    const bool timeZonesRebuilt = rows(db, QStringLiteral("SELECT CountryCode, TimeZoneID, UTC FROM TimeZones"))
            == QStringList {"AT|Europe/Vienna|1", "DE|Europe/Berlin|1", "DE|Europe/Busingen|1"}
        && scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TimeZones'")).contains("VarChr");
    // Step 6 needs all three marks at once: filled place zones, the rebuilt TimeZones and a geoID
    // column in Orte.
    if (zonesFilled && timeZonesRebuilt && DbSchema::hasColumn(db, QStringLiteral("Orte"), QStringLiteral("geoID")))
        steps << QStringLiteral("6");
    // Step 7 turned row 1's words into the same Art and Quelle that row 3 already had.
    if (scalar(db, QStringLiteral("SELECT Art || '/' || Quelle FROM Horoskope WHERE HRecNr = 1")) == "13/Europe/Berlin")
        steps << QStringLiteral("7");
    // Step 8 both renamed Laender's last two columns and replaced its rows, so the old 'XX' row is
    // gone and AT, DE remain.
    if ((*DbSchema::columnNames(db, QStringLiteral("Laender"))).mid(6)
            == QStringList {QStringLiteral("tzName"), QStringLiteral("LMT_bis")}
        && rows(db, QStringLiteral("SELECT L_Iso FROM Laender ORDER BY ID"))
            == QStringList {QStringLiteral("AT"), QStringLiteral("DE")})
        steps << QStringLiteral("8");
    // Steps are appended in ascending order, so the list compares directly with the expected lists
    // in stepsByVersion_data.
    return steps;
}

}

// Each test works on a file of its own from newPath, so no test sees another's upgrades.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stepsByVersion_data();
    void stepsByVersion();
    void versionZeroRunsTheOldestSteps();
    void missingDataFilesKeepTheTables();
    void oldHoroscopeTexts();
    void commaCoordinates_data();
    void commaCoordinates();
    void renameKeepsOrderRowsAndIndex();
    void numberIndexOnAFullDiskIsToldOnce();

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    // m_n only grows, so each call gives a new name (u1.sdb, u2.sdb, ...) within the run.
    QString newPath() { return m_dir.filePath(QStringLiteral("u%1.sdb").arg(++m_n)); }
};

void TestSchemaUpgrade::initTestCase()
{
    // Set once before any open, since the upgrade steps read their tables from the resource
    // override and the backups path.
    applyStartupValues(m1(), QDate(2026, 1, 1));
    PlatformPaths::setResourceOverride(kData + QStringLiteral("resources"));
    m1().paths.PfadAstroBackups = kData + QStringLiteral("backups");
}

void TestSchemaUpgrade::cleanupTestCase()
{
    // Back to the normal resource lookup for anything run after this test case.
    PlatformPaths::setResourceOverride(QString());
}

void TestSchemaUpgrade::stepsByVersion_data()
{
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QStringList>("steps");
    // Each row pairs a stored version with the steps that must leave marks; going down the rows,
    // each older version adds steps, and a file at the current version gets none.
    QTest::newRow("20200930 current") << qint64(20200930) << QStringList {};
    QTest::newRow("20170825") << qint64(20170825) << QStringList {};
    QTest::newRow("20170822") << qint64(20170822) << QStringList {"8"};
    QTest::newRow("20160615") << qint64(20160615) << QStringList {"1", "8"};
    QTest::newRow("20160614") << qint64(20160614) << QStringList {"1", "6", "8"};
    QTest::newRow("20160121") << qint64(20160121) << QStringList {"1", "6", "8"};
    QTest::newRow("20160120") << qint64(20160120) << QStringList {"1", "6", "7", "8"};
    QTest::newRow("20160119") << qint64(20160119) << QStringList {"1", "5", "6", "7", "8"};
    QTest::newRow("20140121") << qint64(20140121) << QStringList {"1", "4", "5", "6", "7", "8"};
}

void TestSchemaUpgrade::stepsByVersion()
{
    QFETCH(qint64, version);
    QFETCH(QStringList, steps);
    const QString path = newPath();
    makeOldFile(path, version);
    MessageSink::Recorder rec;
    ProgressCapture progress;
    // This open runs the upgrade; no message may be shown, and the failure output lists any that
    // were.
    SqlConnection db = Datenbank::ConnectToDatabase(path);
    QVERIFY(db.isOpen());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    // The state keeps the version the file had before the upgrade, not the one written afterwards.
    QCOMPARE(Datenbank::state().kDbSchemaVersion, version);
    QCOMPARE(observedSteps(db), steps);
    // The shipped places go only into an empty table.
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 3);

    // Steps 9 to 11 on every open.
    QCOMPARE(rows(db, QStringLiteral("SELECT OrtBreite, OrtLaenge FROM Orte WHERE ID = 3")),
        QStringList {Module1::RealToGeo(48.5, u"B") + QLatin1Char('|') + Module1::RealToGeo(12.25, u"L")});
    // No rebuild table of Laender is left behind after its columns were renamed.
    QVERIFY(!DbSchema::tableName(db, QStringLiteral("vk_rebuild_Laender")));
    QCOMPARE(
        scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'OrteNamen'")), QStringLiteral("1"));
    // The charts are found by number through an index of their own; their rows stay.
    QCOMPARE(scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'HoroskopeHRecNr'")),
        QStringLiteral("CREATE INDEX HoroskopeHRecNr ON Horoskope (HRecNr)"));
    // INDEXED BY makes the query fail if HoroskopeHRecNr is missing, so the rows coming back prove
    // both the index and the rows.
    QCOMPARE(rows(db, QStringLiteral("SELECT HRecNr FROM Horoskope INDEXED BY HoroskopeHRecNr WHERE HRecNr > 0")),
        (QStringList {"1", "2", "3"}));
    QCOMPARE(rows(db, QStringLiteral("PRAGMA integrity_check")), QStringList {QStringLiteral("ok")});
    // After the open both stored versions read the current one.
    QCOMPARE(rows(db, QStringLiteral("SELECT schema_version, schema_compatible FROM Variablen")),
        QStringList {QStringLiteral("20200930|20200930")});
    QVERIFY(progress.log.titles.contains(QStringLiteral("Ort-Datensätze konvertieren...")));
    // The upgrade leaves no transaction open on the returned connection.
    QVERIFY(!db.inTransaction());
}

void TestSchemaUpgrade::versionZeroRunsTheOldestSteps()
{
    const QString path = newPath();
    {
        SqlConnection db;
        QVERIFY(db.open(path, Datenbank::fileKey(), true));
        // No Variablen table, so ConnectToDatabase reads version 0 and runs every step, including
        // those older than any version makeOldFile writes.
        QVERIFY(db.exec(QStringLiteral(
            "CREATE TABLE Horoskope ( ID Integer NOT NULL PRIMARY KEY, HRecNr integer, Art VarChar, Quelle VarChar, "
            "Land VarChar, ZZ VarChar, SZ VarChar );"
            "CREATE TABLE Orte ( ID Integer NOT NULL PRIMARY KEY, OrtName VarChar, OrtBreite VarChar, OrtLaenge "
            "VarChar, Land VarChar, Modus VarChar, tzName VarChar );"
            "CREATE TABLE ZeitZonen ( ID Integer NOT NULL PRIMARY KEY, ZeitZone VarChar, ZZBeschr VarChar, ZZGrenze "
            "VarChar, ZZStd VarChar, SZStd VarChar );"
            "CREATE TABLE TimeZones (ID Integer NOT NULL PRIMARY KEY, CountryCode varchar, TimeZoneID varchar);")));
    }
    MessageSink::Recorder rec;
    SqlConnection db = Datenbank::ConnectToDatabase(path);
    QVERIFY(db.isOpen());
    QCOMPARE(Datenbank::state().kDbSchemaVersion, 0);
    QVERIFY(DbSchema::hasColumn(db, QStringLiteral("Horoskope"), QStringLiteral("Flags")));
    // Step 3 made the first form of Laender (Raw) from the backups folder, step 8 refilled it.
    QCOMPARE((*DbSchema::columnNames(db, QStringLiteral("Laender"))).at(5), QStringLiteral("Raw"));
    QCOMPARE(rows(db, QStringLiteral("SELECT L_Iso FROM Laender ORDER BY ID")), (QStringList {"AT", "DE"}));
    // Step 3 also made the lndx index on the new Laender.
    QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'lndx'")), QStringLiteral("1"));
    QCOMPARE(rows(db, QStringLiteral("SELECT ZeitZone FROM ZeitZonen")), (QStringList {"MEZ", "WEZ"}));
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("TimeZones")), 3);
    // Orte was empty, so the shipped places from the test resources went in: two rows here,
    // against three kept in stepsByVersion.
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 2);
}

void TestSchemaUpgrade::missingDataFilesKeepTheTables()
{
    // A resource folder without ZeitZonen.txt and TimeZonesX.txt.
    QTemporaryDir resources;
    // Only Laender.txt is copied, so the time zone files fail to open while the Laender steps
    // still find their data.
    QVERIFY(QFile::copy(
        kData + QStringLiteral("resources/Laender.txt"), resources.filePath(QStringLiteral("Laender.txt"))));
    PlatformPaths::setResourceOverride(resources.path());
    const QString path = newPath();
    // At this version steps 5 and 6 run, and those read the two missing files.
    makeOldFile(path, 20160119);
    // A file without table TimeZones gets it all the same, empty.
    const QString withoutTimeZones = newPath();
    QVERIFY(makeFileOfVersion(withoutTimeZones, 20120101));
    // One message per missing file, in this order; the trailing space belongs to each text.
    const QStringList unreadable {
        QStringLiteral("Das File:\nZeitZonen.txt\nkonnte nicht geöffnet werden, oder ist nicht lesbar. "),
        QStringLiteral("Das File:\nTimeZonesX.txt\nkonnte nicht geöffnet werden, oder ist nicht lesbar. "),
    };
    SqlConnection db;
    SqlConnection made;
    {
        // A recorder per open, so each file's messages are compared on their own.
        MessageSink::Recorder rec;
        db = Datenbank::ConnectToDatabase(path);
        QCOMPARE(rec.shown, unreadable);
    }
    {
        MessageSink::Recorder rec;
        made = Datenbank::ConnectToDatabase(withoutTimeZones);
        QCOMPARE(rec.shown, unreadable);
    }
    // Restored before the checks: a failing QVERIFY returns at once and would otherwise leave the
    // stripped folder set for later tests.
    PlatformPaths::setResourceOverride(kData + QStringLiteral("resources"));
    QVERIFY(db.isOpen());
    // The failed refill leaves the old ZeitZonen row in place instead of an empty table.
    QCOMPARE(rows(db, QStringLiteral("SELECT ZeitZone FROM ZeitZonen")), QStringList {QStringLiteral("alt")});
    // TimeZones keeps its row and gains the UTC column, empty for that row.
    QCOMPARE(
        rows(db, QStringLiteral("SELECT CountryCode, UTC FROM TimeZones")), QStringList {QStringLiteral("XX|<null>")});
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), 3); // no Orte5000.txt: nothing imported
    QVERIFY(made.isOpen());
    QCOMPARE(DbSchema::rowCount(made, QStringLiteral("TimeZones")), 0);
    QVERIFY(bool(Datenbank::holdsProgramTables(made)));
}

void TestSchemaUpgrade::oldHoroscopeTexts()
{
    const QString path = newPath();
    // Already at the current version and opened with db.open, so no upgrade runs and the old-style
    // rows added next stay as written.
    makeOldFile(path, 20200930);
    SqlConnection db;
    QVERIFY(db.open(path, Datenbank::fileKey()));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, Art, Quelle, Land, ZZ, SZ) VALUES "
                                   "(4, 'Ereignis (nichts)', 'irgendwo', 'ch', 'MEZ -1', '0'),"
                                   "(5, 'Politiker', 'Spekulation', 'FR', 'OEZ -2', '');")));
    // The count 4 matches rows 1, 2, 4 and 5, the rows whose text changes below; row 3 keeps its
    // values.
    QCOMPARE(SchemaUpgrade::convertOldHoroscopeTexts(db, SchemaUpgrade::environment()), 4);
    QCOMPARE(rows(db, QStringLiteral("SELECT HRecNr, Art, Quelle, ZZ, SZ FROM Horoskope ORDER BY HRecNr")),
        (QStringList {
            QStringLiteral("1|13|Europe/Berlin|CEST -2|"),
            QStringLiteral("2|weiblich|Mutter|CEST -2|"),
            QStringLiteral("3|13|Europe/Berlin|CET -1|0"), // Art reads 13: not an old row
            QStringLiteral("4|26|Europe/Zurich|CET -1|0"),
            // The last word of each list is not searched: index 6 for both.
            QStringLiteral("5|66|Europe/Paris|OEZ -2|"),
        }));
}

void TestSchemaUpgrade::commaCoordinates_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("expectedLat");
    QTest::addColumn<QString>("expectedLon");
    // Expected values come from the same conversion the upgrade uses, so the test checks which
    // cells are rewritten, not the text format.
    const auto geo = [](double v, const char16_t* kind) { return Module1::RealToGeo(v, kind); };
    QTest::newRow("both decimal commas") << "48,5"
                                         << "12,25" << geo(48.5, u"B") << geo(12.25, u"L");
    QTest::newRow("south and west") << "-33,875"
                                    << "-151,2" << geo(-33.875, u"B") << geo(-151.2, u"L");
    QTest::newRow("only the longitude") << "48.30.00 N"
                                        << "12,5"
                                        << "48.30.00 N" << geo(12.5, u"L");
    // Values out of range, text that is no number, and a comma text with a letter are left exactly
    // as stored.
    QTest::newRow("both 180 or more") << "200,0"
                                      << "190,0"
                                      << "200,0"
                                      << "190,0";
    QTest::newRow("latitude beyond 90") << "95,5"
                                        << "10,0"
                                        << "95,5"
                                        << "10,0";
    QTest::newRow("no number") << "abc,def"
                               << "x"
                               << "abc,def"
                               << "x";
    QTest::newRow("comma text with letter") << "48,5 N"
                                            << "012.00.00 O"
                                            << "48,5 N"
                                            << "012.00.00 O";
}

void TestSchemaUpgrade::commaCoordinates()
{
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(QString, expectedLat);
    QFETCH(QString, expectedLon);
    SqlConnection db;
    QVERIFY(db.open(newPath(), Datenbank::fileKey(), true));
    // A fresh file with only the Orte table from the current schema statements.
    QVERIFY(db.exec(DbSchema::createStatements().at(2)));
    SqlStatement ins = db.prepare(QStringLiteral("INSERT INTO Orte (OrtBreite, OrtLaenge) VALUES (?, ?)"));
    QVERIFY(ins.bind(1, lat) && ins.bind(2, lon) && ins.exec());
    ProgressCapture progress;
    MessageSink::Recorder rec;
    const auto result = SchemaUpgrade::rewriteCommaCoordinates(db, SchemaUpgrade::environment());
    // The rewrite must finish within two passes over the table, whatever the row.
    QVERIFY(result.passes <= 2);
    QCOMPARE(rows(db, QStringLiteral("SELECT OrtBreite, OrtLaenge FROM Orte")),
        QStringList {expectedLat + QLatin1Char('|') + expectedLon});
    QCOMPARE(progress.log.infos.value(0), QStringLiteral("Orte konvertieren"));
    // Every progress window opened was closed again, also when no cell was rewritten.
    QCOMPARE(progress.log.opened, progress.log.closed);
}

void TestSchemaUpgrade::renameKeepsOrderRowsAndIndex()
{
    const QString path = newPath();
    makeOldFile(path, 20200930);
    SqlConnection db;
    QVERIFY(db.open(path, Datenbank::fileKey()));
    const QStringList before = rows(db, QStringLiteral("SELECT * FROM Laender"));
    // The table name is given in lower case and the renames out of column order; each column keeps
    // its position under its new name.
    QVERIFY(SchemaUpgrade::renameColumns(db, QStringLiteral("laender"),
        {{QStringLiteral("LMT_ab"), QStringLiteral("LMT_bis")}, {QStringLiteral("Iso_ab"), QStringLiteral("tzName")}}));
    QCOMPARE(*DbSchema::columnNames(db, QStringLiteral("Laender")),
        (QStringList {"ID", "Land", "L_Iso", "L_Kfz", "Zeitzone", "UTC", "tzName", "LMT_bis"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM Laender")), before);
    // Index lndx still belongs to Laender after the rebuild.
    QCOMPARE(scalar(db, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = 'lndx'")),
        QStringLiteral("Laender"));
    // Nothing left to rename: the table stays as it is.
    const QString sql = scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Laender'"));
    // LMT_ab no longer exists, so there is nothing to rename and the stored CREATE text stays
    // identical.
    QVERIFY(SchemaUpgrade::renameColumns(
        db, QStringLiteral("Laender"), {{QStringLiteral("LMT_ab"), QStringLiteral("LMT_bis")}}));
    QCOMPARE(scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Laender'")), sql);
}

void TestSchemaUpgrade::numberIndexOnAFullDiskIsToldOnce()
{
    const QString path = newPath();
    {
        MessageSink::Recorder quiet;
        SqlConnection db = Datenbank::ConnectToDatabase(path);
        // Twenty thousand rows, so the index needs pages of its own to be built.
        QVERIFY(db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                       "INSERT INTO Horoskope (HRecNr) SELECT i FROM n")));
        // Dropped so that addHoroskopeNumberIndex has an index to build.
        QVERIFY(db.exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
        // No free pages left for the index.
        QVERIFY(db.exec(QStringLiteral("VACUUM")));
    }
    // Shared state read by addHoroskopeNumberIndex; -1 means no failure noted, as the last check
    // shows.
    qint64& noted = Datenbank::state().indexRoomNoted;
    noted = -1;
    {
        // The file may not grow: the index does not fit.
        FaultVfs vfs(FaultVfs::Faults {path, QFileInfo(path).size(), false});
        SqlConnection db;
        QVERIFY(db.open(path, Datenbank::fileKey()));
        MessageSink::Recorder rec;
        // The file may not grow past its current size, so the build fails, is told once and
        // records a value in noted.
        QVERIFY(!SchemaUpgrade::addHoroskopeNumberIndex(db));
        QVERIFY(vfs.refusedWrites() > 0);
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY2(rec.shown.first().contains(QStringLiteral("Der Datenträger ist voll")), qPrintable(rec.shown.first()));
        QVERIFY(noted >= 0);
        QVERIFY(!DbSchema::hasHoroskopeNumberIndex(db));

        // Told already: with no more room than then it is not tried again,
        // and a second failure (the disk had a little more room) is not told again.
        const int refused = vfs.refusedWrites();
        // With noted at the largest value there cannot be more room than then, so no build is
        // tried and no write is refused.
        noted = std::numeric_limits<qint64>::max();
        QVERIFY(!SchemaUpgrade::addHoroskopeNumberIndex(db));
        QCOMPARE(vfs.refusedWrites(), refused);
        // With noted at 0 the build is tried and refused again, but the message count stays at
        // one.
        noted = 0;
        QVERIFY(!SchemaUpgrade::addHoroskopeNumberIndex(db));
        QVERIFY(vfs.refusedWrites() > refused);
        QCOMPARE(rec.shown.size(), 1);
    }
    // With more room than noted the index is made and the note goes.
    noted = 0;
    SqlConnection db;
    QVERIFY(db.open(path, Datenbank::fileKey()));
    MessageSink::Recorder rec;
    // No fault layer now, so the build succeeds, shows nothing and resets noted to -1.
    QVERIFY(SchemaUpgrade::addHoroskopeNumberIndex(db));
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(noted, qint64(-1));
}

// A test main without a GUI application.
QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
