#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OtherProgram.h"

#include "db/OwnLocks.h"
#include "db/SqlConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The level of the lock this thread holds on a file a FaultVfs watches.
thread_local int lockHeld = SQLITE_LOCK_NONE;
// Keys derived from a passphrase while the deriving thread held its file
// locked (a write of the program would wait for that).
std::atomic<int> derivedUnderLock {0};

}

// Every key this test program derives from a passphrase comes here first:
// the program's own derivation and the library's, which derives the key of
// a file when it first reads the file, under its lock, unless the connection
// was handed the key derived already. The key of the pages takes the file's
// rounds (64,000 and more), the one of the pages' check sums, derived from
// that key, two.
extern "C" int PKCS5_PBKDF2_HMAC_SHA1(const char* pass, int passlen, const unsigned char* salt, int saltlen,
    int iter, int keylen, unsigned char* out)
{
    using Derive = int (*)(const char*, int, const unsigned char*, int, int, int, unsigned char*);
    static const auto derive = reinterpret_cast<Derive>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC_SHA1"));
    if (iter > 2 && lockHeld != SQLITE_LOCK_NONE)
        ++derivedUnderLock;
    return derive(pass, passlen, salt, saltlen, iter, keylen, out);
}

class TestSqlConnection : public QObject {
    Q_OBJECT

private slots:
    void keyedFileNeedsItsKey();
    void writeMeetsAReadingWhileItOpens_data();
    void writeMeetsAReadingWhileItOpens();
    void boundParametersKeepQuotes();
    void transactionRollsBackUnlessCommitted();
    void heldFileKeepsAnotherProgramOut();
    void badSqlReportsError();
    void writesAreCounted();
    void readOnlyOpenWritesNothing();

private:
    QTemporaryDir m_dir;
};

void TestSqlConnection::keyedFileNeedsItsKey()
{
    const QString path = m_dir.filePath(QStringLiteral("keyed.sdb"));
    {
        SqlConnection db;
        QVERIFY(db.open(path, "geheim", true));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('Hallo');")));
    }
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("Hallo"));
    QVERIFY(!raw.readAll().startsWith("SQLite format 3"));

    SqlConnection noKey;
    QVERIFY(!noKey.open(path, QByteArray()));
    QCOMPARE(noKey.errorCode(), 26);
    QVERIFY(!noKey.isOpen());

    SqlConnection wrongKey;
    QVERIFY(!wrongKey.open(path, "falsch"));
    QCOMPARE(wrongKey.errorCode(), 26);

    SqlConnection db;
    QVERIFY(db.open(path, "geheim"));
    SqlStatement st = db.prepare(QStringLiteral("SELECT a FROM t"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("Hallo"));
}

void TestSqlConnection::writeMeetsAReadingWhileItOpens_data()
{
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QByteArray>("readersKey");
    // The write's connection opened the file before the reading.
    QTest::newRow("the file the program opened") << false << QByteArray("geheim");
    // Another file put in its place (a backup restored), with a salt of its
    // own; the write's connection opened anew on it.
    QTest::newRow("a file restored in its place") << true << QByteArray("geheim");
    // The reading does not open, as before; the write goes on meanwhile.
    QTest::newRow("a wrong key") << false << QByteArray("falsch");
}

void TestSqlConnection::writeMeetsAReadingWhileItOpens()
{
    QFETCH(bool, restored);
    QFETCH(QByteArray, readersKey);
    const SlowKeyDerivation slow;
    const QString path = m_dir.filePath(QStringLiteral("offen.sdb"));
    const auto make = [](const QString& file, int value) {
        QFile::remove(file);
        SqlConnection db;
        return db.open(file, "geheim", true)
            && db.exec(QStringLiteral("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (%1)").arg(value));
    };
    QVERIFY(make(path, 1));
    SqlConnection writer;
    QVERIFY(writer.open(path, "geheim"));
    if (restored) {
        const QString other = m_dir.filePath(QStringLiteral("anderes.sdb"));
        QVERIFY(make(other, 2));
        writer.close();
        QVERIFY(QFile::remove(path) && QFile::copy(other, path));
        QVERIFY(writer.open(path, "geheim"));
    }

    // A reading of the program holds the file at the first lock its opening
    // takes, until the write waits for it.
    std::atomic<bool> holding {false};
    std::atomic<bool> written {false};
    FaultVfs::Faults faults;
    faults.pathPart = QStringLiteral("offen.sdb");
    faults.lockTaken = [&](int level) {
        lockHeld = std::max(lockHeld, level);
        if (!OwnLocks::onReadingThread() || holding.exchange(true))
            return;
        while (!written && !OwnLocks::writeWaits())
            std::this_thread::yield();
    };
    faults.lockLetGo = [](int level) { lockHeld = level; };
    derivedUnderLock = 0;
    const FaultVfs layer(faults);
    bool opened = false;
    int code = 0;
    QString value;
    const std::atomic<bool> stop {false};
    std::thread reader([&] {
        const SqlConnection::OwnReading reading(stop);
        SqlConnection db;
        opened = db.openReadOnly(path, readersKey);
        code = db.errorCode();
        while (!written)
            std::this_thread::yield();
        SqlStatement st = db.prepare(QStringLiteral("SELECT group_concat(a) FROM t"));
        if (st.next())
            value = st.text(0);
    });
    QTRY_VERIFY_WITH_TIMEOUT(holding, 120000);
    const bool ok = writer.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    written = true;
    reader.join();
    QVERIFY2(ok, qPrintable(writer.errorMessage()));
    QCOMPARE(opened, readersKey == "geheim");
    if (opened)
        QCOMPARE(value, restored ? QStringLiteral("2,3") : QStringLiteral("1,3"));
    else
        QCOMPARE(code, 26);
    // No opening that opens derives its key while it holds the file. A wrong
    // passphrase is tried once more as the library derives it, under the
    // lock: the one such derivation, which the watch above sees.
    QCOMPARE(derivedUnderLock.load(), opened ? 0 : 1);
}

void TestSqlConnection::boundParametersKeepQuotes()
{
    SqlConnection db;
    QVERIFY(db.open(m_dir.filePath(QStringLiteral("bind.sdb")), "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, x REAL)")));
    SqlStatement ins = db.prepare(QStringLiteral("INSERT INTO t (name, n, x) VALUES (?, ?, :x)"));
    QVERIFY(ins.isValid());
    QCOMPARE(ins.parameterCount(), 3);
    const QString evil = QStringLiteral("O'Brien'); DROP TABLE t; --");
    QVERIFY(ins.bind(1, evil));
    QVERIFY(ins.bind(2, 42));
    QVERIFY(ins.bind(QStringLiteral(":x"), QVariant(2.5)));
    QVERIFY(ins.exec());
    QCOMPARE(db.lastInsertId(), 1);
    QCOMPARE(db.changes(), 1);

    SqlStatement sel = db.prepare(QStringLiteral("SELECT name, n, x, NULL FROM t WHERE name = ?"));
    QVERIFY(sel.bind(1, evil));
    QVERIFY(sel.next());
    QCOMPARE(sel.text(0), evil);
    QCOMPARE(sel.int64(1), 42);
    QCOMPARE(sel.real(2), 2.5);
    QVERIFY(sel.isNull(3));
    QCOMPARE(sel.columnName(1), QStringLiteral("n"));
    QVERIFY(!sel.next());
    QCOMPARE(sel.lastStep(), SqlStatement::Step::Done);
}

void TestSqlConnection::transactionRollsBackUnlessCommitted()
{
    SqlConnection db;
    QVERIFY(db.open(m_dir.filePath(QStringLiteral("tx.sdb")), "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
    QVERIFY(!db.inTransaction());
    QVERIFY(!db.rollback()); // nothing to roll back, and no second error
    {
        SqlTransaction tx(db);
        QVERIFY(tx.isActive());
        QVERIFY(db.inTransaction());
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    }
    QVERIFY(!db.inTransaction());
    {
        SqlTransaction tx(db);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
        QVERIFY(tx.commit());
    }
    SqlStatement st = db.prepare(QStringLiteral("SELECT group_concat(a) FROM t"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("2"));
}

void TestSqlConnection::heldFileKeepsAnotherProgramOut()
{
    const QString path = m_dir.filePath(QStringLiteral("gehalten.sdb"));
    SqlConnection db;
    QVERIFY(db.open(path, "k", true));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
    {
        // Another program reads: nothing is taken, its lock is told.
        OtherProgram reader(path, "k");
        QVERIFY(reader.read());
        QVERIFY(!db.holdFile());
        QCOMPARE(db.errorCode(), SQLITE_BUSY);
        QVERIFY(!db.holdsFile());
    }
    QVERIFY(db.holdFile());
    QVERIFY(db.holdsFile());
    // Between the transactions of its own, another program begins no read.
    for (int i = 1; i <= 2; ++i) {
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i)));
        OtherProgram reader(path, "k");
        QVERIFY(!reader.read());
    }
    // Let go of at once, with no journal left beside the file.
    db.letGoOfFile();
    QVERIFY(!db.holdsFile());
    OtherProgram reader(path, "k");
    QVERIFY(reader.read());
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    QCOMPARE(scalar(db, QStringLiteral("SELECT group_concat(a) FROM t")), QStringLiteral("1,2"));
}

void TestSqlConnection::badSqlReportsError()
{
    SqlConnection db;
    QVERIFY(db.open(m_dir.filePath(QStringLiteral("err.sdb")), "k", true));
    QVERIFY(!db.exec(QStringLiteral("SELECT * FROM fehlt")));
    QCOMPARE(db.errorCode(), 1);
    QVERIFY(db.errorMessage().contains(QStringLiteral("fehlt")));
    QVERIFY(!db.prepare(QStringLiteral("SELEKT 1")).isValid());

    SqlConnection missing;
    QVERIFY(!missing.open(m_dir.filePath(QStringLiteral("nicht/da.sdb")), "k", true));
    QVERIFY(missing.errorCode() != 0);
}

void TestSqlConnection::writesAreCounted()
{
    SqlConnection db;
    QVERIFY(db.open(m_dir.filePath(QStringLiteral("writes.sdb")), "k", true));
    QCOMPARE(db.writeCount(), 0u);
    // Each row: a statement or transaction, and the count it adds.
    const QList<QPair<QStringList, quint64>> steps {
        {{QStringLiteral("CREATE TABLE t (a INTEGER)")}, 1},
        {{QStringLiteral("SELECT count(*) FROM t")}, 0},
        {{QStringLiteral("INSERT INTO t VALUES (1)")}, 1},
        {{QStringLiteral("BEGIN"), QStringLiteral("INSERT INTO t VALUES (2)"),
             QStringLiteral("INSERT INTO t VALUES (3)"), QStringLiteral("COMMIT")},
            1},
        {{QStringLiteral("BEGIN"), QStringLiteral("INSERT INTO t VALUES (4)"), QStringLiteral("ROLLBACK")}, 0},
        {{QStringLiteral("BEGIN"), QStringLiteral("COMMIT")}, 0},
        // A writing statement counts even when it met no row: the count errs
        // towards one check too many at the quit, never one too few.
        {{QStringLiteral("UPDATE t SET a = a WHERE a = 99")}, 1},
        {{QStringLiteral("CREATE INDEX ia ON t (a)")}, 1},
    };
    quint64 expected = 0;
    for (const auto& [sql, adds] : steps) {
        for (const QString& statement : sql)
            QVERIFY2(db.exec(statement), qPrintable(statement));
        expected += adds;
        QVERIFY2(db.writeCount() == expected, qPrintable(sql.join(QLatin1Char(';'))));
    }
    // The count moves with the connection; a new open starts again.
    SqlConnection moved = std::move(db);
    QCOMPARE(moved.writeCount(), expected);
    QVERIFY(moved.exec(QStringLiteral("DELETE FROM t")));
    QCOMPARE(moved.writeCount(), expected + 1);
    QVERIFY(moved.open(m_dir.filePath(QStringLiteral("writes.sdb")), "k"));
    QCOMPARE(moved.writeCount(), 0u);
}

void TestSqlConnection::readOnlyOpenWritesNothing()
{
    const QString path = m_dir.filePath(QStringLiteral("lesen.sdb"));
    {
        SqlConnection db;
        QVERIFY(db.open(path, "k", true));
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (7)")));
    }
    SqlConnection db;
    QVERIFY(!db.openReadOnly(path, "falsch"));
    QVERIFY(db.openReadOnly(path, "k"));
    QVERIFY(db.isReadOnly());
    SqlStatement st = db.prepare(QStringLiteral("SELECT a FROM t"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("7"));
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO t VALUES (8)")));
    QCOMPARE(db.errorCode(), 8); // SQLITE_READONLY
    QCOMPARE(db.writeCount(), 0u);
}

QTEST_GUILESS_MAIN(TestSqlConnection)
#include "tst_sqlconnection.moc"
