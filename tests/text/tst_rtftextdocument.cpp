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

private:
    static const QString kSample;
};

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

QTEST_MAIN(TstRtfTextDocument)
#include "tst_rtftextdocument.moc"
