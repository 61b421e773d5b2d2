#pragma once
// Long paragraphs in a text document. Qt lays out a block as a whole, so a
// paragraph of megabytes (a file that is one long line) would hold the window
// up for seconds whenever it is laid out. A paragraph longer than
// kPieceLength is therefore held as several blocks: each block after the
// first carries a mark saying that it goes on the line of the block before.
// The plain text, the RTF data, copies and searches take such blocks as the
// one paragraph they are; the mark travels with the block's format, so undo
// and redo keep it, and a paragraph break the user makes never carries it.

#include <QList>
#include <QString>
#include <QStringView>

class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace LongLines {

// The longest block a paragraph is put in; longer ones are cut after a space
// near this length (or at it, when there is no space).
inline constexpr qsizetype kPieceLength = 16 * 1024;

// True when `block` goes on the line of the block before it.
bool continues(const QTextBlock& block);
// The format for a new paragraph after the cursor's block: its block format
// without the mark.
QTextBlockFormat paragraphFormat(const QTextCursor& cursor);

// Inserts text at the cursor as QTextCursor::insertText does ('\n', '\r',
// CR LF and U+2029 begin a new paragraph, U+2028 stays a line break), in
// `format` when given (else the cursor's), cutting paragraphs into blocks of
// at most kPieceLength characters.
void insertText(QTextCursor& cursor, QStringView text);
void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

// Blocks that begin in (from, to] begin paragraphs of their own: after an
// insertion that made them (a typed or pasted paragraph break), as part of
// the cursor's last edit step.
void endJoins(QTextCursor& cursor, int from, int to);

// True when the selection of `cursor` holds the start of a marked block.
bool joinsIn(const QTextCursor& cursor);
// Merges each paragraph's blocks into one (a copy to print or to hand on).
void join(QTextDocument& document);

// The document's plain text with each paragraph in one line, and the way
// between its offsets and the document's positions.
struct Text {
    QString text;
    // Offsets in `text` where a removed block start stood, ascending.
    QList<int> joins;
    // The document position of the character at `offset`.
    int toDocument(int offset) const;
    // The offset of the document position `position`.
    int fromDocument(int position) const;
};
Text joinedText(const QTextDocument& document);
// The document's plain text with each paragraph in one line, without
// inline objects.
QString plainText(const QTextDocument& document);

}
