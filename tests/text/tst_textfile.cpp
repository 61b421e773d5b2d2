/*
 * Checks that TextCodec turns file bytes into text and back: decodeTextFile has to choose UTF-8,
 * UTF-16 or an 8-bit code page from the bytes alone, and encodeTextFile is expected to write UTF-8
 * without a byte-order mark. A data-driven test covers marks, cut sequences and the choice between
 * Windows-1252 and Mac Roman, and a round trip checks that saved text opens unchanged.
 */
#include "text/TextCodec.h"

#include <QTest>

class TstTextFile : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encodeIsUtf8WithoutBom();
    void savedFileOpensUnchanged();
};

void TstTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8") << QByteArray::fromHex("4772C3B6C39F65") << QString::fromUtf8("Größe");
    QTest::newRow("mac roman") << QByteArray::fromHex("4D8A727A") << QString::fromUtf8("März");
    QTest::newRow("bom dropped") << QByteArray::fromHex("EFBBBF61") << "a";
    QTest::newRow("ascii") << QByteArray("Sonne\r\nMond") << "Sonne\r\nMond";
    QTest::newRow("empty") << QByteArray() << "";
    // An utf-8 sequence cut at the end is not valid utf-8.
    QTest::newRow("cut utf-8 is mac roman") << QByteArray::fromHex("61C3") << QString::fromUtf8("a√");
    QTest::newRow("mac roman euro and apple") << QByteArray::fromHex("DBF0") << QString::fromUtf8("€\uF8FF");
    // With a mark the bytes stay UTF-8 even when what follows is invalid: the bad byte becomes
    // U+FFFD, where without a mark a cut sequence falls back to Mac Roman, as the row "cut utf-8
    // is mac roman" shows.
    QTest::newRow("bom keeps utf-8") << QByteArray::fromHex("EFBBBF8A") << QString::fromUtf8("\uFFFD");
    // Only the first mark is dropped; a second one stays in the text as U+FEFF.
    QTest::newRow("second bom stays") << QByteArray::fromHex("EFBBBFEFBBBF61") << QString(QChar(0xFEFF)) + QLatin1Char('a');

    // UTF-16 with and without a byte-order mark: no NUL characters, one line end per line.
    QTest::newRow("utf-16 le with mark") << QByteArray::fromHex("FFFE4700F6000D000A00") << QString::fromUtf8("Gö\r\n");
    QTest::newRow("utf-16 be with mark") << QByteArray::fromHex("FEFF004700F6000D000A") << QString::fromUtf8("Gö\r\n");
    QTest::newRow("utf-16 le without mark")
        << QByteArray::fromHex("5A00650069006C0065000D000A00E4000626") << QString::fromUtf8("Zeile\r\nä☆");
    // Without a mark the byte order is taken from the bytes themselves, and each line end comes
    // back as the file holds it: "\r\n" in one row, "\n" in the other.
    QTest::newRow("utf-16 be without mark") << QByteArray::fromHex("005A00650069006C0065000A00DF") << QString::fromUtf8("Zeile\nß");
    // An odd byte count cuts the last character: the whole code units decode, and the one byte
    // left over becomes U+FFFD.
    QTest::newRow("utf-16 cut in a character") << QByteArray::fromHex("FFFE610062") << QString::fromUtf8("a\uFFFD");

    // 8-bit text: Windows-1252 when plainly Windows text, Mac Roman otherwise.
    QTest::newRow("windows german") << QByteArray("Das geh\xF6rt f\xFCr die Stra\xDF" "e.")
                                    << QString::fromUtf8("Das gehört für die Straße.");
    QTest::newRow("windows quotes, dash and ellipsis") << QByteArray("\x84Gr\xFC\xDF" "e\x93 \x96 usw\x85")
                                                       << QString::fromUtf8("„Grüße“ – usw…");
    QTest::newRow("mac german") << QByteArray("Gr\x9A\xA7" "e im M\x8Arz \x80pfel") << QString::fromUtf8("Größe im März Äpfel");
    // One byte that reads as a letter only in Mac Roman decides Mac Roman for the whole text, so
    // the byte read as "ü" in the "windows german" row comes out as "¸" here.
    QTest::newRow("mac letter sign in windows decides mac") << QByteArray("f\xFCr Stra\xA7" "e")
                                                             << QString::fromUtf8("f¸r Straße");
    // A byte that Windows-1252 leaves undefined rules Windows-1252 out, and the text is read as
    // Mac Roman.
    QTest::newRow("byte undefined in windows keeps mac") << QByteArray("f\xFCr \x81" "ber") << QString::fromUtf8("f¸r Åber");
    QTest::newRow("windows umlaut at a word's end only is mac") << QByteArray("Bl\xE4") << QString::fromUtf8("Bl‰");
}

void TstTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextCodec::decodeTextFile(bytes), text);
}

void TstTextFile::encodeIsUtf8WithoutBom()
{
    QCOMPARE(TextCodec::encodeTextFile(QString::fromUtf8("Größe")), QByteArray::fromHex("4772C3B6C39F65"));
    // An empty string encodes to no bytes at all, so no byte-order mark is written for it either.
    QCOMPARE(TextCodec::encodeTextFile(QString()), QByteArray());
}

void TstTextFile::savedFileOpensUnchanged()
{
    // Saved as utf-8 and opened again, "ä" stays "ä" (not "√§").
    const QString text = QString::fromUtf8("Häuser, Größe, ♈ 😀\n");
    QCOMPARE(TextCodec::decodeTextFile(TextCodec::encodeTextFile(text)), text);
}

QTEST_GUILESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
