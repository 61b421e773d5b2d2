#pragma once
// A small chart for the page tests and the benchmark. The longitudes are
// chosen by hand so that, with the narrow orbs set here (2 degrees for
// aspects, 1 for mirror pairs), the radix has exactly these pairs:
//   Sun 10 conjunct Moon 11.5, Sun square Mars 98.5, Moon opposite Saturn 193,
//   Venus 331.5 in mirror position to Jupiter 208.5 (sum 540 = 6 × 90);
// every other pair stays at least half a degree outside its orb.

#include "core/ChartState.h"
#include "engine/GroupFateSource.h"

#include <QDate>

// Group-fate look-ups without a database: every degree has the glyph "X".
class FixedGroupFate : public GroupFateSource {
public:
    std::optional<QList<Point>> allPoints() override { return QList<Point> {}; }
    QString lookup(double, int column) override { return column == 5 ? QStringLiteral("X") : QStringLiteral("t"); }
    QString holegs(const QString&, const QString&) override { return QStringLiteral(" "); }
    QString errorText() const override { return QString(); }
};

inline void fillFixtureChart(ChartState& st)
{
    st = ChartState();
    applyStartupValues(st, QDate(2026, 1, 1));
    st.chart.pl = {10, 11.5, 146.5, 331.5, 98.5, 208.5, 193, 159, 73, 84.5, 244.5, 64.5};
    st.chart.plr = {" ", " ", "R", " ", " ", "R", " ", " ", " ", " ", "R", "R"};
    for (int i = 0; i < 12; ++i) {
        st.chart.Hs[size_t(i)] = 100 + 30 * i;
        st.chart.hswidth[size_t(i)] = 30;
        st.chart.pl_dist[size_t(i)] = 0.5 + i;
        st.chart.trpl[size_t(i)] = 5 + 31 * i;
    }
    st.chart.Hs[12] = st.chart.Hs[0];
    st.chart.hswidth[12] = st.chart.hswidth[13] = 30;
    st.tables.orbis = {0.3, 2, 2, 1, 2, 2, 1, 0};
    st.chart.SoGSP = "A";
    st.chart.MCGSP = "B";
    st.chart.ACGSP = "C";
    st.chart.GS = "12345 Gruppe";

    auto& E = st.entry.Eing;
    E[EingField::VorName] = "Anna";
    E[EingField::NachName] = "Muster";
    E[EingField::GebDatum] = "15.06.1985";
    E[EingField::GebZeit] = "11:20:00";
    E[EingField::OrtName] = "Zürich";
    E[EingField::OrtLaenge] = "008.32.00 O";
    E[EingField::OrtBreite] = "47.22.00 N";
    E[EingField::Land] = "CH";
    E[EingField::ZZ] = "MEZ -1";
    E[EingField::SZ] = "1";
    E[EingField::UTZeit] = "09:20:00";
    E[EingField::HTitel] = "Radix";
    st.entry.HorRecNr = 1234;
    st.texts.ownerSignature = "Praxis Muster";

    st.trigger.AuslP = {100, 130, 70, 0};
    st.trigger.aktuell[0] = "40,6 J";
    st.trigger.aktuell[1] = "130,0º";
    st.trigger.aktuell[2] = "70,0º";
    st.trigger.aktuell[3] = "15.06.2026";
    st.display.LPTxt = "30";
    st.sizes.skalFaktor = 1;
}
