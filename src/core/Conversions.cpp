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
    if (x < 0)
        x += 24.0;
    double h = std::floor(x);
    const double mf = (x - h) * 60.0;
    int m = int(std::trunc(mf));
    int s = int(std::round((mf - m) * 60.0));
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
    const int index = sign + 1;
    if (index < 1 || index > 12)
        return QString();
    const QStringList& tkzt = m1().tables.tkzt;
    if (index < tkzt.size() && !tkzt[index].isEmpty())
        return tkzt[index];
    return QString::fromUtf16(fallback[index]);
}

QString RealToGradTK(double longitude, int mode)
{
    if (!std::isfinite(longitude))
        return QString();
    double x = Java::fmod360(longitude);
    if (x >= 360.0)
        x = 0.0;
    const int sign = int(std::trunc(x)) / 30;
    const int deg = int(std::trunc(x - sign * 30));
    const double fs = (x - std::floor(x)) * 3600.0;
    const int min = int(std::trunc(fs / 60.0));
    const double sec = (fs / 60.0 - min) * 60.0;
    const QString abbr = signAbbreviation(sign);
    const QString degMark = QStringLiteral("º");

    switch (mode) {
    case 0:
        return formatNumber(deg, u"00") + degMark + formatNumber(min, u"00") + QLatin1Char('\'')
            + formatNumber(sec, u"00") + QLatin1Char('"') + QLatin1Char(' ') + abbr;
    case 3:
        return formatNumber(deg, u"00") + degMark + formatNumber(min, u"00") + QLatin1Char('\'')
            + formatNumber(sec, u"00.0") + QLatin1Char('"') + QLatin1Char(' ') + abbr;
    case 4:
        return formatNumber(std::floor(x), u"00") + QLatin1Char('h') + formatNumber(min, u"00") + QLatin1Char('m')
            + formatNumber(sec, u"00.0") + QLatin1Char('s');
    case 5:
        return formatNumber(deg, u"00") + degMark + formatNumber(min, u"00") + QLatin1Char('\'')
            + formatNumber(sec, u"00") + QLatin1Char('"');
    case 8:
        return formatNumber(Java::fmod(x, 30.0), u"00.0") + degMark + QStringLiteral("  ") + abbr;
    default:
        return QString();
    }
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
    if (lat)
        return body + (x < 0 ? QStringLiteral(" S") : QStringLiteral(" N"));
    return body + (x < 0 ? QStringLiteral(" W") : QStringLiteral(" O"));
}

double GeoToReal(QStringView text)
{
    const double v = GradStrToReal(text);
    const QStringView t = text.trimmed();
    if (!t.isEmpty()) {
        const QChar last = t.back().toUpper();
        if (last == u'S' || last == u'W')
            return -v;
    }
    return v;
}

}
