#pragma once
// Finding and replacing in a text document: the search of the text windows'
// find and replace dialog, without the dialog.

#include <QString>

#include <functional>

class QTextDocument;

namespace TextSearch {

// A selection of the document: start offset and length (0: the caret).
struct Selection {
    int start = 0;
    int length = 0;
};

struct Request {
    QString search;
    QString replacement;
    bool replace = false; // replace each occurrence found (else only select it)
    bool all = false; // go on after each occurrence until none is left
    int from = 0; // the offset the first search starts at
    Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
};

// Searches `document` as the request says. Each occurrence found is selected
// and handed to `shown` (the caller shows it) before it is replaced; a
// replacement keeps the format of the text it replaces and is one undo step.
// With `all` the next search starts behind the text put in, so it ends even
// when the replacement itself contains the search text. When the last search
// finds nothing the selection becomes the caret at the start. An empty search
// text finds nothing. Returns the number of occurrences found; `selection`
// is where the document's selection should be afterwards.
int run(QTextDocument& document, const Request& request, Selection& selection,
    const std::function<void(const Selection&)>& shown = {});

// The repair of German letters whose UTF-8 bytes were read as Mac Roman: the
// two rows of the "alte Suchtexte" popup, the pairs one after the other in the
// first and their letters in the second.
QString repairRow(int row);
// The eight pairs and their replacements, in pass order.
QList<std::pair<QString, QString>> repairPairs();

}
