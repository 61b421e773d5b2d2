#pragma once
// Reading one stored row of table Horoskope (36 texts, ID first, in schema
// order) back into what the chart state takes from it. The writing half is
// Datenbank::makeHoroskopRow (db/HoroskopRecord.h); both keep the column map:
//   1 HRecNr, 2..12 names, date, time, place, coordinates, country, zone,
//   summer hours, chart kind; 13..18 cusps 1..6; 19..29 Sun .. node with their
//   motion marks; 30 Art, 31 Quelle, 32 JulDatum, 33 Kommentar, 34 dummy,
//   35 Flags.
// Numbers are read from the start of their text with "," or "." as the
// decimal mark, so rows written with either load alike.

#include "core/ChartState.h"

#include <QString>
#include <QStringList>

#include <array>

namespace HoroskopCodec {

// List columns of the row.
namespace Column {
constexpr int ID = 0;
constexpr int HRecNr = 1;
constexpr int VorName = 2;
constexpr int NachName = 3;
constexpr int GebDatum = 4;
constexpr int GebZeit = 5;
constexpr int OrtName = 6;
constexpr int OrtBreite = 7;
constexpr int OrtLaenge = 8;
constexpr int Land = 9;
constexpr int ZZ = 10;
constexpr int SZ = 11;
constexpr int HTitel = 12;
constexpr int Hs1 = 13; // .. Hs6 = 18
constexpr int So = 19; // .. Mk = 29
constexpr int Mk = 29;
constexpr int Art = 30;
constexpr int Quelle = 31;
constexpr int JulDatum = 32;
constexpr int Kommentar = 33;
constexpr int Flags = 35;
constexpr int Count = 36;
}

struct StoredChart {
    qint64 recNr = 0; // HRecNr, 0 when it holds no number
    // Fields 0-6, 8, 10-12, 14-16 and 20 as stored; the others stay empty.
    // Field 3 without a trailing "N"/"V", field 4 with its first "_" as ":",
    // field 20 the comment as stored (RTF data or plain text).
    EingRecord eing;
    std::array<double, 6> cusps {}; // cusps 1..6, degrees
    std::array<double, 11> bodies {}; // Sun .. node, degrees
    // Marks of bodies 0..11: "R", "D" or the blank of a direct body as
    // stored, else empty; 11 (the opposite node) is always "R".
    std::array<QString, 12> marks;
    qint64 flags = 0; // the chart flag word, 0 when the cell holds no number
};

// A row with fewer than 36 texts reads the missing ones as empty.
StoredChart decodeRow(const QStringList& row);

// The stored date without the letters "N" or "V" at its end.
QString cutDate(const QString& date);
// The stored time with its first "_" as ":".
QString storedTime(const QString& time);
// The motion marks of the eleven stored bodies (rule below) and "R" for the
// opposite node. A body text ending in "R", "D" or a blank gives that mark,
// so that saving the chart again writes the text it was loaded from;
// anything else none. When the node's text ends in a digit 1..9, the row was
// written without marks and every mark stays empty.
std::array<QString, 12> motionMarks(const std::array<QString, 11>& bodyTexts);

// The comment's plain text (RTF data read as RTF); for the "has a comment"
// test and the marker only: the comment itself is kept as stored.
QString commentPlainText(const QString& stored);

}
