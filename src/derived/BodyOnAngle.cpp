#include "derived/BodyOnAngle.h"

#include "core/Calendar.h"
#include "core/TextHelpers.h"

#include <QStringList>

#include <cmath>

namespace BodyOnAngle {

QString angleName(int angle)
{
    static const char* const names[] = {"AC", "MC", "DC", "IC"};
    return angle >= 0 && angle <= 3 ? QString::fromLatin1(names[angle]) : QString();
}

QString engineNumber(double degrees)
{
    QString s = QString::number(degrees, 'f', 7);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

std::optional<QString> engineDate(const QString& date, bool julian)
{
    const DateFields f = Module1::parseDateText(date);
    if (f.year == 0 || f.month < 1 || f.month > 12 || f.day < 1
        || f.day > Module1::DaysOfMonth(f.month, f.year, julian))
        return std::nullopt;
    QString text = date.trimmed().section(QLatin1Char(' '), 0, 0);
    if (text.endsWith(QLatin1String("jul"), Qt::CaseInsensitive))
        text.chop(3);
    // Without the word the engine reads a date up to 4.10.1582 as Julian and a
    // later one as Gregorian; with it, Julian on either side of the reform.
    if (julian)
        text += QStringLiteral("jul");
    return text;
}

QString command(int body, int angle, const QString& date, double longitude, double latitude)
{
    const QString place = engineNumber(longitude) + QLatin1Char(',') + engineNumber(latitude);
    if (angle == AC || angle == DC)
        return QStringLiteral(" -rise -p%1 -b%2 -geopos%3,0 -n2  -g,   -head -disccenter -norefrac")
            .arg(body)
            .arg(date, place);
    // One line holds the day's upper and lower transit; when the lower one
    // comes first the line has no upper one, so two lines are asked for.
    return QStringLiteral(" -metr -p%1 -b%2 -geopos%3,0 -n2 -g,   -head").arg(body).arg(date, place);
}

std::optional<EngineMoment> readReply(const QString& reply, int angle)
{
    static const char* const labels[] = {"rise", "mtransit", "set", "itransit"};
    if (angle < 0 || angle > 3)
        return std::nullopt;
    const QString label = QString::fromLatin1(labels[angle]);
    const QStringList lines = reply.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char(','));
        for (QString& f : fields)
            f = f.trimmed();
        const qsizetype at = fields.indexOf(label);
        if (at < 0 || at + 2 >= fields.size())
            continue;
        const QString& date = fields[at + 1];
        if (date.isEmpty() || date == QLatin1String("-"))
            continue;
        if (const auto m = EngineMomentText::moment(date, fields[at + 2]))
            return m;
    }
    return std::nullopt;
}

}
