/*
 * Converts between numbers and the texts of times, angles, zodiac positions and coordinates.
 * Parsing splits the text at a separator and sums its sexagesimal fields. Writing rounds once to
 * the last unit shown and carries upward, so a text never shows 60 seconds or 60 minutes. Sign
 * names come from the shared tkzt table in m1(), with built-in abbreviations where it lacks an
 * entry.
 */
#include "core/Conversions.h"

#include "core/Angles.h"
#include "core/ChartState.h"
#include "core/TextHelpers.h"

#include <QStringList>

#include <cmath>

namespace Module1 {

using TextHelpers::formatNumber;
using TextHelpers::leadingNumber;

// first + second / 60 + third / 3600 of the first three fields split at sep.
static double sexagesimal(QStringView text, QChar sep)
{
    const auto parts = text.split(sep);
    double v = 0.0;
    double div = 1.0;
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
        // Each part adds its leading number scaled by 1, 1/60 and 1/3600, so "12:30:36" gives 12 +
        // 0.5 + 0.01 = 12.51; parts after the third are ignored.
        v += leadingNumber(parts[i]) / div;
        div *= 60.0;
    }
    return v;
}

double TimeStrToReal(QStringView text)
{
    return sexagesimal(text, u':');
}

double GradStrToReal(QStringView text)
{
    return sexagesimal(text, u'.');
}

QString RealToTime(double x)
{
    if (!std::isfinite(x))
        x = 0.0;
    // Only one day is added, so -25 stays negative.
    if (x < 0)
        x += 24.0;
    double h = std::floor(x);
    const double mf = (x - h) * 60.0;
    int m = int(std::trunc(mf));
    int s = int(std::round((mf - m) * 60.0));
    // Carry after rounding: 0.999999 h gives 59 minutes and 60 seconds, which becomes "01:00:00".
    if (s == 60) {
        s = 0;
        ++m;
        if (m == 60) {
            m = 0;
            h += 1.0;
        }
    }
    return formatNumber(h, u"00") + QLatin1Char(':') + formatNumber(m, u"00") + QLatin1Char(':')
        + formatNumber(s, u"00");
}

static QString signAbbreviation(int sign)
{
    static const char16_t* const fallback[]
        = {u"", u"Wid", u"Sti", u"Zwi", u"Kre", u"Löw", u"Jun", u"Waa", u"Sko", u"Sch", u"Ste", u"Was", u"Fis"};
    // Sign 0..11 maps to index 1..12, so tkzt index 0 and the fallback's first entry are unused; a
    // missing or empty tkzt entry falls back to the built-in abbreviation.
    const int index = sign + 1;
    if (index < 1 || index > 12)
        return QString();
    const QStringList& tkzt = m1().tables.tkzt;
    if (index < tkzt.size() && !tkzt[index].isEmpty())
        return tkzt[index];
    return QString::fromUtf16(fallback[index]);
}

QString degreeInSignText(double longitude, QStringView pattern)
{
    if (!std::isfinite(longitude))
        return QString();
    // Rounding to tenths happens before the split: 29.96 gives 300 tenths, and 300 % 300 is degree
    // 0.0 of the next sign; 359.96 gives 3600 tenths, which % 3600 wraps to 0.
    const qint64 tenths = std::llround(Java::fmod360(longitude) * 10.0) % 3600;
    return formatNumber(double(tenths % 300) / 10.0, pattern);
}

QString RealToGradTK(double longitude, int mode)
{
    if (!std::isfinite(longitude))
        return QString();
    double x = Java::fmod360(longitude);
    if (x >= 360.0)
        x = 0.0;
    // Mode 8 takes its sign from the same tenth rounding as degreeInSignText, so the degree and
    // the sign carry together.
    const QString degMark = QStringLiteral("º");

    // The position is rounded once, to the last unit shown, and carried from
    // there: 59.5 seconds are the next minute, 29º59'59.5" the next sign.
    if (mode == 8)
        return degreeInSignText(x, u"00.0") + degMark + QStringLiteral("  ")
            + signAbbreviation(int(std::llround(x * 10.0) % 3600 / 300));
    qint64 unitsPerSecond = 0;
    switch (mode) {
    case 0:
    case 5:
        unitsPerSecond = 1;
        break;
    case 3:
    case 4:
        unitsPerSecond = 10;
        break;
    default:
        return QString();
    }
    const qint64 unitsPerDegree = 3600 * unitsPerSecond;
    // In mode 0, 29.99999 gives 107999.96 seconds, which rounds to 108000; that is 30º00'00",
    // written as 00º00'00" of sign 1.
    qint64 units = std::llround(x * double(unitsPerDegree));
    // Sidereal time (mode 4) is a time of day, a longitude goes round the circle.
    units %= (mode == 4 && x < 24.0 ? 24 : 360) * unitsPerDegree;
    // The units are already wrapped at this point; a mode-4 value of 24 or more is wrapped at 360
    // like a longitude.
    const qint64 whole = units / unitsPerDegree;
    const qint64 min = units % unitsPerDegree / (60 * unitsPerSecond);
    const qint64 sec = units % (60 * unitsPerSecond);
    const QString minutes = formatNumber(double(min), u"00");
    if (mode == 4)
        return formatNumber(double(whole), u"00") + QLatin1Char('h') + minutes + QLatin1Char('m')
            + formatNumber(double(sec) / 10.0, u"00.0") + QLatin1Char('s');
    const QString seconds = mode == 3 ? formatNumber(double(sec) / 10.0, u"00.0") : formatNumber(double(sec), u"00");
    const QString text
        = formatNumber(double(whole % 30), u"00") + degMark + minutes + QLatin1Char('\'') + seconds + QLatin1Char('"');
    if (mode == 5)
        return text;
    return text + QLatin1Char(' ') + signAbbreviation(int(whole / 30));
}

QString RealToGeo(double x, QStringView kind)
{
    const bool lat = kind == u"B";
    const bool lon = kind == u"L";
    if ((!lat && !lon) || !std::isfinite(x))
        return QString();
    const double mag = std::fabs(x);
    double deg = std::floor(mag);
    const double fs = (mag - deg) * 3600.0;
    int min = int(std::trunc(fs / 60.0));
    // Seconds round and carry into the minutes and degrees as in RealToTime; the sign is set aside
    // and only picks the letter.
    int sec = int(std::round((fs / 60.0 - min) * 60.0));
    if (sec == 60) {
        sec = 0;
        ++min;
        if (min == 60) {
            min = 0;
            deg += 1.0;
        }
    }
    const QString body = formatNumber(deg, lat ? u"00" : u"000") + QLatin1Char('.') + formatNumber(min, u"00")
        + QLatin1Char('.') + formatNumber(sec, u"00");
    // Zero and positive values get N or O.
    if (lat)
        return body + (x < 0 ? QStringLiteral(" S") : QStringLiteral(" N"));
    return body + (x < 0 ? QStringLiteral(" W") : QStringLiteral(" O"));
}

double GeoToReal(QStringView text)
{
    const double v = GradStrToReal(text);
    const QStringView t = text.trimmed();
    if (!t.isEmpty()) {
        // Trailing blanks are trimmed first; GradStrToReal itself ignores the letter, since each
        // part yields only its leading number.
        const QChar last = t.back().toUpper();
        if (last == u'S' || last == u'W')
            return -v;
    }
    return v;
}

}
