/*
 * Holds the special search's logic apart from any widget. reduce folds one control change into the
 * criteria record, and settleOrb and refusal prepare and vet the record before a search.
 * findStored then makes one pass over Horoskope, reading per row only the columns that needs picks
 * and testing them with match. match picks its test by the criteria code, the sum of the active
 * flags, and describe turns the same code into the one-line summary.
 */
#include "search/SpecialSearch.h"

#include "core/Angles.h"
#include "core/TextHelpers.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/SqlConnection.h"
#include "search/StoredChartLoader.h"

#include <QHash>

#include <cmath>

namespace SpecialSearch {

namespace {

// Indexes of the criteria record.
constexpr int kObject1 = 1;
constexpr int kDegree = 2;
constexpr int kOrb = 3;
constexpr int kHouse = 4;
constexpr int kAspect = 5;
constexpr int kObject2 = 6;

// The node stands in column Mk for both node rows.
constexpr int kLastBodyIndex = 11;
constexpr int kFirstCuspIndex = 13;

double numberOf(const QString& text)
{
    return TextHelpers::leadingNumber(text);
}

std::optional<double> bodyAt(const Positions& row, int index)
{
    // Negative indexes and 12 (Lilith) upward give no position; 11 is clamped to 10 because both
    // node rows read the one Mk value.
    if (index < 0 || index > kLastBodyIndex)
        return std::nullopt;
    return row.bodies[size_t(std::min(index, 10))];
}

}

int Criteria::code() const
{
    int sum = 0;
    // Example: first body, degree and orb set their flags to 1, 2 and 4, giving code 7.
    for (int i = 0; i <= 7; ++i)
        sum += sNr[size_t(i)];
    return sum;
}

double aspectAngle(int row)
{
    // Conjunction, trine, square, opposition: the angles the glyphs stand for.
    static constexpr double angles[] = {0.0, 120.0, 90.0, 180.0};
    // The blank row 0 and -1 for none both give -1, which reduce reads as "aspect off".
    return row >= 1 && row <= 4 ? angles[row - 1] : -1.0;
}

Reduced reduce(const Criteria& criteria, const ControlChange& change)
{
    Reduced r {criteria, std::nullopt, false};
    auto& v = r.criteria.sCmd;
    auto& f = r.criteria.sNr;
    // Popup row 0 is the blank entry, so row r selects body index r-1; row 13 gives 12, Lilith.
    const int i = change.row - 1;
    switch (change.control) {
    case Control::Objekt1:
        // No selection leaves the record unchanged and houseEnabled unset, so the panel keeps the
        // house control as it is.
        if (change.row < 0)
            break;
        r.houseEnabled = true;
        if (i >= 0) {
            v[kObject1] = i;
            f[kObject1] = Flag::Object1;
            if (i == kLilith) {
                // Lilith has no house in the stored chart.
                r.houseEnabled = false;
                r.houseReset = true;
                v[kHouse] = 0;
                f[kHouse] = 0;
            }
        } else {
            v[kObject1] = -1;
            f[kObject1] = 0;
        }
        break;
    case Control::Objekt2:
        // Unlike the first object, no selection (-1) keeps the current second object; only the
        // blank row 0 clears it.
        if (i >= 0) {
            v[kObject2] = i;
            f[kObject2] = Flag::Object2;
        } else if (change.row == 0) {
            v[kObject2] = -1;
            f[kObject2] = 0;
        }
        break;
    case Control::Haus:
        // The house is kept as its number 1..12; match subtracts one to get the index Obj_in_Hs
        // takes.
        v[kHouse] = change.row >= 1 ? change.row : 0;
        f[kHouse] = change.row >= 1 ? Flag::House : 0;
        break;
    case Control::Konstell:
        v[kAspect] = aspectAngle(change.row);
        f[kAspect] = v[kAspect] >= 0.0 ? Flag::Aspect : 0;
        break;
    case Control::Grad:
        v[kDegree] = numberOf(change.text);
        // The flag follows only whether the field is empty; the value is the text's leading
        // number.
        f[kDegree] = change.text.isEmpty() ? 0 : Flag::Degree;
        break;
    case Control::Orbis:
        v[kOrb] = numberOf(change.text);
        f[kOrb] = change.text.isEmpty() ? 0 : Flag::Orb;
        break;
    }
    return r;
}

Criteria cleared()
{
    Criteria c;
    c.sCmd[kObject1] = -1;
    c.sCmd[kAspect] = -1;
    c.sCmd[kObject2] = -1;
    return c;
}

Criteria settleOrb(const Criteria& criteria)
{
    Criteria c = criteria;
    // Example: first body plus degree is code 3 and settles to 7; first body plus house stays 9
    // and any typed orb drops to 0.
    if (c.sNr[kObject2] > 0 || c.sNr[kDegree] > 0) {
        c.sNr[kOrb] = Flag::Orb;
    } else {
        c.sCmd[kOrb] = 0;
        c.sNr[kOrb] = 0;
    }
    return c;
}

QString refusal(const Criteria& c)
{
    // Tested on the unsettled record: an aspect with orb value 0 is refused whether or not the orb
    // flag is on yet.
    if (c.sNr[kAspect] > 0 && c.sCmd[kOrb] == 0.0)
        return QStringLiteral("Es fehlt die Orbisangabe.");
    if ((c.sNr[kObject1] > 0 && int(c.sCmd[kObject1]) == kLilith)
        || (c.sNr[kObject2] > 0 && int(c.sCmd[kObject2]) == kLilith))
        return QStringLiteral("Lilith ist in den gespeicherten Horoskopen nicht enthalten.");
    // Settling adds the orb flag only beside a degree or second object, so a settled code of 1
    // means the first body with nothing else.
    if (settleOrb(c).code() == Flag::Object1)
        return QStringLiteral("Gradsuche ohne weitere Angabe macht keinen Sinn.");
    return QString();
}

std::optional<double> readPosition(const QString& text)
{
    bool found = false;
    const double value = TextHelpers::leadingNumber(text, &found);
    // No leading number, or one giving infinity or NaN, yields no position, so match rejects the
    // row instead of testing 0.
    if (!found || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool Obj_in_Hs(double x, int h, const std::array<double, 13>& cusps)
{
    if (h < 0 || h > 11)
        return false;
    const double from = cusps[size_t(h)];
    const double to = cusps[size_t(h + 1)];
    // Example: a house from 350 to 20 wraps through 0, so 5 and 355 lie inside and 20 does not;
    // cusps 40 and 70 hold 40 up to just below 70.
    if (from < to)
        return from <= x && x < to;
    if (from > to)
        return x >= from || x < to;
    return false;
}

Needs needs(const Criteria& c)
{
    Needs n;
    const int object1 = int(c.sCmd[kObject1]);
    const int object2 = int(c.sCmd[kObject2]);
    // Either a house test or a cusp as second object makes all six cusps necessary; match then
    // fails on a row missing any of them.
    n.cusps = c.sNr[kHouse] > 0 || (c.sNr[kObject2] > 0 && object2 >= kFirstCuspIndex);
    if (c.sNr[kObject1] > 0 && object1 >= 0 && object1 <= kLastBodyIndex)
        n.body1 = std::min(object1, 10);
    if (c.sNr[kObject2] > 0 && object2 >= 0 && object2 <= kLastBodyIndex)
        n.body2 = std::min(object2, 10);
    return n;
}

bool match(const Criteria& c, const Positions& row)
{
    const int code = c.code();
    const int object1 = int(c.sCmd[kObject1]);
    const int object2 = int(c.sCmd[kObject2]);
    const double g = c.sCmd[kDegree];
    const double orb = c.sCmd[kOrb];
    const double aspect = c.sCmd[kAspect];
    const int h = int(c.sCmd[kHouse]) - 1;

    // The cusps, when a house or a cusp as second object is asked for.
    const bool usesHouse = c.sNr[kHouse] > 0;
    const bool cuspObject2 = c.sNr[kObject2] > 0 && object2 >= kFirstCuspIndex;
    std::array<double, 13> cusps {};
    if (usesHouse || cuspObject2) {
        std::array<double, 6> stored {};
        for (size_t i = 0; i < stored.size(); ++i) {
            // One unreadable cusp rejects the row, since the opposite cusps are derived from all
            // six.
            if (!row.cusps[i])
                return false;
            stored[i] = *row.cusps[i];
        }
        // Twelve cusps from the six stored, houses 7..12 opposite 1..6, plus cusp 1 again: the
        // layout Obj_in_Hs expects.
        cusps = StoredChartLoader::allCusps(stored);
    }

    // P1: the first body, or the degree; P2: the second body or cusp.
    double p1 = g;
    if (c.sNr[kObject1] > 0) {
        const std::optional<double> b = bodyAt(row, object1);
        if (!b)
            return false;
        p1 = *b;
    }
    double p2 = 0.0;
    if (c.sNr[kObject2] > 0) {
        if (cuspObject2) {
            // Example: object2 = 16 gives cusps[3], the cusp of house 4; the clamp keeps indexes
            // past 24 on cusp 12.
            p2 = cusps[size_t(std::min(object2 - kFirstCuspIndex, 11))];
        } else {
            const std::optional<double> b = bodyAt(row, object2);
            if (!b)
                return false;
            p2 = *b;
        }
    }

    // fmod360 folds sums back onto the circle, so g + orb = 355 + 10 tests 5.
    const auto in = [&](double x) { return Obj_in_Hs(Java::fmod360(x), h, cusps); };
    // Both distances are circular, through 0 degrees.
    const auto nearDegree = [&] { return Java::arcdiffAbs(p1, g) <= orb; };
    // Example: p1 10, p2 130, aspect 120, orb 5: the distance 120 differs by 0 and matches; p2 136
    // differs by 6 and fails.
    const auto aspectFrom = [&](double from) { return std::abs(Java::arcdiffAbs(from, p2) - aspect) <= orb; };

    // Codes are settled flag sums, e.g. 61 = first body 1 + orb 4 + house 8 + aspect 16 + second
    // object 32; unlisted sums match nothing.
    switch (code) {
    case 7:
        return nearDegree();
    case 9:
        return in(p1);
    case 10:
        return in(g);
    case 14:
        return in(g + orb);
    case 15:
        return nearDegree() && in(p1);
    case 45:
        return in(p1) && in(p2);
    case 46:
        return in(g) && in(p2);
    case 53:
        return aspectFrom(p1);
    case 54:
        return aspectFrom(g);
    case 61:
        return in(p1) && aspectFrom(p1);
    case 62:
        return in(g) && aspectFrom(g);
    case 63:
        return in(g) && nearDegree() && in(p1) && aspectFrom(g);
    default:
        return false;
    }
}

Found findStored(SqlConnection& db, const Criteria& criteria, const std::atomic<bool>& stop)
{
    Found found;
    const auto failed = [&] {
        found.error = Module1::databaseErrorText(db);
        return found;
    };
    // The stored names of the position columns, whatever their letter case.
    SqlStatement names = db.isOpen() ? db.prepare(QStringLiteral("SELECT * FROM Horoskope")) : SqlStatement();
    if (!names.isValid())
        return failed();
    QHash<QString, QString> byName;
    for (int c = 0; c < names.columnCount(); ++c)
        byName.insert(names.columnName(c).toLower(), names.columnName(c));
    static const char* const cuspNames[] = {"hs1", "hs2", "hs3", "hs4", "hs5", "hs6"};
    static const char* const bodyNames[] = {"so", "mo", "me", "ve", "ma", "ju", "sa", "ur", "ne", "pl", "mk"};
    QStringList read {QStringLiteral("ID")};
    // Appends the quoted stored name and returns its position in the result row, after ID at 0; a
    // column the table lacks gives -1, is never read, and its position stays empty.
    const auto place = [&](const char* name) {
        const QString stored = byName.value(QLatin1String(name));
        if (stored.isEmpty())
            return -1;
        read << DbSchema::quoteIdentifier(stored);
        return int(read.size()) - 1;
    };
    std::array<int, 6> cuspColumn {};
    std::array<int, 11> bodyColumn {};
    for (size_t i = 0; i < cuspColumn.size(); ++i)
        cuspColumn[i] = place(cuspNames[i]);
    for (size_t i = 0; i < bodyColumn.size(); ++i)
        bodyColumn[i] = place(bodyNames[i]);
    SqlStatement st
        = db.prepare(QStringLiteral("SELECT %1 FROM Horoskope ORDER BY ID").arg(read.join(QLatin1String(", "))));
    if (!st.isValid())
        return failed();

    // Only the positions the criteria test are read from each row.
    const Needs need = needs(criteria);
    const auto column = [](const auto& columns, int index) { return index >= 0 ? columns[size_t(index)] : -1; };
    const int body1 = column(bodyColumn, need.body1);
    const int body2 = column(bodyColumn, need.body2);
    // The stop flag is checked before each step, so a stop ends the pass after the row in hand.
    while (!stop.load(std::memory_order_relaxed) && st.next()) {
        Positions p;
        for (size_t i = 0; need.cusps && i < cuspColumn.size(); ++i)
            if (cuspColumn[i] >= 0)
                p.cusps[i] = readPosition(st.text(cuspColumn[i]));
        if (body1 >= 0)
            p.bodies[size_t(need.body1)] = readPosition(st.text(body1));
        if (body2 >= 0)
            p.bodies[size_t(need.body2)] = readPosition(st.text(body2));
        if (match(criteria, p))
            found.ids << st.int64(0);
    }
    // A statement interrupted by the stop is no failure of the table.
    if (!stop.load(std::memory_order_relaxed) && st.lastStep() == SqlStatement::Step::Error)
        return failed();
    // Also reached after a stop: ok is true and ids hold the matches up to that row.
    found.ok = true;
    return found;
}

QString describe(int code, const Texts& t)
{
    static const QString deg = QString(QChar(0x00BA));
    static const char* const aspects[] = {"Konj.", "Trig.", "Qua.", "Opp."};
    const QString aspect
        = t.aspectRow >= 1 && t.aspectRow <= 4 ? QString::fromLatin1(aspects[t.aspectRow - 1]) : QString();
    // Same codes as match, plus 41 and 42, which share the texts of 45 and 46; any other code
    // gives an empty text.
    switch (code) {
    case 9:
        return QStringLiteral(" Pl1 = ") + t.object1 + QStringLiteral("  in ") + t.house;
    case 10:
    case 14:
        return QStringLiteral(" Grad = ") + t.degree + deg + QStringLiteral("  in ") + t.house;
    case 41:
    case 45:
        return QStringLiteral(" Pl1 = ") + t.object1 + QStringLiteral("  und Pl2 = ") + t.object2
            + QStringLiteral("  in ") + t.house;
    case 42:
    case 46:
        return QStringLiteral(" Grd = ") + t.degree + deg + QStringLiteral("  und Pl2 = ") + t.object2
            + QStringLiteral("  in ") + t.house;
    case 53:
        return QStringLiteral(" Pl1= ") + t.object1 + QStringLiteral("  zu Pl2= ") + t.object2 + QStringLiteral("  in ")
            + aspect + QStringLiteral(" und Orb. = ") + t.orb + deg;
    case 54:
        return QStringLiteral(" Grad= ") + t.degree + deg + QStringLiteral("  zu Pl2= ") + t.object2
            + QStringLiteral("  in ") + aspect + QStringLiteral("  und Orb. = ") + t.orb + deg;
    case 61:
        return QStringLiteral(" Pl1= ") + t.object1 + QStringLiteral("  in ") + t.house + QStringLiteral("  zu Pl2= ")
            + t.object2 + QStringLiteral("  in ") + aspect + QStringLiteral("  und Orb. = ") + t.orb + deg;
    case 62:
        return QStringLiteral(" Grad= ") + t.degree + QStringLiteral("  in ") + t.house + QStringLiteral("  zu Pl2= ")
            + t.object2 + QStringLiteral("  in ") + aspect + QStringLiteral("  und Orb. = ") + t.orb + deg;
    case 63:
        return QStringLiteral(" Pl1= ") + t.object1 + QStringLiteral(" mit Grad= ") + t.degree + QStringLiteral("  in ")
            + t.house + QStringLiteral("  zu Pl2= ") + t.object2 + QStringLiteral("  in ") + aspect
            + QStringLiteral("  und Orb. = ") + t.orb + deg;
    case 7:
        return QStringLiteral(" Pl1= ") + t.object1 + QStringLiteral("  mit Grad= ") + t.degree
            + QStringLiteral("  und Orb. = ") + t.orb;
    case 15:
        return QStringLiteral(" Pl1= ") + t.object1 + QStringLiteral("  mit Grad= ") + t.degree
            + QStringLiteral("  und Orb. = ") + t.orb + QStringLiteral("  in ") + t.house;
    default:
        return QString();
    }
}

}
