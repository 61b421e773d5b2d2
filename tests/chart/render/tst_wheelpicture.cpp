// Pictures to look at: the glyphs of bodies 0-12 and the wheel of a real chart
// computed by the ephemeris engine, written as PNG files into the test's working
// folder ("render-glyphs.png", "render-wheel.png"). The checks are on the
// chart's numbers, not on pixels.

#include "chart/render/ChartFonts.h"
#include "chart/render/GlyphDrawing.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelRenderer.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/EngineCommand.h"
#include "engine/EngineReply.h"
#include "engine/EngineRuns.h"
#include "engine/HouseGeometry.h"
#include "engine/ProcessEphemerisEngine.h"

#include <QDir>
#include <QTest>

#include <cmath>

class TestWheelPicture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void glyphsOfTheBodies();
    void wheelOfARealChart();

private:
    ChartState m_st;
};

void TestWheelPicture::initTestCase()
{
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    applyStartupValues(m_st, QDate(2026, 1, 1));
}

void TestWheelPicture::glyphsOfTheBodies()
{
    // Bodies 0-12 (Sun … Lilith) in a row at size 30, scale 2, with their letters.
    const double s = 2;
    QImage img = PainterGraphics::newPicture(int(13 * 40 * s), int(70 * s));
    {
        PainterGraphics g(&img);
        for (int nr = 0; nr <= 12; ++nr) {
            const int x = int((20 + 40 * nr) * s);
            Module1::DrawPlanet(g, m_st, nullptr, nr, x, int(25 * s), 30, false, 0, s, false);
            g.setFontName("System");
            g.setFontSize(10 * s);
            const QString caption = QString("%1 %2").arg(nr).arg(m_st.tables.plz[nr]);
            g.drawString(caption, x - g.textWidth(caption) / 2, 62 * s);
        }
    }
    QVERIFY(img.save(QDir::current().filePath("render-glyphs.png")));
    // Each glyph cell holds ink of the glyph (not an empty box).
    for (int nr = 0; nr <= 12; ++nr) {
        int ink = 0;
        for (int x = int((5 + 40 * nr) * s); x < int((35 + 40 * nr) * s); ++x)
            for (int y = int(10 * s); y < int(45 * s); ++y)
                ink += img.pixelColor(x, y).lightness() < 100;
        QVERIFY2(ink > 40, qPrintable(QString("body %1: %2 dark pixels").arg(nr).arg(ink)));
    }
}

void TestWheelPicture::wheelOfARealChart()
{
    // 15.06.1985, 09:20 UT, Zürich (8°32' E, 47°22' N), Placidus, DE431 files.
    EnginePaths paths;
    paths.pfadRsc = VK_RESOURCE_DIR;
    paths.pfadEphe = VK_RESOURCE_DIR;
    int ephIndex = EngineCommand::kDE431;
    ProcessEphemerisEngine engine;
    MessageSink::Recorder messages;
    const QString reply = EngineRuns::CallAndGetSwetestResult1(engine,
        EngineCommand::kBodyLetters
            + EngineCommand::prepareSweCmd("15.6.1985", "09:20:00", "008.32.00 O", "47.22.00 N"),
        ephIndex, paths);
    const ParsedReply parsed = EngineReply::parseChart(reply);
    QVERIFY2(parsed.ok, qPrintable(parsed.failureText + messages.shown.join('\n')));
    // The moment as swetest computes it directly: Sun 24°13' Gemini, AC 2°03' Virgo.
    QVERIFY(std::fabs(parsed.values.pl[0] - 84.2146) < 0.001);
    QVERIFY(std::fabs(parsed.values.hs[0] - 152.0431) < 0.001);

    ChartState& st = m_st;
    for (int i = 0; i < 12; ++i)
        st.chart.pl[i] = parsed.values.pl[i];
    for (int i = 0; i < 13; ++i)
        st.chart.Hs[i] = parsed.values.hs[i];
    const QList<double> widths = HouseGeometry::Calc_HsWidths(std::span<const double>(st.chart.Hs.data(), 13));
    for (int i = 0; i < 12; ++i)
        st.chart.hswidth[i] = widths[i];
    st.display.flg_HausNrn = true;
    st.sizes.skalFaktor = 1;

    WheelView view;
    WheelRenderer wheel(st, view, 1);

    QImage img = PainterGraphics::newPicture(916, 636);
    {
        PainterGraphics g(&img);
        wheel.DrawHoroskop(g, 458, 306);
    }
    QVERIFY(img.save(QDir::current().filePath("render-wheel.png")));

    // The AC at nine o'clock: the horizon line left of the disc is drawn in the
    // axis colour, on the row of the centre.
    QVERIFY(img.pixelColor(458 - 270, 306).lightness() < 120);
    QVERIFY(img.pixelColor(458 + 270, 306).lightness() < 120);
    QCOMPARE(img.pixelColor(458 - 270, 296), QColor(Qt::white));

    // The bodies stand where their longitudes say: the angle of each glyph box
    // (less the 3-unit shift) from the centre is the longitude less the AC.
    RecordingGraphics rec;
    wheel.DrawHoroskop(rec, 458, 306);
    const auto boxes = rec.shapes(Shape::Kind::Rect);
    QCOMPARE(boxes.size(), 11);
    for (int j = 0; j < 11; ++j) {
        const double dx = boxes[j].shape.x - 458;
        const double dy = boxes[j].shape.y - 3 - 306;
        // Screen angle measured from nine o'clock, counter-clockwise (y down).
        const double angle = std::atan2(dy, -dx) * 180 / M_PI;
        double diff = std::fmod(angle - (st.chart.pl[j] - st.chart.Hs[0]) + 720, 360);
        if (diff > 180)
            diff -= 360;
        // Crowded glyphs move toward the centre, never sideways.
        QVERIFY2(std::fabs(diff) < 1.0, qPrintable(QString("body %1: %2 deg off").arg(j).arg(diff)));
    }

    // The overlays on the same chart at scale 2: a transit ring (the bodies
    // shifted by hand), the age point with a trigger line, the rhythm grid and
    // the running point.
    WheelRenderer twice(st, view, 2);
    for (int i = 0; i < 12; ++i)
        st.chart.trpl[i] = std::fmod(st.chart.pl[i] + 30 - i, 360);
    st.mode.Flg_Trans = true;
    st.trigger.Flg_Aktp = true;
    st.trigger.AuslP = {st.chart.Hs[0], std::fmod(st.chart.Hs[0] + 20, 360), std::fmod(st.chart.Hs[0] + 340, 360), 0};
    st.trigger.auslAsp = QVector<QVector<int>>(12, QVector<int>(4, 0));
    st.trigger.auslAsp[0][1] = 3;
    st.display.flg_RR = true;
    QImage overlays = PainterGraphics::newPicture(916 * 2, 636 * 2);
    {
        PainterGraphics g(&overlays);
        twice.DrawHoroskop(g, 458, 306);
        twice.DrawAuslLines(g, 916, 612);
        twice.DrawRhRaster(g, 916, 612);
        twice.DrawLP(g, st.chart.Hs[0], QString());
        twice.DrawLP(g, st.chart.Hs[0] + 30, QString::fromUtf8("⤼"));
        twice.DrawLP(g, st.chart.Hs[0] - 30, QString::fromUtf8("⤻"));
    }
    QVERIFY(overlays.save(QDir::current().filePath("render-wheel-overlays.png")));
    QVERIFY(messages.shown.isEmpty());
}

QTEST_MAIN(TestWheelPicture)
#include "tst_wheelpicture.moc"
