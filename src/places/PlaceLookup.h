#pragma once
// Finding the place a user typed in the place list. People type a town as
// they say it ("Wittenberg", "Osaka", "Frankfurt") while the list may write it
// longer or with accents ("Lutherstadt Wittenberg", "Ōsaka", "Frankfurt am
// Main"). Names are compared as the list orders them: folded to ASCII, letter
// case ignored (PlaceNameOrder::asciiFold). The row chosen is the first in list
// order of the best fit; the other rows that fit as well are named, so the
// user can pick another in the list.

#include <QString>
#include <QStringList>

#include <vector>

namespace PlaceLookup {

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
    // The same name: "Ōsaka" for "osaka".
    Equal,
};

Fit fit(const QString& name, const QString& typed);

// Other rows named at most.
inline constexpr int kAlikeNamed = 3;

struct Found {
    // The row chosen, -1 for none.
    int row = -1;
    Fit fit = Fit::None;
    // Names of up to kAlikeNamed other rows that fit as well, in list order.
    // With a row of the same name, rows that begin with it as a whole word
    // count as well: "Mülheim (Ruhr)" beside "Mülheim", "Winsen (Luhe)"
    // beside "Winsen"; rows with the name later ("Garching bei München")
    // do not.
    QStringList alike;
    // More such rows than named.
    bool more = false;
};

// Collects the rows of a list, in any order, and finds the place typed. An
// empty text finds the first row and names no other.
class Search {
public:
    explicit Search(const QString& typed);

    // One row of the list: its index and place name.
    void add(int row, const QString& name);
    Found result() const;

private:
    struct Candidate {
        int row;
        Fit fit;
        bool leadingWord; // the name begins with the text as a whole word
        QString name;
    };

    QString m_typed; // folded
    std::vector<Candidate> m_candidates;
};

// The message line for the rows that fit as well: "Auch: Frankfurt am Main",
// "Auch: A, B, C …" when there are more; empty when there are none.
QString alikeMessage(const Found& found);

}
