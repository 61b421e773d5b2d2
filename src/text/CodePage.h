#pragma once
// The 8-bit and double-byte code pages that RTF data name by number (\ansicpg,
// \cpg, a font's \fcharset): Windows (1250 to 1258, 874, 932, 936, 949, 950,
// 1361), DOS (437, 850) and Mac (10000 and the few others the C library has).
// The bytes are decoded through the C library's converters (iconv); Windows-1252
// and Mac Roman through TextCodec's own tables. Which bytes of a double-byte
// code page lead a pair is asked of the converter too: a lead byte alone is an
// incomplete character there.
//
// Symbol fonts (\fcharset2) have no code page: their characters are mapped to
// the Unicode characters they show (Symbol: Greek letters, "•" and the
// mathematical signs; Wingdings: the usual list bullets).

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>

class CodePage {
public:
    static constexpr int kWindowsLatin1 = 1252;
    static constexpr int kMacRoman = 10000;

    // An unknown number, or one the C library has no converter for, reads as Windows-1252.
    explicit CodePage(int number);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    // True when the number names a code page read here other than Windows-1252.
    static bool isKnown(int number);

    // The number asked for.
    int number() const { return m_number; }
    bool isDoubleByte() const { return m_doubleByte; }
    // True when the byte begins a two-byte character.
    bool isLeadByte(uchar byte) const { return byte >= 0x80 && m_lead[byte - 0x80]; }
    // One byte; a lead byte alone, or a byte the code page leaves undefined, gives U+FFFD.
    QString decode(uchar byte) const;
    // A lead byte and the byte after it.
    QString decode(uchar lead, uchar trail);

    // The code page of an RTF font charset (\fcharsetN): 0 for the charsets that
    // take the document's code page (0 ANSI, 1 default, unknown ones), -1 for a
    // symbol font (2).
    static int ofCharset(int charset);
    static constexpr int kSymbol = -1;

    // The character that `code` (a byte, or a private-use U+F0xx character as
    // word processors write symbol characters) shows in the symbol font named
    // `font`; `code` itself when the font's table has nothing for it.
    static QChar symbolChar(const QString& font, char16_t code);

private:
    QString convert(QByteArrayView bytes) const;

    int m_number;
    void* m_iconv = nullptr; // iconv_t; none for 1252 and Mac Roman
    bool m_doubleByte = false;
    std::array<QChar, 128> m_single {}; // bytes 0x80 to 0xFF
    std::array<bool, 128> m_lead {};
    QHash<quint16, QString> m_pairs;
};
