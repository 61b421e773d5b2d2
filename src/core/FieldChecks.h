#pragma once
// Checks of date, time and coordinate text fields, free of widgets.
//
// A field of a window is seen as a FieldModel: its text and caret, the text of
// the window's message label, and what the check wants done with the field's
// background and focus. The widget layer (core/ui/FieldChecker) copies a line
// edit into a model, runs one routine and applies the model back. Every
// routine also reads and writes the one pending-error flag that all date, time
// and coordinate fields of all windows share (m1().windows.ErrFlg in the
// program); while it is set the key filters skip their range tests.
//
//   key filters      chkDateKeyDown, chkTimeKeyDown, chkGeoKeyDown: judge a key
//                    before it reaches the field (true: the key is consumed)
//   text changes     Chk_DateInp, Chk_TimeInp, Chk_LatInp, Chk_LongInp: append
//                    the separators while the text grows
//   leaving a field  chkDateLostFocus, chkTimeLostFocus, chkGeoLostFocus:
//                    complete the text and test its parts
//   whole date       CheckDatum, before a window goes on with a date
//
// Date text "dd.MM.yyyy" (year of four digits, or five characters with a minus
// sign), optionally followed by " jul" for the Julian calendar; time text
// "hh:mm:ss"; latitude "48.03.25 N", longitude "013.24.38 O" (O = east).

#include <QString>

// What a check does to the background of a field.
enum class FieldLook {
    Keep, // leave it as it is
    Normal, // white
    Error, // the error colour (ErrColor, FFCCCC)
};

struct FieldModel {
    QString text;
    int cursor = 0; // caret (selection start), characters from 0
    QString label; // the window's message label
    FieldLook look = FieldLook::Keep; // set by the check
    bool wantsFocus = false; // set by the check: the field asks for the focus
};

// Separators of the checks (module state, normally never changed).
struct FieldSeparators {
    QString TZD = QStringLiteral("."); // where date and coordinate texts are split, what the filters write
    QString TZZ = QStringLiteral(":"); // the same for time texts
    QString SepDate = QStringLiteral("."); // appended while a date or coordinate is typed
};

// Key codes the key filters work with: the character code of a typed
// character, the codes below for editing keys, 0 for a key without a character.
namespace FieldKey {
constexpr int None = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Left = 28;
constexpr int Right = 29;
constexpr int Up = 30;
constexpr int Down = 31;
constexpr int Blank = 32;
constexpr int Minus = 45;
constexpr int Delete = 127;
}

enum class GeoKind {
    Latitude = 0, // "nNsS", two-digit degrees, letter at position 9
    Longitude = 1, // "oOwW", three-digit degrees, letter at position 10
};

namespace FieldMessages {
inline QString range()
{
    return QStringLiteral("Eingabefehler! Wertebereich überschritten.");
}
inline QString badDate()
{
    return QStringLiteral("Fehlerhaftes Datum.");
}
inline QString noYearZero()
{
    return QStringLiteral(" Es gibt kein Jahr 0. ");
}
inline QString noDate()
{
    return QStringLiteral(" Das ist kein gültiges Datum (TT.MM.JJJJ) ");
}
// Shown while a coordinate is typed, and when a short coordinate is left.
inline QString letterTyping()
{
    return QStringLiteral("Es fehlt die N/S- bzw. O/W-Kennzeichnung.");
}
inline QString letterLeaving()
{
    return QStringLiteral("Es fehlt die O/W- bzw. N/S-Kennzeichnung.");
}
}

namespace Module1 {

// The key set of the filters: minus, digits, `extra` and the editing keys
// (8, 9, 13, 28..31, 127). False for everything else, 0 included.
bool checkkey(int code, int extra);

// Range test of one part: in range when its leading number is below `bound`.
// Out of range: range message, error colour, focus, caret at the end of the
// field's text, errFlg set, false. In range: label emptied, white, errFlg
// cleared, true.
bool checkWert(FieldModel& field, const QString& text, int bound, bool& errFlg);

// "00" put in front, the last two characters taken ("5" -> "05", "" -> "00").
QString twoDigits(const QString& part);
// A year part completed to four digits ("85" -> "0085"), keeping five-digit
// years and a minus sign ("-500", "-1500"); "-5" -> "-0005"; "" -> "+0000".
QString completeYear(const QString& part);

// Key filters; `key` is a key code (see FieldKey). True: the key is consumed
// (the routine may have rewritten the text); false: the field inserts it.
bool chkDateKeyDown(FieldModel& field, int key, bool& errFlg, const FieldSeparators& sep = {});
bool chkTimeKeyDown(FieldModel& field, int key, bool& errFlg, const FieldSeparators& sep = {});
bool chkGeoKeyDown(FieldModel& field, int key, GeoKind kind, bool& errFlg, const FieldSeparators& sep = {});

// Text-change routines, run after every change of the text. `deleting`: the
// change came from Backspace or Delete, so no separator is brought back.
void Chk_DateInp(FieldModel& field, bool deleting, const FieldSeparators& sep = {});
void Chk_TimeInp(FieldModel& field, bool deleting);
void Chk_LatInp(FieldModel& field, bool deleting, const FieldSeparators& sep = {});
void Chk_LongInp(FieldModel& field, bool deleting, const FieldSeparators& sep = {});

// Lost-focus checks. The date check keeps a trailing " jul" mark (and judges
// February by the Julian rule then, or for years before 1582), drops any other
// text after a blank. The time check tests hours, minutes and seconds every
// time. The coordinate check tests degrees (latitude up to 90 with zero
// minutes and seconds, longitude below 180), minutes and seconds every time.
void chkDateLostFocus(FieldModel& field, bool& errFlg, const FieldSeparators& sep = {});
void chkTimeLostFocus(FieldModel& field, bool& errFlg, const FieldSeparators& sep = {});
void chkGeoLostFocus(FieldModel& field, GeoKind kind, bool& errFlg, const FieldSeparators& sep = {});

// Whole-date test before a window uses a date text. Messages and the question
// about a day or month 0 go through MessageSink; true clears errFlg.
bool CheckDatum(const QString& text, bool& errFlg);

}
