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
    QTest::newRow("bom keeps utf-8") << QByteArray::fromHex("EFBBBF8A") << QString::fromUtf8("\uFFFD");
    QTest::newRow("second bom stays") << QByteArray::fromHex("EFBBBFEFBBBF61") << QString(QChar(0xFEFF)) + QLatin1Char('a');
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
