#include "places/PlaceLookup.h"

#include "core/PlatformPaths.h"
#include "db/SqlTableModel.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace PlaceLookup {

namespace {

QString folded(const QString& text)
{
    return PlaceNameOrder::asciiFold(text).toCaseFolded();
}

// Letter case aside, every letter as it is written ("Löhne" stays "löhne").
QString asTyped(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// The name as it is written without the keys for umlauts: "München" as
// "Muenchen", "Übach" as "Uebach" ("ß" folds to "ss" anyway). Empty when the
// name has no umlaut.
QString umlautsSpelledOut(const QString& name)
{
    static const struct {
        char16_t umlaut;
        const char16_t* spelled;
    } kUmlauts[] = {{u'ä', u"ae"}, {u'ö', u"oe"}, {u'ü', u"ue"}, {u'Ä', u"Ae"}, {u'Ö', u"Oe"}, {u'Ü', u"Ue"}};
    QString out = name.normalized(QString::NormalizationForm_C);
    bool any = false;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        const char16_t c = out.at(i).unicode();
        const auto* u
            = std::find_if(std::begin(kUmlauts), std::end(kUmlauts), [c](const auto& x) { return c == x.umlaut; });
        if (u != std::end(kUmlauts)) {
            out.replace(i, 1, QString::fromUtf16(u->spelled));
            any = true;
        }
    }
    return any ? out : QString();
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
    // The letters fit as typed, not only folded.
    bool asTyped = false;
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

bool closer(const NameFit& a, const NameFit& b)
{
    return std::pair(rank(a.fit, a.leadingWord), a.fit) > std::pair(rank(b.fit, b.leadingWord), b.fit);
}

// The text typed, trimmed, as typed (asTyped()) and folded (folded()).
struct TypedText {
    QString asIs;
    QString folded;
};

TypedText typedText(const QString& typed)
{
    const QString t = typed.trimmed();
    return {asTyped(t), folded(t)};
}

// How a name fits the text typed: with its letters as they are, case aside;
// folded to ASCII; with its umlauts spelled out ("München" for "Muenchen").
// The closest of these, the fit as typed of equals.
NameFit nameFit(const QString& name, const TypedText& typed)
{
    NameFit best = fitFolded(asTyped(name), typed.asIs);
    best.asTyped = best.fit != Fit::None;
    const auto consider = [&](const QString& loose) {
        const NameFit f = fitFolded(loose, typed.folded);
        if (closer(f, best))
            best = f;
    };
    consider(folded(name));
    if (const QString spelled = umlautsSpelledOut(name); !spelled.isEmpty())
        consider(folded(spelled));
    return best;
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
    return nameFit(name, typedText(typed)).fit;
}

Search::Search(const QString& typed)
{
    const TypedText t = typedText(typed);
    m_typed = t.asIs;
    m_typedFolded = t.folded;
}

void Search::add(int row, const QString& name, qint64 inhabitants)
{
    const NameFit f = nameFit(name, {m_typed, m_typedFolded});
    if (f.fit != Fit::None)
        m_candidates.push_back({row, f.fit, f.leadingWord, f.asTyped, inhabitants, name});
}

Found Search::result() const
{
    std::vector<const Candidate*> sorted;
    sorted.reserve(m_candidates.size());
    for (const Candidate& c : m_candidates)
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(), [](const Candidate* a, const Candidate* b) { return a->row < b->row; });
    // How much a row is the place meant: its rank, then whether its letters
    // fit as typed ("Lohne" is not "Löhne"), then (but for a beginning) its
    // inhabitants, then its fit; of equals the first in list order.
    const auto meant = [](const Candidate* c) {
        const int r = rank(c->fit, c->leadingWord);
        return std::tuple(r, c->asTyped, r > 1 ? c->inhabitants : 0, c->fit);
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
    if (m_typedFolded.isEmpty())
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
