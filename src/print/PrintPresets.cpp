/*
 * Reads and writes the "#"-separated print preset entries. field picks one field out;
 * leadingNumber and leadingInt read numbers from the start of a field; entry joins five fields
 * back together. The rest give the preset lists, check names and choose rows.
 */
#include "print/PrintPresets.h"

#include <cmath>

namespace PrintPresets {

QString field(const QString& entry, int n)
{
    if (n < 1)
        return QString();
    const QStringList parts = entry.split(QLatin1Char('#'));
    // An entry with n-1 "#" has n fields, so field 3 of "a#b" is empty.
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    // Only ASCII digits count: unicode() < 128 keeps digits of other scripts out.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < n && text[i] == QLatin1Char('.')) {
        const qsizetype afterPoint = ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        anyDigit = anyDigit || i > afterPoint;
    }
    // A lone sign or point, such as "-" or ".", reads 0.
    if (!anyDigit)
        return 0.0;
    bool ok = false;
    QString number = text.mid(start, i - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const double v = number.toDouble(&ok);
    // A result that fails or is not finite, such as from a run of 400 digits, reads 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

int leadingInt(const QString& text)
{
    const double v = std::trunc(leadingNumber(text));
    // Clamped to the int range: "5000000000" gives 2147483647.
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

QStringList defaults()
{
    return {QStringLiteral("Hor komplett#0#10#15#62"), QStringLiteral("Hor komplett#0#7#15#59"),
        QStringLiteral("Hor ohne Daten#-100#29#-141#96"), QStringLiteral("Hor Daten li#3#19#-141#80"),
        QStringLiteral("Ephemeride#1#15#16#65")};
}

QStringList resetList()
{
    QStringList list = defaults();
    // Reset differs from defaults only in row 0's X: 13 instead of 10.
    list[0] = QStringLiteral("Hor komplett#0#13#15#62");
    return list;
}

QString rowText(const QString& e)
{
    return e.isEmpty() ? QStringLiteral("?") : field(e, 1);
}

QString entry(const QString& name, int frame, int x, int y, const QString& scale)
{
    // One arg() for all: a name or scale holding "%2" stays as it was typed.
    return QStringLiteral("%1#%2#%3#%4#%5")
        .arg(name, QString::number(frame), QString::number(x), QString::number(y), scale);
}

bool isValidName(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('#') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

bool applies(const QStringList& list, int row)
{
    return row >= 0 && row < list.size() && !list.at(row).isEmpty();
}

int startRow(const QStringList& list, int prtMStart, bool ephemeris)
{
    int row = prtMStart;
    if (ephemeris) {
        // Row 3 is used only when no entry is named "Ephemeride"; the first such entry wins.
        row = 3;
        for (int i = 0; i < list.size(); ++i) {
            if (field(list.at(i), 1) == QLatin1String("Ephemeride")) {
                row = i;
                break;
            }
        }
    }
    // A row beyond the list, whether prtMStart or row 3, gives 0, and so does an empty list.
    return row >= 0 && row < list.size() ? row : 0;
}

}
