/*
 * Tests two bulk-rewrite routines of Datenbank on a real database file: DBChangeAllField11, which
 * fills a target column in rows whose key column matches a value, and ChangeFlagsTo0, which
 * rewrites flag values. init gives each test a fresh file seeded with five Orte rows, and cleanup
 * closes it. ProgressCapture and MessageSink::Recorder catch the progress display and user
 * messages so the tests can compare titles, infos, maxima and shown texts. Each test also checks
 * that no transaction is left open after a call.
 */
#include "DbTestSupport.h"

#include "core/MessageSink.h"
#include "db/BulkRewrite.h"
#include "db/Datenbank.h"

#include <QTemporaryDir>
#include <QTest>

class TestBulkRewrite : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fillsOnlyEmptyTargetsOfTheCountry();
    void noMatchWritesNothing();
    void abortRollsBack();
    void flagsZeroBecomeEight();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
    int m_n = 0;
};

void TestBulkRewrite::init()
{
    MessageSink::Recorder quiet;
    // Pre-incrementing m_n gives each test its own file (b1.sdb, b2.sdb, ...) in the shared
    // temporary directory, so no test sees rows written by an earlier one.
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("b%1.sdb").arg(++m_n)));
    // The seed covers each case: Graz and Salzburg are AT with an empty tzName, Wien is AT with a
    // value, Linz is AT with NULL, and Passau has an empty tzName but is DE.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Orte (OrtName, Land, tzName) VALUES "
                                     "('Graz', 'AT', ''), ('Wien', 'AT', 'Europe/Wien'), ('Linz', 'AT', NULL),"
                                     "('Passau', 'DE', ''), ('Salzburg', 'AT', '')")));
}

void TestBulkRewrite::cleanup()
{
    m_db.close();
}

void TestBulkRewrite::fillsOnlyEmptyTargetsOfTheCountry()
{
    ProgressCapture progress;
    MessageSink::Recorder rec;
    // Of the four AT rows only Graz and Salzburg hold '', so 2 rows change. Linz keeps NULL and
    // Wien keeps its value. The apostrophe in the new value checks that it is bound rather than
    // pasted into SQL.
    QCOMPARE(Datenbank::DBChangeAllField11(m_db, QStringLiteral("Orte"), QStringLiteral("Land"),
                 QStringLiteral("tzName"), QStringLiteral("AT"), QStringLiteral("Europe/Vi'enna")),
        2);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT OrtName, tzName FROM Orte ORDER BY ID")),
        (QStringList {"Graz|Europe/Vi'enna", "Wien|Europe/Wien", "Linz|<null>", "Passau|", "Salzburg|Europe/Vi'enna"}));
    QCOMPARE(progress.log.titles, QStringList {QStringLiteral("Datensätze in Tabelle Orte ändern...")});
    QCOMPARE(progress.log.infos, QStringList {QStringLiteral("Orte in AT")});
    // The progress maximum equals the number of rows to change, not the four AT rows.
    QCOMPARE(progress.log.maxima, QList<int> {2});
    QCOMPARE(progress.log.closed, 1);
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(!m_db.inTransaction());

    // Names are checked, not spliced.
    QCOMPARE(Datenbank::DBChangeAllField11(m_db, QStringLiteral("Orte"), QStringLiteral("Land"),
                 QStringLiteral("tzName = 'x' --"), QStringLiteral("DE"), QStringLiteral("y")),
        0);
    // Passau's tzName is still empty, so the invalid column name wrote nothing.
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT tzName FROM Orte WHERE OrtName = 'Passau'")), QString());
}

void TestBulkRewrite::noMatchWritesNothing()
{
    ProgressCapture progress;
    const QStringList before = rows(m_db, QStringLiteral("SELECT * FROM Orte"));
    QCOMPARE(Datenbank::DBChangeAllField11(m_db, QStringLiteral("Orte"), QStringLiteral("Land"),
                 QStringLiteral("tzName"), QStringLiteral("CH"), QStringLiteral("Europe/Zurich")),
        0);
    // Blanks around the value: rows are found but the first does not carry " AT ".
    QCOMPARE(Datenbank::DBChangeAllField11(m_db, QStringLiteral("Orte"), QStringLiteral("Land"),
                 QStringLiteral("tzName"), QStringLiteral(" AT "), QStringLiteral("Europe/Vienna")),
        0);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Orte")), before);
    // Progress is opened and closed once per call even when nothing matches, but no title is set
    // in that case.
    QCOMPARE(progress.log.opened, 2);
    QCOMPARE(progress.log.closed, 2);
    QVERIFY(progress.log.titles.isEmpty());
}

void TestBulkRewrite::abortRollsBack()
{
    ProgressCapture progress;
    // The abort comes at the second poll, after work has started; the result of 0 and the
    // unchanged rows show that the rewrite is rolled back.
    progress.log.abortAtPoll = 2;
    const QStringList before = rows(m_db, QStringLiteral("SELECT * FROM Orte"));
    QCOMPARE(Datenbank::DBChangeAllField11(m_db, QStringLiteral("Orte"), QStringLiteral("Land"),
                 QStringLiteral("tzName"), QStringLiteral("AT"), QStringLiteral("Europe/Vienna")),
        0);
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Orte")), before);
    QVERIFY(!m_db.inTransaction());
}

void TestBulkRewrite::flagsZeroBecomeEight()
{
    QVERIFY(
        m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, Flags) VALUES (1, 0), (2, 8), (3, 65), (4, NULL)")));
    ProgressCapture progress;
    MessageSink::Recorder rec;
    // Only rows 1 and 4, holding 0 and NULL, become 8, so the count is 2. Rows with 8 and 65 stay
    // as they are.
    QCOMPARE(Datenbank::ChangeFlagsTo0(m_db, QStringLiteral("Horoskope"), QStringLiteral("Flags"), 36), 2);
    QCOMPARE(
        rows(m_db, QStringLiteral("SELECT Flags FROM Horoskope ORDER BY ID")), (QStringList {"8", "8", "65", "8"}));
    QCOMPARE(progress.log.titles, QStringList {QStringLiteral("Datensätze anpassen...")});
    QCOMPARE(progress.log.infos, QStringList {QStringLiteral("Horoskope")});
    // The total counts all 4 table rows, with the double space kept from the produced text.
    QCOMPARE(progress.log.tos, QStringList {QStringLiteral("von  4")});
    QVERIFY(!m_db.inTransaction());

    // An unknown table returns -1 and shows exactly one failure message.
    QCOMPARE(Datenbank::ChangeFlagsTo0(m_db, QStringLiteral("gibtsnicht"), QStringLiteral("Flags"), 36), -1);
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Die Korrektur der Flags hat nicht geklappt.")});
}

QTEST_GUILESS_MAIN(TestBulkRewrite)
#include "tst_bulkrewrite.moc"
