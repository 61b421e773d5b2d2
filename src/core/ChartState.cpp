/*
 * Holds the single chart state of the run and fills in its start-up values. m1() hands out the
 * state and resetChartState() puts it back to its built-in defaults. markAnotherChart() numbers
 * each chart that takes the entry's place, and applyStartupValues() writes tables and start values
 * over the defaults.
 */
#include "core/ChartState.h"

ChartState& m1()
{
    // Made on the first call and kept until the end of the run.
    static ChartState state;
    return state;
}

void resetChartState()
{
    // The registry's QPointers are emptied without closing any window, and the chart serial
    // counter below is not reset.
    m1() = ChartState();
}

void markAnotherChart(EntryState& entry)
{
    // The counter outlives resetChartState, so no serial is given twice in a run; the first chart
    // gets 1, which leaves 0 for none.
    static quint64 charts = 0; // charts put in place in the run
    entry.chartSerial = ++charts;
}

QStringList defaultRhythmList()
{
    // Two leading blanks before numbers below 100, one before 100 and above.
    const auto row = [](int n, QChar unit) {
        // 7 with 'J' gives "  7 J", and 343 gives " 343 J".
        return (n < 100 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(n) + QLatin1Char(' ') + unit;
    };
    QStringList rows {row(1, u'G')};
    const int tail[] = {25, 36, 41, 49, 64, 81, 100, 121};
    for (QChar unit : {QChar(u'J'), QChar(u'M')}) {
        for (int n = 1; n <= 19; ++n)
            rows << row(n, unit);
        for (int n : tail)
            rows << row(n, unit);
        if (unit == u'J')
            rows << row(343, unit);
    }
    return rows;
}

void applyStartupValues(ChartState& s, const QDate& today)
{
    GlyphTables& t = s.tables;
    // These 13 letters replace the default list of 12 empty entries.
    t.plz = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "n", "o", "m"};
    t.plzt = {"So", "Mo", "Me", "Ve", "Ma", "Ju", "Sa", "Ur", "Ne", "Pl", "Mk", "Mk", "Li"};
    t.tkz = {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y"};
    t.tkzt = {"", "Wid", "Sti", "Zwi", "Kre", QStringLiteral("Löw"), "Jun", "Waa", "Sko", "Sch", "Ste", "Was", "Fis"};
    t.konstz = {"", "1", "4", "3", "5"};
    t.HausNrStr = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    t.AstroFont = {"", "PelvarinNormal", ""};
    t.aspwert = {0, 0, 45, 90, 180};
    t.orbis = {0.3, 7, 6, 3.5, 4, 4, 3};
    t.ArtStr = {QStringLiteral("männlich"), "weiblich", "Ereignis", "Geschehen", "Land", "Org.", "*", "Musiker",
        "Maler", "Politiker"};
    t.QuellStr = {"amtlich", "FamBuch", "Astrologe", "Mutter", "Vater", QStringLiteral("persönlich"), "Biographie",
        "Verwandte", "unbekannt", "Spekulation"};
    t.Acuhr = {
        "Geschehen", "Wasserburg am Inn", "48.03.25  N", "12.14.16  O", "DE", "CEST -2", "Europe/Berlin", "", "", ""};
    t.ephName = {"Moshier", "DE406", "DE422", "DE431"};
    t.MonoSpFont = QStringLiteral("Lucida Console");

    s.entry.HTyp = {"Ra", "MC", "Ae", "In", "Se"};

    s.trigger.rhList = defaultRhythmList();
    s.trigger.AuslStrs.clear();
    for (int i = 1; i <= 12; ++i)
        s.trigger.AuslStrs << QStringLiteral("Hs%1").arg(i);
    s.trigger.AuslDatum = today.toString(QStringLiteral("dd.MM.yyyy"));
    s.trigger.aktDate = today;

    s.print.prtModi = {"Hor komplett#0#10#15#62", "Hor komplett#0#7#15#59", "Hor ohne Daten#-100#29#-141#96",
        "Hor Daten li#3#19#-141#80", "Ephemeride#1#15#16#65"};
    s.print.prtMStart = 0;

    // Twelve true entries replace the default of 13 false ones.
    s.display.cb = QVector<bool>(12, true);
    s.sizes.ephtyp = 360;
    s.sizes.P_Size = 30;
    s.cal.TZZ = QStringLiteral(":");
}
