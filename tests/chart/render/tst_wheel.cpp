// Recording tests of the wheel's geometry: the numbers are design units of the
// 916 × 636 chart page (wheel centre 458, 306) multiplied by the scale.

#include "chart/render/ChartRenderError.h"
#include "chart/render/PageContent.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/WheelGeometry.h"
#include "chart/render/WheelRenderer.h"
#include "chart/render/WheelView.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "engine/GroupFateSource.h"
#include "support/FuzzyCompare.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kTol = 1e-9;

double dist(const QPointF& p, const QPointF& c)
{
    return std::hypot(p.x() - c.x(), p.y() - c.y());
}

// Radii of a line's two ends from the centre, inner first.
std::pair<double, double> radii(const DrawOp& op, const QPointF& c)
{
    const double a = dist(op.line.p1(), c);
    const double b = dist(op.line.p2(), c);
    return {std::min(a, b), std::max(a, b)};
}

// Device radii of the circle shapes (diameter × scale / 2), in drawing order.
QList<double> circleRadii(const RecordingGraphics& rec)
{
    QList<double> out;
    for (const DrawOp& o : rec.shapes(Shape::Kind::Oval))
        out.append(o.shape.width * o.shape.scale / 2);
    return out;
}

// A fixed group-fate table for the tests.
class FakeGroupFate : public GroupFateSource {
public:
    std::optional<QList<Point>> allPoints() override
    {
        ++queries;
        if (fail)
            return std::nullopt;
        return points;
    }
    QString lookup(double longitude, int column) override
    {
        for (const auto& [lon, texts] : rows)
            if (std::fabs(lon - longitude) <= 0.3 + 1e-9)
                return texts.value(column - 1);
        return QString();
    }
    QString holegs(const QString&, const QString&) override { return QStringLiteral(" "); }
    QString errorText() const override { return QStringLiteral("no such table: GSP"); }

    QList<Point> points;
    QList<std::pair<double, QStringList>> rows; // longitude -> columns 0..6
    bool fail = false;
    int queries = 0;
};

struct Fixture {
    ChartState st;
    WheelView view;
    FakeGroupFate gsp;
    std::unique_ptr<WheelRenderer> wheel;
    RecordingGraphics rec;

    explicit Fixture(double scale = 1)
        : rec(int(916 * scale), int(636 * scale))
    {
        applyStartupValues(st, QDate(2026, 1, 1));
        st.sizes.skalFaktor = scale;
        wheel = std::make_unique<WheelRenderer>(st, view, scale, &gsp);
    }
    QPointF centre() const
    {
        return QPointF(std::trunc(458 * st.sizes.skalFaktor), std::trunc(306 * st.sizes.skalFaktor));
    }
    // The page content the pipeline works out before drawing.
    PageContent content() { return PageContent::compute(st, view, &gsp, st.sizes.skalFaktor, QString()); }
    // A chart with the ascendant at `asc` and 30° houses.
    void setChart(double asc)
    {
        for (int i = 0; i < 12; ++i) {
            st.chart.Hs[i] = std::fmod(asc + 30 * i, 360);
            st.chart.hswidth[i] = 30;
        }
        st.chart.pl = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 130};
    }
};

}

class TestWheel : public QObject {
    Q_OBJECT
private slots:
    void kreisPKoord_data();
    void kreisPKoord();
    void longitudeZeroAtTheLeftGrowingCounterClockwise();

    void ringRadii_data();
    void ringRadii();
    void oddCentreRoundsCirclesToEvenUnits();
    void rhythmCircleCondition_data();
    void rhythmCircleCondition();
    void scaleTicks_data();
    void scaleTicks();

    void signsCuspsAndAxes_data();
    void signsCuspsAndAxes();
    void houseNumbers();
    void bodyTicksAndGlyphRadius_data();
    void bodyTicksAndGlyphRadius();
    void crowdedBodiesMoveInward();
    void noBodiesBeforeTheFirstChart();
    void housesHiddenTurnsByHand();
    void planetGroup();
    void southNode();

    void transitRing_data();
    void transitRing();
    void emptyOverlayStillCopiesCaption();

    void groupFatePoints();
    void groupFateQueryFailureEndsThePage();

    void agePointMarks_data();
    void agePointMarks();
    void agePointGroupFateTexts();
    void triggerLines();

    void rhythmGrid_data();
    void rhythmGrid();
    void runningPoint_data();
    void runningPoint();

    void outOfRangeTableReachesTheUser();
};

void TestWheel::kreisPKoord_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("90 deg") << 90.0 << 10.0 << 0;
    QTest::newRow("0 deg") << 0.0 << 0.0 << -10;
    QTest::newRow("45 deg, -7.07 truncated") << 45.0 << 7.0710678118654755 << -7;
    QTest::newRow("225 deg") << 225.0 << -7.0710678118654755 << 7;
    QTest::newRow("180 deg") << 180.0 << 0.0 << 10;
}

void TestWheel::kreisPKoord()
{
    QFETCH(double, a);
    QFETCH(double, x);
    QFETCH(int, y);
    VK_COMPARE_FUZZY(WheelGeometry::KreisPKoordX(a, 10), x, 1e-9);
    QCOMPARE(WheelGeometry::KreisPKoordY(a, 10), y);
}

void TestWheel::longitudeZeroAtTheLeftGrowingCounterClockwise()
{
    // L0 = 0: 0° at nine o'clock, 90° at six o'clock, 180° at three o'clock.
    auto p = [](double lon) { return WheelGeometry::wheelPoint(500, 300, WheelGeometry::wheelAngle(lon, 0), 100); };
    VK_COMPARE_FUZZY(p(0).x(), 400, 1e-9);
    QCOMPARE(p(0).y(), 300.0);
    VK_COMPARE_FUZZY(p(90).x(), 500, 1e-9);
    QCOMPARE(p(90).y(), 400.0);
    VK_COMPARE_FUZZY(p(180).x(), 600, 1e-9);
}

void TestWheel::ringRadii_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fullScales");
    QTest::addColumn<QList<double>>("designRadii"); // in drawing order
    // Default: disc 260, outlines 218 and 260, white inside 217, hubs 45 and 60,
    // band outline 218 + 3·s.
    QTest::newRow("default, s=1") << 1.0 << false << QList<double> {260, 218, 260, 217, 45, 60, 221};
    QTest::newRow("default, s=2") << 2.0 << false << QList<double> {260, 218, 260, 217, 45, 60, 224};
    QTest::newRow("full scales, s=1") << 1.0 << true << QList<double> {260, 210, 214, 218, 254, 258, 209, 45, 60};
    QTest::newRow("full scales, s=2") << 2.0 << true << QList<double> {260, 210, 214, 218, 254, 258, 209, 45, 60};
}

void TestWheel::ringRadii()
{
    QFETCH(double, scale);
    QFETCH(bool, fullScales);
    QFETCH(QList<double>, designRadii);
    Fixture f(scale);
    f.st.display.Flg_NoMinuteLines = !fullScales;
    const QPointF c = f.centre();
    f.wheel->DrawKreise1(f.rec, int(c.x()), int(c.y()));
    QList<double> expected;
    for (double r : designRadii)
        expected.append(r * scale);
    QCOMPARE(circleRadii(f.rec), expected);

    const auto shapes = f.rec.shapes(Shape::Kind::Oval);
    // Outer radius 260·s: the filled sign-ring disc without outline.
    QCOMPARE(shapes[0].shape.width * shapes[0].shape.scale, 520 * scale);
    QCOMPARE(shapes[0].shape.fillOpacity, 100.0);
    QCOMPARE(shapes[0].shape.borderWidth, 0.0);
    QCOMPARE(shapes[0].shape.fillColor, QColor(Qt::white)); // ColorTK_Kreis
    for (const DrawOp& o : shapes) {
        QCOMPARE(o.shape.x + o.dx, c.x()); // even centre: 458·s
        QCOMPARE(o.shape.y + o.dy, c.y());
        QCOMPARE(o.shape.scale, scale); // outline width grows with the scale
        QCOMPARE(o.shape.borderOpacity, 80.0);
    }
}

void TestWheel::oddCentreRoundsCirclesToEvenUnits()
{
    Fixture f;
    f.wheel->DrawKreise1(f.rec, 687, 305);
    const DrawOp o = f.rec.shapes(Shape::Kind::Oval).constFirst();
    QCOMPARE(o.shape.x + o.dx, 688.0);
    QCOMPARE(o.shape.y + o.dy, 306.0);
    // The ticks keep the exact centre.
    f.rec.clear();
    f.st.chart.Hs[0] = 0;
    f.wheel->DrawMinutenkreise(f.rec, 687, 305);
    const DrawOp tick = f.rec.lines().constFirst(); // 0° Aries at the left
    QCOMPARE(tick.line.y1(), 305.0);
    QCOMPARE(tick.line.x1(), 687.0 - 222.0); // 222.725 truncated
}

void TestWheel::rhythmCircleCondition_data()
{
    QTest::addColumn<bool>("rr");
    QTest::addColumn<bool>("acClock");
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("rhythm 7") << true << false << 7.0 << true;
    QTest::newRow("rhythm 1") << true << false << 1.0 << false;
    QTest::newRow("rhythm 15") << true << false << 15.0 << false;
    QTest::newRow("rhythm 14.9") << true << false << 14.9 << true;
    QTest::newRow("AC clock runs") << true << true << 7.0 << false;
    QTest::newRow("switched off") << false << false << 7.0 << false;
}

void TestWheel::rhythmCircleCondition()
{
    QFETCH(bool, rr);
    QFETCH(bool, acClock);
    QFETCH(double, rhythm);
    QFETCH(bool, drawn);
    Fixture f;
    f.st.display.flg_RR = rr;
    f.st.mode.Flg_ACUhr = acClock;
    f.st.trigger.rhythmus = rhythm;
    f.wheel->DrawKreise1(f.rec, 458, 306);
    const auto shapes = f.rec.shapes(Shape::Kind::Oval);
    QCOMPARE(shapes.size(), drawn ? 8 : 7);
    if (drawn) {
        QCOMPARE(shapes.last().shape.width, 416.0); // radius 208 without minute lines
        QCOMPARE(shapes.last().shape.borderColor, QColor(0xCC, 0xCC, 0xCC));
        QCOMPARE(shapes.last().shape.fillOpacity, 0.0);
    }
}

void TestWheel::scaleTicks_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fullScales");
    QTest::newRow("default, s=1") << 1.0 << false;
    QTest::newRow("default, s=2") << 2.0 << false;
    QTest::newRow("full scales, s=1") << 1.0 << true;
    QTest::newRow("full scales, s=2") << 2.0 << true;
}

void TestWheel::scaleTicks()
{
    QFETCH(double, scale);
    QFETCH(bool, fullScales);
    Fixture f(scale);
    f.st.display.Flg_NoMinuteLines = !fullScales;
    f.st.chart.Hs[0] = 123.4; // marks stay on whole degrees of the zodiac
    const QPointF c = f.centre();
    f.wheel->DrawMinutenkreise(f.rec, int(c.x()), int(c.y()));
    const auto lines = f.rec.lines();
    const double s = scale;
    const double p1 = std::max(1.0, s);
    // Truncated pixel coordinates: radii agree within 1.5 device units.
    const double tol = 1.5;
    if (!fullScales) {
        QCOMPARE(lines.size(), 72);
        for (const DrawOp& o : lines) {
            const auto [inner, outer] = radii(o, c);
            VK_COMPARE_FUZZY(inner, 218 * s + 1, tol);
            VK_COMPARE_FUZZY(outer, 218 * s + 1.35 * 3.5 * s, tol);
            QCOMPARE(o.penWidth, p1);
        }
    } else {
        QCOMPARE(lines.size(), 720);
        int fifth = 0;
        int tenthOuter = 0;
        for (int k = 0; k < 360; ++k) { // inner scale
            const auto [inner, outer] = radii(lines[k], c);
            VK_COMPARE_FUZZY(inner, 210 * s + 0.5, tol);
            if (std::fabs(outer - 218 * s) < tol)
                ++fifth;
            else
                VK_COMPARE_FUZZY(outer, 218 * s - 3.5 * s, tol);
        }
        for (int k = 360; k < 720; ++k) { // outer scale
            const auto [inner, outer] = radii(lines[k], c);
            VK_COMPARE_FUZZY(inner, 259 * s - 3.5 * s, tol);
            VK_COMPARE_FUZZY(outer, 259 * s, tol);
            if (lines[k].penWidth == std::max(1.75, s))
                ++tenthOuter;
            else
                QCOMPARE(lines[k].penWidth, p1);
        }
        QCOMPARE(fifth, 72);
        QCOMPARE(tenthOuter, s >= 1.75 ? 360 : 36);
    }
    // Left as the sign boundaries need it.
    QCOMPARE(f.rec.color(), QColor(0x55, 0x55, 0x55));
    QCOMPARE(f.rec.penWidth(), p1);
}

void TestWheel::signsCuspsAndAxes_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("s=1") << 1.0;
    QTest::newRow("s=2") << 2.0;
}

void TestWheel::signsCuspsAndAxes()
{
    QFETCH(double, scale);
    const double s = scale;
    Fixture f(s);
    f.setChart(100);
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    const QPointF c = f.centre();

    // Twelve sign glyphs N..Y, size trunc(30·s), at radius 229·s.
    QList<DrawOp> signs;
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        if (o.shape.fontName == "PelvarinNormal" && o.shape.text >= "N" && o.shape.text <= "Y"
            && o.shape.text.size() == 1)
            signs.append(o);
    QCOMPARE(signs.size(), 12);
    for (int j = 0; j < 12; ++j) {
        QCOMPARE(signs[j].shape.text, QString(QChar('N' + j)));
        QCOMPARE(signs[j].shape.fontSize, std::trunc(30 * s));
        VK_COMPARE_FUZZY(dist(QPointF(signs[j].shape.x, signs[j].shape.y), c), 229 * s, 1.5);
        // Rotation (α + 180)° with α = L0 + 75 − 30·j.
        VK_COMPARE_FUZZY(signs[j].shape.rotation, (100 + 75 - 30 * j + 180) * M_PI / 180, kTol);
    }

    // The AC cusp lies on the horizon left of the centre, from t = 218·s to 60·s,
    // in ColorACMC with pen max(2, s).
    const auto lines = f.rec.lines();
    const auto acCusp = std::find_if(lines.begin(), lines.end(), [&](const DrawOp& o) {
        return o.color == QColor(0x33, 0x33, 0x33) && o.line.y1() == c.y() && o.line.y2() == c.y()
            && o.line.x1() == std::round(c.x() - 218 * s);
    });
    QVERIFY(acCusp != lines.end());
    QCOMPARE(acCusp->line.x2(), std::round(c.x() - 60 * s));
    QCOMPARE(acCusp->penWidth, std::max(2.0, s));
    // The horizon outside the disc, 260·s to 280·s + 1, both sides.
    QVERIFY(std::any_of(lines.begin(), lines.end(),
        [&](const DrawOp& o) { return o.line == QLineF(c.x() - 260 * s, c.y(), c.x() - 280 * s - 1, c.y()); }));
    QVERIFY(std::any_of(lines.begin(), lines.end(),
        [&](const DrawOp& o) { return o.line == QLineF(c.x() + 260 * s, c.y(), c.x() + 280 * s - 1, c.y()); }));

    // AC label: 100° is 10° Cancer, "10,0", at (cx − 35·s, cy + 4·s).
    const auto texts = f.rec.shapes(Shape::Kind::Text);
    const auto acLabel
        = std::find_if(texts.begin(), texts.end(), [](const DrawOp& o) { return o.shape.text == "10,0"; });
    QVERIFY(acLabel != texts.end());
    QCOMPARE(acLabel->shape.x, std::trunc(c.x() - 35 * s));
    QCOMPARE(acLabel->shape.y, std::trunc(c.y() + 4 * s));
    QCOMPARE(acLabel->shape.fontName, QString("System"));
    QCOMPARE(acLabel->shape.fontSize, std::round(6 * s));

    // 0° Aries: the sign boundary lies 100° clockwise from the left end of the
    // horizon: x = cx − ρ·cos(−100°), y = cy + ρ·sin(−100°).
    const double rho = 260 * s - 1;
    const auto aries = std::find_if(lines.begin(), lines.end(),
        [&](const DrawOp& o) { return std::fabs(o.line.x1() - (c.x() - rho * std::cos(-100 * M_PI / 180))) < 1e-6; });
    QVERIFY(aries != lines.end());
    QCOMPARE(aries->line.y1(), c.y() + std::trunc(rho * std::sin(-100 * M_PI / 180)));

    QCOMPARE(f.rec.color(), QColor(Qt::black));
}

void TestWheel::houseNumbers()
{
    Fixture f;
    f.setChart(0);
    f.st.chart.Hs = {};
    // A house from 350° to 20°: width 30, middle 5°.
    const double cusps[12] = {350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320};
    for (int i = 0; i < 12; ++i)
        f.st.chart.Hs[i] = cusps[i];
    f.st.display.flg_HausNrn = true;
    f.st.sizes.HsNrnFntSize = 10;
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    QCOMPARE(f.content().HsNrnSize, std::optional<int>(10));
    const auto texts = f.rec.shapes(Shape::Kind::Text);
    const auto first = std::find_if(texts.begin(), texts.end(), [](const DrawOp& o) { return o.shape.text == "I"; });
    QVERIFY(first != texts.end());
    // Angle round(90 − 350 + 5) = −255 at radius 60 + 10.
    const double theta = -255;
    QCOMPARE(first->shape.x, std::trunc(458 - WheelGeometry::KreisPKoordX(theta, 70) + 1));
    QCOMPARE(first->shape.y, std::trunc(306 + WheelGeometry::KreisPKoordY(theta, 70) - 1 + 5));
    QCOMPARE(first->shape.fillColor, QColor(0x80, 0x80, 0x80));
    QCOMPARE(first->shape.fontSize, 10.0);
}

void TestWheel::bodyTicksAndGlyphRadius_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fullScales");
    QTest::addColumn<double>("tickInner");
    QTest::addColumn<double>("tickOuter");
    QTest::addColumn<double>("glyphRadius");
    QTest::newRow("default, s=1") << 1.0 << false << 205.0 << 218.0 << 190.0;
    QTest::newRow("full scales, s=1") << 1.0 << true << 197.0 << 210.0 << 182.0;
    // s = 2: t = 436, ticks from 436 − 14 − 6, K = trunc(436 − 56).
    QTest::newRow("default, s=2") << 2.0 << false << 416.0 << 436.0 << 380.0;
    QTest::newRow("full scales, s=2") << 2.0 << true << 400.0 << 420.0 << 364.0;
}

void TestWheel::bodyTicksAndGlyphRadius()
{
    QFETCH(double, scale);
    QFETCH(bool, fullScales);
    QFETCH(double, tickInner);
    QFETCH(double, tickOuter);
    QFETCH(double, glyphRadius);
    Fixture f(scale);
    f.st.display.Flg_NoMinuteLines = !fullScales;
    f.setChart(0);
    // Bodies 30° apart: no spreading offset.
    f.st.chart.pl = {5, 35, 65, 95, 125, 155, 185, 215, 245, 275, 305, 125};
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    const QPointF c = f.centre();

    QList<DrawOp> ticks;
    for (const DrawOp& o : f.rec.lines())
        if (o.color == QColor(Qt::black) && o.penWidth == std::max(1.0, scale))
            ticks.append(o);
    QCOMPARE(ticks.size(), 11); // Sun..Pluto and the node
    for (const DrawOp& o : ticks) {
        const auto [inner, outer] = radii(o, c);
        VK_COMPARE_FUZZY(inner, tickInner, 1.01);
        VK_COMPARE_FUZZY(outer, tickOuter, 1.01);
    }

    QList<DrawOp> glyphs;
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        if (o.shape.fontName == "PelvarinNormal" && o.shape.fontSize == std::round(30 * scale))
            if (o.shape.text >= "a" && o.shape.text <= "o")
                glyphs.append(o);
    QCOMPARE(glyphs.size(), 11);
    // The glyph point is the white box's centre less 3 device units.
    const auto boxes = f.rec.shapes(Shape::Kind::Rect);
    QCOMPARE(boxes.size(), 11);
    for (const DrawOp& b : boxes) {
        const double r = dist(QPointF(b.shape.x, b.shape.y - 3), c);
        VK_COMPARE_FUZZY(r, glyphRadius, 1.5);
        QCOMPARE(b.shape.width, std::round(26 * scale));
        QCOMPARE(b.shape.height, std::round(25 * scale));
    }
}

void TestWheel::crowdedBodiesMoveInward()
{
    Fixture f;
    f.setChart(0);
    f.st.chart.pl = {100, 102, 70, 160, 130, 190, 220, 250, 280, 310, 340, 160};
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    const auto boxes = f.rec.shapes(Shape::Kind::Rect);
    const QPointF c = f.centre();
    // Sun (0) at radius 190; the Moon 2° away one glyph height (P_Size + 1) further in.
    VK_COMPARE_FUZZY(dist(QPointF(boxes[0].shape.x, boxes[0].shape.y - 3), c), 190, 1.5);
    VK_COMPARE_FUZZY(dist(QPointF(boxes[1].shape.x, boxes[1].shape.y - 3), c), 159, 1.5);
}

void TestWheel::noBodiesBeforeTheFirstChart()
{
    Fixture f;
    f.wheel->DrawHoroskop(f.rec, 458, 306); // all zero: signs and houses, no bodies
    QCOMPARE(f.rec.shapes(Shape::Kind::Rect).size(), 0);
    int signs = 0;
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        signs += o.shape.fontName == "PelvarinNormal";
    QCOMPARE(signs, 12);
}

void TestWheel::housesHiddenTurnsByHand()
{
    Fixture f;
    f.setChart(100);
    f.st.display.Flg_ShowHSer = false;
    f.view.ShowHsOffs = 0;
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    // No cusp in the axis colour, no degree labels.
    for (const DrawOp& o : f.rec.lines())
        QVERIFY(o.color != QColor(0x33, 0x33, 0x33));
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        QVERIFY(o.shape.fontName != "System");
    // Aries glyph (middle at 15°) stands at 15° below the left horizon.
    const DrawOp aries = f.rec.shapes(Shape::Kind::Text).constFirst();
    QCOMPARE(aries.shape.text, QString("N"));
    QCOMPARE(aries.shape.x, std::round(458 - 229 * std::cos(15 * M_PI / 180)));
    QVERIFY(aries.shape.y > 306);
}

void TestWheel::planetGroup()
{
    Fixture f;
    f.setChart(0);
    QObject chartWindow;
    f.st.windows.Fenster[WindowSlot::Horoskop] = &chartWindow;
    f.view.vb = 2; // Cancer, Leo, Virgo: rulers Moon, Sun, Mercury
    f.view.vbx = {-1, 1, 0, 2};
    f.view.pls.fill(-1);
    f.view.pls[6] = 6; // Saturn belongs to the group
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    QStringList signColours;
    QStringList bodies;
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text)) {
        if (o.shape.fontName != "PelvarinNormal")
            continue;
        if (o.shape.text >= "N" && o.shape.text <= "Y")
            signColours << QString("%1:%2").arg(o.shape.text, o.shape.fillColor.name());
        else
            bodies << QString("%1:%2").arg(o.shape.text, o.shape.fillColor.name());
    }
    QCOMPARE(signColours.mid(2, 5), QStringList({"P:#000000", "Q:#04ad05", "R:#04ad05", "S:#04ad05", "T:#000000"}));
    QCOMPARE(bodies, QStringList({"a:#04ad05", "b:#04ad05", "c:#04ad05", "g:#000000"}));
}

void TestWheel::southNode()
{
    Fixture f;
    f.setChart(0);
    f.st.display.Flg_sMondKn = true;
    f.st.sizes.sMKn = 0; // as after start-up with the option read from the preferences
    f.wheel->DrawHoroskop(f.rec, 458, 306);
    const PageContent c = f.content();
    QCOMPARE(c.sMKn, std::optional<int>(1));
    QCOMPARE(c.sMKnPos, std::optional<double>(130.0));
    QCOMPARE(f.rec.shapes(Shape::Kind::Rect).size(), 12);
    QString letters;
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        if (o.shape.fontName == "PelvarinNormal" && o.shape.text >= "a")
            letters += o.shape.text;
    QCOMPARE(letters, QString("abcdefghijno")); // never Lilith "m"
}

void TestWheel::transitRing_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("s=1") << 1.0;
    QTest::newRow("s=2") << 2.0;
}

void TestWheel::transitRing()
{
    QFETCH(double, scale);
    const double s = scale;
    Fixture f(s);
    f.setChart(30);
    // Sun and Moon 1° apart, everything else alone; the south node (index 11)
    // within 4.5° of Mercury gets no mark of its own.
    f.st.chart.trpl = {200, 201, 50, 80, 110, 140, 170, 230, 260, 290, 320, 52};
    f.st.entry.TrEing[18] = "Transit 1.1.2026";
    const QPointF c = f.centre();
    f.wheel->DrawTransite(f.rec, c.x(), c.y());

    const auto lines = f.rec.lines();
    QCOMPARE(lines.size(), 22); // tick and pointer per body 0..10
    for (int i = 0; i <= 10; ++i) {
        const DrawOp tick = lines[2 * i];
        const DrawOp pointer = lines[2 * i + 1];
        QCOMPARE(tick.color, QColor(0x50, 0x5A, 0xFF));
        QCOMPARE(tick.penWidth, std::round(s));
        const auto [in, out] = radii(tick, c);
        VK_COMPARE_FUZZY(in, 260 * s, 1.5);
        VK_COMPARE_FUZZY(out, 271 * s, 1.5);
        // Pointer: from the tick's outer end (true angle) to 275·s at the glyph's angle.
        QCOMPARE(dist(pointer.line.p1(), c) > 270 * s, true);
        VK_COMPARE_FUZZY(dist(pointer.line.p2(), c), 275 * s, 1.01);
    }
    // Sun and Moon: ticks at their true longitudes, glyphs pushed apart.
    const auto boxes = f.rec.shapes(Shape::Kind::Rect);
    QCOMPARE(boxes.size(), 11);
    const QPointF sunGlyph(boxes[0].shape.x, boxes[0].shape.y - 3);
    const QPointF moonGlyph(boxes[1].shape.x, boxes[1].shape.y - 3);
    VK_COMPARE_FUZZY(dist(sunGlyph, c), 291 * s, 1.5);
    QVERIFY(dist(sunGlyph, moonGlyph) > 4 * 291 * s * M_PI / 180); // at least ~4.5° apart
    // Transit glyphs: size 25·s, transit colour.
    QCOMPARE(boxes[0].shape.width, std::round(21 * s));
    QCOMPARE(boxes[0].shape.height, std::round(20 * s));
    for (const DrawOp& o : f.rec.shapes(Shape::Kind::Text))
        QCOMPARE(o.shape.fillColor, QColor(0x50, 0x5A, 0xFF));
    QCOMPARE(f.rec.color(), QColor(Qt::black));
    f.st.mode.Flg_Trans = true;
    QCOMPARE(f.content().subtitleLines(f.st)[1], QString("Transit 1.1.2026"));
}

void TestWheel::emptyOverlayStillCopiesCaption()
{
    Fixture f;
    f.setChart(0);
    f.st.entry.TrEing[18] = "zweites Horoskop";
    f.st.mode.Flg_Trans = true; // an overlay whose bodies are not computed yet
    f.wheel->DrawTransite(f.rec, 458, 306);
    QVERIFY(f.rec.ops().isEmpty());
    QCOMPARE(f.content().subtitleLines(f.st)[1], QString("zweites Horoskop"));
}

void TestWheel::groupFatePoints()
{
    Fixture f;
    f.setChart(100);
    f.gsp.points = {{100.0, ""}, {101.0, "0"}, {100.0, "1F"}, {190.0, "a,3"}};
    f.st.display.flg_GSP = false;
    f.wheel->DrawAllGSPs(f.rec, 458, 306);
    QCOMPARE(f.gsp.queries, 0); // switched off: not queried

    f.st.display.flg_GSP = true;
    f.wheel->DrawAllGSPs(f.rec, 458, 306);
    const auto rings = f.rec.shapes(Shape::Kind::Oval);
    QCOMPARE(rings.size(), 2);
    // The point at the ascendant's degree: left of the centre, 266 units away.
    QCOMPARE(rings[0].shape.x, 458.0 - 266);
    QCOMPARE(rings[0].shape.y, 306.0);
    QCOMPARE(rings[0].shape.width, 4.0);
    QCOMPARE(rings[0].shape.fillOpacity, 0.0);
    QCOMPARE(rings[0].shape.borderColor, QColor(0x50, 0x5A, 0xFF));
    QCOMPARE(f.rec.color(), QColor(Qt::black));

    // At s = 0.5 the ring radius is 133 around (229, 153).
    Fixture half(0.5);
    half.setChart(100);
    half.st.display.flg_GSP = true;
    half.gsp.points = {{100.0, "1"}};
    half.wheel->DrawAllGSPs(half.rec, 229, 153);
    QCOMPARE(half.rec.shapes(Shape::Kind::Oval).constFirst().shape.x, 229.0 - 133);
}

void TestWheel::groupFateQueryFailureEndsThePage()
{
    Fixture f;
    f.setChart(100);
    f.st.display.flg_GSP = true;
    f.st.trigger.Flg_Aktp = true;
    f.gsp.fail = true;
    f.st.sizes.skalFaktor = 1;
    MessageSink::Recorder messages;
    const bool ok = PageDrawing::run([&] {
        WheelRenderer export2(f.st, f.view, 2, &f.gsp);
        export2.DrawHoroskop(f.rec, 458, 306);
    });
    QVERIFY(!ok);
    QCOMPARE(f.st.sizes.skalFaktor, 1.0); // the window's scale is untouched
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown[0].startsWith("Fehler beim Zeichnen des Horoskops: Die Gruppenschicksalspunkte"));
    QVERIFY(messages.shown[0].contains("no such table: GSP"));
    // Drawn up to there: wheel and bodies, but not the age point after the points.
    QVERIFY(!f.rec.shapes(Shape::Kind::Rect).isEmpty());
    for (const DrawOp& o : f.rec.lines())
        QVERIFY(o.color != QColor(0x50, 0x5A, 0xFF));
}

void TestWheel::agePointMarks_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("s=1") << 1.0;
    QTest::newRow("s=2") << 2.0;
}

void TestWheel::agePointMarks()
{
    QFETCH(double, scale);
    const double s = scale;
    Fixture f(s);
    f.setChart(0);
    f.st.trigger.AuslP = {0, 90, 270, 0};
    const QPointF c = f.centre();
    f.wheel->DrawAktP(f.rec, c.x(), c.y());
    const auto lines = f.rec.lines();
    QCOMPARE(lines.size(), 9); // stem and two barbs per mark
    auto r = [&](int k) { return radii(lines[k], c); };
    // Start point: stem round(255·s) − 6 to round(283·s), no visible head.
    VK_COMPARE_FUZZY(r(0).first, std::round(255 * s) - 6, 1.01);
    VK_COMPARE_FUZZY(r(0).second, std::round(283 * s), 1.01);
    // Point 1: stem round(250·s) − 6 to round(278·s); head at 278·s − 6·s, barbs to −4·s and −7·s.
    VK_COMPARE_FUZZY(r(3).first, std::round(250 * s) - 6, 1.01);
    VK_COMPARE_FUZZY(r(3).second, std::round(278 * s), 1.01);
    VK_COMPARE_FUZZY(dist(lines[4].line.p1(), c), std::round(278 * s) - 6 * s, 1.01);
    VK_COMPARE_FUZZY(dist(lines[4].line.p2(), c), std::round(278 * s) - 4 * s, 1.01);
    VK_COMPARE_FUZZY(dist(lines[5].line.p2(), c), std::round(278 * s) - 7 * s, 1.01);
    // Point 1 at 90° (six o'clock): the barbs trail 2° behind at 88°, left of
    // the head; point 2 at 270° (twelve o'clock) has them at 272°, also left.
    QVERIFY(lines[4].line.x2() < lines[4].line.x1());
    QVERIFY(lines[7].line.x2() < lines[7].line.x1());
    for (const DrawOp& o : lines)
        QCOMPARE(o.color, QColor(0x50, 0x5A, 0xFF));
    QCOMPARE(f.rec.color(), QColor(Qt::black));
}

void TestWheel::agePointGroupFateTexts()
{
    Fixture f;
    f.setChart(0);
    f.st.trigger.AuslP = {0, 120.2, 300, 0};
    f.gsp.rows = {{120.0, {"", "", "TKG1", "", "ab", "Text eins"}}};
    f.st.trigger.Flg_Aktp = true;
    const PageContent c = f.content();
    QVERIFY(c.triggerTexts);
    const auto& akt = *c.triggerTexts; // aktuell(6) to (9)
    QCOMPARE(akt[0], QString()); // glyph at point 2: none
    QCOMPARE(akt[1], QString("ab")); // glyph at point 1
    QCOMPARE(akt[2], QString("TKG1 Text eins"));
    QCOMPARE(akt[3], QString(" ")); // separator also when nothing is found
    QCOMPARE(c.triggerText(f.st, 7), QString("ab"));
    QVERIFY(f.st.trigger.aktuell[7].isEmpty()); // stored by the pipeline, not here
}

void TestWheel::triggerLines()
{
    Fixture f;
    f.setChart(0);
    f.st.trigger.AuslP = {0, 190.2, 10, 0};
    // Before the first trigger computation the table is empty: nothing, no error.
    f.wheel->DrawAuslLines(f.rec, 458, 306);
    QVERIFY(f.rec.lines().isEmpty());

    f.st.trigger.auslAsp = QVector<QVector<int>>(12, QVector<int>(4, 0));
    f.st.trigger.auslAsp[3][1] = 3; // Mars square point 1: chord
    f.st.trigger.auslAsp[4][2] = 1; // code 1: nothing
    f.st.trigger.auslAsp[11][1] = 4; // south node not shown: nothing
    f.wheel->DrawAuslLines(f.rec, 458, 306);
    const auto lines = f.rec.lines();
    QCOMPARE(lines.size(), 4); // chord + mark (stem, two strokes)
    const QPointF c(458, 306);
    // Chord at radius 210 from the body to the trigger longitude rounded to 190°.
    VK_COMPARE_FUZZY(dist(lines[0].line.p1(), c), 210, 1.01);
    const QPointF end = WheelGeometry::wheelPoint(458, 306, WheelGeometry::wheelAngle(190, 0), 210);
    QCOMPARE(lines[0].line.p2(), QPointF(std::trunc(end.x()), end.y()));
    // Mark: stem from 246 inward to 208, dash 201 to 204.
    const auto [in, out] = radii(lines[1], c);
    VK_COMPARE_FUZZY(in, 208, 1.01);
    VK_COMPARE_FUZZY(out, 246, 1.01);
    VK_COMPARE_FUZZY(dist(lines[2].line.p2(), c), 204, 1.01);
    VK_COMPARE_FUZZY(dist(lines[3].line.p2(), c), 201, 1.01);
    QCOMPARE(lines[0].penWidth, 1.0);
    QCOMPARE(f.rec.color(), QColor(Qt::black));
}

void TestWheel::rhythmGrid_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fullScales");
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<int>("ticksPerHouse");
    QTest::addColumn<double>("inner");
    QTest::addColumn<double>("outer");
    QTest::newRow("rhythm 7, s=1") << 1.0 << false << 7.0 << 6 << 210.0 << 218.0;
    QTest::newRow("rhythm 7, full scales") << 1.0 << true << 7.0 << 6 << 202.0 << 210.0;
    QTest::newRow("rhythm 7, s=2") << 2.0 << false << 7.0 << 6 << 420.0 << 436.0;
    QTest::newRow("rhythm 14.9") << 1.0 << false << 14.9 << 13 << 210.0 << 218.0;
    QTest::newRow("rhythm 15") << 1.0 << false << 15.0 << 0 << 0.0 << 0.0;
    QTest::newRow("rhythm 1.5") << 1.0 << false << 1.5 << 0 << 0.0 << 0.0;
}

void TestWheel::rhythmGrid()
{
    QFETCH(double, scale);
    QFETCH(bool, fullScales);
    QFETCH(double, rhythm);
    QFETCH(int, ticksPerHouse);
    QFETCH(double, inner);
    QFETCH(double, outer);
    Fixture f(scale);
    f.setChart(0);
    f.st.chart.hswidth[0] = 35; // house 1: ticks 5° apart at rhythm 7
    f.st.display.Flg_NoMinuteLines = !fullScales;
    f.st.trigger.rhythmus = rhythm;
    const QPointF c = f.centre();
    f.wheel->DrawRhRaster(f.rec, int(c.x()), int(c.y()));
    const auto lines = f.rec.lines();
    QCOMPARE(lines.size(), 12 * ticksPerHouse);
    for (const DrawOp& o : lines) {
        const auto [in, out] = radii(o, c);
        // Rounded pixel coordinates: within 1.5 device units.
        VK_COMPARE_FUZZY(in, inner, 1.5);
        VK_COMPARE_FUZZY(out, outer, 1.5);
        QCOMPARE(o.transparency, 30.0);
        QCOMPARE(o.color, QColor(0xCC, 0xCC, 0xCC));
    }
    if (rhythm == 7.0) {
        // First house: ticks at 5°, 10°, … of the 35° house (cusp at 0°).
        for (int j = 0; j < 6; ++j) {
            const QPointF p = WheelGeometry::wheelPoint(c.x(), c.y(), 90 + 5.0 * (j + 1), outer);
            QCOMPARE(lines[j].line.p2(), QPointF(std::round(p.x()), std::round(p.y())));
        }
    }
    if (rhythm < 15) { // colour, pen and transparency stay set, also without ticks
        QCOMPARE(f.rec.transparency(), 30.0);
        QCOMPARE(f.rec.penWidth(), std::max(1.0, scale));
    } else {
        QCOMPARE(f.rec.transparency(), 0.0);
    }
}

void TestWheel::runningPoint_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("label");
    QTest::newRow("s=1, no label") << 1.0 << QString();
    QTest::newRow("s=1, plus side") << 1.0 << QString::fromUtf8("⤼");
    QTest::newRow("s=2, minus side") << 2.0 << QString::fromUtf8("⤻");
}

void TestWheel::runningPoint()
{
    QFETCH(double, scale);
    QFETCH(QString, label);
    Fixture f(scale);
    f.setChart(77);
    f.wheel->DrawLP(f.rec, 77, label); // at the ascendant
    const QPointF c = f.centre();
    const auto lines = f.rec.lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].line.p1(), QPointF(std::trunc(c.x() - 271.5 * scale), c.y()));
    QCOMPARE(lines[0].line.p2(), QPointF(std::trunc(c.x() - 259.5 * scale), c.y()));
    const DrawOp marker = f.rec.shapes(Shape::Kind::Oval).constFirst();
    QCOMPARE(QPointF(marker.shape.x, marker.shape.y), lines[0].line.p1());
    QCOMPARE(marker.shape.width * marker.shape.scale, 12 * scale);
    QCOMPARE(marker.shape.fillColor, QColor(0xEA, 0xEA, 0xEA));
    const auto texts = f.rec.shapes(Shape::Kind::Text);
    QCOMPARE(texts.size(), label.isEmpty() ? 0 : 1);
    if (!label.isEmpty()) {
        QCOMPARE(texts[0].shape.text, label);
        QCOMPARE(texts[0].shape.x, marker.shape.x);
        QCOMPARE(texts[0].shape.fontSize, 9 * scale);
    }
}

void TestWheel::outOfRangeTableReachesTheUser()
{
    Fixture f;
    f.setChart(0);
    f.st.tables.plz = QStringList({"a", "b", "c"}); // a glyph table cut short
    f.st.sizes.skalFaktor = 1.5;
    MessageSink::Recorder messages;
    const bool ok = PageDrawing::run([&] {
        WheelRenderer print(f.st, f.view, 4.1666, &f.gsp);
        print.DrawHoroskop(f.rec, 458, 306);
    });
    QVERIFY(!ok);
    QCOMPARE(f.st.sizes.skalFaktor, 1.5);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].contains("plz(3)"), qPrintable(messages.shown[0]));
    // Drawn up to there: the first three bodies.
    QCOMPARE(f.rec.shapes(Shape::Kind::Rect).size(), 3);
    QVERIFY_THROWS_EXCEPTION(ChartRenderError, f.wheel->DrawHoroskop(f.rec, 458, 306));
}

QTEST_MAIN(TestWheel)
#include "tst_wheel.moc"
