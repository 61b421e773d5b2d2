#pragma once
// "Berechnen" of the birth-data window without the window. Everything the user
// typed is checked first (zone, date in its calendar, time, place and
// coordinates, zone hours, ephemeris range); a refusal names the field, the
// German text and where it is shown, and changes nothing. Only an accepted
// entry goes into the shared chart state, and when the chart computation then
// fails the previous entry record and chart state are put back.

#include "entry/EntryForm.h"

#include "engine/EngineRuns.h"

#include <QString>

#include <functional>

namespace BirthAcceptance {

enum class Field { None, Zone, Datum, Zeit, Ort, Breite, Laenge, Ephemeris };

enum class Shown {
    Nothing, // only the field is marked
    Label, // the text goes into the window's error line
    Box, // the text is shown in a message box
    Already, // the date check has shown its own message or question
};

// What a successful check works out.
struct Plan {
    QString datum; // canonical date, "dd.MM.yyyy" without calendar word
    QString zeit; // "hh:mm:ss"
    QString breite; // "48.03.25 N"
    QString laenge; // "013.24.38 O"
    QString zone; // zone text with its hours
    QString sommer; // summer hours
    int ephIndex = 0; // the ephemeris that computes
    int chartKind = 0; // 0..4
};

struct Check {
    bool ok = false;
    Field field = Field::None;
    QString message;
    Shown shown = Shown::Nothing;
    bool colour = true; // the field gets ErrColor (not the ephemeris popup)
    Plan plan;
};

// "Eine Horoskopberechnung ist nur mit Ortsangabe, geo.Länge und geo.Breite möglich!"
QString placeMessage();
// "Es fehlt die Zeitdifferenz zur UT, z.B. MEZ -1"
QString zoneHoursMessage();
// A coordinate beyond the pole or the date line: "geo.Breite muss zwischen 90 S
// und 90 N liegen.", "geo.Länge muss zwischen 180 W und 180 O liegen."
QString coordinateRangeMessage(bool longitude);

// Checks the form. The date check may show its own message or question
// through MessageSink; nothing else is shown and no state is changed.
// `flgAeq`: an equinox chart is shown (its dates are read as Gregorian).
Check check(const EntryForm& form, const EphemerisFiles& files, bool flgAeq = false);

// Strict reading of a coordinate: degrees, minutes and optional seconds
// separated by points, then N/S (latitude, up to 90 degrees) or O/W
// (longitude, up to 180 degrees). Returns the text written as the fields show
// it ("48.03.25 N", "013.24.38 O"), empty when it is not a coordinate.
QString canonicalCoordinate(const QString& text, bool longitude);

struct Hooks {
    std::function<void()> stopAcClock; // when the AC clock runs
    // Runs the chart computation on the shared state (Module1::ShellAntwort).
    std::function<bool()> compute;
};

// The comment question: when entry field 20 holds a comment, asks whether it
// stays; "Nein" empties it and clears Flg_Komment.
void Chk_Kommentar();

// Puts the birth-data window's copy of the entry (ChartState::draft, when
// open) and the accepted plan into the chart's entry and computes the chart;
// the copy is then dropped. First chartEvents().chartLeaving() lets a comment
// window on the chart shown finish with it; a running AC clock is stopped and
// the comment question asked before the copy goes in. False when the
// computation failed, or when the save dialog offered for the shown chart's
// comment words was cancelled: the entry record, the flag word and the modes
// are as they were before, the chart results are untouched and the copy
// stays.
bool commit(const EntryForm& form, const Plan& plan, const Hooks& hooks);

}
