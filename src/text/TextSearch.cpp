/*
 * Finds and replaces text in a QTextDocument by searching a joined plain copy and mapping each hit
 * back to document offsets. The copy is rebuilt before every search, since a replacement changes
 * the document. The repair helpers split one fixed two-row string at its comma into pairs of
 * characters and the single characters that replace them.
 */
#include "text/TextSearch.h"

#include "text/LongLines.h"

#include <QList>
#include <QTextCursor>
#include <QTextDocument>

namespace TextSearch {

int run(QTextDocument& document, const Request& request, Selection& selection,
    const std::function<void(const Selection&)>& shown)
{
    int count = 0;
    if (request.search.isEmpty())
        return 0;
    // Searched in the plain text with each paragraph in one line, so that a
    // paragraph held in several blocks is found across their seams.
    int from = std::max(0, LongLines::joinedText(document).fromDocument(request.from));
    for (;;) {
        const LongLines::Text plain = LongLines::joinedText(document);
        const QString& text = plain.text;
        // A start beyond the end of the text finds nothing without searching.
        const int at = from <= text.size() ? int(text.indexOf(request.search, from, request.sensitivity)) : -1;
        if (at < 0) {
            selection = {0, 0};
            break;
        }
        const int start = plain.toDocument(at);
        const int end = plain.toDocument(at + int(request.search.size()) - 1) + 1;
        selection = {start, end - start};
        if (shown)
            shown(selection);
        ++count;
        if (request.replace) {
            QTextCursor cursor(&document);
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.insertText(request.replacement);
            cursor.endEditBlock();
            selection = {start + int(request.replacement.size()), 0};
            // Example: searching "a" with the replacement "aa" finds offset 0, then goes on from
            // 2, so the inserted text is never searched again.
            from = at + int(request.replacement.size());
        } else {
            // Without replacing, the next search starts one character on, so overlapping hits
            // count: "aa" in "aaa" is found at 0 and at 1.
            from = at + 1;
        }
        if (!request.all)
            break;
    }
    return count;
}

namespace {
const QString& repairTable()
{
    static const QString table = QString::fromUtf8("√∂√§√º√ü√ñ√Ñ√ú¬∫,öäüßÖÄÜº");
    return table;
}
}

QString repairRow(int row)
{
    return repairTable().section(QLatin1Char(','), row, row);
}

QList<std::pair<QString, QString>> repairPairs()
{
    const QString pairs = repairRow(0);
    const QString letters = repairRow(1);
    QList<std::pair<QString, QString>> out;
    // The pairs stop when either row runs out; an odd last character of the first row is left out.
    for (int k = 0; 2 * k + 1 < pairs.size() && k < letters.size(); ++k)
        out.append({pairs.mid(2 * k, 2), letters.mid(k, 1)});
    return out;
}

}
