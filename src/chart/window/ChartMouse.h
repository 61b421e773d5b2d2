#pragma once
// What a press on the chart canvas hits and how the wheel is turned while the
// houses are hidden, as plain numbers. Areas are in design units of the
// 916 × 636 chart page; press points in canvas points.

#include <QString>

namespace ChartMouse {

struct Area {
    int xFrom, xTo, yFrom, yTo;
};
// The wheel and the positions table; they overlap in x 168..188, y 202..592.
constexpr Area kWheelArea {168, 748, 10, 592};
constexpr Area kPositionsArea {38, 188, 202, 602};

// True when (x, y) lies strictly inside the area scaled by `scale`; a point on
// a border lies outside.
bool inArea(const Area& area, double x, double y, double scale);

// The factor column of the positions table steps 0, 1, 2, 0.
int nextPlsFakt(int current);

// The longitude the wheel shows at its left: the rotation while the houses are
// hidden, else the first cusp.
double leftLongitude(bool housesShown, double ShowHsOffs, double firstCusp);

// Zodiac degree [0, 360) under the press point of a wheel centred at the
// design centre (xcenter, ycenter) times `scale`, cut to whole points.
double degreeAt(double x, double y, double scale, double leftLongitude, int xcenter = 458, int ycenter = 306);

// The trigger date at the end of the second age-point text: its last eleven
// characters without surrounding blanks.
QString triggerDate(const QString& aktuell1);

// Rotation from the text of the degree field: empty gives 0; a value above 360
// is reduced into [0, 360) and the field gets the reduced text (`rewrite`); 360
// itself stays 360.
struct RotationFromText {
    double offset = 0; // degrees
    QString rewrite; // empty: leave the field as it is
};
RotationFromText rotationFromText(const QString& text);

// One degree up (+1) or down (-1), kept in [0, 360).
double stepRotation(double offset, int delta);

// The field text of a rotation: German decimal comma, no needless digits
// ("40", "40,5").
QString rotationText(double offset);

}
