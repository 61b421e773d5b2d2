/*
 * Converts the seven orb settings between numbers and field texts: fields() holds the fixed table
 * of control names, typing precision and captions, text() and value() convert one way each, read()
 * turns all the field texts into the orb list, and typingPattern() builds the pattern for the
 * field validators.
 */
#include "settings/OrbFields.h"

#include "core/TextHelpers.h"

namespace OrbFields {

const std::array<Field, kCount>& fields()
{
    static const std::array<Field, kCount> table {{
        {"OrbAuslP", 2, "0,3", "AuslP-Orbis : ", "Auslös.Punkt"},
        {"OrbSo", 1, "7", "So-Orbis : ", "Radix"},
        {"OrbPl", 1, "6", "P-Orbis : ", "Radix"},
        {"OrbSp", 1, "2", "Spiegelpunkt : ", "Radix"},
        {"OrbTrSo", 1, "3,5", "So-Orbis : ", "Transit"},
        {"OrbTrPl", 1, "2,5", "P-Orbis : ", "Transit"},
        {"OrbTrSp", 1, "1", "Spiegelpunkt : ", "Transit"},
    }};
    return table;
}

QString text(double orb, const QLocale& locale)
{
    QLocale l = locale;
    // The group separator is dropped, so the text holds only digits and the decimal mark.
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(orb, 'g', QLocale::FloatingPointShortest);
}

double value(const QString& text)
{
    return TextHelpers::leadingNumber(text);
}

QVector<double> read(const QStringList& texts)
{
    QVector<double> orbs(kCount, 0.0);
    // Texts beyond the seventh are ignored, and a shorter list leaves the remaining orbs at 0.
    for (int i = 0; i < kCount && i < texts.size(); ++i)
        orbs[i] = value(texts.at(i));
    return orbs;
}

QString typingPattern(int decimals)
{
    // For decimals 2 this gives "[0-9]?([.,][0-9]{0,2})?", which accepts "0,35" or ".3" but not
    // "10".
    return QStringLiteral("[0-9]?([.,][0-9]{0,%1})?").arg(decimals);
}

}
