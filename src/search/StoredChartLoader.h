#pragma once
// Loading a stored row of Horoskope into the shared chart state (m1()) in the
// mode the flags give at that moment:
//   chart mode            (Flg_Trans off): the row becomes the chart being
//                         worked on, with its stored positions;
//   transit mode          (Flg_Trans on, Flg_HsV off): its bodies become the
//                         transit overlay around the chart being worked on;
//   house-comparison mode (Flg_Trans and Flg_HsV on): each of its bodies is
//                         carried into the house of the same number of the
//                         chart being worked on, at the same fraction of the
//                         house, and shown as the overlay.
// No engine runs. The caller (the horoscope list) stops the AC clock and
// closes the group-fate text windows first and announces the change after.

#include "search/HoroskopCodec.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

class GroupFateSource;
class SqlConnection;

namespace StoredChartLoader {

enum class Mode { Chart, Transit, HouseComparison };
Mode modeOf(const ModeFlags& flags);

// Cusps 1..12 and cusp 1 again (13 entries) from stored cusps 1..6, the
// opposite cusps 180 degrees on.
std::array<double, 13> allCusps(const std::array<double, 6>& cusps);

// House index 0..11 of each longitude: the first house in cusp order that
// holds it, both of its cusps included (as the places within houses are
// worked out); 0 when no house holds it.
std::array<int, 12> CalcPlHsNr(std::span<const double> longitudes, std::span<const double> cusps);
// Longitudes at fraction[i] (0 at the house's first cusp, 1 at the next) of
// house houses[i] of the cusps given, with their widths.
std::array<double, 12> CalcHsVPls(std::span<const double> fractions, std::span<const double> widths,
    const std::array<int, 12>& houses, std::span<const double> cusps);

// The time-zone name of a country code (its first two letters, as in Land)
// from table Laender; empty when there is none.
QString zoneNameOfCountry(SqlConnection& db, const QString& land);

// The modes on m1(); `zoneName` becomes field 21 in chart mode.
void loadChart(const HoroskopCodec::StoredChart& row, const QString& zoneName);
void loadTransit(const HoroskopCodec::StoredChart& row, const QStringList& cells);
void loadHouseComparison(const HoroskopCodec::StoredChart& row);

// Loads a row (36 texts) in the mode of m1()'s flags, then looks up the
// group-fate points of the chart being worked on through `groupFate` and
// turns the running point off. Returns the mode used.
Mode load(const QStringList& cells, SqlConnection& db, GroupFateSource& groupFate);

}
