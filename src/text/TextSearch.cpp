#include "text/TextSearch.h"

#include <QList>
#include <QTextCursor>
#include <QTextDocument>

namespace TextSearch {

int run(QTextDocument& document, const Request& request, Selection& selection,
    const std::function<void(const Selection&)>& shown)
{
    int count = 0;
    int from = std::max(0, request.from);
    if (request.search.isEmpty())
        return 0;
    for (;;) {
        const QString text = document.toPlainText();
        const int at = from <= text.size() ? int(text.indexOf(request.search, from, request.sensitivity)) : -1;
        if (at < 0) {
            selection = {0, 0};
            break;
        }
        selection = {at, int(request.search.size())};
        if (shown)
            shown(selection);
        ++count;
        if (request.replace) {
            QTextCursor cursor(&document);
            cursor.setPosition(at);
            cursor.setPosition(at + int(request.search.size()), QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.insertText(request.replacement);
            cursor.endEditBlock();
            selection = {at + int(request.replacement.size()), 0};
            from = at + int(request.replacement.size());
        } else {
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
    for (int k = 0; 2 * k + 1 < pairs.size() && k < letters.size(); ++k)
        out.append({pairs.mid(2 * k, 2), letters.mid(k, 1)});
    return out;
}

}
