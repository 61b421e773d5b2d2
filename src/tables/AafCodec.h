#pragma once
// AAF exchange files: the birth data of one chart as a small UTF-8 text file.
//
// The writer's five lines, each ended by CR, in this order:
//   #A93:NachName,VorName,Art,GebDatum,GebZeit,OrtName,Land
//   #B93:JulDatum,52n31:00,13e24:00,1he00,<summer hours or "*">
//   #COM:<first comment line>      further comment lines follow as lines of their own
//   #SRC:<Quelle>
//   #ZNAM:<zone abbreviation>
// Fields are separated by "," and nothing is quoted. The Julian day is written
// with a decimal point; files of older versions carry it with a decimal comma,
// so their position line has six fields.
//
// Files of other programs are read as they come: several records (the first is
// read), "*" or nothing for the Julian day (worked out from date, time and
// zone), coordinates without minutes or seconds and hemisphere letters in
// either case, zones "1he", "1E", "0e21:48", no comment, source or zone name
// line, "#:" remark lines anywhere, CR, LF or CR LF, UTF-8 or Mac Roman; the
// sex "m"/"f" where we write the data-type and source digits, "*" for an
// unknown name, place or country, and the country as a name.
//
// AafRecord holds the file's content in the form of the entry record (fields
// named as there): aafDecode reads a file into it, aafEncode writes it back.
// Both check everything first and name the line and field of the first fault.

#include <QByteArray>
#include <QString>

#include <optional>

struct AafRecord {
    // Identity line.
    QString NachName;
    QString VorName;
    QString Art; // data-type digit + source digit, "18"
    QString GebDatum; // "05.03.1950", "12.03.1500 jul", "01.01.-0500"
    QString GebZeit;
    QString OrtName;
    QString Land; // "DE"; as read, a name such as "South Africa" until countryOf()
    // Position line, entry-record texts.
    QString JulDatum; // "2433346.0625"; a six-field line gives "2269003,72986111"
    QString OrtBreite; // "52.31.00 N"
    QString OrtLaenge; // "13.24.00 O"
    QString ZZ; // zone name, blank, hours to add to local time: "MEZ -1", "LMT -0,7333"
    QString SZ; // summer hours without sign, German decimals: "0", "1", "0,5"
    // Comment lines joined by LF (no line end after the last), source text.
    QString Kommentar;
    QString Quelle;

    bool operator==(const AafRecord&) const = default;
};

// The first fault found: line number in the file (1 = its first line; 0 = the
// file as a whole), the German name of the field ("Breite", "Zeitzone") and,
// from the reader, the sentence for the user ("Zeile 2: Breite „91n00“ ist
// ungültig."), empty for a text file that does not begin as an AAF file.
struct AafError {
    int line = 0;
    QString field;
    QString text;
};

template <class T>
struct AafResult {
    T value {};
    std::optional<AafError> error;
    explicit operator bool() const { return !error; }
};

namespace Aaf {

// Largest file the writer writes, in bytes.
constexpr qsizetype kMaxFileBytes = 64 * 1024;
// Largest file the reader takes (a file of many records), in bytes.
constexpr qsizetype kMaxReadBytes = 4 * 1024 * 1024;
// Zone name of a file without a zone name line.
inline QString defaultZoneName()
{
    return QStringLiteral("Zone");
}

// The file's bytes (UTF-8 without BOM, every line ended by CR), or the field
// that cannot be written so that it reads back: a "," or line break in an
// identity field, a line break in the source, a coordinate not "DD.MM.SS N",
// minutes or seconds of 60 and more, a zone text without a numeric second
// word or beyond 14 hours, a comment line after the first that reads as a
// line of its own ("#A93:", "#B93:", "#SRC:", "#ZNAM:", "#:"), more than
// kMaxFileBytes in all.
AafResult<QByteArray> aafEncode(const AafRecord& record);

// The first record of a file, or the first fault of it. `records` gets the
// number of records in the file (lines beginning with "#A93:").
//
// Read: remark lines "#:" and empty lines anywhere but inside the comment; one
// "#A93:" line of 7 fields, date d.m.y (" jul" kept, written "dd.MM.yyyy"),
// time h:m[:s] (written "hh:mm:ss"); field 3 "m"/"f" as data type "08"/"18",
// else anything but two digits or nothing as "68"; "*" as name, place or
// country read as empty; one "#B93:" line of 5 fields, or 6 when
// the Julian day holds a decimal comma; "*" or an empty Julian day gives the
// moment of date, time and zone; coordinates D[D[D]] letter [M[M][:S[S]]];
// zones H[h](e|w)[M[M][:S[S]]] to the second; "#COM:" with its continuation
// lines, "#SRC:" and "#ZNAM:", each optional; lines of other tags are passed
// over. The record ends at the next "#A93:" line.
// Refused, naming the line: no "#A93:" line first, a missing "#B93:" line,
// field counts, a date that does not exist, a time past 23:59:59, a latitude
// over 90° or longitude over 180°, minutes or seconds of 60, a zone beyond
// 14 hours, summer hours above 24, a file over kMaxReadBytes or holding NUL
// bytes.
AafResult<AafRecord> aafDecode(const QByteArray& bytes, int* records = nullptr);

// The zone field of the position line for a zone text ("MEZ -1" -> "1he00",
// "AMT -0,3633" -> "0he21:48": seconds only when there are any); nullopt
// when its second word is not a number of hours within 14.
std::optional<QString> zoneField(const QString& zoneText);
// The zone hours of a zone field, entry-record form: "1he00" -> "-1",
// "5hw30" -> "5,50", "5he20" -> "-5,3333", "1E" -> "-1", "0e21:48" -> "-0,3633"
// (to the second; four decimals are within 0.2 s); nullopt when malformed or
// beyond 14 hours.
std::optional<QString> zoneOffset(const QString& field);

// Suggested file name: NachName_VorName_HorRecNr.AAF, "/" made "-".
QString fileName(const AafRecord& record, qint64 horRecNr);

}
