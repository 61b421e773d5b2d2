// Imports the shipped reference data files into a new database, as the table
// editor does, and reads them back by column position.

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/TableImport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kResourceDir = QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/");

QStringList fileLines(const QString& name)
{
    QFile file(kResourceDir + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every row of the table in ID order, its columns after ID joined by TAB:
// the form of a line of the table text file.
QStringList tableLines(SqlConnection& db, const QString& table)
{
    QStringList out;
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    while (st.next()) {
        QStringList cells;
        for (int c = 1; c < st.columnCount(); ++c)
            cells << st.text(c);
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

} // namespace

class TestRefDataImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void importIntoNewDatabase_data();
    void importIntoNewDatabase();
    void germanyByColumnPosition();

private:
    SqlConnection newDatabase(const QString& name);

    QTemporaryDir m_dir;
};

void TestRefDataImport::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Datenbank::setFileKey(Datenbank::defaultFileKey());
}

SqlConnection TestRefDataImport::newDatabase(const QString& name)
{
    MessageSink::Recorder rec;
    return Datenbank::ConnectToDatabase(m_dir.filePath(name + QStringLiteral(".sdb")));
}

void TestRefDataImport::importIntoNewDatabase_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");

    QTest::newRow("Laender") << "Laender.txt"
                             << "Laender";
    QTest::newRow("ZeitZonen") << "ZeitZonen.txt"
                               << "ZeitZonen";
    QTest::newRow("TimeZones") << "TimeZonesX.txt"
                               << "TimeZones";
    QTest::newRow("Orte") << "Orte5000.txt"
                          << "Orte";
}

// Every record arrives, and every value reads back as the file holds it
// (leading zeros of admin codes, signs and commas of hours, empty fields).
void TestRefDataImport::importIntoNewDatabase()
{
    QFETCH(QString, file);
    QFETCH(QString, table);

    SqlConnection db = newDatabase(table);
    QVERIFY(db.isOpen());
    QVERIFY(tableLines(db, table).isEmpty());

    const QStringList lines = fileLines(file);
    QVERIFY(!lines.isEmpty());

    MessageSink::Recorder rec;
    const Datenbank::ImportResult result = Datenbank::ImportTxt2Table(db, kResourceDir + file, table);
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(result.records, lines.size());
    QVERIFY(!result.unterminatedLastRecord);

    const QStringList stored = tableLines(db, table);
    QCOMPARE(stored.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(stored[i], lines[i]);
}

// The country row as the birth-data window reads it: column 2 Land, 3 L_Iso,
// 4 L_Kfz, 5 Zeitzone, 6 UTC, 7 tzName, 8 LMT_bis.
void TestRefDataImport::germanyByColumnPosition()
{
    SqlConnection db = newDatabase(QStringLiteral("laender"));
    QVERIFY(db.isOpen());
    {
        MessageSink::Recorder rec;
        const auto result
            = Datenbank::ImportTxt2Table(db, kResourceDir + QStringLiteral("Laender.txt"), QStringLiteral("Laender"));
        QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    }
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM Laender WHERE L_Iso = ?1 ORDER BY ID"));
    QVERIFY(st.bind(1, QStringLiteral("DE")));
    QVERIFY(st.next());
    QCOMPARE(st.columnCount(), 8);
    QCOMPARE(st.text(1), QStringLiteral("Deutschland"));
    QCOMPARE(st.text(2), QStringLiteral("DE"));
    QCOMPARE(st.text(3), QString());
    QCOMPARE(st.text(4), QStringLiteral("CET"));
    QCOMPARE(st.text(5), QStringLiteral("-1"));
    QCOMPARE(st.text(6), QStringLiteral("Europe/Berlin"));
    QCOMPARE(st.text(7), QStringLiteral("31.03.1893"));
    QVERIFY(!st.next());
}

QTEST_GUILESS_MAIN(TestRefDataImport)
#include "tst_refdata_import.moc"
