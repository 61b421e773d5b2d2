#pragma once
// A small database of the places tests: table Orte with a few German places
// (two "Neustadt" with IDs 7 and 8) and "Zürich", the zones as the shipped
// places store them ("CET -1"); Laender with three countries; ZeitZonen with
// the rows of the shipped zone table that the windows use; TimeZones with
// three zone names for DE and one for AT.

#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

namespace PlacesFixture {

struct Place {
    qint64 id;
    const char* name;
    const char* breite;
    const char* laenge;
    const char* land;
    const char* tzName;
    // The GeoNames id of a shipped place (its inhabitants); 0 for none.
    qint64 geoId = 0;
};

inline const Place kPlaces[] = {
    {1, "München", "48.08.00 N", "011.34.00 O", "DE", "Europe/Berlin"},
    {2, "Zwickau", "50.43.00 N", "012.30.00 O", "DE", "Europe/Berlin"},
    {3, "Aachen", "50.46.00 N", "006.05.00 O", "DE", "Europe/Berlin"},
    {4, "Münster", "51.58.00 N", "007.38.00 O", "DE", "Europe/Berlin"},
    {5, "Ärzen", "52.02.00 N", "009.16.00 O", "DE", "Europe/Berlin"},
    {7, "Neustadt", "49.21.00 N", "008.09.00 O", "DE", "Europe/Berlin"},
    {8, "Neustadt", "54.06.00 N", "010.49.00 O", "DE", "Europe/Berlin"},
    {9, "Zürich", "47.22.00 N", "008.33.00 O", "CH", "Europe/Zurich"},
};

inline bool exec(SqlConnection& db, const QString& sql, const QVariantList& params = {})
{
    SqlStatement st = db.prepare(sql);
    bool ok = st.isValid();
    for (int i = 0; ok && i < params.size(); ++i)
        ok = st.bind(i + 1, params.at(i));
    return ok && st.exec();
}

// Adds places to table Orte (zone text "CET -1"); false when one is refused.
template <size_t N>
inline bool insert(SqlConnection& db, const Place (&places)[N])
{
    bool ok = true;
    for (const Place& p : places)
        ok = ok
            && exec(db,
                QStringLiteral("INSERT INTO Orte (ID, OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName, geoID) "
                               "VALUES (?, ?, ?, ?, ?, 'CET -1', ?, ?)"),
                {p.id, QString::fromUtf8(p.name), QString::fromUtf8(p.breite), QString::fromUtf8(p.laenge),
                    QString::fromUtf8(p.land), QString::fromUtf8(p.tzName), p.geoId ? QVariant(p.geoId) : QVariant()});
    return ok;
}

// Creates the database file in `dir` and fills the three tables; false when
// any step fails.
inline bool create(SqlConnection& db, const QTemporaryDir& dir)
{
    db = Datenbank::ConnectToDatabase(dir.filePath(QStringLiteral("DuvirOV.sdb")));
    if (!db.isOpen())
        return false;
    bool ok = exec(db, QStringLiteral("DELETE FROM Orte")) && exec(db, QStringLiteral("DELETE FROM Laender"))
        && exec(db, QStringLiteral("DELETE FROM ZeitZonen"));
    ok = ok && insert(db, kPlaces);
    const QStringList countries[] = {{"Deutschland", "DE", "CET", "-1", "Europe/Berlin"},
        {"Österreich", "AT", "CET", "-1", "Europe/Vienna"}, {"Italien", "IT", "CET", "-1", "Europe/Rome"}};
    for (const QStringList& c : countries)
        ok = ok
            && exec(db, QStringLiteral("INSERT INTO Laender (Land, L_Iso, Zeitzone, UTC, tzName) VALUES (?, ?, ?, ?, ?)"),
                {c[0], c[1], c[2], c[3], c[4]});
    const QStringList zones[] = {{"MEZ", "Mitteleuropäische Zeit", "015.00.00 O", "-1", "0"},
        {"MESZ", "Mitteleuropäische Sommerzeit", "030.00.00 O", "-2", "0"}, {"UT", "Weltzeit", "000.00.00 O", "0", "0"},
        {"UTC", "Koordinierte Weltzeit", "000.00.00 O", "0", "0"}, {"LMT", "Mittlere Ortszeit", "", "", "0"},
        {"LAT", "Wahre Ortszeit", "", "", "0"}};
    for (const QStringList& z : zones)
        ok = ok
            && exec(db,
                QStringLiteral("INSERT INTO ZeitZonen (ZeitZone, ZZBeschr, ZZGrenze, ZZStd, SZStd) VALUES (?, ?, ?, ?, ?)"),
                {z[0], z[1], z[2], z[3], z[4]});
    ok = ok && exec(db, QStringLiteral("DELETE FROM TimeZones"));
    const QStringList zoneNames[] = {{"DE", "Europe/Berlin", "+01:00"}, {"DE", "Europe/Busingen", "+01:00"},
        {"DE", "CET", "+01:00"}, {"AT", "Europe/Vienna", "+01:00"}};
    for (const QStringList& z : zoneNames)
        ok = ok
            && exec(db, QStringLiteral("INSERT INTO TimeZones (CountryCode, TimeZoneID, UTC) VALUES (?, ?, ?)"),
                {z[0], z[1], z[2]});
    return ok;
}

// Every database change of `statement` ("DELETE", "UPDATE", "INSERT") on Orte
// is refused from now on.
inline bool refuse(SqlConnection& db, const QString& statement)
{
    return db.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON Orte BEGIN SELECT RAISE(ABORT, "
                                  "'Orte ist gesperrt'); END")
                       .arg(statement));
}

inline void allow(SqlConnection& db, const QString& statement)
{
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_%1").arg(statement));
}

// The OrtName of the row with this ID; empty when there is none.
inline QString nameOf(SqlConnection& db, qint64 id)
{
    SqlStatement st = db.prepare(QStringLiteral("SELECT OrtName FROM Orte WHERE ID = ?"));
    if (!st.isValid() || !st.bind(1, id) || !st.next())
        return QString();
    return st.text(0);
}

inline int count(SqlConnection& db, const QString& where = QStringLiteral("1"), const QVariantList& params = {})
{
    SqlStatement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM Orte WHERE ") + where);
    for (int i = 0; st.isValid() && i < params.size(); ++i)
        st.bind(i + 1, params.at(i));
    return st.isValid() && st.next() ? int(st.int64(0)) : -1;
}

}
