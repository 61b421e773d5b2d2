#pragma once
// The special search over the stored positions of every horoscope: the
// criteria record that the panel's controls fill, the test of one stored row
// against it, and the one-line description of the criteria.
//
// Criteria record: values sCmd and flags sNr, index 1 first body (flag 1),
// 2 degree (2), 3 orb (4), 4 house (8), 5 aspect (16), 6 second body or cusp
// (32). The criteria code is the sum of the flags in use (0..63).
// Body indexes follow plzt: 0..9 Sun .. Pluto, 10 and 11 the node (both read
// column Mk), 12 Lilith (not stored); second-object indexes 13..24 are the
// cusps of houses 1..12.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>

class SqlConnection;

namespace SpecialSearch {

namespace Flag {
constexpr int Object1 = 1;
constexpr int Degree = 2;
constexpr int Orb = 4;
constexpr int House = 8;
constexpr int Aspect = 16;
constexpr int Object2 = 32;
}

constexpr int kLilith = 12;

struct Criteria {
    std::array<double, 7> sCmd {};
    std::array<int, 9> sNr {};
    int code() const;
    friend bool operator==(const Criteria&, const Criteria&) = default;
};

// The aspect angle of a row of the aspect popup (1..4: conjunction, trine,
// square, opposition); -1 for the blank row or none.
double aspectAngle(int row);

// A change of one control of the panel.
enum class Control { Objekt1, Grad, Orbis, Haus, Konstell, Objekt2 };
struct ControlChange {
    Control control;
    int row = -1; // popups: the selected row, -1 for none
    QString text; // fields: the text
};
struct Reduced {
    Criteria criteria;
    // "in Haus": enabled or disabled, and whether it shows its blank row again.
    std::optional<bool> houseEnabled;
    bool houseReset = false;
};
Reduced reduce(const Criteria& criteria, const ControlChange& change);

// The record after "clear": every criterion off, bodies and aspect -1, house 0.
Criteria cleared();

// Step before a search: the orb flag is on while a degree or a second object
// is in use, else the orb is off and its value 0 (the panel empties its
// field). The criteria as the search uses them.
Criteria settleOrb(const Criteria& criteria);

// What stops a search before the database is read: an aspect without orb,
// Lilith (not stored), a first body alone; the German message, or empty.
QString refusal(const Criteria& criteria);

// The stored positions of one row: cusps 1..6 and the bodies Sun .. node;
// nothing for an empty cell or one that does not begin with a number.
struct Positions {
    std::array<std::optional<double>, 6> cusps;
    std::array<std::optional<double>, 11> bodies;
};
// Reads "123,456789R", "005.5" and the like (leading number, comma or point).
std::optional<double> readPosition(const QString& text);

// Whether x lies in house h (0..11) of a cusp list (12 cusps, then cusp 1
// again): from its cusp up to the next one, a house over 0 degrees wrapping;
// a house whose two cusps are equal holds nothing.
bool Obj_in_Hs(double x, int h, const std::array<double, 13>& cusps);

// The positions the settled criteria test: the six cusps, and the bodies
// (0..10, -1 for none) of the first and the second object. Only these need
// reading from a row.
struct Needs {
    bool cusps = false;
    int body1 = -1;
    int body2 = -1;
};
Needs needs(const Criteria& criteria);

// Whether a row matches the settled criteria (code table of the search);
// false also when a position the criteria need is missing from the row.
bool match(const Criteria& criteria, const Positions& row);

// The IDs of the stored horoscopes (table Horoskope) that match the settled
// criteria, in ID order: one pass over the table reading the ID and the
// positions the criteria test, nothing written. Ends early once `stop` is
// set (the IDs found so far). ok false and the connection's failure text in
// `error` when the table could not be read.
struct Found {
    bool ok = false;
    QList<qint64> ids;
    QString error;
};
Found findStored(SqlConnection& db, const Criteria& criteria, const std::atomic<bool>& stop);

// The texts the panel shows, for the description.
struct Texts {
    QString object1;
    QString degree;
    QString orb;
    QString house;
    QString object2;
    int aspectRow = -1;
};
QString describe(int code, const Texts& texts);

}
