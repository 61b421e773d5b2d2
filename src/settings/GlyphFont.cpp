/*
 * Handles the chart glyph font: a built-in family is offered ahead of the installed families. The
 * sign, body and aspect glyph strings are flattened into one list of field texts and written back
 * from it. characterTable builds a two-line string from the printable codes and the upper-half
 * table.
 */
#include "settings/GlyphFont.h"

#include "core/ChartState.h"
#include "core/TextHelpers.h"

namespace GlyphFont {

namespace {

// Mac Roman 0x80..0xFF (0xDB the euro sign, 0xF0 the private-use apple).
constexpr char16_t kUpperHalf[128] = {0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2,
    0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022,
    0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1,
    0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A,
    0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8,
    0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

}

QString builtIn()
{
    return QStringLiteral("PelvarinNormal");
}

bool isBuiltIn(const QString& font)
{
    return TextHelpers::sameText(font, builtIn());
}

QStringList fontRows(const QStringList& families)
{
    // The built-in family is always row 0, even when the installed families also list it; rowOf
    // then finds row 0 first.
    return QStringList {builtIn()} + families;
}

int rowOf(const QStringList& rows, const QString& font)
{
    // Compared with sameText; the first match wins, and the result is -1 when none matches.
    for (int i = 0; i < rows.size(); ++i)
        if (TextHelpers::sameText(rows.at(i), font))
            return i;
    return -1;
}

QStringList fieldTexts(const GlyphTables& tables)
{
    // Signs come from tkz index 0, bodies from plz index 0, and aspects from konstz starting at
    // index 1. Missing entries become empty strings through value().
    QStringList texts;
    for (int i = 0; i < kSigns; ++i)
        texts << tables.tkz.value(i);
    for (int i = 0; i < kBodies; ++i)
        texts << tables.plz.value(i);
    for (int i = 0; i < kAspects; ++i)
        texts << tables.konstz.value(i + 1);
    return texts;
}

void storeFieldTexts(const QStringList& texts, GlyphTables& tables)
{
    // Grows the list with empty strings up to index, so short tables take the texts without going
    // out of range.
    const auto put = [](QStringList& list, int index, const QString& text) {
        while (list.size() <= index)
            list.append(QString());
        list[index] = text;
    };
    for (int i = 0; i < kSigns; ++i)
        put(tables.tkz, i, texts.value(i));
    for (int i = 0; i < kBodies; ++i)
        put(tables.plz, i, texts.value(kSigns + i));
    // Aspect texts go back to konstz from index 1, mirroring fieldTexts, so konstz entry 0 is left
    // untouched.
    for (int i = 0; i < kAspects; ++i)
        put(tables.konstz, i + 1, texts.value(kSigns + kBodies + i));
}

QString characterTable()
{
    QString t;
    // First line: codes 0x20 to 0x60, 65 characters. The second line holds 0x61 to 0x7E (30
    // characters) and then all 128 upper-half characters.
    for (char16_t c = 0x20; c <= 0x60; ++c)
        t += QChar(c);
    t += u'\n';
    for (char16_t c = 0x61; c <= 0x7E; ++c)
        t += QChar(c);
    for (char16_t c : kUpperHalf)
        t += QChar(c);
    t += u'\n';
    // Replaces the fourth character, code 0x23, afterwards; it lies in the first line, so neither
    // line changes length.
    t[3] = QChar(u'§');
    return t;
}

}
