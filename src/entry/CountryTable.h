#pragma once
// The countries of table Laender for the birth-data window: the list in ID
// order, the row of a country name (bound parameter: names such as
// "Côte d'Ivoire" carry quotes), and the zone a country's row gives for a
// birth date outside the range of the time-zone query.

#include <QList>
#include <QString>

#include <optional>

class SqlConnection;

struct CountryRow {
    QString land; // Land, the popup text
    QString iso; // L_Iso, two letters
    QString kfz; // L_Kfz
    QString zone; // Zeitzone, "CET"
    QString utc; // UTC, zone hours "-1"
    QString tzName; // tzName, "Europe/Berlin"
    QString lmtBis; // LMT_bis, last date of local mean time "31.03.1893"
};

class CountryTable {
public:
    explicit CountryTable(SqlConnection& db)
        : m_db(db)
    {
    }

    // Every row by ID; empty optional when the table cannot be read.
    std::optional<QList<CountryRow>> all() const;
    // The first row of a country name; empty when there is none.
    std::optional<CountryRow> byName(const QString& name) const;

    // Why all() or byName() just failed: another program's lock told as
    // such (Module1::readFailureText), anything else as `otherwise`.
    QString failureMessage(const QString& otherwise = noTableMessage()) const;

    // "Keine Laender-Tabelle gefunden. ..." and "Das Land <code> befindet sich ..."
    static QString noTableMessage();
    static QString unknownCodeMessage(const QString& code);

private:
    SqlConnection& m_db;
};

namespace CountryZone {

// Index of the row whose code equals `code` without its trailing blanks
// (letter case ignored); -1 when none.
int rowOfCode(const QList<CountryRow>& rows, const QString& code);

enum class Choice {
    TableZone, // after 19.01.2038: the country's zone and hours
    Unchanged, // 14.12.1901 to 19.01.2038: the zone query's range
    LocalMean, // 02.01.1800 up to LMT_bis: "LMT", summer hours emptied
    LocalTrue, // otherwise before 14.12.1901: "LAT", summer hours emptied
};

// The zone of a birth date (taken at 0 hours; an unreadable date counts as
// Julian day 0). `julian`: the "jul" toggle is pressed.
Choice byBirthDate(const QString& date, const QString& lmtBis, bool julian);

}
