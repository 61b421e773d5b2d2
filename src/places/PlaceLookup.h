#pragma once
// Finding the place a user typed in the place list. People type a town as
// they say it ("Wittenberg", "Osaka", "Frankfurt") while the list may write it
// longer or with accents ("Lutherstadt Wittenberg", "Ōsaka", "Frankfurt am
// Main"), and without the keys for umlauts ("Muenchen"). Names are compared
// with letter case ignored: as written, folded to ASCII as the list orders
// them (PlaceNameOrder::asciiFold), and with their umlauts spelled out ("ü" as
// "ue"). A name whose letters fit as typed goes before one that fits only
// folded ("Lohne" is Lohne, not Löhne); of several towns of a name the one
// most people mean is taken: the most populous ("Frankfurt" is Frankfurt am
// Main, "Halle" Halle (Saale)); the other rows that fit as well are named, so
// the user can pick another in the list.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class SqlTableModel;

namespace PlaceLookup {

// Inhabitants of the shipped places by GeoNames id (column geoID of table
// Orte), from the resource folder's file kPopulationFile: one "geoID TAB
// inhabitants" line a place. A place without an id (one the user added) or
// not in the file counts 0.
class Populations {
public:
    // Lines that are no two whole numbers are passed over; a missing or
    // unreadable file gives no populations, and the look-up takes the first
    // row in list order.
    static Populations read(const QString& path);
    // The file of the program's resource folder.
    static Populations shipped();

    void insert(qint64 geoId, qint64 inhabitants) { m_byId.insert(geoId, inhabitants); }
    qint64 of(qint64 geoId) const { return m_byId.value(geoId, 0); }
    bool isEmpty() const { return m_byId.isEmpty(); }

private:
    QHash<qint64, qint64> m_byId;
};

inline const QString kPopulationFile = QStringLiteral("OrteEinwohner.txt");

// How a name of the list fits the text typed, from worst to best.
enum class Fit {
    None,
    // Begins with the text: "Wittenberge", "Sulzbach-Rosenberg" for
    // "Wittenberg", "Sulzbach".
    Begins,
    // Holds the text as a whole word: "Lutherstadt Wittenberg", "Winsen
    // (Luhe)", "Sulzbach/Saar". A hyphen joins the parts of one name, so
    // "Sulzbach-Rosenberg" holds no word "Sulzbach".
    Word,
    // The same name: "Ōsaka" for "osaka", "München" for "Muenchen".
    Equal,
};

// The closest fit of the name as written, folded or with its umlauts spelled
// out.
Fit fit(const QString& name, const QString& typed);

// Other rows named at most.
inline constexpr int kAlikeNamed = 3;

struct Found {
    // The row chosen, -1 for none.
    int row = -1;
    Fit fit = Fit::None;
    // Names of up to kAlikeNamed other rows that fit as well, in list order:
    // those of the best fit of any row. With a row of the same name, rows
    // that begin with it as a whole word count as well: "Mülheim" beside
    // "Mülheim (Ruhr)", "Frankfurt (Oder)" beside "Frankfurt am Main"; rows
    // with the name later ("Garching bei München") do not.
    QStringList alike;
    // More such rows than named.
    bool more = false;
};

// Collects the rows of a list, in any order, and finds the place typed:
// - among the rows that hold the text as their whole name or begin with it as
//   a whole word ("Halle", "Halle (Saale)"), the most populous;
// - without such a row, the most populous that holds it as a later word
//   ("Lutherstadt Wittenberg"): "Neue Neustadt" is no Neustadt, "Garching bei
//   München" no München;
// - only then the first in list order that begins with the text.
// Within each of these, rows whose letters fit as typed (umlauts kept) go
// before rows that fit only folded or spelled out. Of rows with as many
// inhabitants (none known) the same name goes before a word, then list order.
// An empty text finds the first row and names no other.
class Search {
public:
    explicit Search(const QString& typed);

    // One row of the list: its index, place name and inhabitants (0: unknown).
    void add(int row, const QString& name, qint64 inhabitants = 0);
    Found result() const;

private:
    struct Candidate {
        int row;
        Fit fit;
        bool leadingWord; // the name begins with the text as a whole word
        bool asTyped; // its letters fit as typed, umlauts kept
        qint64 inhabitants;
        QString name;
    };

    QString m_typed; // letter case folded
    QString m_typedFolded; // also folded to ASCII
    std::vector<Candidate> m_candidates;
};

// Looks the text up in a list of table Orte as it stands (its order, the
// place names of column OrtName, the inhabitants by column geoID).
Found findInList(const SqlTableModel& list, const QString& typed, const Populations& populations);

// The message line for the rows that fit as well: "Auch: Frankfurt am Main",
// "Auch: A, B, C …" when there are more; empty when there are none.
QString alikeMessage(const Found& found);

}
