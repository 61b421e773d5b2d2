#pragma once
// AAF exchange files: the birth data of one chart as a small UTF-8 text file.
//
// Five lines, each ended by CR, in this order:
//   #A93:NachName,VorName,Art,GebDatum,GebZeit,OrtName,Land
//   #B93:JulDatum,52n31:00,13e24:00,1he00,<summer hours or "*">
//   #COM:<first comment line>      further comment lines follow as lines of their own
//   #SRC:<Quelle>
//   #ZNAM:<zone abbreviation>
// Fields are separated by "," and nothing is quoted. The Julian day is written
// with a decimal point; files of older versions carry it with a decimal comma,
// so their position line has six fields.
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
    QString Art; // data-type digit + source digit
    QString GebDatum; // "05.03.1950", "12.03.1500 jul", "01.01.-0500"
    QString GebZeit;
    QString OrtName;
    QString Land;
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

// The first fault found: line number in the file (1 = identity line; 0 = the
// file as a whole) and the German name of the field ("Breite", "Zeitzone").
struct AafError {
    int line = 0;
    QString field;
};

template <class T>
struct AafResult {
    T value {};
    std::optional<AafError> error;
    explicit operator bool() const { return !error; }
};

namespace Aaf {

// Largest file the reader takes, in bytes.
constexpr qsizetype kMaxFileBytes = 64 * 1024;

// The file's bytes (UTF-8 without BOM, every line ended by CR), or the field
// that cannot be written so that it reads back: a "," or line break in an
// identity field, a line break in the source, a coordinate not "DD.MM.SS N",
// minutes or seconds of 60 and more, a zone text without a numeric second
// word, a comment line after the first beginning with "#SRC:", more than
// kMaxFileBytes in all.
AafResult<QByteArray> aafEncode(const AafRecord& record);

// The record of a file, or the first fault: not valid UTF-8 or larger than
// kMaxFileBytes; tags not "#A93:", "#B93:", "#COM:", comment lines up to a line
// beginning with "#SRC:", "#ZNAM:"; not exactly 7 identity fields or 5 or 6
// position fields; the Julian day not a number; coordinates not
// DD[ns]MM:SS / DDD[ew]MM:SS with minutes and seconds below 60; the zone not
// H "he"/"hw" M (M up to 60); summer hours above 24; no zone name; anything
// but empty lines after the zone name line.
AafResult<AafRecord> aafDecode(const QByteArray& bytes);

// The zone field of the position line for a zone text ("MEZ -1" -> "1he00");
// nullopt when its second word is not a number of hours below 100.
std::optional<QString> zoneField(const QString& zoneText);
// The zone hours of a zone field, entry-record form: "1he00" -> "-1",
// "5hw30" -> "5,50", "5he20" -> "-5,3333"; nullopt when malformed.
std::optional<QString> zoneOffset(const QString& field);

// Suggested file name: NachName_VorName_HorRecNr.AAF, "/" made "-".
QString fileName(const AafRecord& record, qint64 horRecNr);

}
