/*
 * Checks the degree and year typed in the equinox dialog, builds the transits engine's command
 * from a body row, a degree and a year, and reads the moment found from the engine's reply.
 * degree() and year() return normalised text or an empty optional, and their results go unchanged
 * into command(). readReply() passes the date and time strings it finds to
 * EngineMomentText::moment, which decides whether they are usable.
 */
#include "derived/AequinoxChart.h"

#include "core/TextHelpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace AequinoxChart {

QString bodyCode(int row)
{
    if (row >= 0 && row <= 9)
        return QString::number(row);
    switch (row) {
    case 10:
        return QStringLiteral("m");
    case 11:
        return QStringLiteral("t");
    case 12:
        return QStringLiteral("A");
    default:
        return QString();
    }
}

std::optional<QString> degree(const QString& text)
{
    // One to three digits, then optionally "." or "," and any number of decimals: "12", "12," and
    // "12,5" match, "1234" and "-5" do not.
    static const QRegularExpression re(QStringLiteral("^\\d{1,3}(?:[.,]\\d*)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return std::nullopt;
    const double d = TextHelpers::leadingNumber(t);
    // A three-digit match such as "360" or "999" passes the pattern and is turned away here.
    if (d < 0.0 || d >= 360.0)
        return std::nullopt;
    // The trimmed text itself is returned, not the number, so a comma such as "12,5" reaches the
    // command as typed.
    return t;
}

std::optional<QString> year(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^([+-]?\\d{1,5})(?:\\s*jul)?$"), QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // "0", "+0" and "-000" all give 0, which is no year.
    const int y = m.captured(1).toInt();
    if (y == 0)
        return std::nullopt;
    // Re-formatting drops a "+" sign, leading zeros and the "jul" word: "+0150 jul" gives "150".
    return QString::number(y);
}

QString yearOfDate(const QString& date)
{
    // Field 2 of the dot split is the year and whatever follows it: "12.05.1500 jul" gives "1500
    // jul", and leadingInt keeps 1500.
    const QString part = date.section(QLatin1Char('.'), 2, 2);
    return QString::number(TextHelpers::leadingInt(part));
}

QString command(int body, const QString& degree, const QString& year)
{
    return QStringLiteral("  -loc ") + QStringLiteral("  -p") + bodyCode(body) + QStringLiteral(" ")
        + QStringLiteral("  -lon") + degree + QStringLiteral(" ") + QStringLiteral("  -b01.01.") + year
        + QStringLiteral(" ") + QStringLiteral(" -ut0 ") + QStringLiteral("  -N1  -fdtp");
}

std::optional<EngineMoment> readReply(const QString& reply)
{
    const QStringList lines = reply.split(QLatin1Char('\n'));
    if (lines.size() < 7)
        return std::nullopt;
    const QString& line = lines[6];
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    // The words after the first comma, split at blanks with empty ones dropped; the first of them
    // is the time.
    const QStringList words = line.mid(comma + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    return EngineMomentText::moment(line.left(comma), words[0]);
}

}
