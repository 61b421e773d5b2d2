#include "transits/engine/EclipseSearch.h"

#include "transits/engine/SweEphemeris.h"
#include "transits/engine/TransitsReply.h"

#include <swephexp.h>

#include <cmath>

namespace EclipseSearch {

namespace {

constexpr int kCentralKinds = SE_ECL_TOTAL | SE_ECL_ANNULAR | SE_ECL_ANNULAR_TOTAL;
// Guard against a library search that keeps returning eclipses of another kind.
constexpr int kMaxTries = 10000;

// " d.MM.yyyy" and "hh:mm:ss.s" of a moment, rounded to a tenth of a second.
void dateAndTime(double jd, QString& date, QString& time)
{
    const TransitsReply::CalendarMoment c = TransitsReply::calendarMoment(jd, 864000);
    const long long tenths = c.units;
    date = QString::asprintf("%2d.%02d.%04d", c.day, c.month, c.year);
    time = QString::asprintf(
        "%02lld:%02lld:%02lld.%lld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

// "hh:mm:ss" of a contact, "-" when there is none.
QString contactText(double jd)
{
    if (jd <= 0)
        return QStringLiteral("-");
    QString date;
    QString time;
    dateAndTime(jd, date, time);
    return time.left(8);
}

QString sarosText(const double* attr)
{
    return QString::asprintf("saros %d/%d", int(attr[9]), int(attr[10]));
}

bool wantedSolar(const QString& kind, int type)
{
    if (kind == QLatin1String("central"))
        return (type & SE_ECL_CENTRAL) && (type & kCentralKinds);
    if (kind == QLatin1String("noncentral"))
        return (type & SE_ECL_NONCENTRAL) && (type & kCentralKinds);
    const int flags = solarKinds(kind);
    return flags == 0 || (type & flags);
}

bool wantedLunar(const QString& kind, int type)
{
    const int flags = lunarKinds(kind);
    return flags == 0 || (type & flags);
}

QString lunarLines(const double* tret, int type, int flags)
{
    const double jd = tret[0];
    double attr[20] = {};
    double geopos[3] = {};
    char serr[AS_MAXCH] = {};
    swe_lun_eclipse_how(jd, flags, geopos, attr, serr);
    const char* kind = (type & SE_ECL_TOTAL) ? "total   " : (type & SE_ECL_PARTIAL) ? "partial " : "penumb. ";
    QString date;
    QString time;
    dateAndTime(jd, date, time);
    return QString::fromLatin1(kind) + QStringLiteral("lunar eclipse\t") + date + u'\t' + time + u'\t'
        + QString::asprintf("%.4f/%.4f", attr[0], attr[1]) + u'\t' + sarosText(attr) + u'\t'
        + QString::asprintf("%.6f", jd)
        + u'\n'
        // Penumbral begin, partial begin, total begin and end, partial end, penumbral end.
        + QStringLiteral("  ") + contactText(tret[6]) + u' ' + contactText(tret[2]) + u' ' + contactText(tret[4]) + u' '
        + contactText(tret[5]) + u' ' + contactText(tret[3]) + u' ' + contactText(tret[7]) + u'\n';
}

QString solarLines(const double* tret, int type, int flags)
{
    double geopos[10] = {};
    double attr[20] = {};
    char serr[AS_MAXCH] = {};
    swe_sol_eclipse_where(tret[0], flags, geopos, attr, serr);
    const bool partial = !(type & kCentralKinds);
    const bool nonCentral = !partial && (type & SE_ECL_NONCENTRAL);
    const char* kind = (type & SE_ECL_TOTAL) ? "total   "
        : (type & SE_ECL_ANNULAR)            ? "annular "
        : (type & SE_ECL_ANNULAR_TOTAL)      ? "ann-tot "
                                             : "partial ";
    QString date;
    QString time;
    dateAndTime(tret[0], date, time);
    QString text = QString::fromLatin1(kind) + (nonCentral ? QStringLiteral("non-central ") : QString()) + date + u'\t'
        + time + u'\t' + QString::asprintf("%.4f", attr[8]) + u'\t' + sarosText(attr) + u'\t'
        + QString::asprintf("%.6f", tret[0]) + u'\n';
    // Begin, begin of totality, begin and end of the central line, end of totality, end.
    text += u'\t';
    for (const int i : {2, 4, 6, 7, 5, 3})
        text += contactText(tret[i]) + (i == 3 ? QString() : QStringLiteral(" "));
    text += u'\n';
    // Duration of the total or annular phase where the eclipse is greatest.
    QString duration;
    if (!partial && !nonCentral) {
        double tl[10] = {};
        double attrLoc[20] = {};
        const int local = swe_sol_eclipse_when_loc(tret[0] - 1.0, flags, geopos, tl, attrLoc, 0, serr);
        if (local > 0 && std::fabs(tl[0] - tret[0]) < 0.5 && tl[2] > 0 && tl[3] > tl[2])
            duration = durationText((tl[3] - tl[2]) * 86400.0);
    }
    text += u'\t' + angleText(geopos[0]) + u'\t' + angleText(geopos[1]) + u'\t' + duration + u'\n';
    return text;
}

}

int lunarKinds(const QString& kind)
{
    if (kind == QLatin1String("total"))
        return SE_ECL_TOTAL;
    if (kind == QLatin1String("partial"))
        return SE_ECL_PARTIAL;
    if (kind == QLatin1String("penumbral"))
        return SE_ECL_PENUMBRAL;
    return 0;
}

int solarKinds(const QString& kind)
{
    if (kind == QLatin1String("total"))
        return SE_ECL_TOTAL;
    if (kind == QLatin1String("annular"))
        return SE_ECL_ANNULAR;
    if (kind == QLatin1String("anntot"))
        return SE_ECL_ANNULAR_TOTAL;
    if (kind == QLatin1String("partial"))
        return SE_ECL_PARTIAL;
    // The library finds central or non-central eclipses only together with the
    // kinds that have a central line.
    if (kind == QLatin1String("central"))
        return SE_ECL_CENTRAL | kCentralKinds;
    if (kind == QLatin1String("noncentral"))
        return SE_ECL_NONCENTRAL | kCentralKinds;
    return 0;
}

QString angleText(double degrees)
{
    long long seconds = std::llround(std::fabs(degrees) * 3600.0);
    return QString::asprintf("%s%lld°%02lld'%02lld\"", degrees < 0 && seconds != 0 ? "-" : "", seconds / 3600,
        seconds / 60 % 60, seconds % 60);
}

QString durationText(double seconds)
{
    long long hundredths = std::llround(seconds * 100.0);
    return QString::asprintf("%lld min %lld.%02lld sec", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

ProgramOutput run(const TransitsRequest& req)
{
    ProgramOutput result;
    SweEphemeris eph(req.folder.value_or(QString()), req.method, req.jplFile);
    const int flags = eph.flags();
    const bool lunar = req.kind == TransitsRequest::Kind::LunarEclipses;
    const int kinds = lunar ? lunarKinds(req.eclipseKind) : solarKinds(req.eclipseKind);
    const int backward = req.eclipseBackwards ? 1 : 0;
    double t = TransitsReply::julianDay(*req.start, req.utHours);
    // One position at the start tells whether the data files are there.
    eph.body(1, t);

    QString reply = TransitsReply::wordsLine(req.words);
    int found = 0;
    QString failure;
    for (int tries = 0; found < req.eclipseCount && tries < kMaxTries; ++tries) {
        double tret[10] = {};
        char serr[AS_MAXCH] = {};
        const int type = lunar ? swe_lun_eclipse_when(t, flags, kinds, tret, backward, serr)
                               : swe_sol_eclipse_when_glob(t, flags, kinds, tret, backward, serr);
        if (type <= 0) {
            failure = QString::fromLocal8Bit(serr);
            break;
        }
        t = tret[0] + (backward ? -1.0 : 1.0);
        if (lunar ? !wantedLunar(req.eclipseKind, type) : !wantedSolar(req.eclipseKind, type))
            continue;
        reply += lunar ? lunarLines(tret, type, flags) : solarLines(tret, type, flags);
        ++found;
    }
    result.out = reply.toUtf8();
    const QString warning = eph.fallbackWarning();
    if (!warning.isEmpty())
        result.err += warning.toUtf8() + '\n';
    if (found < req.eclipseCount)
        result.err += (found == 0 ? QStringLiteral("Warnung: Keine Finsternis gefunden. ")
                                  : QStringLiteral("Warnung: Keine weitere Finsternis gefunden. "))
                          .toUtf8()
            + failure.toUtf8() + '\n';
    return result;
}

}
