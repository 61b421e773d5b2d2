#include "text/TextCodec.h"

#include "text/RtfReader.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace TextCodec {

namespace {

// Bytes 0x80 to 0xFF, Apple's current Mac OS Roman table (0xDB is the euro sign).
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Bytes 0x80 to 0x9F of Windows-1252; from 0xA0 on it equals Latin-1.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// UTF-16 without a byte-order mark: text of mostly Latin characters has a NUL
// in every other byte. Little-endian when the odd bytes are NUL in at least
// two pairs of five and the even ones almost never; big-endian the other way.
std::optional<QStringConverter::Encoding> utf16Pattern(QByteArrayView bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 1 << 16) / 2;
    if (pairs == 0)
        return std::nullopt;
    qsizetype evenNul = 0;
    qsizetype oddNul = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenNul += bytes[2 * i] == 0;
        oddNul += bytes[2 * i + 1] == 0;
    }
    if (oddNul * 5 >= pairs * 2 && evenNul * 20 <= pairs)
        return QStringConverter::Utf16LE;
    if (evenNul * 5 >= pairs * 2 && oddNul * 20 <= pairs)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A letter of a word (not a modifier letter such as the circumflex U+02C6).
bool isWordLetter(QChar c)
{
    switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

bool isWordByte(char b)
{
    const auto u = uchar(b);
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// True when 8-bit text is plainly Windows text: every byte is defined in
// Windows-1252, and of the bytes from 0x80 up that stand inside a word
// (letters or such bytes on both sides) at least one is a letter in
// Windows-1252 and a sign in Mac Roman (ä ö ü Ä Ö Ü at their Windows places),
// and none a letter in Mac Roman and a sign in Windows-1252 (ß Ä Ö Ü at their
// Mac places).
bool isWindowsText(QByteArrayView bytes)
{
    int windows = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        if (b < 0x80)
            continue;
        const QChar w = cp1252Char(b);
        if (w.unicode() >= 0x80 && w.unicode() < 0xA0)
            return false; // 81, 8D, 8F, 90, 9D: nothing in Windows-1252
        if (i == 0 || i + 1 >= bytes.size() || !isWordByte(bytes[i - 1]) || !isWordByte(bytes[i + 1]))
            continue;
        const bool windowsLetter = isWordLetter(w);
        const bool macLetter = isWordLetter(macRomanChar(b));
        if (macLetter && !windowsLetter)
            return false;
        if (windowsLetter && !macLetter)
            ++windows;
    }
    return windows > 0;
}

bool isParagraphEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

}

bool isRtf(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i).startsWith(u"{\\rtf", Qt::CaseInsensitive);
}

QString rtfPlainText(const QString& text)
{
    if (!isRtf(text))
        return text;
    return RtfReader::read(text).plainText();
}

bool TestRtfEmpty(const QString& text)
{
    if (!isRtf(text))
        return text.isEmpty();
    // Hidden text counts: it is the user's, though not shown.
    const RtfDocument doc = RtfReader::read(text);
    return std::all_of(doc.runs().cbegin(), doc.runs().cend(), [](const RtfRun& run) {
        return std::all_of(run.text.cbegin(), run.text.cend(), isParagraphEnd);
    });
}

QString decodeTextFile(const QByteArray& bytes)
{
    std::optional<QStringConverter::Encoding> utf16;
    QByteArrayView data(bytes);
    if (bytes.startsWith("\xFF\xFE"))
        utf16 = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF"))
        utf16 = QStringConverter::Utf16BE;
    if (utf16)
        data = data.sliced(2);
    else
        utf16 = utf16Pattern(data);
    if (utf16) {
        QStringDecoder decoder(*utf16, QStringConverter::Flag::Stateless);
        // A last odd byte (a character cut in two) gives U+FFFD.
        return decoder.decode(data);
    }

    static const QByteArray bom("\xEF\xBB\xBF");
    const bool hasBom = bytes.startsWith(bom);
    const QByteArrayView body = hasBom ? QByteArrayView(bytes).sliced(bom.size()) : QByteArrayView(bytes);
    // ConvertInitialBom: a second BOM stays a character, only the first is dropped above.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (hasBom || !utf8.hasError())
        return text;

    const bool windows = isWindowsText(bytes);
    text.clear();
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += windows ? cp1252Char(uchar(b)) : macRomanChar(uchar(b));
    return text;
}

QByteArray encodeTextFile(const QString& text)
{
    return text.toUtf8();
}

QChar macRomanChar(uchar byte)
{
    return byte < 0x80 ? QChar(byte) : QChar(kMacRoman[byte - 0x80]);
}

QChar cp1252Char(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252[byte - 0x80]) : QChar(byte);
}

}
