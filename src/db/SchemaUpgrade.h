#pragma once
// The upgrade chain that every open of an existing file runs: steps guarded by
// the schema version read from the file bring older files to today's schema and
// refill reference tables from the data files of the resource folder; the last
// steps (comma coordinates, index OrteNamen, version 20200930, index
// HoroskopeHRecNr) run every time.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlConnection;

namespace SchemaUpgrade {

struct Environment {
    QString resourceDir; // native path of the resource folder (data files)
    QString backupsDir; // native path of the backups folder
    QStringList artStr; // data-type words, by the first digit of Art
    QStringList quellStr; // source words, by the second digit of Art
    // Degrees -> coordinate text, kind "B" (latitude) or "L" (longitude).
    std::function<QString(double, QStringView)> realToGeo;
};

// The running program's values (resource folder, backups folder, ArtStr,
// QuellStr, RealToGeo).
Environment environment();

// Runs the chain on the connection being opened; `version` is the schema
// version read from the file (0 when it has none). The steps of an older
// file write one after the other: before the first, the file is taken as a
// commit takes it (SqlConnection::holdFile), and held so until the version
// is written, so that no other program begins to read or write it between
// two steps. When that is refused (another program reads or holds the file,
// a write of its own under way, say), no step is tried and false is
// returned, the connection's error telling why; the file is as it was.
bool run(SqlConnection& db, qint64 version, const Environment& env);

// Makes the index of the record numbers (DbSchema::kHoroskopeNumberIndex)
// when the file has none: on a thread of its own behind the progress window,
// whose "Abbruch" leaves the file without it (the next open tries again).
// A disk too full for it is told once (Datenbank::State::indexRoomNoted);
// the next opens try again only when the disk has more room than then.
// True when the file holds the index afterwards.
bool addHoroskopeNumberIndex(SqlConnection& db);

// The 37 country codes and zone names whose places get their tzName filled.
const QList<QPair<QString, QString>>& countryZones();

// Old horoscopes kept data type and source as words in Art and Quelle: turns
// them into the two digits of Art and the zone name in Quelle, and "MEZ -1"
// zones into "CEST -2"/"CET -1". Returns the rows rewritten.
int convertOldHoroscopeTexts(SqlConnection& db, const Environment& env);

struct CoordinateRewrite {
    int converted = 0; // rows rewritten
    int excluded = 0; // rows holding a comma that is no convertible coordinate
    int passes = 0;
};
// Rewrites OrtBreite/OrtLaenge fields written as decimal-comma numbers
// ("48,5") into coordinate texts. Only such fields change; a row with a comma
// field that is no number, or a latitude beyond 90 or longitude beyond 180
// degrees, is left as it is. Ends when a pass changes nothing.
CoordinateRewrite rewriteCommaCoordinates(SqlConnection& db, const Environment& env);
// "48,5" -> 48.5; nothing for any other text.
std::optional<double> parseDecimalComma(const QString& text);

// Renames columns (old -> new) by rebuilding the table in one transaction,
// keeping column order, types, rows and indexes. Columns that are not present
// are skipped; true when there was nothing to do or the rebuild succeeded.
bool renameColumns(SqlConnection& db, const QString& table, const QList<QPair<QString, QString>>& renames);

}
