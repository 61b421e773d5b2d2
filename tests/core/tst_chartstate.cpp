/*
 * Tests the shared chart state that m1() returns: its built-in defaults, the tables that only
 * applyStartupValues fills, the default rhythm list, the reset, and the window registry. Every
 * slot works on that one shared state, so init resets it first. Start-up values are applied with
 * an explicit date, which lets the date-derived fields be compared exactly.
 */
#include "core/ChartState.h"

#include <QTest>

class TstChartState : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, so no slot depends on what an earlier slot wrote into the shared
    // state.
    void init() { resetChartState(); }
    void builtInDefaults();
    void tablesEmptyUntilStartup();
    void startupValues();
    void rhythmList();
    void resetRestoresDefaults();
    void registrySlotClearsWhenWindowCloses();
};

void TstChartState::builtInDefaults()
{
    const ChartState& s = m1();
    QCOMPARE(s.trigger.rhythmus, 7.0);
    QCOMPARE(s.trigger.RhPos, 7);
    QCOMPARE(s.trigger.offsGrad, -1.0);
    QCOMPARE(s.sizes.P_Size, 30);
    QCOMPARE(s.sizes.vmax, 3.0);
    QCOMPARE(s.sizes.prevscale, QStringLiteral("50"));
    QCOMPARE(s.colors.ColorFenster, Rgb(0xFFFFF8));
    QCOMPARE(s.colors.ErrColor, Rgb(0xFFCCCC));
    QCOMPARE(s.colors.colorEphe, Rgb(0x0080FF));
    QCOMPARE(s.entry.HorArt, QStringLiteral("Ra"));
    QCOMPARE(s.entry.HsSystem, QStringLiteral("Placidus"));
    QCOMPARE(s.entry.HFlags, qint64(0));
    // Index 1 picks "DE406" in the ephName list that startupValues checks, the same index the
    // entry-record tests call DE406.
    QCOMPARE(s.tables.ephIndex, 1);
    QVERIFY(s.display.Flg_NoMinuteLines);
    QVERIFY(s.display.flg_HorArt);
    QVERIFY(!s.display.Flg_Axes);
    QCOMPARE(s.chart.retrograd, -0.0004);
    QCOMPARE(s.chart.stationaer, 0.0004);
    QCOMPARE(s.derived.SoFiMode.size(), 9);
    QCOMPARE(s.derived.MoFiMode.size(), 13);
    QCOMPARE(s.texts.tst, QStringLiteral("\"\""));
    QCOMPARE(s.cal.TZD, QStringLiteral("."));
    QVERIFY(s.cal.TZZ.isEmpty());
    for (const QString& f : s.entry.Eing)
        QVERIFY(f.isEmpty());
}

void TstChartState::tablesEmptyUntilStartup()
{
    const ChartState& s = m1();
    QVERIFY(s.entry.HTyp.isEmpty());
    QVERIFY(s.tables.ephName.isEmpty());
    QVERIFY(s.tables.ArtStr.isEmpty());
    QVERIFY(s.tables.QuellStr.isEmpty());
    QVERIFY(s.trigger.rhList.isEmpty());
    QVERIFY(s.trigger.AuslStrs.isEmpty());
    // cb has 13 entries before start-up, and startupValues expects it to be replaced by 12 true
    // entries.
    QCOMPARE(s.display.cb.size(), 13);
}

void TstChartState::startupValues()
{
    // The fixed date is written into AuslDatum as day.month.year with two-digit day and month, so
    // 13 December 2026 becomes "13.12.2026".
    applyStartupValues(m1(), QDate(2026, 12, 13));
    const ChartState& s = m1();
    QCOMPARE(s.tables.plz.size(), 13);
    QCOMPARE(s.tables.plz.at(12), QStringLiteral("m"));
    QCOMPARE(s.tables.plzt.at(10), QStringLiteral("Mk"));
    QCOMPARE(s.tables.tkz.first(), QStringLiteral("N"));
    QCOMPARE(s.tables.tkz.last(), QStringLiteral("Y"));
    // tkzt is indexed by sign number 1 to 12 and leaves entry 0 empty, so Aries is at 1, Leo at 5
    // and Pisces at 12. RealToGradTK's sign names in the conversion tests rely on this order.
    QCOMPARE(s.tables.tkzt.at(0), QString());
    QCOMPARE(s.tables.tkzt.at(1), QStringLiteral("Wid"));
    QCOMPARE(s.tables.tkzt.at(5), QStringLiteral("Löw"));
    QCOMPARE(s.tables.tkzt.at(12), QStringLiteral("Fis"));
    QCOMPARE(s.tables.konstz, QStringList({"", "1", "4", "3", "5"}));
    QCOMPARE(s.tables.HausNrStr.at(11), QStringLiteral("XII"));
    QCOMPARE(s.tables.AstroFont.at(1), QStringLiteral("PelvarinNormal"));
    QCOMPARE(s.tables.aspwert, QVector<int>({0, 0, 45, 90, 180}));
    QCOMPARE(s.tables.orbis, QVector<double>({0.3, 7, 6, 3.5, 4, 4, 3}));
    QCOMPARE(s.tables.ArtStr.size(), 10);
    QCOMPARE(s.tables.QuellStr.at(9), QStringLiteral("Spekulation"));
    QCOMPARE(s.tables.Acuhr.at(2), QStringLiteral("48.03.25  N"));
    QCOMPARE(s.tables.Acuhr.at(6), QStringLiteral("Europe/Berlin"));
    QCOMPARE(s.tables.ephName, QStringList({"Moshier", "DE406", "DE422", "DE431"}));
    // The order of HTyp numbers the chart kinds: Ra 0, MC 1, Ae 2, In 3, Se 4. GetHorArt returns
    // these numbers in the entry-record tests.
    QCOMPARE(s.entry.HTyp, QStringList({"Ra", "MC", "Ae", "In", "Se"}));
    QCOMPARE(s.trigger.AuslStrs.size(), 12);
    QCOMPARE(s.trigger.AuslStrs.last(), QStringLiteral("Hs12"));
    QCOMPARE(s.trigger.AuslDatum, QStringLiteral("13.12.2026"));
    QCOMPARE(s.trigger.aktDate, QDate(2026, 12, 13));
    QCOMPARE(s.print.prtModi.size(), 5);
    QCOMPARE(s.print.prtModi.at(2), QStringLiteral("Hor ohne Daten#-100#29#-141#96"));
    QCOMPARE(s.display.cb, QVector<bool>(12, true));
    QCOMPARE(s.cal.TZZ, QStringLiteral(":"));
}

void TstChartState::rhythmList()
{
    // Of the 56 rows, index 0 is "  1 G", the year rows run up to index 28, and the month rows run
    // from index 29 to the end.
    const QStringList rows = defaultRhythmList();
    QCOMPARE(rows.size(), 56);
    QCOMPARE(rows.at(0), QStringLiteral("  1 G"));
    QCOMPARE(rows.at(1), QStringLiteral("  1 J"));
    QCOMPARE(rows.at(19), QStringLiteral("  19 J"));
    QCOMPARE(rows.at(26), QStringLiteral(" 100 J"));
    QCOMPARE(rows.at(28), QStringLiteral(" 343 J"));
    QCOMPARE(rows.at(29), QStringLiteral("  1 M"));
    QCOMPARE(rows.last(), QStringLiteral(" 121 M"));
    // The default RhPos 7 is the row "  7 J".
    QCOMPARE(rows.at(7), QStringLiteral("  7 J"));
}

void TstChartState::resetRestoresDefaults()
{
    m1().trigger.rhythmus = 3;
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Anna");
    // Start-up values are applied as well, which shows that the reset also empties the tables they
    // fill, not only the fields set by hand.
    applyStartupValues(m1(), QDate(2026, 1, 1));
    resetChartState();
    QCOMPARE(m1().trigger.rhythmus, 7.0);
    QVERIFY(m1().entry.Eing[EingField::VorName].isEmpty());
    QVERIFY(m1().entry.HTyp.isEmpty());
}

void TstChartState::registrySlotClearsWhenWindowCloses()
{
    auto* window = new QObject;
    m1().windows.Fenster[WindowSlot::Horoskop] = window;
    QVERIFY(m1().windows.isOpen(WindowSlot::Horoskop));
    // The slot notices that its QObject was deleted, so no code has to clear it by hand for isOpen
    // to turn false.
    delete window;
    QVERIFY(!m1().windows.isOpen(WindowSlot::Horoskop));
    // Indices outside 0 to Count-1 are answered with false.
    QVERIFY(!m1().windows.isOpen(-1));
    QVERIFY(!m1().windows.isOpen(WindowSlot::Count));
}

QTEST_GUILESS_MAIN(TstChartState)
#include "tst_chartstate.moc"
