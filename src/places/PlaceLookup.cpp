#include "places/PlaceLookup.h"

#include "places/PlaceNameOrder.h"

#include <algorithm>

namespace PlaceLookup {

namespace {

QString folded(const QString& text)
{
    return PlaceNameOrder::asciiFold(text).toCaseFolded();
}

// Letters, digits, hyphens and apostrophes belong to a word ("L'Aquila",
// "Sulzbach-Rosenberg"); blanks, brackets, slashes and the like end it.
bool inWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == QChar(0x2019);
}

struct NameFit {
    Fit fit = Fit::None;
    bool leadingWord = false;
};

NameFit fitFolded(const QString& name, const QString& typed)
{
    if (typed.isEmpty())
        return {Fit::Begins, false};
    if (name == typed)
        return {Fit::Equal, true};
    NameFit result;
    for (qsizetype at = name.indexOf(typed); at >= 0; at = name.indexOf(typed, at + 1)) {
        const qsizetype end = at + typed.size();
        const bool wordStart = at == 0 || !inWord(name.at(at - 1)) || !inWord(typed.front());
        const bool wordEnd = end == name.size() || !inWord(name.at(end)) || !inWord(typed.back());
        if (wordStart && wordEnd)
            return {Fit::Word, at == 0};
        if (at == 0)
            result.fit = Fit::Begins;
    }
    return result;
}

// Rows a chosen row of fit `chosen` shares the message line with.
bool fitsAsWell(Fit chosen, Fit fit, bool leadingWord)
{
    return fit == chosen || (chosen == Fit::Equal && fit == Fit::Word && leadingWord);
}

}

Fit fit(const QString& name, const QString& typed)
{
    return fitFolded(folded(name), folded(typed.trimmed())).fit;
}

Search::Search(const QString& typed)
    : m_typed(folded(typed.trimmed()))
{
}

void Search::add(int row, const QString& name)
{
    const NameFit f = fitFolded(folded(name), m_typed);
    if (f.fit != Fit::None)
        m_candidates.push_back({row, f.fit, f.leadingWord, name});
}

Found Search::result() const
{
    std::vector<const Candidate*> sorted;
    sorted.reserve(m_candidates.size());
    for (const Candidate& c : m_candidates)
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(), [](const Candidate* a, const Candidate* b) { return a->row < b->row; });
    Found found;
    const Candidate* best = nullptr;
    for (const Candidate* c : sorted) {
        if (!best || c->fit > best->fit)
            best = c;
    }
    if (!best)
        return found;
    found.row = best->row;
    found.fit = best->fit;
    if (m_typed.isEmpty())
        return found;
    for (const Candidate* c : sorted) {
        if (c == best || !fitsAsWell(best->fit, c->fit, c->leadingWord))
            continue;
        if (found.alike.size() == kAlikeNamed) {
            found.more = true;
            break;
        }
        found.alike << c->name;
    }
    return found;
}

QString alikeMessage(const Found& found)
{
    if (found.alike.isEmpty())
        return QString();
    return QStringLiteral("Auch: ") + found.alike.join(QStringLiteral(", "))
        + (found.more ? QStringLiteral(" …") : QString());
}

}
