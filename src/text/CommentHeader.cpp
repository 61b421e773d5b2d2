/*
 * Builds the header a chart comment starts with from an entry record, and rewrites such a header
 * in place when the record changes. forEntry makes the header text. changeOf compares the headers
 * of two records and, when a text begins with the first, yields the smallest span that turns it
 * into the second. renewed splices that span into plain text; for RTF data it loads a
 * QTextDocument, checks that writing it back gives the same data, and hands the edit to renew.
 * renew maps the span from the LongLines joined text to document positions and replaces it in one
 * undo step.
 */
#include "text/CommentHeader.h"

#include "text/LongLines.h"
#include "text/RtfTextDocument.h"
#include "text/TextCodec.h"

#include <QTextCursor>
#include <QTextDocument>

namespace CommentHeader {

namespace {

// Only spaces at the end go, one at a time; leading blanks and tabs stay, so "Anna  " gives
// "Anna".
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// What changes in a text that begins with one header when the other takes
// its place: `length` characters at `start` become `replacement`.
struct Change {
    qsizetype start = 0;
    qsizetype length = 0;
    QString replacement;
};

// head counts the shared leading characters and tail the shared trailing ones; the change is the
// old header's middle replaced by the new one's. Example: "ab12cd" to "ab9cd" gives head 2, tail
// 2, so start 2, length 2, replacement "9".
std::optional<Change> changeOf(const QString& text, const EingRecord& from, const EingRecord& to)
{
    const QString before = forEntry(from);
    const QString after = forEntry(to);
    if (before == after || !text.startsWith(before))
        return std::nullopt;
    // Only the lines that differ, and only in what differs: the time's
    // "14:30" going to "15:01" leaves the "1" and the seconds alone.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // Bounding tail by size minus head keeps the ends from overlapping: "aa" to "aaa" gives head
    // 2, tail 0, so an insertion of "a" at 2 with length 0.
    while (tail < before.size() - head && tail < after.size() - head
        && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return Change {head, before.size() - head - tail, after.mid(head, after.size() - head - tail)};
}

}

// join puts no line feed after the last line, so two are appended: one ends the chart-kind line,
// the other leaves an empty line.
QString forEntry(const EingRecord& eing)
{
    const auto field = [&eing](int n) { return eing[size_t(n)]; };
    const QString sep = QStringLiteral(", ");
    const QStringList lines = {
        withoutTrailingBlanks(field(EingField::VorName)) + QLatin1Char(' ')
            + withoutTrailingBlanks(field(EingField::NachName)),
        field(EingField::GebDatum),
        field(EingField::GebZeit),
        field(EingField::Land) + sep + field(EingField::ZZ),
        field(EingField::OrtName) + sep + field(EingField::OrtLaenge) + sep + field(EingField::OrtBreite),
        field(EingField::HTitel),
    };
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

// Equal headers are ruled out first, so no RTF is parsed when nothing would change. Plain text
// gets the change spliced into a copy.
std::optional<QString> renewed(const QString& comment, const EingRecord& from, const EingRecord& to)
{
    if (forEntry(from) == forEntry(to))
        return std::nullopt;
    if (!TextCodec::isRtf(comment)) {
        const std::optional<Change> change = changeOf(comment, from, to);
        if (!change)
            return std::nullopt;
        return QString(comment).replace(change->start, change->length, change->replacement);
    }
    QTextDocument document;
    RtfTextDocument::setRtf(document, comment);
    // A round trip that differs from the input means the document does not hold all of the data,
    // so the comment is left alone; so is one whose header no longer matches.
    if (RtfTextDocument::toRtf(document) != comment || !renew(document, from, to))
        return std::nullopt;
    return RtfTextDocument::toRtf(document);
}

bool renew(QTextDocument& document, const EingRecord& from, const EingRecord& to)
{
    // Hidden text in the header's lines stands there as an inline object: a
    // header changed so.
    const LongLines::Text text = LongLines::joinedText(document);
    const std::optional<Change> change = changeOf(text.text, from, to);
    if (!change)
        return false;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setPosition(text.toDocument(int(change->start)));
    cursor.setPosition(text.toDocument(int(change->start + change->length)), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    LongLines::insertText(cursor, change->replacement);
    cursor.endEditBlock();
    return true;
}

}
