/*
 * Tests the Module1 database helpers against a fresh SQLite file: error display with rollback,
 * column-name lookup, and the LMT_bis lookup by country code. init opens a new file in the
 * temporary directory for each slot and loads the Laender fixture; cleanup closes it.
 * MessageSink::Recorder collects the texts that would be shown, so the slots can inspect them.
 * programConnection moves the connection into Datenbank::DuvirOV() and tests the overloads and the
 * time zone lookup that use the program-wide connection.
 */
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"

#include "core/MessageSink.h"
#include "core/UniversalTime.h"
#include "db/Datenbank.h"

#include <QTemporaryDir>
#include <QTest>

// Invented fixture rows; only the shape of table Laender matters here.
static const char* const kLaender
    = "CREATE TABLE Laender (ID INTEGER PRIMARY KEY, Land TEXT, L_Iso TEXT, L_Kfz TEXT, Zeitzone TEXT, UTC TEXT,"
      " tzName TEXT, LMT_bis TEXT);"
      "INSERT INTO Laender VALUES (1, 'Testland Nord', 'TX', 'TX', 'CET', '-1', 'Europe/Berlin', '31.03.1893');"
      "INSERT INTO Laender VALUES (2, 'Atestland', 'TX', 'TX', 'CET', '-1', 'Europe/Berlin', '01.01.1900');"
      "INSERT INTO Laender VALUES (3, 'O''Land', 'OL', 'OL', 'UTC', '0', 'UTC', '');"
      "INSERT INTO Laender VALUES (4, 'Spaetland', 'SL', 'SL', 'CET', '-1', 'Europe/Berlin', '31.12.2005');";

class TstDbRoutines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_db.close(); }
    void errorTextAndRollbackInTransaction();
    void noRollbackOutsideTransaction();
    void noConnection();
    void fieldNames();
    void lmtBisIsBound_data();
    void lmtBisIsBound();
    void programConnection();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
};

void TstDbRoutines::init()
{
    // The millisecond time stamp in the name gives every slot its own database file inside the one
    // temporary directory.
    QVERIFY(m_db.open(m_dir.filePath(QStringLiteral("t%1.sdb").arg(QDateTime::currentMSecsSinceEpoch())), "k", true));
    QVERIFY(m_db.exec(QString::fromUtf8(kLaender)));
}

void TstDbRoutines::errorTextAndRollbackInTransaction()
{
    QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE u (a TEXT UNIQUE); INSERT INTO u VALUES ('x');")));
    QVERIFY(m_db.begin());
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO u VALUES ('y')")));
    QVERIFY(!m_db.exec(QStringLiteral("INSERT INTO u VALUES ('x')")));
    MessageSink::Recorder rec;
    // Rolled back before the message waits for the user: the transaction
    // holds the file no longer.
    bool inTransactionWhileShown = true;
    // The handler records whether the connection was still inside its transaction at the moment
    // the message would reach the user.
    MessageSink::setShowHandler([&](const QString& text, MessageSink::Kind) {
        rec.shown << text;
        inTransactionWhileShown = m_db.inTransaction();
    });
    Module1::DisplayDatabaseError(m_db, true);
    QVERIFY(!inTransactionWhileShown);
    QCOMPARE(rec.shown.size(), 1);
    const QStringList lines = rec.shown.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    // The first line carries the SQLite result code, 19 for a constraint failure. An empty line
    // and the driver's message follow it.
    QCOMPARE(lines[0], QStringLiteral("Database Fehler: 19"));
    QVERIFY(lines[1].isEmpty());
    QVERIFY(lines[2].contains(QStringLiteral("UNIQUE constraint failed")));
    QVERIFY(!m_db.inTransaction());
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT count(*) FROM u"));
    QVERIFY(st.next());
    QCOMPARE(st.int64(0), qint64(1)); // 'y' was rolled back
}

void TstDbRoutines::noRollbackOutsideTransaction()
{
    // A missing table fails outside any transaction, with SQLite code 1.
    QVERIFY(!m_db.exec(QStringLiteral("SELECT * FROM fehlt")));
    const int code = m_db.errorCode();
    MessageSink::Recorder rec;
    Module1::DisplayDatabaseError(m_db, true);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("no such table: fehlt")));
    // No second error from a rollback without a transaction.
    QCOMPARE(m_db.errorCode(), code);
}

void TstDbRoutines::noConnection()
{
    SqlConnection closed;
    MessageSink::Recorder rec;
    Module1::DisplayDatabaseError(closed, true);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler")));
    // Nothing known without a file: not read, not a table that is not there.
    QVERIFY(!Module1::FieldNamesToHeaders(closed, QStringLiteral("Laender")).read());
    QVERIFY(Module1::LaenderLmtBis(closed, QStringLiteral("TX")).isEmpty());
}

void TstDbRoutines::fieldNames()
{
    QVERIFY(m_db.exec(QStringLiteral("CREATE TABLE Orte (ID INTEGER PRIMARY KEY, Name TEXT, Land TEXT)")));
    QCOMPARE(*Module1::FieldNamesToHeaders(m_db, QStringLiteral("Orte")), QStringList({"ID", "Name", "Land"}));
    QCOMPARE(Module1::FieldNamesToHeaders(m_db, QStringLiteral("Laender"))->size(), 8);
    // The text is taken as a table name and is not run as SQL. The lookup does read, but finds no
    // such table, and Orte still has its 3 columns afterwards.
    const DbSchema::Names injected = Module1::FieldNamesToHeaders(m_db, QStringLiteral("Orte); DROP TABLE Orte; --"));
    QVERIFY(injected.read() && !injected);
    QCOMPARE(Module1::FieldNamesToHeaders(m_db, QStringLiteral("Orte"))->size(), 3);
}

void TstDbRoutines::lmtBisIsBound_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("lmtBis");
    // Two rows share TX. The expected value belongs to 'Atestland', which sorts before 'Testland
    // Nord', so the first row ordered by Land wins.
    QTest::newRow("first row by Land") << "TX"
                                       << "01.01.1900";
    QTest::newRow("empty value") << "OL"
                                 << "";
    QTest::newRow("unknown code") << "ZZ"
                                  << "";
    // Codes are bound as values, so a quote or an OR clause in them matches no row instead of
    // changing the query.
    QTest::newRow("quote in the code") << "O'L"
                                       << "";
    QTest::newRow("injection stays a value") << "' OR '1'='1"
                                             << "";
}

void TstDbRoutines::lmtBisIsBound()
{
    QFETCH(QString, code);
    QTEST(Module1::LaenderLmtBis(m_db, code), "lmtBis");
}

void TstDbRoutines::programConnection()
{
    // From here on the program-wide connection owns the fixture database. installLaenderLookup
    // lets the time zone code find LMT_bis values through it.
    Datenbank::DuvirOV() = std::move(m_db);
    Module1::installLaenderLookup();
    // 26.03.2000 02:30 does not exist in Berlin; up to the fixture's end of
    // local mean time it reads as local mean time, after it as an error.
    MessageSink::Recorder rec;
    QCOMPARE(
        Module1::Get_ZZName(QStringLiteral("Europe/Berlin"), QStringLiteral("26.03.2000"), QStringLiteral("02:30:00"),
            QStringLiteral("SL"), QStringLiteral("015.00.00 O"), QStringLiteral("52.31.00 N")),
        QStringLiteral("LMT -1"));
    QVERIFY(rec.shown.isEmpty());
    // For TX the first row by Land gives 01.01.1900, which lies before the date, so the
    // nonexistent time shows one message and no name comes back.
    QVERIFY(Module1::Get_ZZName(QStringLiteral("Europe/Berlin"), QStringLiteral("26.03.2000"),
        QStringLiteral("02:30:00"), QStringLiteral("TX"), QStringLiteral("015.00.00 O"), QStringLiteral("52.31.00 N"))
                .isEmpty());
    QCOMPARE(rec.shown.size(), 1);

    QVERIFY(!Datenbank::DuvirOV().exec(QStringLiteral("SELECT * FROM fehlt")));
    // The one-argument overload reports on the program connection; code 1 comes from the failed
    // SELECT just before.
    Module1::DisplayDatabaseError(true);
    QCOMPARE(rec.shown.size(), 2);
    QVERIFY(rec.shown.last().startsWith(QStringLiteral("Database Fehler: 1\n\n")));

    Datenbank::DuvirOV().close();
    // Closing the program connection and emptying the lookup undo the global changes made above.
    Module1::setLmtBisLookup({});
}

QTEST_GUILESS_MAIN(TstDbRoutines)
#include "tst_dbroutines.moc"
