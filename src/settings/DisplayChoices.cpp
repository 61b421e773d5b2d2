/*
 * Supplies the fixed captions and popup rows of the display page and maps stored numbers to popup
 * rows by each row's leading number.
 */
#include "settings/DisplayChoices.h"

#include "core/TextHelpers.h"

namespace DisplayChoices {

QStringList frameCaptions()
{
    return {QStringLiteral("mit Rahmen"), QStringLiteral("ohne Mittelrahmen"), QStringLiteral("ohne Rahmen"),
        QStringLiteral("nur Horoskop"), QStringLiteral("Feld 1, 2, 3")};
}

int frameButton(int layout)
{
    // Anything outside 0..4, including 5 and 6, maps to -1, so no button is checked.
    return layout >= 0 && layout <= 4 ? layout : -1;
}

QStringList glyphSizeRows()
{
    return {QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("30"),
        QStringLiteral("32"), QStringLiteral("34"), QStringLiteral("36")};
}

QStringList houseNumberSizeRows()
{
    return {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14")};
}

int numberOfRow(const QString& row)
{
    return int(TextHelpers::leadingInt(row));
}

int rowOfNumber(const QStringList& rows, int value)
{
    // The first match wins; for example, value 12 in the house-number rows gives row 2.
    for (int i = 0; i < rows.size(); ++i)
        if (numberOfRow(rows.at(i)) == value)
            return i;
    return -1;
}

}
