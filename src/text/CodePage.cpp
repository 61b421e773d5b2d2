/*
 * Decodes the bytes of numbered code pages into Unicode. The constructor fills a table for the 128
 * high bytes once. Mac Roman, and any page without a converter, take TextCodec's tables. The
 * others run each byte alone through an iconv converter, which also marks a byte as a lead byte
 * when it is reported as an incomplete sequence. Single bytes are then read from that table; pairs
 * go through the converter again and are kept in a per-object cache. symbolChar maps symbol-font
 * characters through two tables of its own, with no converter.
 */
#include "text/CodePage.h"

#include "text/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

// The value iconv_open returns on failure.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The C library's name of a code page number; empty: none.
const char* converterName(int number)
{
    switch (number) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 1361:
        return "CP1361";
    case 10001: // Mac Japanese
        return "SHIFT_JIS";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    default:
        return nullptr;
    }
}

// Adobe's Symbol font, bytes 0x20 to 0xFF (0: nothing there).
constexpr char16_t kSymbolFont[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 90
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// The Wingdings characters that word processors use as list bullets.
struct Dingbat {
    char16_t code;
    char16_t unicode;
};
constexpr Dingbat kWingdings[] = {
    {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x75, 0x25C6},
    {0x76, 0x2756}, {0x9F, 0x2022}, {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2},
    {0xE8, 0x2794}, {0xFC, 0x2714}, {0xFE, 0x2611},
};

}

CodePage::CodePage(int number)
    : m_number(number)
{
    // Mac Roman opens no converter, so m_iconv stays null, no byte is a lead byte, and any pair
    // decodes to U+FFFD.
    if (number == kMacRoman) {
        for (int b = 0x80; b <= 0xFF; ++b)
            m_single[b - 0x80] = TextCodec::macRomanChar(uchar(b));
        return;
    }
    const char* name = converterName(number);
    iconv_t cd = name ? iconv_open("UTF-8", name) : kNoConverter;
    // Either no converter name or one the C library rejects: Windows-1252 bytes, with m_iconv null
    // as for Mac Roman.
    if (cd == kNoConverter) {
        for (int b = 0x80; b <= 0xFF; ++b)
            m_single[b - 0x80] = TextCodec::cp1252Char(uchar(b));
        return;
    }
    m_iconv = cd;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = char(b);
        char* in = const_cast<char*>(&byte);
        std::size_t inLeft = 1;
        char out[8];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        // Null arguments reset the converter's shift state, so a byte tried before cannot affect
        // this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (done != std::size_t(-1)) {
            const QString text = QString::fromUtf8(out, outPtr - out);
            // A byte that converts to more than one UTF-16 unit, or to none, is stored as U+FFFD.
            m_single[b - 0x80] = text.size() == 1 ? text[0] : QChar(QChar::ReplacementCharacter);
        } else {
            // EINVAL is iconv's report of an incomplete sequence at the end of the input: this
            // byte needs a second one, so it leads a pair and the page counts as double-byte. Any
            // other failure, such as an invalid byte, only gives U+FFFD.
            m_lead[b - 0x80] = errno == EINVAL;
            m_doubleByte = m_doubleByte || m_lead[b - 0x80];
            m_single[b - 0x80] = QChar(QChar::ReplacementCharacter);
        }
    }
}

CodePage::~CodePage()
{
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

QString CodePage::decode(uchar byte) const
{
    return byte < 0x80 ? QString(QChar(byte)) : QString(m_single[byte - 0x80]);
}

QString CodePage::decode(uchar lead, uchar trail)
{
    // Example: lead 0x81 and trail 0x40 give key 0x8140. Each pair is converted once, then served
    // from m_pairs, U+FFFD results included.
    const quint16 key = quint16(lead << 8 | trail);
    const auto it = m_pairs.constFind(key);
    if (it != m_pairs.cend())
        return *it;
    const char pair[2] = {char(lead), char(trail)};
    QString text = convert(QByteArrayView(pair, 2));
    if (text.isEmpty())
        text = QChar(QChar::ReplacementCharacter);
    if (m_pairs.size() < 65536)
        m_pairs.insert(key, text);
    return text;
}

QString CodePage::convert(QByteArrayView bytes) const
{
    if (!m_iconv)
        return QString();
    const auto cd = static_cast<iconv_t>(m_iconv);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = std::size_t(bytes.size());
    // UTF-8 output is limited to 16 bytes; a conversion needing more fails like any other, giving
    // an empty string.
    char out[16];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
        return QString();
    return QString::fromUtf8(out, outPtr - out);
}

bool CodePage::isKnown(int number)
{
    // Known by name alone: a listed page whose converter then fails to open still reads as
    // Windows-1252.
    return number == kMacRoman || converterName(number) != nullptr;
}

int CodePage::ofCharset(int charset)
{
    switch (charset) {
    case 2:
        return kSymbol;
    case 77:
        return kMacRoman;
    case 78:
        return 10001;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default: // 0 ANSI, 1 default and the rest: the document's
        return 0;
    }
}

QChar CodePage::symbolChar(const QString& font, char16_t code)
{
    // Word writes the characters of symbol fonts as U+F020 to U+F0FF.
    const char16_t byte = code >= 0xF020 && code <= 0xF0FF ? char16_t(code - 0xF000) : code;
    // Codes outside both ranges, such as U+0100 or U+F010, come back unchanged.
    if (byte < 0x20 || byte > 0xFF)
        return QChar(code);
    // Any font name starting with "Wingdings", in any letter case, uses only the bullet list.
    // Every other font name takes the Symbol table.
    if (font.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive)) {
        for (const Dingbat& d : kWingdings)
            if (d.code == byte)
                return QChar(d.unicode);
        return QChar(code);
    }
    const char16_t mapped = kSymbolFont[byte - 0x20];
    // A zero entry marks an empty place, so the code given is returned.
    return mapped ? QChar(mapped) : QChar(code);
}
