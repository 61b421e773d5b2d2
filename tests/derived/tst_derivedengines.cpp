#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "derived/DerivedModes.h"
#include "engine/ChartEngine.h"

#include <QtTest>

#include <cmath>

// Derived charts computed with the real engines of the resource folder.
class TestDerivedEngines : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sunOnAngle_data();
    void sunOnAngle();

private:
    static void setRadix(const QString& date, const QString& time, const QString& zone);
};

namespace {

constexpr double kDegreeTolerance = 0.01;

// Distance of two longitudes in degrees, [0, 180].
double arc(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}

void TestDerivedEngines::init()
{
    resetChartState();
    applyStartupValues(m1(), QDate(2020, 1, 1));
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    s.tables.ephIndex = 3;
    ChartServices services;
#ifdef VK_TRANSITS_PROGRAM
    services.transitsProgram = QStringLiteral(VK_TRANSITS_PROGRAM);
#endif
    ChartEngine::setServices(services);
}

void TestDerivedEngines::cleanup()
{
    ChartEngine::setServices(ChartServices());
}

void TestDerivedEngines::setRadix(const QString& date, const QString& time, const QString& zone)
{
    EingRecord& e = m1().entry.Eing;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Test");
    e[EingField::NachName] = QStringLiteral("Radix");
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtBreite] = QStringLiteral("48.12.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("016.22.00 O");
    e[EingField::Land] = QStringLiteral("AT");
    e[EingField::ZZ] = zone;
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::HTitel] = QStringLiteral("Radix");
    m1().entry.HTypNr = 0;
    e[EingField::Flags] = QString::number(Module1::HFlags_Encode());
    Module1::EingToTmp();
}

void TestDerivedEngines::sunOnAngle_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("cusp"); // index into Hs
    QTest::newRow("Sun on AC") << 0 << 0;
    QTest::newRow("Sun on DC") << 2 << 6;
    QTest::newRow("Sun on MC (no search)") << 1 << 9;
}

void TestDerivedEngines::sunOnAngle()
{
    QFETCH(int, angle);
    QFETCH(int, cusp);
    MessageSink::Recorder rec;
    setRadix(QStringLiteral("21.06.1985"), QStringLiteral("12:00:00"), QStringLiteral("MEZ -1"));
    DerivedModes modes;
    QVERIFY(modes.SelPlMC(0, angle));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const ChartState& s = m1();
    QVERIFY2(std::fabs(s.chart.pl[0] - 90.0) < 1.0, qPrintable(QString::number(s.chart.pl[0]))); // solstice
    QVERIFY2(arc(s.chart.Hs[size_t(cusp)], s.chart.pl[0]) < kDegreeTolerance,
        qPrintable(QStringLiteral("cusp %1, Sun %2").arg(s.chart.Hs[size_t(cusp)]).arg(s.chart.pl[0])));
    if (angle == 1) {
        // Local true time of 16°22' E on 21.06.1985: -(16.3667 / 15) h plus
        // the equation of time (-1.6 min) gives -1.0626 h.
        const QString zone = s.entry.Eing[EingField::ZZ];
        QVERIFY2(zone.startsWith(QLatin1String("WOZ ")), qPrintable(zone));
        QVERIFY2(std::fabs(TextHelpers::leadingNumber(zone.mid(4)) - -1.0626) < 0.0001, qPrintable(zone));
        QCOMPARE(s.entry.Eing[EingField::GebZeit], QStringLiteral("12:00:00"));
    }
}

QTEST_GUILESS_MAIN(TestDerivedEngines)
#include "tst_derivedengines.moc"
