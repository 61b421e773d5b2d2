// The render pipeline of the chart window: caption and control states from
// the chart state, the page picture made outside the paint event, an error
// shown once and not on every repaint.

#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/RenderPipeline.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QTest>

class TestPagePipeline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void caption();
    void rhythmGridToggle_data();
    void rhythmGridToggle();
    void otherControls();
    void pictureOfTheCanvas();
    void errorShownOnce();
    void noPictureShownOnce();
    void agePointRefresh_data();
    void agePointRefresh();

private:
    ChartState m_st;
    WheelView m_view;
    FixedGroupFate m_groupFate;
};

void TestPagePipeline::initTestCase()
{
    // The glyph font is loaded once for all tests, since the page draws glyph tables.
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
}

void TestPagePipeline::init()
{
    fillFixtureChart(m_st);
}

void TestPagePipeline::caption()
{
    // The caption is "{AppName}: " + first name + " " + last name. With both names empty, the two
    // spaces remain.
    QCOMPARE(RenderPipeline::caption(m_st.entry), QString("{AppName}: Anna Muster"));
    m_st.entry.Eing[EingField::VorName].clear();
    m_st.entry.Eing[EingField::NachName].clear();
    QCOMPARE(RenderPipeline::caption(m_st.entry), QString("{AppName}:  "));
}

void TestPagePipeline::rhythmGridToggle_data()
{
    QTest::addColumn<bool>("clock");
    QTest::addColumn<bool>("degreePerYear");
    QTest::addColumn<bool>("agePoint");
    // BBRREnabled is an optional; an empty value is shown as U and means the control is left as it
    // is.
    QTest::addColumn<QString>("states"); // rhythm 12, 13, 14: E enabled, D disabled, U unchanged
    QTest::newRow("stopped, shown") << false << false << true << "EEE";
    // For example, with the clock stopped, no degree per year and no age point, rhythm 12 and 13
    // are enabled and 14 is disabled.
    QTest::newRow("stopped, not shown") << false << false << false << "EED";
    QTest::newRow("stopped, degree per year, shown") << false << true << true << "EDD";
    QTest::newRow("stopped, degree per year, not shown") << false << true << false << "DDD";
    QTest::newRow("running, shown") << true << false << true << "EUU";
    QTest::newRow("running, degree per year, shown") << true << true << true << "EUU";
    QTest::newRow("running, not shown") << true << false << false << "UUD";
    QTest::newRow("running, degree per year, not shown") << true << true << false << "UUD";
}

void TestPagePipeline::rhythmGridToggle()
{
    QFETCH(bool, clock);
    QFETCH(bool, degreePerYear);
    QFETCH(bool, agePoint);
    QFETCH(QString, states);
    m_st.mode.Flg_ACUhr = clock;
    m_st.trigger.Flg_GradproJahr = degreePerYear;
    m_st.trigger.Flg_Aktp = agePoint;
    const double rhythms[3] = {12, 13, 14};
    for (int i = 0; i < 3; ++i) {
        m_st.trigger.rhythmus = rhythms[i];
        // The controls are worked out from the state on each call, so changing rhythmus inside the
        // loop is enough.
        const std::optional<bool> rr = RenderPipeline::controls(m_st).BBRREnabled;
        const QChar got = !rr ? 'U' : (*rr ? 'E' : 'D');
        QVERIFY2(got == states[i], qPrintable(QString("rhythm %1: %2").arg(rhythms[i]).arg(got)));
    }
}

void TestPagePipeline::otherControls()
{
    ChartControls c = RenderPipeline::controls(m_st);
    QCOMPARE(c.BBHsVergleichEnabled, std::optional<bool>(true));
    QCOMPARE(c.BBLPEnabled, std::optional<bool>(true));
    // On the fixture chart, search, aL and GSP come back empty (left unchanged).
    QVERIFY(!c.BBSucheDown && !c.BBaLEnabled && !c.BBGSPEnabled);
    QCOMPARE(c.rotationControls, std::optional<bool>(false));
    QVERIFY(!c.startArrowTimer);

    m_st.mode.Flg_ACUhr = true;
    m_st.windows.Flg_SucheHor = true;
    m_st.trigger.Flg_Aktp = true;
    m_st.display.Flg_ShowHSer = false;
    c = RenderPipeline::controls(m_st);
    // After clock, search and age point are switched on and houses hidden, the house comparison
    // control comes back empty.
    QVERIFY(!c.BBHsVergleichEnabled);
    QCOMPARE(c.BBLPEnabled, std::optional<bool>(false));
    QCOMPARE(c.BBSucheDown, std::optional<bool>(true));
    QCOMPARE(c.BBaLEnabled, std::optional<bool>(true));
    QCOMPARE(c.BBGSPEnabled, std::optional<bool>(true));
    QCOMPARE(c.rotationControls, std::optional<bool>(true));
    QVERIFY(c.startArrowTimer);
}

void TestPagePipeline::pictureOfTheCanvas()
{
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    // No picture exists before the first showing.
    QVERIFY(pipeline.picture().isNull());
    m_st.sizes.skalFaktor = 0.5;
    QVERIFY(pipeline.ZeigeHoroskop(QSize(458, 318)));
    QCOMPARE(pipeline.picture().size(), QSize(458, 318));
    // C1w2h is the picture's width over its height, here 458/318 ≈ 1.44.
    QCOMPARE(pipeline.C1w2h(), 458.0 / 318.0);
    // The left edge of frame 1 at x 3 · 0.5 is drawn in the frame colour.
    const QColor edge = pipeline.picture().pixelColor(1, 50);
    QVERIFY2(edge.lightness() < 240, qPrintable(edge.name()));
    // The pipeline draws at the state's scale of 0.5 (the frame edge near x 1.5) and leaves
    // skalFaktor as it was.
    QCOMPARE(m_st.sizes.skalFaktor, 0.5);

    // A second showing with a new size replaces both the picture and the ratio.
    QVERIFY(pipeline.ZeigeHoroskop(QSize(916, 400)));
    QCOMPARE(pipeline.picture().size(), QSize(916, 400));
    QCOMPARE(pipeline.C1w2h(), 916.0 / 400.0);
}

void TestPagePipeline::errorShownOnce()
{
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    // An empty glyph font entry makes the drawing fail.
    m_st.tables.AstroFont = QStringList {""};
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(916, 636)));
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(916, 636)));
    // Each call returns false, but only one message is recorded across three calls, even though
    // the size changes.
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(900, 600)));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown[0].startsWith("Fehler beim Zeichnen des Horoskops: "));
    // The page up to the error is shown.
    QCOMPARE(pipeline.picture().size(), QSize(900, 600));

    // Startup values and the fixture's orbs are set again. After this successful showing, the next
    // failure is reported anew, so the once-only rule starts over after a success.
    applyStartupValues(m_st, QDate(2026, 1, 1));
    m_st.tables.orbis = {0.3, 2, 2, 1, 2, 2, 1, 0};
    QVERIFY(pipeline.ZeigeHoroskop(QSize(916, 636)));
    m_st.tables.AstroFont = QStringList {""};
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(916, 636)));
    QCOMPARE(messages.shown.size(), 2);
}

void TestPagePipeline::noPictureShownOnce()
{
    MessageSink::Recorder messages;
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    // A zero size gives no picture. The buffer message is recorded once over two calls.
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(0, 0)));
    QVERIFY(!pipeline.ZeigeHoroskop(QSize(0, 0)));
    QVERIFY(pipeline.picture().isNull());
    QCOMPARE(messages.shown, QStringList {"Nicht genug Puffer-Speicher vorhanden"});
}

void TestPagePipeline::agePointRefresh_data()
{
    QTest::addColumn<bool>("agePoint");
    QTest::addColumn<bool>("stepping");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("textWindows"); // once per showing, never from the drawing
    // The refresh runs only with both age point and stepping. The text and focus hooks run once
    // per showing whenever the age point is on.
    QTest::newRow("age point, stepping") << true << true << 1 << 1;
    QTest::newRow("age point") << true << false << 0 << 1;
    QTest::newRow("no age point, stepping") << false << true << 0 << 0;
}

void TestPagePipeline::agePointRefresh()
{
    QFETCH(bool, agePoint);
    QFETCH(bool, stepping);
    QFETCH(int, refreshes);
    QFETCH(int, textWindows);
    m_st.trigger.Flg_Aktp = agePoint;
    m_st.mode.Flg_Stepp = stepping;
    int refreshed = 0, texts = 0, focus = 0;
    ChartPage page(m_st, m_view, &m_groupFate);
    RenderPipeline pipeline(m_st, page);
    pipeline.setTriggerRefresh([&] { ++refreshed; });
    // The text windows show aktuell(6) to (9): stored before they are told.
    QString shownGlyph;
    pipeline.setAgePointHooks(
        [&] {
            ++texts;
            // The hook reads aktuell[7] when it is called, so "X" proves the value was stored
            // beforehand. FixedGroupFate gives "X" for column 5.
            shownGlyph = m_st.trigger.aktuell[7];
        },
        [&] { ++focus; });
    // A window as small as 200×140 still yields a picture.
    QVERIFY(pipeline.ZeigeHoroskop(QSize(200, 140)));
    QCOMPARE(refreshed, refreshes);
    QCOMPARE(texts, textWindows);
    QCOMPARE(focus, textWindows);
    QCOMPARE(shownGlyph, agePoint ? QStringLiteral("X") : QString());
}

QTEST_MAIN(TestPagePipeline)
#include "tst_pagepipeline.moc"
