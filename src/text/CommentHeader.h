#pragma once
// The text an empty chart comment starts with: who, when and where, one line
// each, and an empty line for the comment itself. Once the chart is stored
// with another moment, a header the program made and the user left as it was
// names the moment stored instead.

#include "core/ChartState.h"

#include <QString>

#include <optional>

class QTextDocument;

namespace CommentHeader {

// Name (first and last name, trailing blanks dropped, one blank between),
// date, time, "country, zone", "place, longitude, latitude", chart kind, each
// ended by a line feed, then one more line feed.
QString forEntry(const EingRecord& eing);

// `comment` begins with the header of `from`: that header becomes the one of
// `to`, the rest stays as it stands. Nothing when it does not begin so (the
// user changed those lines, or it is another text), or when both headers are
// the same. RTF data goes through a text document, and only when the program
// writes the data it reads back unchanged, so nothing the document cannot
// hold is lost; other RTF data stays as it is.
std::optional<QString> renewed(const QString& comment, const EingRecord& from, const EingRecord& to);

// The same in a document, as one edit step: only the characters that differ
// are replaced, in the format of the text they replace. False when nothing
// changed.
bool renew(QTextDocument& document, const EingRecord& from, const EingRecord& to);

}
