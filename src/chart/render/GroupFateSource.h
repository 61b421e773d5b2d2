#pragma once
// The group-fate points (table GSP) as the wheel needs them: every point with
// its degree and glyph code, and the look-up of one column at a longitude.

#include <QList>
#include <QString>

#include <optional>

class SqlConnection;

class GroupFateSource {
public:
    struct Point {
        double degree = 0; // Longitude, degrees
        QString hex; // Glyph code, hexadecimal digits (GSPHex)
    };

    virtual ~GroupFateSource() = default;
    // All rows in the order the table delivers them; nullopt when the query
    // failed (errorText() tells why).
    virtual std::optional<QList<Point>> allPoints() = 0;
    // Column `column` (1-based: 3 GSPTKG, 5 GSP, 6 GSPText) of the first point
    // found at longitude − 0.3, − 0.2, … + 0.3 degrees; empty when none.
    virtual QString lookup(double longitude, int column) = 0;
    virtual QString errorText() const = 0;

    // The glyph code as a number: its leading hexadecimal digits; a point is
    // drawn when this is above 0.
    static quint64 hexCode(const QString& hex);
};

// Reads table GSP of the program's database.
class SqlGroupFateSource : public GroupFateSource {
public:
    explicit SqlGroupFateSource(SqlConnection* db);
    std::optional<QList<Point>> allPoints() override;
    QString lookup(double longitude, int column) override;
    QString errorText() const override { return m_error; }

private:
    SqlConnection* m_db;
    QString m_error;
};
