/*
 * Tests the group-fate lookups against a database file created once in a temporary folder and
 * opened with a key. initTestCase builds the GS and GSP tables with invented rows, and every later
 * slot reads them over the same shared connection. The holegs and holegspTxt slots are data-driven
 * over that table content. setGSPs checks the combined texts, first through a SqlGroupFateSource
 * and then through the source installed in the chart services, and resets those services at the
 * end. closedDatabase checks the fallback values for an unopened connection and for a null source.
 */
#include "app/SqlGroupFateSource.h"
#include "db/SqlConnection.h"
#include "engine/ChartEngine.h"
#include "engine/GroupFate.h"

#include <QTemporaryDir>
#include <QTest>

class TestGroupFate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holegs_data();
    void holegs();
    void holegspTxt_data();
    void holegspTxt();
    void setGSPs();
    void closedDatabase();

private:
    // Declared before m_db, so the connection is destroyed before the folder holding its file.
    QTemporaryDir m_dir;
    SqlConnection m_db;
};

void TestGroupFate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A failing check in initTestCase stops the whole test case, so no slot runs against a missing
    // database.
    QVERIFY(m_db.open(m_dir.filePath(QStringLiteral("gf.sdb")), QByteArray("test-key"), true));
    // GSPGrad holds degrees as text, mostly with a decimal comma, once with a point and once with
    // no leading digit (',2'), so lookups must read all three forms.
    QVERIFY(m_db.exec(QStringLiteral(
        "CREATE TABLE GS ( ID Integer NOT NULL PRIMARY KEY, GSDat VarChar, GSHex VarChar, GS VarChar, GSLand VarChar );"
        "CREATE TABLE GSP ( ID Integer NOT NULL PRIMARY KEY, GSPGrad VarChar, GSPTKG VarChar, GSPHex VarChar, "
        "GSP VarChar, GSPText VarChar );")));
    // Invented rows.
    QVERIFY(m_db.exec(QStringLiteral("INSERT INTO GS VALUES (1, 'Tag 09/01', '1A', 'first', 'Testland XX');"
                                     "INSERT INTO GS VALUES (2, 'Tag 09/01', '2B', 'second', 'Testland XX');"
                                     "INSERT INTO GS VALUES (3, 'Tag 10/01', '3C', 'other day', 'Testland XX');"
                                     "INSERT INTO GS VALUES (4, 'Tag 09/01', '4D', 'percent', 'Land 5%');"
                                     "INSERT INTO GSP VALUES (1, '99,8', 'Tk A', '11', 'g998', 'Text 99,8');"
                                     "INSERT INTO GSP VALUES (2, '100,0', 'Tk B', '12', 'g1000', 'Text 100,0');"
                                     "INSERT INTO GSP VALUES (3, '150,3', 'Tk C', '13', 'g1503', 'Text 150,3');"
                                     "INSERT INTO GSP VALUES (4, '200.5', 'Tk D', '14', 'g2005', 'Text 200.5');"
                                     "INSERT INTO GSP VALUES (5, ',2', 'Tk E', '15', 'g02', 'Text ,2');")));
}

void TestGroupFate::holegs_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("glyphs");
    // Two rows match day 09/01 and country XX; the expected 'first' is the row with the lower ID.
    QTest::newRow("first of two rows") << "09.01.1950"
                                       << "XX"
                                       << "first";
    QTest::newRow("blanks around country") << "09.01.1950"
                                           << "  XX "
                                           << "first";
    // Only day and month decide the row, so a year 1500 date marked Julian still finds 'Tag
    // 09/01'.
    QTest::newRow("Julian date") << "09.01.1500 jul"
                                 << "XX"
                                 << "first";
    QTest::newRow("other day") << "10.01.1950"
                               << "XX"
                               << "other day";
    // With no matching row holegs gives a single blank, while holegspTxt gives an empty string.
    QTest::newRow("no row") << "11.01.1950"
                            << "XX"
                            << " ";
    QTest::newRow("other country") << "09.01.1950"
                                   << "YY"
                                   << " ";
    // Country texts are data, not patterns: "_" and "%" match only themselves.
    QTest::newRow("wildcard country") << "09.01.1950"
                                      << "_X"
                                      << " ";
    // The country is found within GSLand ('XX' in 'Testland XX'), so '5%' must still find 'Land
    // 5%'.
    QTest::newRow("literal percent") << "09.01.1950"
                                     << "5%"
                                     << "percent";
    // A quote in the country must not break the lookup; no row contains it, so the blank comes
    // back.
    QTest::newRow("quote in country") << "09.01.1950"
                                      << "X'X"
                                      << " ";
}

void TestGroupFate::holegs()
{
    QFETCH(QString, date);
    QFETCH(QString, country);
    QFETCH(QString, glyphs);
    QCOMPARE(SqlGroupFateSource::holegs(m_db, date, country), glyphs);
}

void TestGroupFate::holegspTxt_data()
{
    QTest::addColumn<double>("degree");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Rows at degree - 0.2 and at the degree: the lower one comes first.
    QTest::newRow("lower row first") << 100.0 << 5 << "g998";
    // The sum need not equal 150.0 exactly; the 150.3 row, 0.3 above it, is still found.
    QTest::newRow("row 0.3 above") << 149.99 + 0.01 << 3 << "Tk C";
    QTest::newRow("text column") << 100.2 << 6 << "Text 100,0";
    QTest::newRow("stored with a point") << 200.5 << 5 << "g2005";
    QTest::newRow("below one degree") << 0.2 << 5 << "g02";
    QTest::newRow("gap") << 50.0 << 5 << "";
    QTest::newRow("no such column") << 100.0 << 7 << "";
}

void TestGroupFate::holegspTxt()
{
    QFETCH(double, degree);
    QFETCH(int, column);
    QFETCH(QString, text);
    QCOMPARE(SqlGroupFateSource::holegspTxt(m_db, degree, column), text);
}

void TestGroupFate::setGSPs()
{
    // pl[0] = 150.1 leads to 'g1503', hs[0] = 200.4 to 'g2005', and hs[9] = 99.9 to 'g998', the
    // lower of the 99.8 and 100.0 rows.
    std::array<double, 12> pl {};
    pl[0] = 150.1;
    std::array<double, 18> hs {};
    hs[0] = 200.4;
    hs[9] = 99.9;
    EingRecord e;
    e[EingField::GebDatum] = QStringLiteral("10.01.1977");
    e[EingField::Land] = QStringLiteral("XX");
    SqlGroupFateSource source(&m_db);
    const GroupFateTexts t = GroupFate::SetGSPs(source, pl, hs, e);
    QCOMPARE(t.SoGSP, QStringLiteral("g1503"));
    QCOMPARE(t.ACGSP, QStringLiteral("g2005"));
    QCOMPARE(t.MCGSP, QStringLiteral("g998"));
    QCOMPARE(t.GS, QStringLiteral("other day"));

    // The chart computation reads the source installed in the chart services;
    // without one the texts are those of empty tables.
    const GroupFateTexts none = GroupFate::SetGSPs(ChartEngine::groupFate(), pl, hs, e);
    QCOMPARE(none.SoGSP, QString());
    QCOMPARE(none.GS, QStringLiteral(" "));
    ChartServices services;
    services.groupFate = &source;
    ChartEngine::setServices(services);
    QCOMPARE(GroupFate::SetGSPs(ChartEngine::groupFate(), pl, hs, e).GS, QStringLiteral("other day"));
    // services points at the local source, so the default services must be restored before it goes
    // out of scope.
    ChartEngine::setServices(ChartServices());
}

void TestGroupFate::closedDatabase()
{
    // A default-constructed connection was never opened.
    SqlConnection closed;
    QCOMPARE(
        SqlGroupFateSource::holegs(closed, QStringLiteral("09.01.1950"), QStringLiteral("XX")), QStringLiteral(" "));
    QCOMPARE(SqlGroupFateSource::holegspTxt(closed, 100.0, 5), QString());
    SqlGroupFateSource none(nullptr);
    QCOMPARE(none.holegs(QStringLiteral("09.01.1950"), QStringLiteral("XX")), QStringLiteral(" "));
    QCOMPARE(none.lookup(100.0, 5), QString());
}

QTEST_GUILESS_MAIN(TestGroupFate)
#include "tst_groupfate.moc"
