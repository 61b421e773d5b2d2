// Long paragraphs held in several blocks: where they are cut, and that the
// plain text, RTF data, edits, undo and searches still see one paragraph.

#include "text/LongLines.h"
#include "text/RtfReader.h"
#include "text/RtfTextDocument.h"
#include "text/TextSearch.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Words up to `length` characters, no line end.
QString words(qsizetype length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Wort%1 März ").arg(i, 6, 10, QLatin1Char('0'));
    return text.left(length);
}

QTextDocument* filled(QTextDocument& document, const QString& text)
{
    QTextCursor cursor(&document);
    LongLines::insertText(cursor, text);
    return &document;
}

}

class TstLongLines : public QObject {
    Q_OBJECT
private slots:
    void cutIntoBlocks_data();
    void cutIntoBlocks();
    void editsKeepParagraphs();
    void searchAcrossSeams();
    void rtfKeepsOneParagraph();
};

void TstLongLines::cutIntoBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain"); // the document's text, each paragraph one line
    QTest::addColumn<int>("paragraphs");

    const QString line = words(100000);
    QTest::newRow("short lines stay") << "eins\nzwei\r\ndrei\rvier" << "eins\nzwei\ndrei\nvier" << 4;
    QTest::newRow("one long line") << line << line << 1;
    QTest::newRow("long paragraphs") << line + "\n" + line + "\n" << line + "\n" + line + "\n" << 3;
    QTest::newRow("short around long") << "kurz\r\n" + line + "\r\nkurz\n" << "kurz\n" + line + "\nkurz\n" << 4;
    const QString noSpace(3 * LongLines::kPieceLength + 5, QLatin1Char('x'));
    QTest::newRow("no space") << noSpace << noSpace << 1;
    // A surrogate pair where the cut would fall.
    QString pairs = QString(LongLines::kPieceLength - 1, QLatin1Char('y')) + QString::fromUtf8("😀😀😀");
    QTest::newRow("surrogate pair at the cut") << pairs << pairs << 1;
}

void TstLongLines::cutIntoBlocks()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(int, paragraphs);
    QTextDocument document;
    filled(document, text);
    QCOMPARE(LongLines::plainText(document), plain);
    int starts = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        QVERIFY2(b.length() - 1 <= LongLines::kPieceLength, qPrintable(QString::number(b.length())));
        QVERIFY(b.text().isEmpty() || !b.text().front().isLowSurrogate());
        starts += LongLines::continues(b) ? 0 : 1;
        // A cut falls behind a space when the piece has one.
        if (LongLines::continues(b) && text.contains(QLatin1Char(' ')))
            QVERIFY(b.previous().text().endsWith(QLatin1Char(' ')));
    }
    QCOMPARE(starts, paragraphs);
    QCOMPARE(document.blockCount() > paragraphs, text.size() > LongLines::kPieceLength);
}

// A paragraph break made inside a long paragraph is a break of its own; undo
// and redo bring the seams back as they were.
void TstLongLines::editsKeepParagraphs()
{
    const QString line = words(50000);
    QTextDocument document;
    filled(document, line);
    document.clearUndoRedoStacks();
    const QTextBlock second = document.begin().next();
    QVERIFY(LongLines::continues(second));

    // Enter inside the second block: the document's own insertBlock copies the
    // block's format, endJoins takes the mark off the new block.
    QTextCursor cursor(&document);
    const int at = second.position() + 10;
    cursor.setPosition(at);
    cursor.insertBlock();
    LongLines::endJoins(cursor, at, cursor.position());
    QCOMPARE(LongLines::plainText(document), line.left(at - 1) + "\n" + line.mid(at - 1));
    document.undo();
    QCOMPARE(LongLines::plainText(document), line);

    // Text with line ends put into a continuing block.
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::StartOfBlock);
    const int lastStart = end.position();
    LongLines::insertText(end, QStringLiteral("a\nb"));
    QString broken = line;
    broken.insert(LongLines::joinedText(document).fromDocument(lastStart), QStringLiteral("a\nb"));
    QCOMPARE(LongLines::plainText(document), broken);
    document.undo();
    QCOMPARE(LongLines::plainText(document), line);

    // A selection over seams deleted and brought back.
    QTextCursor span(&document);
    span.setPosition(100);
    span.setPosition(document.characterCount() - 100, QTextCursor::KeepAnchor);
    span.removeSelectedText();
    QCOMPARE(document.blockCount(), 1);
    document.undo();
    QCOMPARE(LongLines::plainText(document), line);
    document.redo();
    document.undo();
    QCOMPARE(LongLines::plainText(document), line);

    // join() merges the blocks (a copy to print).
    LongLines::join(document);
    QCOMPARE(document.blockCount(), 1);
    QCOMPARE(document.toPlainText(), line);
}

void TstLongLines::searchAcrossSeams()
{
    const QString line = words(40000);
    QTextDocument document;
    filled(document, line);
    const QTextBlock second = document.begin().next();
    QVERIFY(LongLines::continues(second));
    // The words on both sides of the first seam.
    const int seam = second.position() - 1;
    const QString across = line.mid(seam - 6, 16);
    QVERIFY(!across.contains(QLatin1Char('\n')));

    TextSearch::Request find;
    find.search = across;
    TextSearch::Selection selection;
    QCOMPARE(TextSearch::run(document, find, selection), 1);
    QTextCursor shown(&document);
    shown.setPosition(selection.start);
    shown.setPosition(selection.start + selection.length, QTextCursor::KeepAnchor);
    QCOMPARE(shown.selectedText().remove(QChar::ParagraphSeparator), across);

    // From a caret behind the seam it is not found again; replacing all
    // merges the seam it spans and leaves one paragraph.
    find.from = second.position() + 20;
    QCOMPARE(TextSearch::run(document, find, selection), 0);
    TextSearch::Request replace;
    replace.search = across;
    replace.replacement = QStringLiteral("#");
    replace.replace = true;
    replace.all = true;
    QCOMPARE(TextSearch::run(document, replace, selection), 1);
    QString expected = line;
    expected.replace(seam - 6, 16, QStringLiteral("#"));
    QCOMPARE(LongLines::plainText(document), expected);
}

// A long RTF paragraph comes out as one paragraph again.
void TstLongLines::rtfKeepsOneParagraph()
{
    const QString line = words(60000);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 ") + line
        + QStringLiteral("\\b fett\\b0\\par zwei}");
    QTextDocument document;
    RtfTextDocument::setRtf(document, rtf);
    QVERIFY(document.blockCount() > 3);
    QCOMPARE(LongLines::plainText(document), line + "fett\nzwei");
    const RtfDocument back = RtfReader::read(RtfTextDocument::toRtf(document));
    QCOMPARE(back.plainText(), line + "fett\nzwei");
}

QTEST_MAIN(TstLongLines)
#include "tst_longlines.moc"
