#pragma once
// Group-fate look-ups in the tables GSP and GS of a database. The SQL takes
// every outside value as a bound parameter; a LIKE pattern made from a text
// matches its "%" and "_" literally.

#include "engine/GroupFateSource.h"

class SqlConnection;

class SqlGroupFateSource : public GroupFateSource {
public:
    // Reads the chart database of the moment (ProgramDatabase::current()).
    SqlGroupFateSource() = default;
    // Reads `db` (not owned; nullptr: nothing can be read).
    explicit SqlGroupFateSource(SqlConnection* db);

    std::optional<QList<Point>> allPoints() override;
    QString lookup(double longitude, int column) override;
    QString holegs(const QString& date, const QString& country) override;
    QString errorText() const override { return m_error; }

    // Column 4 (GS) of the first GS row whose GSDat ends with the day key of
    // `date` and whose GSLand ends with the trimmed country; a single blank
    // when none or when the table cannot be read.
    static QString holegs(SqlConnection& db, const QString& date, const QString& country);
    // Column `column` (1-6) of the first GSP row found at degree − 0.3, − 0.2
    // … + 0.3 in this order; empty when none. GSPGrad is compared with the
    // degree written by the pattern "###.0", with a comma or a point as mark.
    static QString holegspTxt(SqlConnection& db, double degree, int column);

private:
    SqlConnection* connection() const;

    bool m_fixed = false;
    SqlConnection* m_db = nullptr;
    QString m_error;
};
