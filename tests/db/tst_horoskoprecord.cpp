#include "DbTestSupport.h"

#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/HoroskopRecord.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList entry(const QString& vorName, const QString& kommentar)
{
    QStringList e(23);
    e[EingField::Art] = QStringLiteral("13");
    e[EingField::VorName] = vorName;
    e[EingField::NachName] = QStringLiteral("O'Hara");
    e[EingField::GebDatum] = QStringLiteral("01.02.1960");
    e[EingField::GebZeit] = QStringLiteral("12:30:00");
    e[EingField::OrtName] = QStringLiteral("L'Aquila");
    e[EingField::OrtBreite] = QStringLiteral("42.21.00  N");
    e[EingField::UTDatum] = QStringLiteral("nicht gespeichert");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00  O");
    e[EingField::Land] = QStringLiteral("IT");
    e[EingField::ZZ] = QStringLiteral("CET -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::JulDatum] = QStringLiteral("2436966,0208333");
    e[EingField::Quelle] = QStringLiteral("Europe/Rome");
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::Kommentar] = kommentar;
    return e;
}

}

class TestHoroskopRecord : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void numberPatterns_data();
    void numberPatterns();
    void newNumberAddsOverwriteKeepsId();
    void sharedNumberOverwritesBoth();
    void failedWriteRollsBack();
    void saveFromChartState();
    void readOnlyDatabaseRefusesTheSave();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
    int m_n = 0;
    Datenbank::HoroskopRow row(qint64 nr, const QString& vorName, const QString& kommentar = QString())
    {
        std::array<double, 6> cusps {5.25, 0, 123.456789, 359.999999, 90, 180.5};
        std::array<double, 11> bodies {17.5, 0.00000004, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::array<QString, 11> marks {"R", " ", "D", " ", " ", " ", " ", " ", " ", " ", " "};
        return Datenbank::makeHoroskopRow(nr, entry(vorName, kommentar), cusps, bodies, marks, 520);
    }
};

void TestHoroskopRecord::init()
{
    MessageSink::Recorder quiet;
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("h%1.sdb").arg(++m_n)));
    QVERIFY(m_db.isOpen());
}

void TestHoroskopRecord::cleanup()
{
    m_db.close();
    Datenbank::DuvirOV().close();
}

void TestHoroskopRecord::numberPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("cusp");
    QTest::addColumn<QString>("body");
    QTest::newRow("5.25") << 5.25 << "005,25"
                          << "005,25R";
    QTest::newRow("zero") << 0.0 << "000,0"
                          << "000,0R";
    QTest::newRow("123.456789") << 123.456789 << "123,45679"
                                << "123,456789R";
    QTest::newRow("359.999999 rounds up") << 359.999999 << "360,0"
                                          << "359,999999R";
    QTest::newRow("0.00000004") << 0.00000004 << "000,0"
                                << "000,0R";
    QTest::newRow("17.5") << 17.5 << "017,5"
                          << "017,5R";
}

void TestHoroskopRecord::numberPatterns()
{
    QFETCH(double, value);
    QFETCH(QString, cusp);
    QFETCH(QString, body);
    QCOMPARE(Datenbank::formatCusp(value), cusp);
    QCOMPARE(Datenbank::formatBody(value, QStringLiteral("R")), body);
}

void TestHoroskopRecord::newNumberAddsOverwriteKeepsId()
{
    MessageSink::Recorder rec;
    const QString comment = QStringLiteral("Zeile 1 mit 'Zitat'\nZeile 2; DROP TABLE Horoskope; --");
    QVERIFY(Datenbank::writeHoroskopRow(m_db, 12, row(12, QStringLiteral("Anna"), comment)));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT * FROM Horoskope")),
        QStringList {
            QStringLiteral("1|12|Anna|O'Hara|01.02.1960|12:30:00|L'Aquila|42.21.00  N|013.24.00  O|IT|CET -1|0|Radix|"
                           "005,25|000,0|123,45679|360,0|090,0|180,5|017,5R|000,0 |001,0D|002,0 |003,0 |004,0 |005,0 |"
                           "006,0 |007,0 |008,0 |009,0 |13|Europe/Rome|2436966,0208333|")
            + comment + QStringLiteral("|\u00b6|520")});

    QVERIFY(Datenbank::writeHoroskopRow(m_db, 12, row(12, QStringLiteral("Berta"))));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, HRecNr, VorName, Kommentar FROM Horoskope")),
        QStringList {QStringLiteral("1|12|Berta|")});
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT typeof(HRecNr) || typeof(Flags) FROM Horoskope")),
        QStringLiteral("integerinteger"));
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(!m_db.inTransaction());
}

void TestHoroskopRecord::sharedNumberOverwritesBoth()
{
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName) VALUES (7, 'a'), (7, 'b'), (8, 'c')")));
    QVERIFY(Datenbank::writeHoroskopRow(m_db, 7, row(7, QStringLiteral("neu"))));
    QCOMPARE(rows(m_db, QStringLiteral("SELECT ID, HRecNr, VorName FROM Horoskope ORDER BY ID")),
        (QStringList {"1|7|neu", "2|7|neu", "3|8|c"}));
}

void TestHoroskopRecord::failedWriteRollsBack()
{
    MessageSink::Recorder rec;
    QVERIFY(m_db.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON Horoskope BEGIN SELECT RAISE(ABORT, "
                                     "'nein'); END")));
    QVERIFY(!Datenbank::writeHoroskopRow(m_db, 3, row(3, QStringLiteral("Anna"))));
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Record konnte nicht geschrieben werden.")});
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT count(*) FROM Horoskope")), QStringLiteral("0"));
}

void TestHoroskopRecord::saveFromChartState()
{
    resetChartState();
    ChartState& s = m1();
    const QStringList e = entry(QStringLiteral("Clara"), QString());
    for (int i = 0; i < 23; ++i)
        s.entry.Eing[size_t(i)] = e.at(i);
    s.entry.Flg_Jul = true;
    s.tables.ephIndex = 3;
    s.entry.HTypNr = 4;
    s.chart.Hs[0] = 10.5;
    s.chart.pl[10] = 200.125;
    s.chart.plr[10] = QStringLiteral("R");
    Datenbank::DuvirOV() = std::move(m_db);

    QVERIFY(Datenbank::SaveHorRecord1(5));
    const qint64 expectedFlags = 1 | (1 << 5) | (1 << 10);
    QCOMPARE(s.entry.HFlags, expectedFlags);
    QVERIFY(s.windows.Flg_DoBkup);
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT HRecNr, VorName, Hs1, Mk, Flags FROM Horoskope")),
        QStringList {QStringLiteral("5|Clara|010,5|200,125R|%1").arg(expectedFlags)});
}

void TestHoroskopRecord::readOnlyDatabaseRefusesTheSave()
{
    resetChartState();
    const QString file = m_db.fileName();
    m_db.close();
    QVERIFY(Datenbank::DuvirOV().openReadOnly(file, Datenbank::fileKey()));
    MessageSink::Recorder rec;
    QVERIFY(!Datenbank::SaveHorRecord1(5));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Record konnte nicht geschrieben werden.")));
    QVERIFY(rec.shown.first().contains(
        QStringLiteral("%1 ist nur zum Lesen geöffnet").arg(QDir::toNativeSeparators(file))));
    // Nothing was saved, so no backup is due.
    QVERIFY(!m1().windows.Flg_DoBkup);
}

QTEST_GUILESS_MAIN(TestHoroskopRecord)
#include "tst_horoskoprecord.moc"
