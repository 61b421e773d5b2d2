#pragma once
// Checked reads of the chart tables for the drawing routines: an index outside
// a table raises ChartRenderError naming the table and the index, instead of
// reading memory that does not belong to it.

#include "chart/render/ChartRenderError.h"

#include <QColor>
#include <QString>

#include <cmath>
#include <limits>

namespace ChartAccess {

template <typename Container> auto at(const Container& c, qint64 index, const char* name) -> decltype(c[0])
{
    if (index < 0 || index >= static_cast<qint64>(c.size()))
        throw ChartRenderError(QStringLiteral("Interner Fehler beim Zeichnen: %1(%2) liegt außerhalb der Tabelle "
                                              "(%3 Einträge).")
                                   .arg(QLatin1String(name))
                                   .arg(index)
                                   .arg(static_cast<qint64>(c.size())));
    return c[static_cast<decltype(c.size())>(index)];
}

// Truncation toward zero to an int; a value outside the int range or not a
// number (a chart value never computed) gives the nearest bound or 0.
inline int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Rounding to the nearest whole number, halves away from zero.
inline int roundToInt(double v)
{
    return truncToInt(std::round(v));
}

// A colour setting (0xRRGGBB) as a QColor.
inline QColor color(quint32 rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (rgb & 0xFFFFFFu)));
}

}
