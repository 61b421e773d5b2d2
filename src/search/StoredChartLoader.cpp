/*
 * Loads one stored Horoskope row into the shared chart state m1(). load decodes the row and picks
 * the mode from the state's own flags. It then either replaces the chart with loadChart, or fills
 * the transit positions with loadTransit, which a house comparison re-places into the current
 * chart's houses. Every mode ends with the group fate texts, and loadChart's steps run in order
 * because each reads what the one before wrote.
 */
#include "search/StoredChartLoader.h"

#include "core/Angles.h"
#include "core/BirthEntry.h"
#include "core/EntryRecord.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "db/SqlConnection.h"
#include "engine/GroupFate.h"
#include "engine/HouseGeometry.h"

#include <algorithm>

namespace StoredChartLoader {

namespace {

double at(std::span<const double> v, qsizetype i)
{
    // Any index outside the span reads as 0.0, so short or empty inputs give zero positions
    // instead of out-of-range reads.
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0.0;
}

template <size_t N> void copyInto(std::array<double, N>& to, const QList<double>& from)
{
    // Zeroed first so a shorter list leaves the tail 0; entries beyond N are dropped.
    to.fill(0.0);
    std::copy_n(from.begin(), std::min<qsizetype>(from.size(), qsizetype(N)), to.begin());
}

// The flag word of the row into the fields it encodes. A word without an
// ephemeris bit keeps the ephemeris choice in force; one without a chart-kind
// bit leaves the kind out, so that saving the chart again writes the word
// it was loaded with.
void decodeFlags(EntryState& e, GlyphTables& t, qint64 word)
{
    const HFlagsFields f = Module1::decodeHFlags(word, {e.Flg_Jul, e.Flg_BC, t.ephIndex, -1});
    e.Flg_Jul = f.Flg_Jul;
    e.Flg_BC = f.Flg_BC;
    // Bits 2..5 of the word; when all are 0 the index decodeHFlags returned is ignored and the
    // current ephemeris stays.
    const bool anyEphemeris = ((word >> 2) & 0xF) != 0;
    if (anyEphemeris)
        t.ephIndex = f.ephIndex;
    e.HTypNr = f.HTypNr;
}

}

Mode modeOf(const ModeFlags& flags)
{
    // Without the transit flag a row always replaces the chart, whatever Flg_HsV says.
    if (!flags.Flg_Trans)
        return Mode::Chart;
    return flags.Flg_HsV ? Mode::HouseComparison : Mode::Transit;
}

std::array<double, 13> allCusps(const std::array<double, 6>& cusps)
{
    std::array<double, 13> k {};
    for (size_t i = 0; i < 6; ++i) {
        k[i] = cusps[i];
        // Example: cusp 1 at 10 gives cusp 7 at 190; k[12] then repeats cusp 1 so house 12 runs
        // from k[11] to k[12].
        k[i + 6] = Java::fmod360(cusps[i] + 180.0);
    }
    k[12] = k[0];
    return k;
}

std::array<int, 12> CalcPlHsNr(std::span<const double> longitudes, std::span<const double> cusps)
{
    std::array<int, 12> houses {};
    for (int j = 0; j < 12; ++j) {
        const double l = at(longitudes, j);
        for (int i = 0; i < 12; ++i) {
            const double from = at(cusps, i);
            // Both bounds are inclusive, so a longitude exactly on a cusp goes to the earlier
            // house; one fitting no house keeps index 0.
            const double to = at(cusps, i == 11 ? 0 : i + 1);
            // The same test as HouseGeometry::Calc_obj_distance.
            if ((from <= l && l <= to) || (from > to && (l < to || l > from))) {
                houses[size_t(j)] = i;
                break;
            }
        }
    }
    return houses;
}

std::array<double, 12> CalcHsVPls(std::span<const double> fractions, std::span<const double> widths,
    const std::array<int, 12>& houses, std::span<const double> cusps)
{
    std::array<double, 12> result {};
    for (size_t i = 0; i < result.size(); ++i) {
        const int h = houses[i];
        // Same fraction of the target house: fraction 0.5 in a house with cusp 40 and width 30
        // gives 55.
        result[i] = Java::fmod360(at(cusps, h) + at(widths, h) * at(fractions, qsizetype(i)));
    }
    return result;
}

QString zoneNameOfCountry(SqlConnection& db, const QString& land)
{
    // Only the first two letters after trimming are matched against L_Iso; a blank country, a
    // closed database or no match gives an empty name.
    const QString code = land.trimmed().left(2);
    if (code.isEmpty() || !db.isOpen())
        return QString();
    SqlStatement st = db.prepare(QStringLiteral("SELECT tzName FROM Laender WHERE L_Iso = ?1 ORDER BY Land LIMIT 1"));
    if (!st.isValid() || !st.bind(1, code) || !st.next())
        return QString();
    return st.text(0).trimmed();
}

void loadChart(const HoroskopCodec::StoredChart& row, const QString& zoneName)
{
    ChartState& s = m1();
    // Runs before anything is written, so the new chart starts from cleared flags.
    Module1::ClearOldFlagsAndTmpX();

    EingRecord& e = s.entry.Eing;
    for (int f : {EingField::Art, EingField::VorName, EingField::NachName, EingField::GebDatum, EingField::GebZeit,
             EingField::OrtName, EingField::OrtBreite, EingField::OrtLaenge, EingField::Land, EingField::ZZ,
             EingField::SZ, EingField::JulDatum, EingField::Quelle, EingField::HTitel, EingField::Kommentar})
        e[size_t(f)] = row.eing[size_t(f)];
    e[EingField::ZoneName] = zoneName;
    BirthEntry::ownNumber(s, row.recNr);
    markAnotherChart(s.entry);
    Module1::GetHorArt(e[EingField::HTitel]);

    // The calendar and ephemeris of the stored chart before its universal time.
    s.entry.HFlags = row.flags;
    e[EingField::Flags] = QString::number(row.flags);
    decodeFlags(s.entry, s.tables, row.flags);
    // Checked after decodeFlags, so " jul" in the date turns Julian on whatever the flag word
    // says; cutDate leaves it in place.
    if (TextHelpers::containsText(e[EingField::GebDatum], u" jul"))
        s.entry.Flg_Jul = true;
    if (const std::optional<QString> ut = Module1::Calc_UT(e[EingField::GebDatum])) {
        e[EingField::UTZeit] = *ut;
    } else {
        // An unreadable date keeps the stored Julian day and no universal time.
        e[EingField::UTZeit].clear();
        e[EingField::UTDatum].clear();
    }

    ChartResults& c = s.chart;
    const std::array<double, 13> cusps = allCusps(row.cusps);
    std::fill(c.Hs.begin(), c.Hs.end(), 0.0);
    std::copy(cusps.begin(), cusps.end(), c.Hs.begin());
    copyInto(c.hswidth, HouseGeometry::Calc_HsWidths(c.Hs));
    c.plr.fill(QString());
    for (size_t i = 0; i < row.bodies.size(); ++i)
        c.pl[i] = row.bodies[i];
    // The opposite node is derived, not stored: a node at 100 gives 280.
    c.pl[11] = Java::fmod360(c.pl[10] + 180.0);
    c.trueNode = c.pl[10]; // a stored chart keeps only the mean node
    for (size_t i = 0; i < row.marks.size(); ++i)
        c.plr[i] = row.marks[i];
    // Needs Hs and hswidth set just above.
    copyInto(c.pl_dist, HouseGeometry::Calc_PlFakt(c.pl, s.trigger.rhythmus, c.Hs, c.hswidth));

    // The comment stays as stored (RTF keeps its formatting at the next save);
    // its plain text only tells whether there is one.
    s.mode.Flg_Komment = !HoroskopCodec::commentPlainText(e[EingField::Kommentar]).isEmpty();
    Module1::EingToTmp();
}

void loadTransit(const HoroskopCodec::StoredChart& row, const QStringList& cells)
{
    ChartState& s = m1();
    // Only trpl changes here; the chart's own bodies and cusps stay.
    for (size_t i = 0; i < row.bodies.size(); ++i)
        s.chart.trpl[i] = row.bodies[i];
    s.chart.trpl[11] = Java::fmod360(s.chart.trpl[10] + 180.0);
    // The raw cell, so the transit date keeps any trailing N or V that decodeRow cut from the eing
    // field.
    s.entry.TrEing[EingField::GebDatum] = cells.value(HoroskopCodec::Column::GebDatum);
    s.entry.Eing[EingField::Subtitle1] = cells.value(HoroskopCodec::Column::VorName) + QLatin1Char(' ')
        + cells.value(HoroskopCodec::Column::NachName);
    s.entry.TrEing[EingField::Subtitle2] = QStringLiteral("Transite:") + s.entry.TrEing[EingField::GebDatum];
}

void loadHouseComparison(const HoroskopCodec::StoredChart& row)
{
    ChartState& s = m1();
    const std::array<double, 13> k = allCusps(row.cusps);
    const QList<double> w = HouseGeometry::Calc_HsWidths(k);
    // Each body's fraction of its own house, the opposite node's too.
    std::array<double, 12> fractions {};
    // Fractions are measured in the stored row's houses (k, w), not in the current chart's.
    for (size_t i = 0; i < fractions.size(); ++i)
        fractions[i] = HouseGeometry::Calc_obj_distance(s.chart.trpl[i], 1.0, k, w);
    const std::array<int, 12> houses = CalcPlHsNr(s.chart.trpl, k);
    // Each transit body moves to the same share of its house in the current chart; trpl must
    // already hold the row's bodies from loadTransit.
    s.chart.trpl = CalcHsVPls(fractions, s.chart.hswidth, houses, s.chart.Hs);
    s.entry.TrEing[EingField::Subtitle2] = QStringLiteral("HsVergleich:") + s.entry.TrEing[EingField::GebDatum];
}

Mode load(const QStringList& cells, SqlConnection& db, GroupFateSource& groupFate)
{
    ChartState& s = m1();
    const HoroskopCodec::StoredChart row = HoroskopCodec::decodeRow(cells);
    const Mode mode = modeOf(s.mode);
    s.mode.flg_TrWait = false; // any row loaded ends the overlay's wait for one
    if (mode == Mode::Chart) {
        loadChart(row, zoneNameOfCountry(db, row.eing[EingField::Land]));
    } else {
        loadTransit(row, cells);
        if (mode == Mode::HouseComparison)
            loadHouseComparison(row);
    }
    // In transit modes s.chart.pl is still the current chart's, so the group fate texts follow
    // that chart, not the loaded row.
    const GroupFateTexts g = GroupFate::SetGSPs(groupFate, s.chart.pl, s.chart.Hs, s.entry.Eing);
    s.chart.SoGSP = g.SoGSP;
    s.chart.MCGSP = g.MCGSP;
    s.chart.ACGSP = g.ACGSP;
    s.chart.GS = g.GS;
    s.display.flg_LP = false;
    return mode;
}

}
