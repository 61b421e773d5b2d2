#pragma once
// The texts of the tables of the chart page, built anew for each drawing from
// the chart state, and where each table stands. Each table is a label list
// and a value list of equal length for the table renderer.

#include "chart/render/TableRenderer.h"

#include <QString>
#include <QStringList>

#include <array>

struct ChartState;

namespace PageTables {

struct Table {
    TableLayout layout;
    QStringList labels;
    QStringList values;
};

// Data table at (4, 9): name, date, time, place, coordinates, country and
// zone, summer time, universal time and date; all labels empty.
Table dataTable(const ChartState& st);

// Position table at (4, 216): house system, the six cusps, the arrow of the
// house-distance view, the eleven bodies with their motion marks. `arrow` is
// the arrow text kept between drawings: view 1 gives 27 blanks and "⤻", view 2
// 27 blanks and "⤼", view 0 the empty text, other views keep it.
Table positionTable(const ChartState& st, QString& arrow);
// The arrow alone: what positionTable leaves in `arrow` when it held `previous`.
QString positionArrow(const ChartState& st, const QString& previous);

// Group-fate table at (766, 80): the glyphs of the Sun, MC and AC degrees and
// the group-fate text of the birth day in two parts.
Table groupFateTable(const ChartState& st);

// Title block at (766, 12): " " + chart title, subtitle fields 17 to 19
// (`subtitles`: those lines instead of the fields).
Table titleBlock(const ChartState& st);
Table titleBlock(const ChartState& st, const std::array<QString, 3>& subtitles);

// Trigger glyph table at (640, 10): the group-fate glyphs at the two moving
// trigger points ("L: " point 2, aktuell(6); "R: " point 1, aktuell(7)), as
// `left` and `right`.
Table triggerGlyphTable(const ChartState& st, const QString& left, const QString& right);

// Trigger data table at (170, 10): the four trigger texts, labelled for the
// rhythm through the houses or for one degree per year.
Table triggerDataTable(const ChartState& st);

}
