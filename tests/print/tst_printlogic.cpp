/*
 * Tests the print helpers that need no windows. These are parsing leading integers and
 * '#'-separated preset entries, validating names and building entries, choosing the start row in a
 * preset list, mapping a canvas onto printer pixels, sizing a canvas from a scale, compositing a
 * page onto a white sheet, and ClickDetector's double-click timing. Each check calls a helper
 * directly or builds a fresh object, so the tests share no state.
 */
#include "print/PrintPlacement.h"
#include "print/PrintPresets.h"

#include <QTest>

class TestPrintLogic : public QObject {
    Q_OBJECT
private slots:
    void leadingNumbers_data();
    void leadingNumbers();
    void presetFields_data();
    void presetFields();
    void presetNames_data();
    void presetNames();
    void startRows_data();
    void startRows();
    void placementOnPaper();
    void canvasFromScale_data();
    void canvasFromScale();
    void sheetWithoutScaleStaysWhite();
    void doubleClick_data();
    void doubleClick();
};

void TestPrintLogic::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("whole");
    // leadingInt skips a leading blank, reads an optional sign and the digits up to the first
    // non-digit, and truncates toward zero. For example, "-0.9" gives 0, "250px" gives 250, and
    // text without digits gives 0.
    QTest::newRow("plain") << "62" << 62;
    QTest::newRow("comma") << "62,5" << 62;
    QTest::newRow("point") << "62.9" << 62;
    QTest::newRow("negative") << "-3.2" << -3;
    QTest::newRow("toward zero") << "-0.9" << 0;
    QTest::newRow("unit after") << "250px" << 250;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank first") << " 12" << 12;
    QTest::newRow("sign only") << "-" << 0;
    // Values beyond the int range clamp to 2147483647 instead of wrapping.
    QTest::newRow("huge") << "99999999999" << 2147483647;
}

void TestPrintLogic::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, whole);
    QCOMPARE(PrintPresets::leadingInt(text), whole);
}

void TestPrintLogic::presetFields_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields");
    // An entry splits at '#' into up to five fields: the name, then four texts. Fields missing
    // from the entry come back empty, and anything after the fifth is ignored.
    QTest::newRow("five") << "Hor komplett#0#10#15#62" << QStringList {"Hor komplett", "0", "10", "15", "62"};
    QTest::newRow("name only") << "Nur" << QStringList {"Nur", "", "", "", ""};
    QTest::newRow("sixth dropped") << "X#9#15.7#-3.2#70#extra" << QStringList {"X", "9", "15.7", "-3.2", "70"};
    QTest::newRow("empty name") << "#1#2#3#4" << QStringList {"", "1", "2", "3", "4"};
}

void TestPrintLogic::presetFields()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(PrintPresets::field(entry, n), fields.at(n - 1));
    // The list row shows only the first field, the name.
    QCOMPARE(PrintPresets::rowText(entry), fields.first());
}

void TestPrintLogic::presetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Hor komplett" << true;
    QTest::newRow("empty") << "" << true;
    // '#' would split a name into extra fields, and tabs or line ends are rejected too. The '%'
    // case below shows that entry inserts both the name and the fifth field literally, without
    // substituting their %-markers.
    QTest::newRow("hash") << "A#B" << false;
    QTest::newRow("tab") << "A\tB" << false;
    QTest::newRow("line end") << "A\rB" << false;
    QTest::newRow("percent sign") << "Hor %2 %1" << true;
}

// A name the list can keep comes back from the entry written with it.
void TestPrintLogic::presetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(PrintPresets::isValidName(name), valid);
    if (valid) {
        // Field 3 must keep the negative number with its sign, and field 5 the text unchanged.
        const QString e = PrintPresets::entry(name, 1, -7, 15, QStringLiteral("62%3"));
        QCOMPARE(PrintPresets::field(e, 1), name);
        QCOMPARE(PrintPresets::field(e, 3), QStringLiteral("-7"));
        QCOMPARE(PrintPresets::field(e, 5), QStringLiteral("62%3"));
    }
}

void TestPrintLogic::startRows_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("prtMStart");
    QTest::addColumn<bool>("ephemeris");
    QTest::addColumn<int>("row");
    // With the default list, a start row outside the list falls back to 0. With the ephemeris
    // flag, the full list gives row 4, its first four entries give 3, and its first two give 0
    // even though start row 1 exists.
    const QStringList defaults = PrintPresets::defaults();
    QTest::newRow("start row") << defaults << 2 << false << 2;
    QTest::newRow("beyond the list") << defaults << 7 << false << 0;
    QTest::newRow("negative") << defaults << -1 << false << 0;
    QTest::newRow("ephemeris by name") << defaults << 0 << true << 4;
    QTest::newRow("ephemeris without the row") << defaults.mid(0, 4) << 0 << true << 3;
    QTest::newRow("ephemeris, short list") << defaults.mid(0, 2) << 1 << true << 0;
    QTest::newRow("empty list") << QStringList() << 0 << false << 0;
}

void TestPrintLogic::startRows()
{
    QFETCH(QStringList, list);
    QFETCH(int, prtMStart);
    QFETCH(bool, ephemeris);
    QFETCH(int, row);
    QCOMPARE(PrintPresets::startRow(list, prtMStart, ephemeris), row);
}

void TestPrintLogic::placementOnPaper()
{
    // A canvas at (13, 19) points at 300 dpi lands at (54.17, 79.17), rounded;
    // a 3816 × 2640 page at 50 % is 1908 × 1320 large.
    const QRectF r = PrintPlacement::pageTarget(QPoint(13, 19), 50, 300 / 72.0, QSize(3816, 2640));
    QCOMPARE(r, QRectF(54, 79, 1908, 1320));
    // Negative offsets are kept, not clamped: −5 × 300/72 = −20.83, which rounds to −21. At 100 %
    // the size is unchanged.
    QCOMPARE(PrintPlacement::pageTarget(QPoint(-5, 0), 100, 300 / 72.0, QSize(10, 10)).topLeft(), QPointF(-21, 0));
}

void TestPrintLogic::canvasFromScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    // 914 × 632 at 62 % is 566.68 × 391.84, so the expected 566 × 391 shows the size is truncated.
    // A scale of 0 gives an empty size.
    QTest::newRow("62 %") << 62.0 << QSize(566, 391);
    QTest::newRow("100 %") << 100.0 << QSize(914, 632);
    QTest::newRow("no scale") << 0.0 << QSize(0, 0);
}

void TestPrintLogic::canvasFromScale()
{
    QFETCH(double, scale);
    QFETCH(QSize, size);
    QCOMPARE(PrintPlacement::canvasSize(QSize(914, 632), scale), size);
}

void TestPrintLogic::sheetWithoutScaleStaysWhite()
{
    QImage page(40, 20, QImage::Format_RGB32);
    page.fill(Qt::black);
    // Scale 0 draws nothing, leaving the whole 100 × 100 sheet white.
    const QImage sheet = PrintPlacement::printSheet(page, QSize(100, 100), QPoint(0, 0), 0, 1.0);
    QCOMPARE(sheet.size(), QSize(100, 100));
    QCOMPARE(sheet.pixelColor(5, 5), QColor(Qt::white));
    // At 100 % and factor 1, the 40 × 20 page covers pixels 10..49 by 10..29. The probes check
    // both inner corners and the pixels just outside them.
    const QImage placed = PrintPlacement::printSheet(page, QSize(100, 100), QPoint(10, 10), 100, 1.0);
    QCOMPARE(placed.pixelColor(9, 9), QColor(Qt::white));
    QCOMPARE(placed.pixelColor(10, 10), QColor(Qt::black));
    QCOMPARE(placed.pixelColor(49, 29), QColor(Qt::black));
    QCOMPARE(placed.pixelColor(50, 30), QColor(Qt::white));
}

void TestPrintLogic::doubleClick_data()
{
    QTest::addColumn<QList<qint64>>("presses");
    QTest::addColumn<QList<bool>>("doubles");
    // A press counts as a double when it lands within 500 ms of the press that opened the period,
    // measured from that first press. In the last row, 550 falls outside the period opened at 0
    // and opens a new one, so 700 is a double.
    QTest::newRow("300 ms apart") << QList<qint64> {0, 300} << QList<bool> {false, true};
    QTest::newRow("600 ms apart") << QList<qint64> {0, 600} << QList<bool> {false, false};
    QTest::newRow("three within 500 ms") << QList<qint64> {0, 200, 450} << QList<bool> {false, true, true};
    QTest::newRow("period from the first press")
        << QList<qint64> {0, 300, 550, 700} << QList<bool> {false, true, false, true};
}

void TestPrintLogic::doubleClick()
{
    QFETCH(QList<qint64>, presses);
    QFETCH(QList<bool>, doubles);
    // A fresh detector per data row means no earlier press can open a period.
    ClickDetector click;
    QList<bool> got;
    for (qint64 t : presses)
        got.append(click.press(t));
    QCOMPARE(got, doubles);
}

QTEST_APPLESS_MAIN(TestPrintLogic)
#include "tst_printlogic.moc"
