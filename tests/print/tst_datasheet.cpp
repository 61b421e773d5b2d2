/*
 * Tests the text and layout the data sheet produces: delta-T formatting, the four tables built
 * from a chart state, the motion marks on planet rows, and how the stored monospaced font name
 * maps to the face used for drawing. Each test starts from a reset chart state. It writes only the
 * fields it checks before calling DataSheet::tables, so every other value keeps its reset default.
 */
#include "chart/render/ChartFonts.h"
#include "core/ChartState.h"
#include "print/DataSheet.h"

#include <QTest>

class TestDataSheet : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so chart-state values written by one test never
    // carry over into the next.
    void init() { resetChartState(); }
    void deltaT_data();
    void deltaT();
    void tablesFromChartState();
    void motionMarks_data();
    void motionMarks();
    void monospacedFontName();
};

void TestDataSheet::deltaT_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Seconds are zero-padded to at least three integer digits with five decimals, so 69.184 gives
    // 069.18400. Wider values such as 1234.5 keep all their digits, and a minus sign comes before
    // the padding.
    QTest::newRow("today") << 69.184 << "069.18400 sec";
    QTest::newRow("zero") << 0.0 << "000.00000 sec";
    QTest::newRow("four digits") << 1234.5 << "1234.50000 sec";
    QTest::newRow("negative") << -2.25 << "-002.25000 sec";
}

void TestDataSheet::deltaT()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(DataSheet::deltaTText(seconds), text);
}

void TestDataSheet::tablesFromChartState()
{
    ChartState& st = m1();
    st.entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    st.entry.Eing[EingField::OrtName] = QStringLiteral("Berlin");
    st.chart.Hs[0] = 360.0;
    st.chart.eklyptic = 23.4392911;
    st.chart.ramc = 75.5;
    st.tables.ephName = QStringList {"Moshier", "DE406", "DE422", "DE431"};
    // Index 3 selects the fourth name, DE431, which the first table shows as its seventh value.
    st.tables.ephIndex = 3;
    const auto t = DataSheet::tables(st);

    // Placement of the four tables, fonts and sizes.
    const QList<QList<int>> places {{12, 14, 150, 200, 14, 14, 7}, {350, 14, 100, 200, 14, 13, 6},
        {62, 170, 100, 200, 14, 13, 12}, {300, 170, 150, 200, 14, 13, 12}};
    // Each row of places holds x, y, label width, value width, label size, value size and row
    // count. Only the last two tables use the monospaced value font.
    for (int i = 0; i < 4; ++i) {
        const DataSheet::Table& table = t[size_t(i)];
        QCOMPARE((QList<int> {table.x, table.y, table.labelWidth, table.valueWidth, table.labelSize, table.valueSize,
                     int(table.values.size())}),
            places[i]);
        QCOMPARE(table.labels.size(), table.values.size());
        QCOMPARE(table.labelFont, QStringLiteral("System"));
        QCOMPARE(table.valueFont, i < 2 ? QStringLiteral("System") : QStringLiteral("Lucida Console"));
    }
    // Empty names give a single blank; the ephemeris by its index.
    QCOMPARE(t[0].values.at(0), QStringLiteral(" "));
    QCOMPARE(t[0].values.at(1), QStringLiteral("01.01.2000"));
    QCOMPARE(t[0].values.at(6), QStringLiteral("DE431"));
    QCOMPARE(t[1].values.at(0), QStringLiteral("Berlin"));
    // Obliquity without a sign, RAMC as a position.
    QVERIFY(!t[1].values.at(4).endsWith(QLatin1String("Wid")));
    QVERIFY(t[1].values.at(4).startsWith(QStringLiteral("23º26'")));
    QVERIFY(t[1].values.at(3).endsWith(QLatin1String(" Zwi")));
    // 360 reads as 0 of Aries; labels of one-digit houses have a blank first.
    QCOMPARE(t[3].values.at(0), QStringLiteral("00º00'00\" Wid"));
    QCOMPARE(t[3].labels.at(0), QStringLiteral(" 1.Haus: "));
    // With the leading blank, one-digit and two-digit house labels are both nine characters long.
    QCOMPARE(t[3].labels.at(11), QStringLiteral("12.Haus: "));
}

void TestDataSheet::motionMarks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("end");
    QTest::newRow("Sun: no mark") << 0 << "Wid";
    QTest::newRow("Moon retrograde") << 1 << "Wid R";
    QTest::newRow("Mercury blank mark") << 2 << "Wid  ";
    QTest::newRow("node: its own mark") << 10 << "Wid D";
    QTest::newRow("Lilith: no mark") << 11 << "Wid";
}

void TestDataSheet::motionMarks()
{
    QFETCH(int, row);
    QFETCH(QString, end);
    ChartState& st = m1();
    // Every mark starts as a blank, so only rows 0, 1 and 10 carry a letter. Row 2 shows that a
    // blank mark still adds a separator plus the blank, while rows 0 and 11 get no mark at all.
    st.chart.plr.fill(QStringLiteral(" "));
    st.chart.plr[0] = QStringLiteral("R"); // never shown
    st.chart.plr[1] = QStringLiteral("R");
    st.chart.plr[10] = QStringLiteral("D");
    const QString value = DataSheet::tables(st)[2].values.at(row);
    QVERIFY2(value.endsWith(end), qPrintable(value));
    // The expected length is the twelve-character position sample plus the tail, so a missing or
    // extra mark changes the size.
    QCOMPARE(value.size(), QStringLiteral("00º00'00,0\" ").size() + end.size());
}

void TestDataSheet::monospacedFontName()
{
    // The stored name stays; drawing uses the installed monospaced face.
    QCOMPARE(ChartFonts::family(m1().tables.MonoSpFont), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(m1().tables.MonoSpFont, QStringLiteral("Lucida Console"));
}

QTEST_APPLESS_MAIN(TestDataSheet)
#include "tst_datasheet.moc"
