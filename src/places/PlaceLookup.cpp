#include "places/PlaceLookup.h"

#include "core/PlatformPaths.h"
#include "db/SqlTableModel.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"

#include <QFile>

#include <algorithm>
#include <tuple>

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

// Rows a row of the best fit `best` shares the message line with.
bool fitsAsWell(Fit best, Fit fit, bool leadingWord)
{
    return fit == best || (best == Fit::Equal && fit == Fit::Word && leadingWord);
}

// How closely a row holds the text, from worst to best: it begins with it;
// holds it as a later word; is the same name or begins with it as a word.
int rank(Fit fit, bool leadingWord)
{
    switch (fit) {
    case Fit::None:
        break;
    case Fit::Begins:
        return 1;
    case Fit::Word:
        return leadingWord ? 3 : 2;
    case Fit::Equal:
        return 3;
    }
    return 0;
}

}

Populations Populations::read(const QString& path)
{
    Populations populations;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return populations;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        bool idOk = false;
        bool countOk = false;
        const qint64 id = fields.value(0).toLongLong(&idOk);
        const qint64 inhabitants = fields.value(1).toLongLong(&countOk);
        if (fields.size() == 2 && idOk && countOk)
            populations.insert(id, inhabitants);
    }
    return populations;
}

Populations Populations::shipped()
{
    return read(PlatformPaths::resources() + u'/' + kPopulationFile);
}

Fit fit(const QString& name, const QString& typed)
{
    return fitFolded(folded(name), folded(typed.trimmed())).fit;
}

Search::Search(const QString& typed)
    : m_typed(folded(typed.trimmed()))
{
}

void Search::add(int row, const QString& name, qint64 inhabitants)
{
    const NameFit f = fitFolded(folded(name), m_typed);
    if (f.fit != Fit::None)
        m_candidates.push_back({row, f.fit, f.leadingWord, inhabitants, name});
}

Found Search::result() const
{
    std::vector<const Candidate*> sorted;
    sorted.reserve(m_candidates.size());
    for (const Candidate& c : m_candidates)
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(), [](const Candidate* a, const Candidate* b) { return a->row < b->row; });
    // How much a row is the place meant: its rank, then (but for a beginning)
    // its inhabitants, then its fit; of equals the first in list order.
    const auto meant = [](const Candidate* c) {
        const int r = rank(c->fit, c->leadingWord);
        return std::tuple(r, r > 1 ? c->inhabitants : 0, c->fit);
    };
    Found found;
    const Candidate* chosen = nullptr;
    Fit best = Fit::None;
    for (const Candidate* c : sorted) {
        best = std::max(best, c->fit);
        if (!chosen || meant(c) > meant(chosen))
            chosen = c;
    }
    if (!chosen)
        return found;
    found.row = chosen->row;
    found.fit = chosen->fit;
    if (m_typed.isEmpty())
        return found;
    for (const Candidate* c : sorted) {
        if (c == chosen || !fitsAsWell(best, c->fit, c->leadingWord))
            continue;
        if (found.alike.size() == kAlikeNamed) {
            found.more = true;
            break;
        }
        found.alike << c->name;
    }
    return found;
}

Found findInList(const SqlTableModel& list, const QString& typed, const Populations& populations)
{
    std::vector<qint64> inhabitants(size_t(std::max(list.rowCount(), 0)), 0);
    if (!populations.isEmpty()) {
        list.visitColumn(PlaceRecords::kGeoIdColumn, [&](int row, const QString& id) {
            if (row >= 0 && size_t(row) < inhabitants.size())
                inhabitants[size_t(row)] = populations.of(id.toLongLong());
        });
    }
    Search search(typed);
    list.visitColumn(PlaceRecords::kNameColumn, [&](int row, const QString& name) {
        search.add(row, name, row >= 0 && size_t(row) < inhabitants.size() ? inhabitants[size_t(row)] : 0);
    });
    return search.result();
}

QString alikeMessage(const Found& found)
{
    if (found.alike.isEmpty())
        return QString();
    return QStringLiteral("Auch: ") + found.alike.join(QStringLiteral(", "))
        + (found.more ? QStringLiteral(" …") : QString());
}

}
