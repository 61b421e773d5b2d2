/*
 * Plain helpers for presses on the chart canvas and for the rotation field: hit tests against
 * scaled design rectangles, the pressed zodiac degree, and reading, stepping and writing the
 * rotation.
 */
#include "chart/window/ChartMouse.h"

#include "core/Angles.h"
#include "core/TextHelpers.h"

#include <QLocale>

#include <cmath>

namespace ChartMouse {

bool inArea(const Area& area, double x, double y, double scale)
{
    return x > area.xFrom * scale && x < area.xTo * scale && y > area.yFrom * scale && y < area.yTo * scale;
}

int nextPlsFakt(int current)
{
    // A negative input ends up at 0: for -5 the sum is -4, and -4 % 3 is -1 in C++.
    const int next = (current + 1) % 3;
    return next < 0 ? 0 : next;
}

double leftLongitude(bool housesShown, double ShowHsOffs, double firstCusp)
{
    return housesShown ? firstCusp : ShowHsOffs;
}

double degreeAt(double x, double y, double scale, double leftLongitude, int xcenter, int ycenter)
{
    // The centre is scaled and truncated, and the press point is truncated, because GetTKGrad
    // takes whole points.
    const int cx = int(std::trunc(xcenter * scale));
    const int cy = int(std::trunc(ycenter * scale));
    return Module1::GetTKGrad(cx, cy, int(std::trunc(x)), int(std::trunc(y)), leftLongitude);
}

QString triggerDate(const QString& aktuell1)
{
    return aktuell1.right(11).trimmed();
}

RotationFromText rotationFromText(const QString& text)
{
    RotationFromText r;
    if (text.trimmed().isEmpty())
        return r;
    r.offset = TextHelpers::leadingNumber(text);
    // For "725", fmod360 gives 5, the field is rewritten to "5", and the offset is read back from
    // that text, so it matches the field; exactly 360 is not reduced.
    if (r.offset > 360) {
        r.rewrite = rotationText(Java::fmod360(r.offset));
        r.offset = TextHelpers::leadingNumber(r.rewrite);
    }
    return r;
}

double stepRotation(double offset, int delta)
{
    return Java::fmod360(offset + delta);
}

QString rotationText(double offset)
{
    QLocale de(QLocale::German, QLocale::Germany);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    // One decimal is what the field takes; rounding also hides binary noise
    // such as 0.8999999999999773 after 359.9 + 1.
    const double rounded = std::round(offset * 10.0) / 10.0;
    return de.toString(rounded, 'f', rounded == std::trunc(rounded) ? 0 : 1);
}

}
