#include "core/ChartState.h"
#include "text/CommentHeader.h"
#include "text/RtfReader.h"
#include "text/RtfTextDocument.h"
#include "text/TextCodec.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTest>

class TstRtfTextDocument : public QObject {
    Q_OBJECT
private slots:
    void setRtfGivesFormats();
    void roundTripThroughDocument();
    void plainTextIsSetAsItStands();
    void fragmentInsertsAtCursor();
    void typedTextGetsANamedFont();
    void stepFillEqualsInsert();
    void hiddenTextIsKeptButNotShown();
    void marksAreShownAndWrittenBack();
    void textTypedAfterHiddenTextIsShown();
    void commentHeaderRenewedInStyledText();

private:
    static const QString kSample;
    static const QString kMarks;
};

// Hidden text, also over a paragraph end, strike-through, super- and
// subscript and a raised and lowered baseline, as a word processor writes them.
const QString TstRtfTextDocument::kMarks = QString::fromUtf8(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
    "\\pard\\plain\\f0\\fs24 Sichtbar {\\v versteckt }weiter. {\\strike durchgestrichen} x{\\super 2} "
    "H{\\sub 2}O {\\up6 hoch}{\\dn4 tief} Ende\\v  ganz versteckt\\par\n"
    "zweite\\v0  Zeile\\par\n"
    "}");

const QString TstRtfTextDocument::kSample = QString::fromUtf8(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\f0\\fs24 Sonne \\b fett\\b0\\par\n"
    "\\f1\\fs28\\cf1\\i rot kursiv\\i0\\cf0\\tab \\ul M\\'e4rz\\ulnone\\line \\u-10179?\\u-8704?}");

void TstRtfTextDocument::setRtfGivesFormats()
{
    QTextDocument document;
    RtfTextDocument::setRtf(document, kSample);
    QCOMPARE(document.toPlainText(), TextCodec::rtfPlainText(kSample));
    QCOMPARE(document.blockCount(), 2);

    QTextCursor cursor(&document);
    cursor.setPosition(8); // inside "fett"
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList {QStringLiteral("Helvetica")});

    const QTextBlock second = document.firstBlock().next();
    cursor.setPosition(second.position() + 2); // inside "rot kursiv"
    const QTextCharFormat red = cursor.charFormat();
    QVERIFY(red.fontItalic());
    QCOMPARE(red.fontPointSize(), 14.0);
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(red.fontFamilies().toStringList(), QStringList {QStringLiteral("Times New Roman")});
}

void TstRtfTextDocument::roundTripThroughDocument()
{
    const RtfDocument original = RtfReader::read(kSample);
    QTextDocument document;
    RtfTextDocument::setRtf(document, kSample);
    QCOMPARE(RtfTextDocument::fromTextDocument(document), original);

    const QString rtf = RtfTextDocument::toRtf(document);
    QVERIFY(TextCodec::isRtf(rtf));
    QCOMPARE(RtfReader::read(rtf), original);
}

void TstRtfTextDocument::plainTextIsSetAsItStands()
{
    QTextDocument document;
    RtfTextDocument::setRtf(document, QStringLiteral("Anna {\\b} Muster\nzweite Zeile"));
    QCOMPARE(document.toPlainText(), QStringLiteral("Anna {\\b} Muster\nzweite Zeile"));
}

void TstRtfTextDocument::fragmentInsertsAtCursor()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Vorher "));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(RtfTextDocument::fragment(RtfReader::read(u"{\\rtf1 {\\b Vorlage}\\par Ende}")));
    QCOMPARE(document.toPlainText(), QStringLiteral("Vorher Vorlage\nEnde"));
    cursor.setPosition(9);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TstRtfTextDocument::typedTextGetsANamedFont()
{
    // Text typed after a file was loaded has no font of its own: the file
    // names the face it is shown in, so another program shows it alike.
    QTextDocument document;
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSize(12);
    document.setDefaultFont(base);
    RtfTextDocument::setRtf(document, kSample);
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(QStringLiteral("getippt"), QTextCharFormat());

    const QString rtf = RtfTextDocument::toRtf(document);
    QVERIFY2(!rtf.contains(QLatin1String(" ;}")), qPrintable(rtf));
    const RtfDocument back = RtfReader::read(rtf);
    for (const RtfRun& run : back.runs())
        QVERIFY2(!run.format.font.isEmpty(), qPrintable(run.text));
    QVERIFY(back.runs().last().text.endsWith(QStringLiteral("getippt")));
    QCOMPARE(back.runs().last().format.font, QFontInfo(base).family());
    QCOMPARE(back.plainText(), document.toPlainText());
}

void TstRtfTextDocument::stepFillEqualsInsert()
{
    // Steps of 3 characters cut runs, line ends (CR LF) and a surrogate pair;
    // the document comes out as one insert (or setPlainText) makes it.
    const RtfDocument runs = RtfReader::read(kSample);
    QTextDocument whole;
    RtfTextDocument::setRtf(whole, kSample);
    QTextDocument stepped;
    RtfTextDocument::StepFill fill(QTextCursor(&stepped), runs);
    int steps = 0;
    while (fill.step(3))
        ++steps;
    QVERIFY(steps > 5);
    QCOMPARE(fill.inserted(), fill.total());
    QCOMPARE(RtfTextDocument::fromTextDocument(stepped), RtfTextDocument::fromTextDocument(whole));

    const QString plain = QString::fromUtf8("ab\r\ncd\r\nyz\xF0\x9F\x98\x80x\nEnde");
    QTextDocument plainWhole;
    plainWhole.setPlainText(plain);
    QTextDocument plainStepped;
    RtfTextDocument::StepFill plainFill(QTextCursor(&plainStepped), plain);
    for (int i = 0; i < 2; ++i)
        QVERIFY(plainFill.step(3));
    while (plainFill.step(3)) {
    }
    QCOMPARE(plainStepped.toPlainText(), plainWhole.toPlainText());
    QCOMPARE(plainStepped.blockCount(), plainWhole.blockCount());
}

void TstRtfTextDocument::hiddenTextIsKeptButNotShown()
{
    QTextDocument document;
    RtfTextDocument::setRtf(document, kMarks);
    // Not shown: not in the text as shown, not found, and no room taken.
    const QString shown = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    QCOMPARE(shown, QStringLiteral("Sichtbar weiter. durchgestrichen x2 H2O hochtief Ende Zeile\n"));
    QCOMPARE(shown, TextCodec::rtfPlainText(kMarks));
    QVERIFY(document.find(QStringLiteral("versteckt")).isNull());
    QTextDocument without;
    RtfTextDocument::setRtf(without, QString(kMarks).remove(QStringLiteral("{\\v versteckt }")));
    document.setTextWidth(-1);
    without.setTextWidth(-1);
    // The object splits the line into two pieces laid out apart: a pixel of
    // rounding, where the hidden words would take some 60.
    QVERIFY2(qAbs(document.idealWidth() - without.idealWidth()) <= 1.5,
        qPrintable(QStringLiteral("%1 / %2").arg(document.idealWidth()).arg(without.idealWidth())));

    // Kept: back out of the document and through RTF as it was read, hidden.
    const RtfDocument original = RtfReader::read(kMarks);
    QCOMPARE(RtfTextDocument::fromTextDocument(document), original);
    const QString rtf = RtfTextDocument::toRtf(document);
    QVERIFY2(rtf.contains(QStringLiteral("\\v versteckt \\v0 ")), qPrintable(rtf));
    const RtfDocument back = RtfReader::read(rtf);
    QCOMPARE(back, original);
    QStringList hidden;
    for (const RtfRun& run : back.runs())
        if (run.format.hidden)
            hidden << run.text;
    QCOMPARE(hidden, (QStringList {QStringLiteral("versteckt "), QStringLiteral(" ganz versteckt\nzweite")}));

    // Filled step by step, the hidden text goes in whole.
    QTextDocument stepped;
    RtfTextDocument::StepFill fill(QTextCursor(&stepped), original);
    while (fill.step(3)) {
    }
    QCOMPARE(RtfTextDocument::fromTextDocument(stepped), original);
}

void TstRtfTextDocument::marksAreShownAndWrittenBack()
{
    QTextDocument document;
    RtfTextDocument::setRtf(document, kMarks);
    const QString text = document.toPlainText();
    const auto formatAt = [&](const QString& word) {
        QTextCursor cursor(&document);
        cursor.setPosition(int(text.indexOf(word)) + 1);
        return cursor.charFormat();
    };
    QVERIFY(formatAt(QStringLiteral("durchgestrichen")).fontStrikeOut());
    QVERIFY(!formatAt(QStringLiteral("weiter")).fontStrikeOut());
    QCOMPARE(formatAt(QStringLiteral("2 H")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatAt(QStringLiteral("2O")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    QCOMPARE(formatAt(QStringLiteral("O ")).verticalAlignment(), QTextCharFormat::AlignNormal);
    // 6 and 4 half points of 24: a quarter and a sixth of the font's height.
    QCOMPARE(formatAt(QStringLiteral("hoch")).baselineOffset(), 25.0);
    QCOMPARE(formatAt(QStringLiteral("tief")).baselineOffset(), -100.0 / 6);

    const QString rtf = RtfTextDocument::toRtf(document);
    for (const char* word : {"\\strike ", "\\strike0 ", "\\super ", "\\sub ", "\\nosupersub ", "\\up6 ", "\\dn4 ", "\\up0 "})
        QVERIFY2(rtf.contains(QLatin1String(word)), word);
}

void TstRtfTextDocument::textTypedAfterHiddenTextIsShown()
{
    // The cursor right behind hidden text takes its format: what is typed
    // there is still shown and written as shown text.
    QTextDocument document;
    RtfTextDocument::setRtf(document, QStringLiteral("{\\rtf1 Anfang{\\v Notiz}}"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" getippt"));
    const RtfDocument back = RtfReader::read(RtfTextDocument::toRtf(document));
    QCOMPARE(back.plainText(), QStringLiteral("Anfang getippt"));
    QCOMPARE(back.runs().size(), 3);
    QCOMPARE(back.runs()[1].text, QStringLiteral("Notiz"));
    QVERIFY(back.runs()[1].format.hidden);
}

namespace {

EingRecord wien(const QString& time)
{
    EingRecord e;
    e[EingField::VorName] = QStringLiteral("Vor");
    e[EingField::NachName] = QStringLiteral("Nach");
    e[EingField::GebDatum] = QStringLiteral("24.12.1985");
    e[EingField::GebZeit] = time;
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::HTitel] = QStringLiteral("Radix");
    return e;
}

}

// A comment styled in the comment window, its header made for 06:15 and the
// chart stored at 07:16: the lines that stay keep their formats, the new time
// takes the format of the old one, the words after the header stay as they
// are, and in the text area the renewal is one undo step. RTF data the
// program would not write back as it stands is left alone.
void TstRtfTextDocument::commentHeaderRenewedInStyledText()
{
    const EingRecord from = wien(QStringLiteral("06:15:00"));
    const EingRecord to = wien(QStringLiteral("07:16:00"));
    const QString header = CommentHeader::forEntry(from);
    QTextDocument typed;
    QTextCursor(&typed).insertText(header + QStringLiteral("Worte"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    const auto style = [&typed](int from, int to, const QTextCharFormat& format) {
        QTextCursor c(&typed);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.mergeCharFormat(format);
    };
    const int time = int(header.indexOf(QStringLiteral("06:15:00")));
    const int words = int(header.size());
    style(0, 3, bold); // "Vor"
    style(time, time + 8, italic);
    style(words, words + 5, bold);
    const QString stored = RtfTextDocument::toRtf(typed);
    QVERIFY(TextCodec::isRtf(stored));

    const std::optional<QString> renewed = CommentHeader::renewed(stored, from, to);
    QVERIFY(renewed);
    QTextDocument document;
    RtfTextDocument::setRtf(document, *renewed);
    QCOMPARE(document.toPlainText(), CommentHeader::forEntry(to) + QStringLiteral("Worte"));
    const auto formatOf = [&document](int position) {
        QTextCursor c(&document);
        c.setPosition(position + 1); // the character before the cursor
        return c.charFormat();
    };
    QCOMPARE(formatOf(0).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(4).fontWeight(), int(QFont::Normal));
    for (int i = time; i < time + 8; ++i)
        QVERIFY2(formatOf(i).fontItalic(), qPrintable(QString::number(i)));
    QVERIFY(!formatOf(time + 8).fontItalic());
    QCOMPARE(formatOf(words + 4).fontWeight(), int(QFont::Bold));

    QVERIFY(CommentHeader::renew(typed, from, to));
    QCOMPARE(RtfTextDocument::toRtf(typed), *renewed);
    typed.undo();
    QCOMPARE(RtfTextDocument::toRtf(typed), stored);

    // Written by another program: the document would write it otherwise.
    const QString foreign = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 ")
        + QString(header).replace(u'\n', QStringLiteral("\\par ")) + QStringLiteral("Worte}");
    QVERIFY(TextCodec::rtfPlainText(foreign).startsWith(header));
    QVERIFY(!CommentHeader::renewed(foreign, from, to));
}

QTEST_MAIN(TstRtfTextDocument)
#include "tst_rtftextdocument.moc"
