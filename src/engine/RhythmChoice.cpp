/*
 * Helpers for the rows of the rhythm popup: clamping a stored row, reading a row's number, the
 * refusal text and the date text.
 */
#include "engine/RhythmChoice.h"

#include "core/TextHelpers.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace RhythmChoice {

int clampRow(int index, int count)
{
    // Example: index 5 among 3 rows gives 2; an empty list gives -1.
    if (count <= 0)
        return -1;
    return std::clamp(index, 0, count - 1);
}

double rowNumber(const QString& row)
{
    return TextHelpers::leadingNumber(row);
}

QString invalidRhythmMessage(const QString& row)
{
    QLocale de(QLocale::German, QLocale::Germany);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    // The number is written in German form without group separators (0.5 gives "0,5"), with the
    // EOL of Module1 between the two lines.
    return QStringLiteral("Der gewählte Rhythmus ist ") + de.toString(rowNumber(row)) + Module1::EOL()
        + QStringLiteral("Rhythmus muß > 0 sein!");
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}
