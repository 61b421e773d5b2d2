#pragma once
// The options of one transit search as the search window holds them, their
// checks, and the command line the engines get for them.
//
// Search modes: 0 body over body, 1 body over degree, 2 stations, 3 new moons,
// 4 full moons (both Sun over Moon), 5 lunar eclipses, 6 solar eclipses. The
// transits engine answers all of them.

#include <QDate>
#include <QString>
#include <QStringList>

namespace TransitSearchCommand {

enum Mode { BodyOverBody = 0, BodyOverDegree, Stations, NewMoons, FullMoons, LunarEclipses, SolarEclipses };

// Rows of the body A list: the 13 body abbreviations ("So".."Pl", "Mk" mean
// node, "Mk" true node, "Li"). Rows of the body B list: an empty row (the
// Sun), the 13 bodies, then "Hs1".."Hs12".
inline constexpr int kBodyRows = 13;
inline constexpr int kFirstHouseRow = 14; // body B row of "Hs1"
inline constexpr int kBodyBRows = 26;

// The engine's code of body A row `row`, or empty for a row outside the list.
QString bodyCodeA(int row);
// The engine's code of body B row `row` (the empty row: the Sun); empty for a
// house row or a row outside the list.
QString bodyCodeB(int row);
// The name of body B row `row` in the constellation header: rows 0 and 1
// "Sonne: ", 2-11 the body names, 12 "w. Mondkn.: ", 13 "Lilith: ", house rows
// their own text ("Hs3: ").
QString bodyNameB(int row);

// The fields of the search window that the run reads.
enum class Field { None, BodyA, BodyB, Degree, Angle, FromDate, ToDate, Count };

struct Options {
    int mode = BodyOverBody;
    int bodyA = 0; // row of the body A list
    QString bodyAText = QStringLiteral("So");
    int bodyB = 0; // row of the body B list
    QString degree; // typed degree ("200.5" or "200,5")
    bool degreeEnabled = false; // the degree field takes part (mode 1)
    QString angle = QStringLiteral("0");
    QString fromDate;
    QString toDate;
    QString count;
    bool reverse = false;
    QString lunarKind = QStringLiteral("total");
    QString solarKind = QStringLiteral("total");
};

struct Command {
    bool ok = false;
    QString trcmd; // normalised: every word behind one TAB
    bool eclipses = false; // modes 5 and 6: eclipse words, no bodies
    bool degreeSent = false; // the degree went out as the longitude: the angle field is emptied
    bool endDateSent = false;
    // A refusal: the field to mark and focus, the text for the message line,
    // and whether the text is shown as a message box as well.
    Field field = Field::None;
    QString error;
    bool asMessage = false;
};

// Checks the options and builds the command. Dates go through the program's
// whole-date check, whose own message is shown when it refuses.
Command build(const Options& options);

// The command line as the engines get it: two blanks become one (one pass),
// then every blank a TAB.
QString normalise(const QString& command);

// End date proposed when the window opens: `today` one year on (28.2. for a
// 29.2.), written "dd.MM.yyyy" ("05.03.2026") as the date check reads it.
QString defaultEndDate(const QDate& today);

// Error texts of the checks.
QString wrongDateText();
QString wrongNumberText();
QString sameBodiesText();
QString houseAsBodyBText();
QString noStationsText();

}
