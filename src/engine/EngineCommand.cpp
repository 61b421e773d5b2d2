/*
 * Builds the engines' argument text and splits it into an argument list. A caller's option line
 * has its " jul" joined to the date, then gets the engine prefix and path option in front and the
 * ephemeris option at the end. splitArguments then breaks it into words, and shellEscape writes
 * paths so that this split keeps each one whole. prepareSweCmd and engineMoment supply the moment,
 * place and house-system options.
 */
#include "engine/EngineCommand.h"

#include "core/Calendar.h"
#include "core/Conversions.h"

#include <cmath>

namespace EngineCommand {

// The quote state decides how each character is taken. inWord marks a begun word even while it is
// empty, so '' or "" gives one empty word.
QStringList splitArguments(const QString& text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    enum class Quote { None, Single, Double } quote = Quote::None;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote == Quote::Single) {
            if (c == u'\'')
                quote = Quote::None;
            else
                word += c;
            continue;
        }
        if (quote == Quote::Double) {
            if (c == u'"') {
                quote = Quote::None;
            } else if (c == u'\\' && i + 1 < text.size()
                && (text.at(i + 1) == u'"' || text.at(i + 1) == u'\\' || text.at(i + 1) == u'$'
                    || text.at(i + 1) == u'`')) {
                // Inside double quotes a backslash is dropped only before a double quote,
                // backslash, dollar or backquote; before any other character it stays.
                word += text.at(++i);
            } else {
                word += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c == u'\\') {
            if (i + 1 < text.size())
                word += text.at(++i);
        } else if (c == u'\'') {
            quote = Quote::Single;
        } else if (c == u'"') {
            quote = Quote::Double;
        } else {
            word += c;
        }
    }
    // A word still inside an unclosed quote is kept; it runs to the end of the text.
    if (inWord)
        words.append(word);
    return words;
}

QString shellEscape(const QString& path)
{
    static const QString kPlain = QStringLiteral("/._-+,:=@%");
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (!(c.isLetterOrNumber() || kPlain.contains(c)))
            out += u'\\';
        out += c;
    }
    return out;
}

QString joinJul(const QString& arguments)
{
    // Only the first " jul" is joined: "-b01.03.1500 jul -ut12" becomes "-b01.03.1500jul -ut12".
    const qsizetype pos = arguments.indexOf(QLatin1String(" jul"));
    if (pos < 0)
        return arguments;
    return arguments.left(pos) + QLatin1String("jul") + arguments.mid(pos + 4);
}

QString SetEphPath(const QString& arguments, int choice, const QString& pfad, const QString& pfadEphe)
{
    // DE406 and DE431 both point -edir at the DE431 subfolder, and DE422 at the ephe folder
    // itself. The path follows -edir with no blank between them.
    QString path;
    switch (choice) {
    case kMoshier:
        path = QStringLiteral(" -emos ");
        break;
    case kDE406:
    case kDE431:
        path = QStringLiteral(" -edir") + shellEscape(pfadEphe + QStringLiteral("/DE431/"));
        break;
    case kDE422:
        path = QStringLiteral(" -edir") + shellEscape(pfadEphe);
        break;
    default:
        break;
    }
    return pfad + path + arguments;
}

QString SetEphCmd(const QString& arguments, int choice)
{
    switch (choice) {
    case kMoshier:
        return arguments + QStringLiteral(" -emos ");
    case kDE406:
        return arguments + QStringLiteral(" -eswe ");
    case kDE422:
        return arguments + QStringLiteral(" -ejplde422.eph ");
    default:
        return arguments;
    }
}

namespace {

// Decimal text with a point and no exponent, as the engine reads it.
QString decimalText(double value)
{
    // Trailing zeros and a bare point are cut: 13.4 gives "13.4", 52.0 gives "52", and a tiny
    // negative that rounds to "-0" gives "0".
    QString s = QString::number(value, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QChar lastLetter(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QChar() : t.back();
}

}

QString prepareSweCmd(const QString& date, const QString& ut, const QString& longitude, const QString& latitude)
{
    // The sign comes only from the last letter: W negates the longitude, S the latitude.
    QString lon = decimalText(Module1::GradStrToReal(longitude));
    if (lastLetter(longitude) == u'W')
        lon.prepend(u'-');
    QString lat = decimalText(Module1::GradStrToReal(latitude));
    if (lastLetter(latitude) == u'S')
        lat.prepend(u'-');
    const QString system = usesPorphyry(latitude) ? QStringLiteral(",O") : QStringLiteral(",P");
    return QStringLiteral(" -b") + date + QStringLiteral(" -ut") + ut + QStringLiteral(" -house") + lon + u',' + lat
        + system + QStringLiteral(" -g, -head -fls -roundsec");
}

std::optional<EngineMoment> engineMoment(double jd)
{
    if (!std::isfinite(jd) || std::fabs(jd) > Module1::kMaxJulianDay)
        return std::nullopt;
    // Ten-thousandths of a second since the day's 0h UT; rounding may reach the next day.
    constexpr qint64 kTicksPerDay = 864000000;
    // Julian days begin at noon: jd 2451545.0 gives dayStart 2451544.5 and 432000000 ticks, that
    // is 12:00:00.
    double dayStart = std::floor(jd + 0.5) - 0.5;
    qint64 ticks = std::llround((jd - dayStart) * double(kTicksPerDay));
    // A moment within half a tick of midnight rounds to a full day and moves to 00:00:00 of the
    // next date.
    if (ticks >= kTicksPerDay) {
        ticks -= kTicksPerDay;
        dayStart += 1.0;
    }
    const std::optional<JdDate> day = Module1::jdToDate(dayStart);
    if (!day)
        return std::nullopt;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const qint64 seconds = ticks / 10000;
    QString time = two(seconds / 3600) + u':' + two(seconds / 60 % 60) + u':' + two(seconds % 60);
    // Trailing zeros of the four digits are cut: 4667 gives ".4667", 5000 gives ".5".
    if (const qint64 fraction = ticks % 10000) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        time += u'.' + digits;
    }
    return EngineMoment {Module1::formatDate(day->day, day->month, day->year), time};
}

bool usesPorphyry(const QString& latitude)
{
    return std::fabs(Module1::GradStrToReal(latitude)) >= 66.59;
}

QString HsSysSelect(const QString& latitude)
{
    return usesPorphyry(latitude) ? QStringLiteral("Porphyrius") : QStringLiteral("Placidus");
}

QString setCalcMannorStr(const QString& option)
{
    return option == QLatin1String(" -i2048") ? QStringLiteral("äquatorial") : QString();
}

}
