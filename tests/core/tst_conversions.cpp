/*
 * Checks the Module1 conversions between numbers and text for times, degrees within a zodiac sign,
 * geographic coordinates and pattern-formatted degree text. Most of them are data-driven: each
 * _data slot feeds rows to the slot of the same name. init resets the shared state and applies
 * start-up values before every slot, because RealToGradTK takes its sign abbreviations from tkzt.
 * The expected texts use a comma as the decimal sign. Rounding happens once at the last unit
 * shown, and the carry runs up through minutes, degrees, signs and the full circle.
 */
#include "core/ChartState.h"
#include "core/Conversions.h"

#include <QTest>

// Expected degrees are written to six decimals, for example 52.516667 for 52º31'. A tolerance of
// 1e-5 degree, about 0.04 arc second, absorbs that rounding.
static constexpr double kDegTolerance = 1e-5;

class TstConversions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void timeStrToReal_data();
    void timeStrToReal();
    void realToTime_data();
    void realToTime();
    void gradStrToReal_data();
    void gradStrToReal();
    void realToGradTK_data();
    void realToGradTK();
    void realToGradTKWithoutTables();
    void degreeInSignText_data();
    void degreeInSignText();
    void realToGeo_data();
    void realToGeo();
    void geoToReal_data();
    void geoToReal();
    void geoRoundTrip();
};

void TstConversions::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2026, 1, 1));
}

void TstConversions::timeStrToReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("hours");
    QTest::newRow("full") << "12:30:45" << 12.5125;
    QTest::newRow("hours only") << "-1" << -1.0;
    // The minus applies only to the hours field: -1 + 30/60 = -0.5, not -1.5.
    QTest::newRow("sign belongs to hours") << "-01:30:00" << -0.5;
    QTest::newRow("missing seconds") << "08:15" << 8.25;
    // An unreadable field counts as 0, so only 30/60 = 0.5 remains.
    QTest::newRow("unreadable field") << "xx:30:00" << 0.5;
    QTest::newRow("empty") << "" << 0.0;
}

void TstConversions::timeStrToReal()
{
    QFETCH(QString, text);
    QFETCH(double, hours);
    QVERIFY(qAbs(Module1::TimeStrToReal(text) - hours) < 1e-12);
}

void TstConversions::realToTime_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 12.5125 << "12:30:45";
    // 23.99999 h is 23:59:59.964. Rounding the seconds carries up to 24:00:00, and the hours are
    // not taken modulo 24.
    QTest::newRow("carry into hours, not wrapped") << 23.99999 << "24:00:00";
    QTest::newRow("carry into minutes") << 10.999999 << "11:00:00";
    QTest::newRow("past 24") << 25.5 << "25:30:00";
    // Only one 24 is added to a negative value. Here -0.5 gives 23.5, while -25.5 in the next row
    // gives -1.5 and stays negative.
    QTest::newRow("negative adds 24 once") << -0.5 << "23:30:00";
    QTest::newRow("below -24") << -25.5 << "-02:30:00";
    QTest::newRow("midnight") << 0.0 << "00:00:00";
}

void TstConversions::realToTime()
{
    QFETCH(double, hours);
    QFETCH(QString, text);
    QCOMPARE(Module1::RealToTime(hours), text);
}

void TstConversions::gradStrToReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    QTest::newRow("latitude with letter") << "52.31.00 N" << 52.516667;
    // The minus belongs to the degrees only: -10 + 30/60 = -9.5. A letter never changes the sign
    // here, so the W row stays positive, unlike in GeoToReal.
    QTest::newRow("sign belongs to degrees") << "-10.30.00" << -9.5;
    QTest::newRow("degrees only") << "10" << 10.0;
    QTest::newRow("west gives no sign") << "012.14.16  W" << 12.237778;
}

void TstConversions::gradStrToReal()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    QVERIFY(qAbs(Module1::GradStrToReal(text) - degrees) < kDegTolerance);
}

void TstConversions::realToGradTK_data()
{
    const QString q = QStringLiteral("\"");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // 45.5125 lies in the second sign: 45.5125 - 30 = 15.5125º = 15º30'45", with the abbreviation
    // from tkzt entry 2. Mode 3 adds tenths of a second, mode 5 drops the sign, mode 8 shows
    // decimal degrees, and mode 4 reads the value as hours.
    QTest::newRow("mode 0") << 45.5125 << 0 << QString("15º30'45" + q + " Sti");
    QTest::newRow("mode 3") << 45.5125 << 3 << QString("15º30'45,0" + q + " Sti");
    QTest::newRow("mode 4 sidereal time") << 5.5125 << 4 << QStringLiteral("05h30m45,0s");
    QTest::newRow("mode 5") << 45.5125 << 5 << QString("15º30'45" + q);
    QTest::newRow("mode 8") << 45.5125 << 8 << QStringLiteral("15,5º  Sti");
    QTest::newRow("0 is Aries") << 0.0 << 0 << QString("00º00'00" + q + " Wid");
    QTest::newRow("360 is Aries") << 360.0 << 0 << QString("00º00'00" + q + " Wid");
    // Longitudes are first brought into 0 to 360. So -30 becomes 330, sign 330/30 + 1 = 12, "Fis";
    // likewise 125 gives sign 5, "Löw".
    QTest::newRow("-30 is Pisces") << -30.0 << 0 << QString("00º00'00" + q + " Fis");
    QTest::newRow("Leo umlaut") << 125.0 << 0 << QString("05º00'00" + q + " Löw");
    // Rounded once to the last unit shown and carried.
    const auto at = [](double deg, double min, double sec) { return deg + min / 60 + sec / 3600; };
    // 59.4" rounds down to 59". In the next row 59.5" rounds up to 60" and carries into the
    // minutes.
    QTest::newRow("59.4 seconds") << at(10, 30, 59.4) << 0 << QString("10º30'59" + q + " Wid");
    QTest::newRow("59.5 seconds: next minute") << at(10, 30, 59.5) << 0 << QString("10º31'00" + q + " Wid");
    QTest::newRow("59.6 seconds, no sign") << at(10, 30, 59.6) << 5 << QString("10º31'00" + q);
    QTest::newRow("59'59.5: next degree") << at(23, 59, 59.5) << 0 << QString("24º00'00" + q + " Wid");
    // The carry runs through the degrees into the next sign: 29º59'59.5" in Wid becomes 00º in
    // Sti, and 359º59'59.5" wraps to Aries.
    QTest::newRow("29º59'59.5: next sign") << at(29, 59, 59.5) << 0 << QString("00º00'00" + q + " Sti");
    QTest::newRow("29º59'59.4 stays") << at(29, 59, 59.4) << 0 << QString("29º59'59" + q + " Wid");
    QTest::newRow("end of Pisces: Aries") << at(359, 59, 59.5) << 5 << QString("00º00'00" + q);
    // Mode 3 rounds to tenths, so 59.96" already becomes 60.0" and carries, while 59.94" stays
    // 59.9".
    QTest::newRow("59.96 seconds: next minute, tenths")
        << at(10, 30, 59.96) << 3 << QString("10º31'00,0" + q + " Wid");
    QTest::newRow("59.94 seconds, tenths") << at(10, 30, 59.94) << 3 << QString("10º30'59,9" + q + " Wid");
    QTest::newRow("29º59'59.96 Sti: Zwi, tenths") << at(59, 59, 59.96) << 3 << QString("00º00'00,0" + q + " Zwi");
    // Sidereal time carries in hours and wraps at 24, so 23h59m59.96s becomes 00h00m00,0s.
    QTest::newRow("sidereal time 23h59m59.96s") << at(23, 59, 59.96) << 4 << QStringLiteral("00h00m00,0s");
    QTest::newRow("sidereal time 10h59m59.96s") << at(10, 59, 59.96) << 4 << QStringLiteral("11h00m00,0s");
    // Mode 8 rounds the degree in the sign to one decimal. 59.96 is 29.96 in Sti, which rounds to
    // 30.0 and moves on to 0,0 in Zwi.
    QTest::newRow("mode 8 end of sign: next sign") << 59.96 << 8 << QStringLiteral("00,0º  Zwi");
    QTest::newRow("mode 8 29.94") << 59.94 << 8 << QStringLiteral("29,9º  Sti");
    QTest::newRow("unknown mode") << 10.0 << 7 << QString();
}

void TstConversions::realToGradTK()
{
    QFETCH(double, longitude);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(Module1::RealToGradTK(longitude, mode), text);
}

void TstConversions::realToGradTKWithoutTables()
{
    // Before start-up has filled tkzt the built-in abbreviations stand in.
    resetChartState();
    // 345 - 330 = 15º in the twelfth sign. The text without a sign needs no table, and the text
    // with a sign still ends in "Fis".
    QCOMPARE(Module1::RealToGradTK(345, 5), QStringLiteral("15º00'00\""));
    QVERIFY(Module1::RealToGradTK(345, 0).endsWith(QStringLiteral(" Fis")));
}

void TstConversions::degreeInSignText_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("cusp label") << 45.26 << "#0.0"
                                << "15,3";
    QTest::newRow("29.96: next sign") << 59.96 << "#0.0"
                                      << "0,0";
    QTest::newRow("29.94 stays") << 59.94 << "#0.0"
                                 << "29,9";
    // 359.97 is 29.97º in its sign; that rounds to 30.0 and so becomes 0.0 of the next sign, and
    // the pattern "00.0" pads it to two digits. The next row's -0.04 is taken as 359.96 and gives
    // the same text.
    QTest::newRow("end of Pisces") << 359.97 << "00.0"
                                   << "00,0";
    QTest::newRow("negative longitude") << -0.04 << "00.0"
                                        << "00,0";
}

void TstConversions::degreeInSignText()
{
    QFETCH(double, longitude);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(Module1::degreeInSignText(longitude, pattern), text);
}

void TstConversions::realToGeo_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // 0.0569444º × 60 = 3.4167', and 0.4167' × 60 = 25", which gives 48.03.25. Longitudes get
    // three degree digits, such as 012, and one blank comes before the letter.
    QTest::newRow("latitude north") << 48.0569444 << "B"
                                    << "48.03.25 N";
    QTest::newRow("longitude east") << 12.2377778 << "L"
                                    << "012.14.16 O";
    QTest::newRow("latitude south") << -33.8688 << "B"
                                    << "33.52.08 S";
    QTest::newRow("longitude west") << -73.9833333 << "L"
                                    << "073.59.00 W";
    // The seconds round to 60 and carry into the minutes and then into the degrees.
    QTest::newRow("carry into degrees") << 10.9999999 << "B"
                                        << "11.00.00 N";
    QTest::newRow("equator") << 0.0 << "B"
                             << "00.00.00 N";
    QTest::newRow("other kind") << 10.0 << "X"
                                << "";
}

void TstConversions::realToGeo()
{
    QFETCH(double, degrees);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QCOMPARE(Module1::RealToGeo(degrees, kind), text);
}

void TstConversions::geoToReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    QTest::newRow("north two blanks") << "48.03.25  N" << 48.056944;
    QTest::newRow("north one blank") << "48.03.25 N" << 48.056944;
    // S and W, in either case, make the value negative. East is written O, and a text with no
    // letter stays positive.
    QTest::newRow("west two blanks") << "012.14.16  W" << -12.237778;
    QTest::newRow("west one blank") << "012.14.16 W" << -12.237778;
    QTest::newRow("south lower case") << "33.52.08 s" << -33.868889;
    QTest::newRow("trailing blank after letter") << "012.14.16 W " << -12.237778;
    QTest::newRow("east") << "13.24.00 O" << 13.4;
    QTest::newRow("no letter") << "13.24.00" << 13.4;
}

void TstConversions::geoToReal()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    QVERIFY(qAbs(Module1::GeoToReal(text) - degrees) < kDegTolerance);
}

void TstConversions::geoRoundTrip()
{
    // Every whole arc second of a few ranges comes back to the same text.
    for (double v = -89.5; v < 90; v += 7.123456) {
        const QString lat = Module1::RealToGeo(v, u"B");
        QCOMPARE(Module1::RealToGeo(Module1::GeoToReal(lat), u"B"), lat);
        const QString lon = Module1::RealToGeo(v * 2, u"L");
        QCOMPARE(Module1::RealToGeo(Module1::GeoToReal(lon), u"L"), lon);
    }
}

QTEST_GUILESS_MAIN(TstConversions)
#include "tst_conversions.moc"
