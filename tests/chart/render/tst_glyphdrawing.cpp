/*
 * Checks the planet glyph drawing and the group-fate table through a recording graphics layer, a
 * chart state reset before every test, and a temporary SQL database. Each glyph test calls
 * Module1::DrawPlanet with the shared ChartState and inspects the rectangles and texts it
 * recorded: the white background box, the glyph letter and font, the degree text under each
 * rounding case, the colour under each display mode, and the error for bodies outside the letter
 * table. The remaining tests check DrawText rotation, GroupFateSource::hexCode parsing, and
 * SqlGroupFateSource reading, searching and failing on a real table.
 */
#include "app/SqlGroupFateSource.h"
#include "chart/render/ChartRenderError.h"
#include "chart/render/GlyphDrawing.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "db/SqlConnection.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TestGlyphDrawing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void planetBoxAndGlyph_data();
    void planetBoxAndGlyph();
    void degreeText_data();
    void degreeText();
    void glyphColour_data();
    void glyphColour();
    void unknownBodyIsAnError();
    void turnedText();
    void hexCode_data();
    void hexCode();
    void groupFateTable();

private:
    ChartState m_st;
};

void TestGlyphDrawing::init()
{
    // QtTest runs init before every test function, so each test starts from fresh startup values
    // for the fixed date, and changes to pl, lilith, windows or tables do not carry over into the
    // next test.
    m_st = ChartState();
    applyStartupValues(m_st, QDate(2026, 1, 1));
}

void TestGlyphDrawing::planetBoxAndGlyph_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<double>("boxDy");
    QTest::addColumn<double>("glyphSize");
    QTest::addColumn<double>("baselineDy");
    // The glyph sizes in these rows match size × scale rounded: 30 × 1 = 30, 25 × 2 = 50, 36 ×
    // 1.37 = 49.32 → 49. With degrees on, the box grows to height 30 and loses its 3-unit drop.
    QTest::newRow("size 30, s=1") << 30 << 1.0 << false << QSizeF(26, 25) << 3.0 << 30.0 << 14.0;
    QTest::newRow("size 30, s=1, degrees") << 30 << 1.0 << true << QSizeF(26, 30) << 0.0 << 30.0 << 14.0;
    QTest::newRow("transit size 25, s=2") << 25 << 2.0 << false << QSizeF(42, 40) << 3.0 << 50.0 << 22.0;
    QTest::newRow("size 36, s=1.37") << 36 << 1.37 << false << QSizeF(44, 42) << 3.0 << 49.0 << 23.29;
}

void TestGlyphDrawing::planetBoxAndGlyph()
{
    QFETCH(int, size);
    QFETCH(double, scale);
    QFETCH(bool, degrees);
    QFETCH(QSizeF, box);
    QFETCH(double, boxDy);
    QFETCH(double, glyphSize);
    QFETCH(double, baselineDy);
    RecordingGraphics rec;
    // A distinctive colour is set first so the final check can tell whether DrawPlanet left the
    // context colour as it found it.
    rec.setColor(QColor(1, 2, 3));
    Module1::DrawPlanet(rec, m_st, nullptr, 4, 300, 200, size, false, 0, scale, degrees);
    const auto rects = rec.shapes(Shape::Kind::Rect);
    QCOMPARE(rects.size(), 1);
    QCOMPARE(QSizeF(rects[0].shape.width, rects[0].shape.height), box);
    QCOMPARE(QPointF(rects[0].shape.x, rects[0].shape.y), QPointF(300, 200 + boxDy));
    QCOMPARE(rects[0].shape.fillColor, QColor(Qt::white));
    QCOMPARE(rects[0].shape.borderOpacity, 0.0);
    const DrawOp glyph = rec.shapes(Shape::Kind::Text).constFirst();
    QCOMPARE(glyph.shape.text, QString("e")); // Mars
    QCOMPARE(glyph.shape.fontName, QString("PelvarinNormal"));
    QCOMPARE(glyph.shape.fontSize, glyphSize);
    // A tolerance is used because the baseline offset can be fractional (23.29), so an exact
    // double comparison could fail on rounding.
    QVERIFY(std::fabs(glyph.shape.y - (200 + baselineDy)) < 1e-9);
    QCOMPARE(glyph.shape.rotation, 0.0);
    QCOMPARE(rec.color(), QColor(1, 2, 3)); // colour of the context untouched
}

void TestGlyphDrawing::degreeText_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("text");
    // The text is the longitude within its 30° sign, rounded to one decimal with a comma, and the
    // whole-degree part is left out when it is zero: 120.44 − 120 = 0.44 → ",4", and 59.94 − 30 =
    // 29.94 → "29,9".
    QTest::newRow("120.44 -> ,4") << 120.44 << ",4";
    QTest::newRow("15.26 -> 15,3") << 15.26 << "15,3";
    // Rounded once and carried: 29.97 within Pisces is 0.0 of Aries.
    QTest::newRow("359.97 -> ,0") << 359.97 << ",0";
    QTest::newRow("59.94 -> 29,9") << 59.94 << "29,9";
    QTest::newRow("0 -> ,0") << 0.0 << ",0";
}

void TestGlyphDrawing::degreeText()
{
    QFETCH(double, longitude);
    QFETCH(QString, text);
    // Body 3 is drawn below, so its longitude decides the degree text.
    m_st.chart.pl[3] = longitude;
    RecordingGraphics rec;
    Module1::DrawPlanet(rec, m_st, nullptr, 3, 100, 100, 30, false, 0, 1, true);
    const auto texts = rec.shapes(Shape::Kind::Text);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[1].shape.text, text);
    QCOMPARE(texts[1].shape.fontName, QString("Courier"));
    QCOMPARE(texts[1].shape.fontSize, 8.0);
    // The degree text sits 9 units above the glyph's y (100 → 91) at the same x.
    QCOMPARE(texts[1].shape.y, 91.0);
    QCOMPARE(texts[1].shape.x, 100.0);

    // A transit glyph shows the longitude its caller hands in.
    rec.clear();
    // The longitude passed as the last argument replaces pl[3]: 45.25 − 30 = 15.25 → "15,3".
    Module1::DrawPlanet(rec, m_st, nullptr, 3, 100, 100, 25, true, 0, 1, true, 45.25);
    QCOMPARE(rec.shapes(Shape::Kind::Text)[1].shape.text, QString("15,3"));
    // Lilith (body 12) shows the Lilith position.
    m_st.chart.lilith = 200.5;
    rec.clear();
    Module1::DrawPlanet(rec, m_st, nullptr, 12, 100, 100, 30, false, 0, 1, true);
    // The first text is the body letter and the second is its degree: 200.5 − 180 = 20.5 → "20,5".
    QCOMPARE(rec.shapes(Shape::Kind::Text)[0].shape.text, QString("m"));
    QCOMPARE(rec.shapes(Shape::Kind::Text)[1].shape.text, QString("20,5"));
}

void TestGlyphDrawing::glyphColour_data()
{
    QTest::addColumn<bool>("transit");
    QTest::addColumn<bool>("chartWindowOpen");
    QTest::addColumn<int>("vb");
    QTest::addColumn<bool>("axesInEphemeris");
    QTest::addColumn<QColor>("expected");
    // Across the rows, the transit colour wins over group mode, and the group colour only applies
    // while the chart window slot is set. The grey appears with the ephemeris slot set and
    // Flg_Axes on.
    const QColor radix(Qt::black), transitC(0x50, 0x5A, 0xFF), group(0x04, 0xAD, 0x05), grey(0x16, 0x16, 0x16);
    QTest::newRow("radix, group display off") << false << true << 0 << false << radix;
    QTest::newRow("ruler of the group") << false << true << 1 << false << group;
    QTest::newRow("transit in group mode") << true << true << 1 << false << transitC;
    QTest::newRow("chart window closed, group ignored") << false << false << 1 << false << radix;
    QTest::newRow("ephemeris with axes") << false << false << 0 << true << grey;
}

void TestGlyphDrawing::glyphColour()
{
    QFETCH(bool, transit);
    QFETCH(bool, chartWindowOpen);
    QFETCH(int, vb);
    QFETCH(bool, axesInEphemeris);
    QFETCH(QColor, expected);
    // These objects are only used to fill the window slots with non-null entries.
    QObject chartWindow, ephemerisWindow;
    if (chartWindowOpen)
        m_st.windows.Fenster[WindowSlot::Horoskop] = &chartWindow;
    if (axesInEphemeris) {
        m_st.windows.Fenster[WindowSlot::Ephemeride2] = &ephemerisWindow;
        m_st.display.Flg_Axes = true;
    }
    WheelView view;
    view.vb = vb;
    // vbx includes the drawn body 2. With vb 1, that gives the group colour in the rows that
    // expect it.
    view.vbx = {-1, 5, 2, 9};
    RecordingGraphics rec;
    Module1::DrawPlanet(rec, m_st, &view, 2, 50, 50, 30, transit, 0, 1, false);
    QCOMPARE(rec.shapes(Shape::Kind::Text)[0].shape.fillColor, expected);
}

void TestGlyphDrawing::unknownBodyIsAnError()
{
    RecordingGraphics rec;
    // With 12 entries the valid indexes are 0 to 11, so body 12 falls past the end, just as −1
    // falls before the start.
    m_st.tables.plz = QStringList(12); // a table of 12 entries: no Lilith letter
    QVERIFY_THROWS_EXCEPTION(
        ChartRenderError, Module1::DrawPlanet(rec, m_st, nullptr, 12, 0, 0, 30, false, 0, 1, false));
    QVERIFY_THROWS_EXCEPTION(
        ChartRenderError, Module1::DrawPlanet(rec, m_st, nullptr, -1, 0, 0, 30, false, 0, 1, false));
    // Both errors are raised before anything is recorded.
    QVERIFY(rec.ops().isEmpty());
}

void TestGlyphDrawing::turnedText()
{
    RecordingGraphics rec;
    Module1::DrawText("X", rec, 10, 20, "System", 8, M_PI / 2, QColor(0x80, 0x80, 0x80));
    const DrawOp o = rec.shapes(Shape::Kind::Text).constFirst();
    QCOMPARE(o.shape.rotation, M_PI / 2);
    QCOMPARE(QPointF(o.shape.x, o.shape.y), QPointF(10, 20));
    // Opacity is on a 0–100 scale, and DrawText fills at full strength.
    QCOMPARE(o.shape.fillOpacity, 100.0);
    QCOMPARE(o.shape.fillColor, QColor(0x80, 0x80, 0x80));
}

void TestGlyphDrawing::hexCode_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<quint64>("value");
    QTest::newRow("empty") << "" << quint64(0);
    QTest::newRow("zero") << "0" << quint64(0);
    QTest::newRow("1F") << "1F" << quint64(0x1F);
    // Parsing reads leading hex digits and stops at the first other character: "a3,05" gives 0xA3.
    // An empty string, or one that starts with a non-hex character, gives 0.
    QTest::newRow("groups") << "a3,05" << quint64(0xA3);
    QTest::newRow("not hexadecimal") << "x1" << quint64(0);
}

void TestGlyphDrawing::hexCode()
{
    QFETCH(QString, hex);
    QFETCH(quint64, value);
    QCOMPARE(GroupFateSource::hexCode(hex), value);
}

// The group-fate table of a database file: every row in table order, and the
// look-up at a longitude ± 0.3° with a degree written "###.0", with a decimal
// comma or point.
void TestGlyphDrawing::groupFateTable()
{
    QTemporaryDir dir;
    SqlConnection db;
    // The database file lives in the temporary directory, which is removed when the test ends.
    QVERIFY(db.open(dir.filePath("t.sdb"), "k", true));
    QVERIFY(db.exec("CREATE TABLE GSP ( ID Integer NOT NULL PRIMARY KEY, GSPGrad VarChar, GSPTKG VarChar, "
                    "GSPHex VarChar, GSP VarChar, GSPText VarChar )"));
    QVERIFY(db.exec("INSERT INTO GSP VALUES (1, '12,3', 'TK1', '1F', 'ab', 'Text 1'), "
                    "(2, ',5', 'TK2', '', '', 'Text 2'), (3, '200.0', 'TK3', '3', 'd', 'Text ''3''')"));
    SqlGroupFateSource gsp(&db);
    const auto points = gsp.allPoints();
    QVERIFY(points.has_value());
    QCOMPARE(points->size(), 3);
    // Degrees are read with either a decimal comma or a point, and ",5" reads as 0.5.
    QCOMPARE(points->at(0).degree, 12.3);
    QCOMPARE(points->at(1).degree, 0.5);
    QCOMPARE(points->at(2).hex, QString("3"));

    // The second argument picks the returned column, counted from 1: 5 gives GSP "ab", 3 gives
    // GSPTKG, and 6 gives GSPText.
    QCOMPARE(gsp.lookup(12.3, 5), QString("ab"));
    QCOMPARE(gsp.lookup(12.05, 3), QString("TK1")); // 12.35 rounds to 12,4 … 12.3 found on the way
    QCOMPARE(gsp.lookup(12.7, 6), QString()); // 0.4 away
    // 0.3 is 0.2 away from the row at 0.5, inside the ±0.3 window.
    QCOMPARE(gsp.lookup(0.3, 6), QString("Text 2"));
    // The doubled quote in the SQL literal comes back as a single quote, and 199.8 matches 200.0
    // at a distance of 0.2.
    QCOMPARE(gsp.lookup(199.8, 6), QString("Text '3'"));
    QCOMPARE(gsp.lookup(200, 7), QString());

    QVERIFY(db.exec("DROP TABLE GSP"));
    // Once the table is gone, allPoints returns no value, errorText names the table, and lookup
    // returns an empty string.
    QVERIFY(!gsp.allPoints().has_value());
    QVERIFY(gsp.errorText().contains("GSP"));
    QCOMPARE(gsp.lookup(12.3, 5), QString());
    // A null connection also gives no points.
    SqlGroupFateSource none(nullptr);
    QVERIFY(!none.allPoints().has_value());
}

QTEST_MAIN(TestGlyphDrawing)
#include "tst_glyphdrawing.moc"
