/*
 * Frame geometry in design units, drawing of the five frames and the footer at a page scale, and
 * the subtitle rules. One rounded shape is reconfigured and drawn for each frame. subtitles()
 * returns new lines without writing them; HUntertitel applies the same rules to the record in
 * place.
 */
#include "chart/render/PageFrames.h"

#include "chart/render/ChartAccess.h"
#include "core/ChartState.h"
#include "core/TextHelpers.h"

#include <cmath>

using ChartAccess::color;
using ChartAccess::roundToInt;
using ChartAccess::truncToInt;

namespace PageFrames {

// Frames 1 and 4 are 200 high and frames 2 and 5 start at y 204 with height 404, beside the
// 604×608 wheel frame; any other number gives an empty rectangle.
QRect frameRect(int frame)
{
    switch (frame) {
    case 1:
        return QRect(3, 0, 150, 200);
    case 2:
        return QRect(3, 204, 150, 404);
    case 3:
        return QRect(156, 0, 604, 608);
    case 4:
        return QRect(763, 0, 150, 200);
    case 5:
        return QRect(763, 204, 150, 404);
    default:
        return QRect();
    }
}

void RahmenOn(int frame, Shape& shape, const ChartState& st)
{
    const int layout = st.display.Flg_SetRahmen;
    // Layout 0 outlines all frames, and layout 1 all but the wheel frame.
    const bool visible = layout == 0 || (layout == 1 && frame != 3);
    shape.borderColor = visible ? color(st.colors.ColorFrames) : QColor(Qt::white);
}

QString footerText(const ChartState& st)
{
    return st.texts.ownerSignature + QStringLiteral(", RecNr: ") + QString::number(st.entry.HorRecNr)
        + QLatin1Char(' ');
}

void DrawRahmen(Graphics& g, const ChartState& st, double s)
{
    // The same shape is reused. Fill opacity set at frame 4 stays for frame 5, so frames 1 to 3
    // are filled white and frames 4 and 5 are not.
    Shape shape = Shape::roundRect(0, 0, 0, 0, 20, 20);
    shape.fillOpacity = 100;
    shape.scale = s;
    shape.borderOpacity = 80;
    shape.fillColor = Qt::white;
    shape.borderWidth = 1;
    // At s = 1.5 the corners get 15 segments.
    shape.cornerSegments = truncToInt(10 * s);
    for (int f = 1; f <= 5; ++f) {
        RahmenOn(f, shape, st);
        if (f == 3)
            shape.fillOpacity = 100;
        else if (f == 4)
            shape.fillOpacity = 0;
        const QRect r = frameRect(f);
        // Shapes are anchored at their centre; width and height grow with the
        // shape's scale, the position is given in device units.
        shape.x = (r.left() + r.width() / 2.0) * s;
        shape.y = (r.top() + r.height() / 2.0) * s;
        // Width and height stay in design units because shape.scale multiplies them by s.
        shape.width = r.width();
        shape.height = r.height();
        g.drawShape(shape);
    }

    if (st.display.Flg_SetRahmen != 3 && !st.mode.flg_horprt) {
        g.setFontName(QStringLiteral("System"));
        g.setColor(color(st.colors.ColorSignatur));
        g.setFontSize(roundToInt(9 * s));
        // At s = 1 the text ends at x 900 on baseline 618, below the frames, which reach y 608.
        g.drawStringRight(footerText(st), roundToInt(900 * s), 2 * roundToInt(309 * s));
    }
    // Graphics keeps its state between routines, so the colour is reset for whatever draws next.
    g.setColor(Qt::black);
}

namespace {

// A year of the subtitle: whole values without a decimal point (1957),
// others in plain decimal form with a point.
QString plainNumber(double v)
{
    // 1957.0 gives "1957" and 1957.5 gives "1957.5". The size limit keeps llround inside qint64.
    if (std::fabs(v - std::round(v)) < 1e-9 && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(std::llround(v)));
    return QString::number(v, 'g', 15);
}

QString replaceFirst(QString text, const QString& find, const QString& by)
{
    const qsizetype at = text.indexOf(find);
    if (at >= 0)
        text.replace(at, find.size(), by);
    return text;
}

}

std::array<QString, 3> subtitles(const ChartState& st, std::array<QString, 3> current)
{
    const auto& E = st.entry.Eing;
    const qint64 N = TextHelpers::leadingInt(E[EingField::HTitel]);
    if (N != 0) {
        const QString date = E[EingField::GebDatum];
        // Everything after the second point: the year, with any suffix (" jul").
        const QString Y = date.section(QLatin1Char('.'), 2);
        const double year = TextHelpers::leadingNumber(Y);
        const double rh = st.trigger.rhythmus;
        double from = 0;
        double to = 0;
        // N = 2, year 1957, rhythm 7: base 1956, giving 1963 to 1970. N = −1: base 1957, giving
        // 1950 to 1957.
        if (N > 0) {
            const double base = year - (N - 1);
            from = base + (N - 1) * rh;
            to = base + N * rh;
        } else {
            const double base = year - (N + 1);
            from = base + N * rh;
            to = base + (N + 1) * rh;
        }
        current[0] = QStringLiteral("      (") + replaceFirst(date, Y, plainNumber(from)) + QStringLiteral(" - ")
            + replaceFirst(date, Y, plainNumber(to)) + QLatin1Char(')');
    } else if (!st.mode.transitsShown()) {
        current[0].clear();
    }
    if (!st.mode.transitsShown())
        current[1].clear();
    if (!st.trigger.Flg_Aktp)
        current[2].clear();
    return current;
}

void HUntertitel(ChartState& st)
{
    auto& E = st.entry.Eing;
    const std::array<QString, 3> lines
        = subtitles(st, {E[EingField::Subtitle1], E[EingField::Subtitle2], E[EingField::Subtitle3]});
    E[EingField::Subtitle1] = lines[0];
    E[EingField::Subtitle2] = lines[1];
    E[EingField::Subtitle3] = lines[2];
}

}
