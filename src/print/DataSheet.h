#pragma once
// The data sheet of the current chart: four tables of labels and values (chart
// data, place data, bodies, house cusps) on a page of 620 × 500 design units,
// built afresh from the chart state whenever the page is drawn.

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

struct ChartState;

namespace DataSheet {

// The page (and the window's canvas) in design units.
inline constexpr QSize kPageSize {620, 500};

// One table and where it stands; drawn by the chart page's table renderer in
// its plain layout (kind 11), line height 19, black.
struct Table {
    int x = 0;
    int y = 0;
    int labelWidth = 0;
    int valueWidth = 0;
    QString labelFont;
    QString valueFont;
    int labelSize = 14;
    int valueSize = 13;
    QStringList labels;
    QStringList values;
};

inline constexpr int kLineHeight = 19;
inline constexpr int kTableKind = 11;

// Delta T as "000.00000 sec".
QString deltaTText(double seconds);

// The four tables in drawing order, from the state of this moment.
std::array<Table, 4> tables(const ChartState& st);

}
