// The sort rules of lists over Horoskope: each rule both ways round, and the
// list model sorting whole columns with them.

#include "db/HoroskopSort.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"
#include "support/CellText.h"

#include <QTemporaryDir>
#include <QTest>

class TestHoroskopSort : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cellRules_data();
    void cellRules();
    void columnsWithoutRuleAreLeftOpen();
    void listComparatorSortsEveryColumn_data();
    void listComparatorSortsEveryColumn();
    void tiesKeepTheirRows();

private:
    QTemporaryDir m_dir;
    // Only runs the selects that give the model its rows.
    SqlConnection m_db;
};

void TestHoroskopSort::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_db.open(m_dir.filePath(QStringLiteral("sort.sdb")), QByteArrayLiteral("k"), true));
}

namespace {

// Reduces a comparison to -1, 0 or 1, since only its sign is checked.
int signOf(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}

void TestHoroskopSort::cellRules_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    // Column 1 compares as whole numbers; text order would put 10000 before 999.
    QTest::newRow("HRecNr: whole number, not text") << 1 << "999"
                                                    << "10000" << -1;
    QTest::newRow("HRecNr: equal both ways") << 1 << "12"
                                             << "12" << 0;
    QTest::newRow("HRecNr: fraction cut") << 1 << "12.9"
                                          << "12" << 0;
    QTest::newRow("HRecNr: empty reads 0") << 1 << ""
                                           << "0" << 0;
    QTest::newRow("ID: numbers") << 0 << "9"
                                 << "10" << -1;
    // Negative years are BC, so -0500 comes before -0100.
    QTest::newRow("date: BC years by sign") << 4 << "01.01.-0500"
                                            << "01.01.-0100" << -1;
    QTest::newRow("date: month within BC year") << 4 << "01.01.-0044"
                                                << "15.03.-0044" << -1;
    // A jul or greg suffix is ignored, so 12.03.1500 jul sorts between the 11th and the 13th.
    QTest::newRow("date: jul ignored, before") << 4 << "11.03.1500"
                                               << "12.03.1500 jul" << -1;
    QTest::newRow("date: jul ignored, after") << 4 << "12.03.1500 jul"
                                              << "13.03.1500" << -1;
    QTest::newRow("date: greg ignored") << 4 << "12.03.1600 greg"
                                        << "12.03.1600" << 0;
    QTest::newRow("date: unpadded day and month") << 4 << "1.2.1950"
                                                  << "24.12.1950" << -1;
    QTest::newRow("date: unpadded equals padded") << 4 << "1.2.1950"
                                                  << "01.02.1950" << 0;
    // Text that is no date sorts before even the earliest BC date.
    QTest::newRow("date: no date sorts first") << 4 << "unbekannt"
                                               << "01.01.-3000" << -1;
    // Umlauts sort beside their base letter: ü read as u puts Müller before Mutter, and Ö read as
    // O, with h after f, puts Öhringen after Offenburg.
    QTest::newRow("name: umlaut beside base letter") << 3 << "Müller"
                                                     << "Mutter" << -1;
    QTest::newRow("name: first name column") << 2 << "Anna"
                                             << "Berta" << -1;
    QTest::newRow("name: place column") << 6 << "Öhringen"
                                        << "Offenburg" << 1;
}

void TestHoroskopSort::cellRules()
{
    QFETCH(int, column);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // Each pair is compared both ways round to check that the rule gives opposite signs.
    const std::optional<int> forward = HoroskopSort::compareCells(column, a, b);
    const std::optional<int> backward = HoroskopSort::compareCells(column, b, a);
    QVERIFY(forward && backward);
    QCOMPARE(signOf(*forward), sign);
    QCOMPARE(signOf(*backward), -sign);
}

void TestHoroskopSort::columnsWithoutRuleAreLeftOpen()
{
    // For these columns compareCells gives no value at all, even for 1 against 2.
    for (int column : {5, 7, 12, 13, 29, 33, 35})
        QVERIFY2(!HoroskopSort::compareCells(column, QStringLiteral("1"), QStringLiteral("2")),
            qPrintable(QString::number(column)));
}

void TestHoroskopSort::listComparatorSortsEveryColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("GebDatum") << 4
                              << QStringList {"24.12.1950", "1.2.1950", "15.03.-0044", "01.01.-0044", "12.03.1500 jul"}
                              << QStringList {"01.01.-0044", "15.03.-0044", "12.03.1500 jul", "1.2.1950", "24.12.1950"};
    QTest::newRow("HRecNr") << 1 << QStringList {"10000", "999", "2346", "12345"}
                            << QStringList {"999", "2346", "10000", "12345"};
    // Stored positions carry a comma and a motion mark.
    QTest::newRow("Sa body column") << 25 << QStringList {"123,456789R", "005,5", "045,25 "}
                                    << QStringList {"005,5", "045,25 ", "123,456789R"};
    // Ämter before Buch shows the collation at work; by code point, Ä would come after Z.
    QTest::newRow("Quelle text column") << 31 << QStringList {"Zeitung", "Ämter", "Buch"}
                                        << QStringList {"Ämter", "Buch", "Zeitung"};
}

void TestHoroskopSort::listComparatorSortsEveryColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    SqlTableModel model(nullptr, &m_db);
    QStringList selects;
    QVariantList params;
    // Each cell becomes a one-row select of its position and its text, so column 0 keeps the first
    // order and column 1 holds the cell.
    for (const QString& cell : cells) {
        selects << QStringLiteral("SELECT ? AS c, ? AS v");
        params << QVariant(int(params.size())) << cell;
    }
    QVERIFY(model.select(selects.join(QStringLiteral(" UNION ALL ")), params));
    // The cell goes into the tested column; the rest stays empty.
    const auto comparator = HoroskopSort::listComparator();
    // The model asks by its own column 1; the lambda passes the comparator the column under test
    // instead.
    model.setComparator([&](const QString& a, const QString& b, int) { return comparator(a, b, column); });
    model.sort(1);
    QStringList got;
    for (int r = 0; r < model.rowCount(); ++r)
        got << cellText(model, r, 1);
    QCOMPARE(got, sorted);
}

void TestHoroskopSort::tiesKeepTheirRows()
{
    // 1000 rows holding only five different record numbers: each group keeps
    // its rows in their first order, whatever the sort had to compare.
    SqlTableModel model(nullptr, &m_db);
    // 7919 % 5 is 4, so i = 0, 1, 2, 3, 4 give 0, 40, 30, 20, 10, and the cycle repeats: 200 rows
    // for each value.
    QVERIFY(model.select(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)"
                                        " SELECT i, (i * 7919 % 5) * 10 FROM n")));
    QCOMPARE(model.rowCount(), 1000);
    model.setComparator(HoroskopSort::listComparator());
    model.sort(1);
    // Values must never fall, and rows with equal values must keep column 0 rising, which shows
    // the sort is stable.
    for (int r = 1; r < model.rowCount(); ++r) {
        const qint64 before = cellText(model, r - 1, 1).toLongLong();
        const qint64 now = cellText(model, r, 1).toLongLong();
        QVERIFY(before <= now);
        if (before == now)
            QVERIFY(cellText(model, r - 1, 0).toInt() < cellText(model, r, 0).toInt());
    }
}

QTEST_GUILESS_MAIN(TestHoroskopSort)
#include "tst_horoskopsort.moc"
