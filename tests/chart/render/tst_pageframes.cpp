// Frames and footer of the chart page at several scales and frame layouts,
// and the Septar subtitle line.

#include "tst_pagefixture.h"

#include "chart/render/PageFrames.h"
#include "chart/render/RecordingGraphics.h"
#include "core/ChartState.h"

#include <QTest>

class TestPageFrames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void framesAndFooterAtScale_data();
    void framesAndFooterAtScale();
    void outlinesByLayout_data();
    void outlinesByLayout();
    void noFooterWhilePrinting();
    void septarSubtitle_data();
    void septarSubtitle();
    void radixSubtitleWithAndWithoutTransits();

private:
    ChartState m_st;
};

// Qt Test runs init before every test function, so each one starts from the fixture chart again.
// Layouts, mode flags and subtitle fields set by one test do not carry over to the next.
void TestPageFrames::init()
{
    fillFixtureChart(m_st);
}

// Each row gives the scale, the footer's right anchor, its baseline, its font size and the number
// of corner segments. At 1 and 2 each value is just 900·s, 618·s, 9·s and 10·s.
void TestPageFrames::framesAndFooterAtScale_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("footerRight");
    QTest::addColumn<double>("footerBaseline");
    QTest::addColumn<double>("footerSize");
    QTest::addColumn<int>("segments");
    QTest::newRow("1") << 1.0 << 900.0 << 618.0 << 9.0 << 10;
    QTest::newRow("2") << 2.0 << 1800.0 << 1236.0 << 18.0 << 20;
    // 9 · 1.3 = 11.7 → 12; 900 · 1.3 = 1170; baseline 2 · round(401.7) = 804, not 803.
    QTest::newRow("1.3") << 1.3 << 1170.0 << 804.0 << 12.0 << 13;
}

void TestPageFrames::framesAndFooterAtScale()
{
    QFETCH(double, s);
    QFETCH(double, footerRight);
    QFETCH(double, footerBaseline);
    QFETCH(double, footerSize);
    QFETCH(int, segments);
    RecordingGraphics g;
    // Only frames and footer are drawn here, without a ChartPage, into a recorder of default size.
    PageFrames::DrawRahmen(g, m_st, s);

    const auto frames = g.shapes(Shape::Kind::RoundRect);
    QCOMPARE(frames.size(), 5);
    // Design outlines; shapes are anchored at their centre and grow with their scale.
    const QRectF outlines[5]
        = {{3, 0, 150, 200}, {3, 204, 150, 404}, {156, 0, 604, 608}, {763, 0, 150, 200}, {763, 204, 150, 404}};
    // Only the two left frames and the centre frame are filled. The right-hand pair is drawn with
    // fill opacity 0.
    const double fills[5] = {100, 100, 100, 0, 0};
    for (int f = 0; f < 5; ++f) {
        const Shape& sh = frames[f].shape;
        // This turns a centre-anchored shape back into a device rectangle. For example, at s = 1
        // frame 3 must span x 156 to 760, so its centre lies at 458.
        const QRectF device(
            sh.x - sh.width * sh.scale / 2, sh.y - sh.height * sh.scale / 2, sh.width * sh.scale, sh.height * sh.scale);
        const QRectF want(outlines[f].x() * s, outlines[f].y() * s, outlines[f].width() * s, outlines[f].height() * s);
        // Each edge is compared with a tolerance instead of a QCOMPARE on QRectF. This is because
        // at s = 1.3 the products carry floating-point error.
        QVERIFY2(std::fabs(device.left() - want.left()) < 1e-9 && std::fabs(device.right() - want.right()) < 1e-9
                && std::fabs(device.top() - want.top()) < 1e-9 && std::fabs(device.bottom() - want.bottom()) < 1e-9,
            qPrintable(QString("frame %1").arg(f + 1)));
        // The corner is checked as a product because width and scale may be split between the two
        // fields in any way. Only the device radius 20·s is fixed.
        QCOMPARE(sh.cornerWidth * sh.scale, 20 * s);
        QCOMPARE(sh.cornerSegments, segments);
        QCOMPARE(sh.borderOpacity, 80.0);
        QCOMPARE(sh.fillOpacity, fills[f]);
        QCOMPARE(sh.borderColor, QColor(0x55, 0x55, 0x55));
    }

    const auto texts = g.texts();
    // The footer is the only text; the frames add none.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0].text, QString("Praxis Muster, RecNr: 1234 "));
    // With right alignment, anchorX is the footer's right edge, 900·s.
    QCOMPARE(texts[0].align, DrawOp::Align::Right);
    QCOMPARE(texts[0].anchorX, footerRight);
    QCOMPARE(texts[0].y, footerBaseline);
    QCOMPARE(texts[0].fontSize, footerSize);
    QCOMPARE(texts[0].color, QColor(0xB4, 0xB4, 0xB4));
    // The recorder's current colour is black again after the call, so later drawing does not start
    // in the footer grey.
    QCOMPARE(g.color(), QColor(Qt::black));
}

void TestPageFrames::outlinesByLayout_data()
{
    QTest::addColumn<int>("layout");
    // There is one letter per RoundRect. Every layout still draws five frames; a white border is
    // what hides one.
    QTest::addColumn<QString>("visible"); // one letter per frame: v visible, w white
    QTest::addColumn<bool>("footer");
    QTest::newRow("0") << 0 << "vvvvv" << true;
    QTest::newRow("1") << 1 << "vvwvv" << true;
    QTest::newRow("2") << 2 << "wwwww" << true;
    // Layout 3 is the only one that also drops the footer.
    QTest::newRow("3") << 3 << "wwwww" << false;
    QTest::newRow("4") << 4 << "wwwww" << true;
    QTest::newRow("5") << 5 << "wwwww" << true;
    QTest::newRow("6") << 6 << "wwwww" << true;
}

void TestPageFrames::outlinesByLayout()
{
    QFETCH(int, layout);
    QFETCH(QString, visible);
    QFETCH(bool, footer);
    m_st.display.Flg_SetRahmen = layout;
    RecordingGraphics g;
    PageFrames::DrawRahmen(g, m_st, 1);
    QString seen;
    for (const DrawOp& op : g.shapes(Shape::Kind::RoundRect))
        seen += op.shape.borderColor == QColor(Qt::white) ? 'w' : 'v';
    QCOMPARE(seen, visible);
    QCOMPARE(g.texts().size(), footer ? 1 : 0);
}

void TestPageFrames::noFooterWhilePrinting()
{
    m_st.mode.flg_horprt = true;
    m_st.texts.ownerSignature.clear();
    RecordingGraphics g;
    PageFrames::DrawRahmen(g, m_st, 1);
    QVERIFY(g.texts().isEmpty());
    // footerText still yields the record part with an empty signature in front. So DrawRahmen
    // itself leaves the text out.
    QCOMPARE(PageFrames::footerText(m_st), QString(", RecNr: 1234 "));
}

void TestPageFrames::septarSubtitle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<QString>("subtitle");
    const QString six(6, ' ');
    // Septar 3 of a person born in 1950 is dated 1952 and covers 1964 to 1971.
    QTest::newRow("3.Septar") << "3.Septar"
                              << "12.05.1952" << 7.0 << six + "(12.05.1964 - 12.05.1971)";
    QTest::newRow("-1.Septar") << "-1.Septar"
                               << "12.05.1950" << 7.0 << six + "(12.05.1943 - 12.05.1950)";
    QTest::newRow("1.Septar") << "1.Septar"
                              << "01.01.2000" << 7.0 << six + "(01.01.2000 - 01.01.2007)";
    // The Julian suffix belongs to the year text, so both dates lose it.
    QTest::newRow("julian") << "3.Septar"
                            << "12.05.1952 jul" << 7.0 << six + "(12.05.1964 - 12.05.1971)";
    // In this row the base year is 1951 − 1 = 1950. The range runs from 1950 + 1·7.5 = 1957.5,
    // printed with its fraction, to 1950 + 2·7.5 = 1965.
    QTest::newRow("rhythm 7.5") << "2.Septar"
                                << "12.05.1951" << 7.5 << six + "(12.05.1957.5 - 12.05.1965)";
}

void TestPageFrames::septarSubtitle()
{
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(double, rhythm);
    QFETCH(QString, subtitle);
    m_st.entry.Eing[EingField::HTitel] = kind;
    m_st.entry.Eing[EingField::GebDatum] = date;
    m_st.trigger.rhythmus = rhythm;
    m_st.entry.Eing[EingField::Subtitle2] = "Transit";
    m_st.entry.Eing[EingField::Subtitle3] = "Aktuell";
    PageFrames::HUntertitel(m_st);
    QCOMPARE(m_st.entry.Eing[EingField::Subtitle1], subtitle);
    QCOMPARE(m_st.entry.Eing[EingField::Subtitle2], QString());
    QCOMPARE(m_st.entry.Eing[EingField::Subtitle3], QString());
}

void TestPageFrames::radixSubtitleWithAndWithoutTransits()
{
    auto& E = m_st.entry.Eing;
    E[EingField::Subtitle1] = "eins";
    E[EingField::Subtitle2] = "zwei";
    E[EingField::Subtitle3] = "drei";
    // With transits on (age point on too), all three subtitle lines stay as they were.
    m_st.mode.Flg_Trans = true;
    m_st.trigger.Flg_Aktp = true;
    PageFrames::HUntertitel(m_st);
    QCOMPARE(E[EingField::Subtitle1], QString("eins"));
    QCOMPARE(E[EingField::Subtitle2], QString("zwei"));
    QCOMPARE(E[EingField::Subtitle3], QString("drei"));

    m_st.mode.Flg_Trans = false;
    PageFrames::HUntertitel(m_st);
    QCOMPARE(E[EingField::Subtitle1], QString());
    QCOMPARE(E[EingField::Subtitle2], QString());
    QCOMPARE(E[EingField::Subtitle3], QString("drei"));
}

QTEST_MAIN(TestPageFrames)
#include "tst_pageframes.moc"
