#pragma once
// Where the group-fate look-ups read from: the table of group-fate points (GSP)
// and the table of group-fate texts by birth day and country (GS). The chart
// computation and the chart page read through this interface only; the
// application layer provides the one that reads the program's database, tests
// provide their own.

#include <QList>
#include <QString>

#include <optional>

class GroupFateSource {
public:
    struct Point {
        double degree = 0; // Longitude, degrees
        QString hex; // Glyph code, hexadecimal digits (GSPHex)
    };

    virtual ~GroupFateSource() = default;
    // All rows of GSP in the order the table delivers them; nullopt when the
    // query failed (errorText() tells why).
    virtual std::optional<QList<Point>> allPoints() = 0;
    // holegspTxt: column `column` (1-based: 3 GSPTKG, 5 GSP, 6 GSPText) of the
    // first point found at longitude − 0.3, − 0.2, … + 0.3 degrees; empty when
    // none or when the table cannot be read.
    virtual QString lookup(double longitude, int column) = 0;
    // holegs: the glyph text of GS for the day of `date` ("dd.MM.yyyy") and the
    // country code; a single blank when none or when the table cannot be read.
    virtual QString holegs(const QString& date, const QString& country) = 0;
    virtual QString errorText() const = 0;

    // The glyph code as a number: its leading hexadecimal digits; a point is
    // drawn when this is above 0.
    static quint64 hexCode(const QString& hex);
};
