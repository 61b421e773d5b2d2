#include "text/LongLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace LongLines {

namespace {

constexpr int kContinues = QTextFormat::UserProperty + 0x4C4C;

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// Where to cut `text` so that its first part has at most `room` characters:
// behind the last space in the second half of the room, else at the room
// itself (never inside a surrogate pair).
qsizetype cutPoint(QStringView text, qsizetype room)
{
    if (room <= 0)
        return 0;
    for (qsizetype i = room; i > room / 2; --i)
        if (text[i - 1].isSpace())
            return i;
    if (text[room - 1].isHighSurrogate())
        return room > 1 ? room - 1 : room + 1;
    return room;
}

void insertPiece(QTextCursor& cursor, QStringView piece, const QTextCharFormat* format)
{
    if (piece.isEmpty())
        return;
    if (format)
        cursor.insertText(piece.toString(), *format);
    else
        cursor.insertText(piece.toString());
}

void insertBlock(QTextCursor& cursor, bool continuing, const QTextCharFormat* format)
{
    QTextBlockFormat block = paragraphFormat(cursor);
    if (continuing)
        block.setProperty(kContinues, true);
    if (format)
        cursor.insertBlock(block, *format);
    else
        cursor.insertBlock(block);
}

// A paragraph's text without breaks, cut where its block would grow too long.
void insertParagraph(QTextCursor& cursor, QStringView text, const QTextCharFormat* format)
{
    while (!text.isEmpty()) {
        const qsizetype room = kPieceLength - cursor.positionInBlock();
        if (text.size() <= room) {
            insertPiece(cursor, text, format);
            return;
        }
        const qsizetype cut = cutPoint(text, room);
        insertPiece(cursor, text.first(cut), format);
        insertBlock(cursor, true, format);
        text = text.sliced(cut);
    }
}

// Short paragraphs go in as one piece of text (QTextCursor::insertText makes
// their blocks); a paragraph that does not fit its block is cut, and a break
// behind a cut block is made here, so that the new block does not copy the mark.
void insertAll(QTextCursor& cursor, QStringView text, const QTextCharFormat* format)
{
    cursor.beginEditBlock();
    qsizetype column = cursor.positionInBlock();
    bool marked = continues(cursor.block());
    qsizetype pending = 0; // the text not yet put in begins here
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        if (column + (end - start) > kPieceLength) {
            insertPiece(cursor, text.sliced(pending, start - pending), format);
            insertParagraph(cursor, text.sliced(start, end - start), format);
            pending = end;
            marked = continues(cursor.block());
        }
        if (end >= text.size())
            break;
        qsizetype next = end + 1;
        if (text[end] == QLatin1Char('\r') && next < text.size() && text[next] == QLatin1Char('\n'))
            ++next;
        if (marked) {
            // Nothing pending holds a break while the cursor's block is marked.
            insertPiece(cursor, text.sliced(pending, end - pending), format);
            insertBlock(cursor, false, format);
            pending = next;
            marked = false;
        }
        column = 0;
        start = next;
    }
    insertPiece(cursor, text.sliced(pending), format);
    cursor.endEditBlock();
}
}

bool continues(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(kContinues)
        && block != block.document()->begin();
}

QTextBlockFormat paragraphFormat(const QTextCursor& cursor)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(kContinues);
    return format;
}


void insertText(QTextCursor& cursor, QStringView text)
{
    insertAll(cursor, text, nullptr);
}

void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    insertAll(cursor, text, &format);
}

void endJoins(QTextCursor& cursor, int from, int to)
{
    QTextDocument* document = cursor.document();
    bool joined = false;
    for (QTextBlock block = document->findBlock(from + 1); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() <= from || !continues(block))
            continue;
        if (!joined)
            cursor.joinPreviousEditBlock();
        joined = true;
        QTextCursor at(block);
        at.setBlockFormat(paragraphFormat(at));
    }
    if (joined)
        cursor.endEditBlock();
}

bool joinsIn(const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return false;
    const QTextDocument* document = cursor.document();
    for (QTextBlock block = document->findBlock(cursor.selectionStart()).next();
         block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next())
        if (continues(block))
            return true;
    return false;
}

void join(QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.lastBlock(); block.isValid() && block != document.begin();) {
        const QTextBlock before = block.previous();
        if (continues(block)) {
            cursor.setPosition(block.position());
            cursor.deletePreviousChar();
        }
        block = before;
    }
    cursor.endEditBlock();
}

int Text::toDocument(int offset) const
{
    return offset + int(std::upper_bound(joins.begin(), joins.end(), offset) - joins.begin());
}

int Text::fromDocument(int position) const
{
    // The k-th removed separator stood at document position joins[k] + k.
    int removed = 0;
    while (removed < joins.size() && joins[removed] + removed < position)
        ++removed;
    return position - removed;
}

Text joinedText(const QTextDocument& document)
{
    Text out;
    const QString plain = document.toPlainText();
    out.text.reserve(plain.size());
    int from = 0;
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next()) {
        if (!continues(block))
            continue;
        // The block's start stands for the separator just before its first character.
        const int separator = block.position() - 1;
        out.text.append(QStringView(plain).sliced(from, separator - from));
        out.joins.append(int(out.text.size()));
        from = separator + 1;
    }
    out.text.append(QStringView(plain).sliced(from));
    return out;
}

QString plainText(const QTextDocument& document)
{
    // An inline object (hidden text of RTF data) is no text.
    return joinedText(document).text.remove(QChar::ObjectReplacementCharacter);
}

}
