/*
 * Checks the RTF reader and writer and the TextCodec helpers by feeding them RTF, as text or as
 * raw bytes, and comparing the plain text or the formatted runs that come out. Data-driven slots
 * pair each RTF input with its expected plain text or marks. The other slots build RtfDocument
 * values by hand and require that writing and reading again gives an equal document. Broken,
 * unbalanced or very deep input must still give its visible text. TextCodec is checked for telling
 * RTF from plain text, for RTF that shows nothing, and for passing plain text through unchanged.
 */
#include "text/RtfReader.h"
#include "text/RtfWriter.h"
#include "text/TextCodec.h"

#include <QTest>

class TstRtfCodec : public QObject {
    Q_OBJECT
private slots:
    void plainText_data();
    void plainText();
    void bytes_data();
    void bytes();
    void formats();
    void marksOfAWordProcessor_data();
    void marksOfAWordProcessor();
    void groupRestoresFormat();
    void unbalancedGroupKeepsFormat();
    void deepNesting();
    void groupsBeyondDepthLimitCloseInOrder();
    void writerRoundTrip();
    void writerEscapesAndStartsEmpty();
    void isRtf_data();
    void isRtf();
    void testRtfEmpty_data();
    void testRtfEmpty();
    void rtfPlainTextOfPlainText();
};

void TstRtfCodec::plainText_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("plain");

    // A backslash right before a raw line end acts as a paragraph break, so the two words land on
    // separate lines; the font and colour tables and the Cocoa words add no text.
    QTest::newRow("cocoa umlaut and backslash-newline")
        << "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0"
           "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n{\\colortbl;\\red255\\green255\\blue255;}\n"
           "\\pard\\tx566\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 H\\'e4user\\\nzwei}"
        << QString::fromUtf8("Häuser\nzwei");
    QTest::newRow("mac code page") << "{\\rtf1\\mac M\\'8arz}" << QString::fromUtf8("März");
    QTest::newRow("windows code page") << "{\\rtf1\\ansi\\ansicpg1252 Stra\\'dfe}" << QString::fromUtf8("Straße");
    QTest::newRow("ansicpg10000 is mac roman") << "{\\rtf1\\ansi\\ansicpg10000 M\\'8arz}" << QString::fromUtf8("März");
    QTest::newRow("fcharset77 font is mac roman")
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset77 Geneva;}}\\f1 M\\'8arz\\f0  \\'e4}"
        << QString::fromUtf8("März ä");
    QTest::newRow("euro") << "{\\rtf1 \\u8364?}" << QString::fromUtf8("€");
    QTest::newRow("surrogate pair") << "{\\rtf1 \\u-10179?\\u-8704?}" << QString::fromUtf8("😀");
    QTest::newRow("uc2 skips two") << "{\\rtf1\\uc2\\u8364 xyz}" << QString::fromUtf8("€z");
    QTest::newRow("uc0 skips none") << "{\\rtf1\\uc0\\u8364\\u8364 x}" << QString::fromUtf8("€€x");
    QTest::newRow("skip counts a hex byte") << "{\\rtf1 \\u228\\'e4 x}" << QString::fromUtf8("ä x");
    QTest::newRow("uc is kept per group") << "{\\rtf1{\\uc2 a}\\u8364?b}" << QString::fromUtf8("a€b");
    // A high surrogate with no low one after it becomes U+FFFD rather than a lone surrogate in the
    // result.
    QTest::newRow("lone high surrogate") << "{\\rtf1 \\u-10179?x}" << QString::fromUtf8("\uFFFDx");
    QTest::newRow("skipped destinations")
        << "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}{\\pict\\pngblip 89504e47}{\\stylesheet{ Normal;}}"
           "{\\header Kopf}Text}"
        << "Text";
    // \bin4 takes the next four characters "{}}}" as raw data, so they open and close no group;
    // the brace after them ends the picture and Text is shown.
    QTest::newRow("binary picture data with braces") << "{\\rtf1{\\pict\\bin4 {}}}}Text}" << "Text";
    QTest::newRow("escaped characters") << "{\\rtf1 a\\\\b\\{c\\}}" << "a\\b{c}";
    QTest::newRow("quotes and dashes")
        << "{\\rtf1 \\lquote a\\rquote \\ldblquote b\\rdblquote  \\endash  \\emdash \\bullet}"
        << QString::fromUtf8("‘a’“b” – —•");
    QTest::newRow("nonbreaking space, optional hyphen") << "{\\rtf1 5\\~km Silben\\-trennung}"
                                                        << QString::fromUtf8("5\u00A0km Silbentrennung");
    QTest::newRow("paragraph, line and tab") << "{\\rtf1 a\\par b\\line c\\tab d}" << "a\nb\nc\td";
    // Raw CR and LF in the RTF source are no text; only control words such as \par make line ends.
    QTest::newRow("raw line breaks ignored") << "{\\rtf1 a\r\nb\nc}" << "abc";
    QTest::newRow("unknown words ignored") << "{\\rtf1\\foo42 a\\bar-3 b\\cocoasubrtf860 c}" << "abc";
    QTest::newRow("upper-case RTF") << "{\\RTF1 x}" << "x";
    QTest::newRow("font table entry names are no text") << "{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\panose 02}Times;}}x}" << "x";
    QTest::newRow("text after the end ignored") << "{\\rtf1 a}b" << "a";
    QTest::newRow("backslash at the end") << "{\\rtf1 a\\" << "a";
    QTest::newRow("empty") << "" << "";

    // Tables, pages and sections.
    QTest::newRow("cells and row") << "{\\rtf1\\ansi A\\cell B\\cell\\row C}" << "A\tB\nC";
    // Tabs stand between cells and \row ends the line: two empty cells give two tabs, the last
    // cell B adds none, and \row adds the line end.
    QTest::newRow("empty cells keep their tabs") << "{\\rtf1\\intbl\\cell\\cell B\\cell\\row}" << "\t\tB\n";
    QTest::newRow("word table") << "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl Sonne\\cell Mond\\cell\\row"
                                   "\\trowd\\pard\\intbl Mars\\cell Venus\\cell\\row\\pard Ende\\par}"
                                << "Sonne\tMond\nMars\tVenus\nEnde\n";
    QTest::newRow("nested cells")
        << "{\\rtf1 A\\cell x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}"
           "p\\nestcell q\\nestcell{\\*\\nesttableprops\\trowd\\nestrow}{\\nonesttables\\par}\\cell\\row Ende}"
        << "A\tx\ty\np\tq\nEnde";
    QTest::newRow("page") << "{\\rtf1 Ende\\page Anfang}" << "Ende\nAnfang";
    QTest::newRow("section") << "{\\rtf1 Kapitel\\sect\\sectd Neu}" << "Kapitel\nNeu";

    // Code pages.
    QTest::newRow("ansicpg1250") << "{\\rtf1\\ansi\\ansicpg1250 Prosz\\'ea}" << QString::fromUtf8("Proszę");
    QTest::newRow("ansicpg1251") << "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}"
                                 << QString::fromUtf8("Привет");
    QTest::newRow("fcharset238 inside a 1252 document")
        << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset238 Arial CE;}}"
           "\\f0 K\\'f6ln {\\f1 Gda\\'f1sk \\'9cl\\'b9sk}}"
        << QString::fromUtf8("Köln Gdańsk śląsk");
    QTest::newRow("fcharset204 font") << "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Times;}}\\f0 \\'c4\\'e0}"
                                      << QString::fromUtf8("Да");
    QTest::newRow("cpg of a font") << "{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg1253 Arial;}}\\f0 \\'e1}" << QString::fromUtf8("α");
    // A lead byte from a \'hh escape pairs with the next byte, whether that is another escape, a
    // plain letter or the escaped backslash, while the lone \'b1 stays one character.
    QTest::newRow("ansicpg932 double-byte pairs")
        << "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83e\\'95\\\\ \\'b1}" << QString::fromUtf8("あテ表 ｱ");
    QTest::newRow("fcharset128 and font name in its code page")
        << "{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 Mincho;}}\\f1 \\'93\\'fa\\'96\\'7b}"
        << QString::fromUtf8("日本");
    QTest::newRow("fcharset134") << "{\\rtf1{\\fonttbl{\\f2\\fcharset134 SimSun;}}\\f2 \\'d6\\'d0}" << QString::fromUtf8("中");
    QTest::newRow("unicode with a double-byte fallback")
        << "{\\rtf1\\ansicpg932\\uc2\\u26085\\'93\\'fa x}" << QString::fromUtf8("日 x");
    // A lead byte whose trail byte never comes, because \par follows, is dropped and is not paired
    // with text after the break.
    QTest::newRow("lead byte cut by a paragraph") << "{\\rtf1\\ansicpg932 \\'82\\par x}" << "\nx";
    QTest::newRow("unknown code page is 1252") << "{\\rtf1\\ansicpg4711 \\'e4}" << QString::fromUtf8("ä");

    // Symbol fonts.
    QTest::newRow("symbol bullet")
        << "{\\rtf1{\\fonttbl{\\f3\\ftech\\fcharset2 Symbol;}}{\\listtext\\f3 \\'b7\\tab}Punkt}"
        << QString::fromUtf8("•\tPunkt");
    QTest::newRow("symbol greek letters") << "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3 abgW}}"
                                          << QString::fromUtf8("αβγΩ");
    // -3913 stands for 65536 - 3913 = 61623, in the private use area; in a Symbol font it is shown
    // as the same bullet the skipped fallback \'b7 would give.
    QTest::newRow("symbol character as private use")
        << "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\f3\\u-3913\\'b7}}" << QString::fromUtf8("•");
    QTest::newRow("wingdings bullet") << "{\\rtf1{\\fonttbl{\\f4\\fcharset2 Wingdings;}}{\\f4 \\'a7}}"
                                      << QString::fromUtf8("▪");

    // Hidden text is not shown; a hidden paragraph end joins two paragraphs.
    QTest::newRow("hidden group") << "{\\rtf1 Sichtbar {\\v versteckt }weiter}" << "Sichtbar weiter";
    // The paragraph mark itself is hidden, so eins and zwei join, while the visible \par after
    // zwei still breaks the line.
    QTest::newRow("hidden paragraph end") << "{\\rtf1 eins\\v\\par\\v0 zwei\\par drei}" << "einszwei\ndrei";
}

void TstRtfCodec::bytes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("plain");
    // Rows are QByteArray so bytes above 0x7F reach the reader undecoded and must be read in the
    // code page in force at that point, from the document or from the font.
    QTest::newRow("8-bit text in the document's code page") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}")
                                                         << QString::fromUtf8("Пр");
    QTest::newRow("8-bit text in the font's code page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 \x93\xfa}") << QString::fromUtf8("日");
    // The literal is split so that e is not taken as a further hex digit of the \xdf escape.
    QTest::newRow("8-bit windows text") << QByteArray("{\\rtf1\\ansi Stra\xdf" "e}") << QString::fromUtf8("Straße");
    QTest::newRow("8-bit mac text") << QByteArray("{\\rtf1\\mac M\x8arz}") << QString::fromUtf8("März");
    // Valid UTF-8 sequences are expected to be read as UTF-8 even under \ansi, not as two code
    // page characters each.
    QTest::newRow("utf-8 text stays utf-8") << QByteArray("{\\rtf1\\ansi Gr\xc3\xb6\xc3\x9f" "e}")
                                            << QString::fromUtf8("Größe");
}

void TstRtfCodec::bytes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, plain);
    // The QByteArrayView overload is used here and the QString one in plainText(), so both entry
    // points of the reader are covered.
    QCOMPARE(RtfReader::read(QByteArrayView(rtf)).plainText(), plain);
}

void TstRtfCodec::plainText()
{
    QFETCH(QString, rtf);
    QFETCH(QString, plain);
    QCOMPARE(RtfReader::read(rtf).plainText(), plain);
}

void TstRtfCodec::formats()
{
    // \cf1 picks the red entry because the colour table begins with an empty entry before the
    // first ';', so index 1 is the first real colour.
    const RtfDocument doc = RtfReader::read(
        u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\froman Times New Roman;}}"
        u"{\\colortbl;\\red255\\green0\\blue0;}"
        u"\\f1\\fs28\\cf1\\b\\i\\ul A\\b0\\i0\\ulnone B\\plain C}");
    QCOMPARE(doc.runs().size(), 3);

    RtfFormat a;
    a.font = QStringLiteral("Times New Roman");
    a.halfPoints = 28;
    a.color = 0xFF0000;
    a.bold = a.italic = a.underline = true;
    // The RtfRun initializer sits in parentheses because its comma would otherwise split the
    // QCOMPARE macro arguments.
    QCOMPARE(doc.runs()[0], (RtfRun {QStringLiteral("A"), a}));

    RtfFormat b = a;
    b.bold = b.italic = b.underline = false;
    QCOMPARE(doc.runs()[1], (RtfRun {QStringLiteral("B"), b}));

    // \plain: the default font (\deff0), 12 pt, default colour
    RtfFormat c;
    c.font = QStringLiteral("Helvetica");
    // All other fields of c keep their defaults, so \plain must reset size and colour as well as
    // bold, italic and underline, and pick the \deff0 font.
    QCOMPARE(doc.runs()[2], (RtfRun {QStringLiteral("C"), c}));
}

void TstRtfCodec::marksOfAWordProcessor_data()
{
    // Each row: RTF text, the text of the marked run, and its marks as
    // "hidden", "strike", "super", "sub", "raise <half points>".
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("hidden") << "{\\rtf1 a\\v b\\v0 c}" << "b" << QStringList {"hidden"};
    QTest::newRow("hidden in a group") << "{\\rtf1 a{\\v b}c}" << "b" << QStringList {"hidden"};
    QTest::newRow("strike") << "{\\rtf1 a\\strike b\\strike0 c}" << "b" << QStringList {"strike"};
    QTest::newRow("double strike") << "{\\rtf1 a\\striked1 b\\striked0 c}" << "b" << QStringList {"strike"};
    QTest::newRow("superscript") << "{\\rtf1 x{\\super 2}c}" << "2" << QStringList {"super"};
    QTest::newRow("subscript ended by nosupersub") << "{\\rtf1 H\\sub 2\\nosupersub O}" << "2" << QStringList {"sub"};
    QTest::newRow("raised") << "{\\rtf1 a{\\up6 b}c}" << "b" << QStringList {"raise 6"};
    QTest::newRow("lowered") << "{\\rtf1 a{\\dn4 b}c}" << "b" << QStringList {"raise -4"};
    QTest::newRow("raised without a number") << "{\\rtf1 a{\\up b}c}" << "b" << QStringList {"raise 6"};
    QTest::newRow("all at once") << "{\\rtf1 a{\\v\\strike\\super\\up2 b}c}" << "b"
                                 << QStringList {"hidden", "strike", "super", "raise 2"};
    QTest::newRow("plain ends them") << "{\\rtf1 a\\v\\strike\\sub\\dn2 b\\plain c}" << "b"
                                     << QStringList {"hidden", "strike", "sub", "raise -2"};
}

void TstRtfCodec::marksOfAWordProcessor()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    const RtfDocument doc = RtfReader::read(rtf);
    // Each row has plain text before and after the marked text, so exactly three runs mean the
    // marks neither spread nor split a run.
    QCOMPARE(doc.runs().size(), 3);
    QCOMPARE(doc.runs()[1].text, text);
    RtfFormat marked;
    for (const QString& mark : marks) {
        // A mark not named here has the form "raise N": mid(6) skips "raise ", so "raise -4" gives
        // -4 and "raise 6" gives 6.
        if (mark == QLatin1String("hidden"))
            marked.hidden = true;
        else if (mark == QLatin1String("strike"))
            marked.strike = true;
        else if (mark == QLatin1String("super"))
            marked.script = RtfScript::Super;
        else if (mark == QLatin1String("sub"))
            marked.script = RtfScript::Sub;
        else
            marked.raise = mark.mid(6).toInt();
    }
    QCOMPARE(doc.runs()[1].format, marked);
    // The text around has none of them.
    QCOMPARE(doc.runs()[0].format, RtfFormat());
    QCOMPARE(doc.runs()[2].format, RtfFormat());
    // Written and read again, the marks stay.
    QCOMPARE(RtfReader::read(RtfWriter::write(doc)), doc);
}

void TstRtfCodec::groupRestoresFormat()
{
    // \fs40 inside the group makes 40 half points; once the group closes, b is back to the default
    // 24 and normal weight.
    const RtfDocument doc = RtfReader::read(u"{\\rtf1 {\\b\\fs40 a}b}");
    QCOMPARE(doc.runs().size(), 2);
    QVERIFY(doc.runs()[0].format.bold);
    QCOMPARE(doc.runs()[0].format.halfPoints, 40);
    QVERIFY(!doc.runs()[1].format.bold);
    QCOMPARE(doc.runs()[1].format.halfPoints, 24);
}

void TstRtfCodec::unbalancedGroupKeepsFormat()
{
    // Neither brace is closed; the run is still kept, with the bold that was in force at the end
    // of input.
    const RtfDocument doc = RtfReader::read(u"{\\rtf1{\\b a");
    QCOMPARE(doc.runs().size(), 1);
    QCOMPARE(doc.runs()[0].text, QStringLiteral("a"));
    QVERIFY(doc.runs()[0].format.bold);
}

void TstRtfCodec::deepNesting()
{
    // 10000 groups are opened and never closed, and reading must still give the x.
    const QString rtf = QStringLiteral("{\\rtf1 ") + QString(10000, QLatin1Char('{')) + QStringLiteral("\\b x");
    QCOMPARE(RtfReader::read(rtf).plainText(), QStringLiteral("x"));
    // 10001 closing braces close the 10000 groups plus the outer \rtf1 group.
    const QString closed = rtf + QString(10001, QLatin1Char('}'));
    QCOMPARE(RtfReader::read(closed).plainText(), QStringLiteral("x"));
}

void TstRtfCodec::groupsBeyondDepthLimitCloseInOrder()
{
    // The last 50 groups lie past kMaxDepth; if they were not counted, their closing braces would
    // close the outer group early, y would be text after the end, and the result would not be "xy"
    // with y not bold.
    const int n = RtfReader::kMaxDepth + 50;
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < n; ++i)
        rtf += QStringLiteral("{\\b ");
    rtf += QLatin1Char('x') + QString(n, QLatin1Char('}')) + QStringLiteral("y}");
    const RtfDocument doc = RtfReader::read(rtf);
    QCOMPARE(doc.plainText(), QStringLiteral("xy"));
    QCOMPARE(doc.runs().size(), 2);
    QVERIFY(doc.runs()[0].format.bold);
    QVERIFY(!doc.runs()[1].format.bold);
}

void TstRtfCodec::writerRoundTrip()
{
    RtfFormat plain;
    RtfFormat bold;
    bold.bold = true;
    RtfFormat italic;
    italic.italic = true;
    RtfFormat underline;
    underline.underline = true;
    RtfFormat colored;
    colored.color = 0x1A2B3C;
    RtfFormat big;
    big.halfPoints = 28; // 14 pt
    RtfFormat font;
    font.font = QStringLiteral("Times New Roman");
    font.bold = true;
    font.color = 0x00FF00;
    RtfFormat struck;
    struck.strike = true;
    RtfFormat hidden;
    hidden.hidden = true;
    hidden.bold = true;
    RtfFormat super;
    super.script = RtfScript::Super;
    RtfFormat sub;
    sub.script = RtfScript::Sub;
    // Script and raise are separate fields, so a subscript with its own raise of -3 must keep both
    // through the round trip.
    sub.raise = -3;
    RtfFormat raised;
    raised.raise = 5;

    RtfDocument doc;
    doc.append(QStringLiteral("Anfang "), plain);
    doc.append(QStringLiteral("fett"), bold);
    doc.append(QStringLiteral(" kursiv"), italic);
    doc.append(QStringLiteral(" unter"), underline);
    doc.append(QStringLiteral(" farbig"), colored);
    doc.append(QStringLiteral(" 14 pt"), big);
    doc.append(QStringLiteral(" Schrift\n"), font);
    doc.append(QStringLiteral("durch"), struck);
    doc.append(QStringLiteral(" versteckt\nüber zwei Absätze"), hidden);
    doc.append(QStringLiteral("x"), plain);
    doc.append(QStringLiteral("2"), super);
    doc.append(QStringLiteral("H"), plain);
    doc.append(QStringLiteral("2"), sub);
    doc.append(QStringLiteral("hoch"), raised);
    doc.append(QStringLiteral("\n"), plain);
    // This run mixes umlauts, a tab, U+2028, an emoji, a character outside Latin-1 and the RTF
    // specials backslash and braces, all of which the writer must escape.
    doc.append(QString::fromUtf8("Größe äöü ÄÖÜ ß\tSpalte\u2028Zeile 😀 ♈ \\{}"), plain);

    const QString rtf = RtfWriter::write(doc);
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf")));
    // The runs without a font refer to no table entry: the table names every font it holds.
    QVERIFY2(!rtf.contains(QLatin1String("\\fcharset0 ;")), qPrintable(rtf));
    // Each character must be below 0x7F, so every umlaut and symbol has to be written as an
    // escape.
    for (const QChar c : rtf)
        QVERIFY2(c.unicode() < 0x7F, qPrintable(rtf));
    QVERIFY(rtf.contains(QStringLiteral("\\u-10179?\\u-8704?"))); // the emoji as a surrogate pair
    QCOMPARE(RtfReader::read(rtf), doc);
}

void TstRtfCodec::writerEscapesAndStartsEmpty()
{
    // An empty document still gets the header, code page 1252, \deff0 and an empty font table; the
    // exact string pins that output down.
    QCOMPARE(RtfWriter::write(RtfDocument()), QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl}\n}"));

    RtfFormat odd;
    // A font name holding ';' and braces must be escaped in the font table, or the entry would end
    // early and the name would come back different.
    odd.font = QStringLiteral("Mein; {Font}");
    RtfDocument doc;
    doc.append(QStringLiteral("x"), odd);
    QCOMPARE(RtfReader::read(RtfWriter::write(doc)), doc);
}

void TstRtfCodec::isRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf1") << "{\\rtf1\\ansi x}" << true;
    QTest::newRow("upper case") << "{\\RTF1 x}" << true;
    // Leading whitespace is skipped and the check ignores case; any other character before the
    // brace makes the text non-RTF, as the row "text before" shows.
    QTest::newRow("leading blanks") << " \n\t{\\rtf1 x}" << true;
    QTest::newRow("word rtf") << "rtf" << false;
    QTest::newRow("empty") << "" << false;
    // Text too short to hold the full opening is not RTF.
    QTest::newRow("cut short") << "{\\rt" << false;
    QTest::newRow("text before") << "x{\\rtf1}" << false;
}

void TstRtfCodec::isRtf()
{
    QFETCH(QString, text);
    QFETCH(bool, rtf);
    QCOMPARE(TextCodec::isRtf(text), rtf);
}

void TstRtfCodec::testRtfEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    // Empty means nothing visible: a font table and a lone \par count as empty, while a blank,
    // hidden text or plain text do not, and among the plain inputs only the empty string counts.
    QTest::newRow("font table and par") << "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 \\par\n}" << true;
    QTest::newRow("rtf with a") << "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\fs24 a}" << false;
    QTest::newRow("rtf with a blank") << "{\\rtf1\\f0  }" << false;
    QTest::newRow("bare rtf") << "{\\rtf1}" << true;
    QTest::newRow("only hidden text") << "{\\rtf1{\\v Notiz}\\par}" << false;
    QTest::newRow("empty text") << "" << true;
    QTest::newRow("plain blank") << " " << false;
    QTest::newRow("plain line feed") << "\n" << false;
    QTest::newRow("plain text") << "Anna" << false;
}

void TstRtfCodec::testRtfEmpty()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QCOMPARE(TextCodec::TestRtfEmpty(text), empty);
}

void TstRtfCodec::rtfPlainTextOfPlainText()
{
    // Text that is not RTF comes back unchanged, braces and backslashes included; only RTF is
    // turned into plain text.
    QCOMPARE(TextCodec::rtfPlainText(QStringLiteral("Anna {\\b} Muster")), QStringLiteral("Anna {\\b} Muster"));
    QCOMPARE(TextCodec::rtfPlainText(QStringLiteral("{\\rtf1 {\\b Anna} Muster}")), QStringLiteral("Anna Muster"));
}

// The reader and writer are run without a GUI application object.
QTEST_GUILESS_MAIN(TstRtfCodec)
#include "tst_rtfcodec.moc"
