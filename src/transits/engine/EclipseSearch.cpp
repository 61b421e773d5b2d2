/*
 * Searches eclipses one after another with the Swiss Ephemeris and writes each one as text lines
 * of the transits reply. run sets up an EngineEphemeris for the request and turns the kind word
 * into library kind flags. It then calls the library's global search from a start moment that
 * moves past each hit. Every hit is filtered again by kind and formatted by lunarLines or
 * solarLines, which ask the library for magnitudes, contacts and the place of greatest eclipse.
 * The lines go to the output; warnings about fallback data or too few eclipses go to the error
 * text.
 */
#include "transits/engine/EclipseSearch.h"

#include "transits/engine/SweEphemeris.h"
#include "transits/engine/TransitsReply.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace EclipseSearch {

namespace {

// The solar kinds with a central phase. An eclipse with none of these bits is written as partial
// and gets no duration.
constexpr int kCentralKinds = SE_ECL_TOTAL | SE_ECL_ANNULAR | SE_ECL_ANNULAR_TOTAL;
// Guard against a library search that keeps returning eclipses of another kind.
constexpr int kMaxTries = 10000;

// Integers in a printf form (no locale-dependent conversions).
template <class... Args> std::string print(const char* format, Args... args)
{
    // snprintf returns the length it wanted to write. The clamp to 0..95 cuts a too-long result to
    // what fits, and turns an encoding error into an empty string.
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, size_t(std::clamp(n, 0, int(sizeof buffer) - 1)));
}

// " d.MM.yyyy" and "hh:mm:ss.s" of a moment, rounded to a tenth of a second.
void dateAndTime(double jd, std::string& date, std::string& time)
{
    // 864000 units per day are tenths of a second (86400 × 10), so the moment is rounded once as a
    // whole.
    const TransitsReply::CalendarMoment c = TransitsReply::calendarMoment(jd, 864000);
    const long long tenths = c.units;
    date = print("%2d.%02d.%04d", c.day, c.month, c.year);
    // Example: 451234 tenths give 12 h, then 752 % 60 = 32 min, then 45123 % 60 = 3 s and 4
    // tenths, written "12:32:03.4".
    time = print("%02lld:%02lld:%02lld.%lld", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

// "hh:mm:ss" of a contact, "-" when there is none.
std::string contactText(double jd)
{
    // A contact time of zero or less is taken as a contact that does not happen.
    if (jd <= 0)
        return "-";
    std::string date;
    std::string time;
    dateAndTime(jd, date, time);
    // Drops the tenths: "12:32:03.4" becomes "12:32:03".
    return time.substr(0, 8);
}

std::string sarosText(const double* attr)
{
    // The fractions are cut off, not rounded.
    return print("saros %d/%d", int(attr[9]), int(attr[10]));
}

bool wantedSolar(const std::string& kind, int type)
{
    // Central and non-central searches ask the library for all central kinds at once, so each hit
    // is checked again here. It must carry both the central (or non-central) bit and a central
    // kind.
    if (kind == "central")
        return (type & SE_ECL_CENTRAL) && (type & kCentralKinds);
    if (kind == "noncentral")
        return (type & SE_ECL_NONCENTRAL) && (type & kCentralKinds);
    // An empty or unknown word gives 0, which accepts every eclipse. Otherwise any shared kind bit
    // is enough.
    const int flags = solarKinds(kind);
    return flags == 0 || (type & flags);
}

bool wantedLunar(const std::string& kind, int type)
{
    const int flags = lunarKinds(kind);
    return flags == 0 || (type & flags);
}

std::string lunarLines(const double* tret, int type, int flags)
{
    const double jd = tret[0];
    double attr[20] = {};
    double geopos[3] = {};
    char serr[AS_MAXCH] = {};
    // Called at the moment of greatest eclipse for the magnitudes. attr starts zeroed, so any
    // value the call does not fill is written as 0.
    swe_lun_eclipse_how(jd, flags, geopos, attr, serr);
    // Labels are padded to eight characters. An eclipse that is neither total nor partial is
    // written as penumbral.
    const char* kind = (type & SE_ECL_TOTAL) ? "total   " : (type & SE_ECL_PARTIAL) ? "partial " : "penumb. ";
    std::string date;
    std::string time;
    dateAndTime(jd, date, time);
    return std::string(kind) + "lunar eclipse\t" + date + '\t' + time + '\t' + TransitsReply::fixed(attr[0], 4) + '/'
        + TransitsReply::fixed(attr[1], 4) + '\t' + sarosText(attr) + '\t' + TransitsReply::fixed(jd, 6)
        + '\n'
        // Penumbral begin, partial begin, total begin and end, partial end, penumbral end.
        + "  " + contactText(tret[6]) + ' ' + contactText(tret[2]) + ' ' + contactText(tret[4]) + ' '
        + contactText(tret[5]) + ' ' + contactText(tret[3]) + ' ' + contactText(tret[7]) + '\n';
}

std::string solarLines(const double* tret, int type, int flags)
{
    double geopos[10] = {};
    double attr[20] = {};
    char serr[AS_MAXCH] = {};
    // Fills geopos with the longitude and latitude of the greatest eclipse. These are written in
    // the third line and also serve as the place for the local duration search.
    swe_sol_eclipse_where(tret[0], flags, geopos, attr, serr);
    // An eclipse without a central kind counts as partial whatever other bits it has; non-central
    // is only considered for central kinds.
    const bool partial = !(type & kCentralKinds);
    const bool nonCentral = !partial && (type & SE_ECL_NONCENTRAL);
    const char* kind = (type & SE_ECL_TOTAL) ? "total   "
        : (type & SE_ECL_ANNULAR)            ? "annular "
        : (type & SE_ECL_ANNULAR_TOTAL)      ? "ann-tot "
                                             : "partial ";
    std::string date;
    std::string time;
    dateAndTime(tret[0], date, time);
    std::string text = std::string(kind) + (nonCentral ? "non-central " : "") + date + '\t' + time + '\t'
        + TransitsReply::fixed(attr[8], 4) + '\t' + sarosText(attr) + '\t' + TransitsReply::fixed(tret[0], 6) + '\n';
    // Begin, begin of totality, begin and end of the central line, end of totality, end.
    text += '\t';
    // The contacts are separated by blanks, with no blank after the last one (index 3).
    for (const int i : {2, 4, 6, 7, 5, 3})
        text += contactText(tret[i]) + (i == 3 ? "" : " ");
    text += '\n';
    // Duration of the total or annular phase where the eclipse is greatest.
    std::string length;
    if (!partial && !nonCentral) {
        double tl[10] = {};
        double attrLoc[20] = {};
        // Searches the local eclipse at the greatest-eclipse place, starting a day before the
        // global maximum. The result counts only if it is the same eclipse (within half a day) and
        // has second and third contacts in order. For example, 0.0031 days is 267.84 seconds.
        const int local = swe_sol_eclipse_when_loc(tret[0] - 1.0, flags, geopos, tl, attrLoc, 0, serr);
        if (local > 0 && std::fabs(tl[0] - tret[0]) < 0.5 && tl[2] > 0 && tl[3] > tl[2])
            length = duration((tl[3] - tl[2]) * 86400.0);
    }
    text += '\t' + angle(geopos[0]) + '\t' + angle(geopos[1]) + '\t' + length + '\n';
    return text;
}

}

int lunarKinds(const std::string& kind)
{
    // Unknown words give 0, and wantedLunar then accepts every eclipse.
    if (kind == "total")
        return SE_ECL_TOTAL;
    if (kind == "partial")
        return SE_ECL_PARTIAL;
    if (kind == "penumbral")
        return SE_ECL_PENUMBRAL;
    return 0;
}

int solarKinds(const std::string& kind)
{
    if (kind == "total")
        return SE_ECL_TOTAL;
    if (kind == "annular")
        return SE_ECL_ANNULAR;
    if (kind == "anntot")
        return SE_ECL_ANNULAR_TOTAL;
    if (kind == "partial")
        return SE_ECL_PARTIAL;
    // The library finds central or non-central eclipses only together with the
    // kinds that have a central line.
    if (kind == "central")
        return SE_ECL_CENTRAL | kCentralKinds;
    if (kind == "noncentral")
        return SE_ECL_NONCENTRAL | kCentralKinds;
    return 0;
}

std::string angle(double degrees)
{
    // Rounded to whole arc seconds before the split. The minus is dropped when the value rounds to
    // zero, so -0.0001 gives 0°00'00". Example: -137.666 degrees is 495598 seconds, written
    // -137°39'58".
    long long seconds = std::llround(std::fabs(degrees) * 3600.0);
    return print("%s%lld°%02lld'%02lld\"", degrees < 0 && seconds != 0 ? "-" : "", seconds / 3600, seconds / 60 % 60,
        seconds % 60);
}

std::string duration(double seconds)
{
    // Rounded to hundredths first: 267.84 seconds give 26784, then 4 min, 267 % 60 = 27 and 84,
    // written "4 min 27.84 sec".
    long long hundredths = std::llround(seconds * 100.0);
    return print("%lld min %lld.%02lld sec", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

ProgramResult run(const TransitsRequest& req)
{
    ProgramResult result;
    // An absent folder is passed as empty, which the constructor turns into the library's own
    // search path.
    EngineEphemeris eph(req.folder.value_or(std::string()), req.method, req.jplFile);
    const int flags = eph.flags();
    const bool lunar = req.kind == TransitsRequest::Kind::LunarEclipses;
    const int kinds = lunar ? lunarKinds(req.eclipseKind) : solarKinds(req.eclipseKind);
    // The library takes the search direction as an integer flag; 1 means backwards.
    const int backward = req.eclipseBackwards ? 1 : 0;
    // req.start is dereferenced without a check, so it must be set.
    double t = TransitsReply::julianDay(*req.start, req.utHours);
    // One position at the start tells whether the data files are there.
    eph.body(1, t);

    std::string reply = TransitsReply::wordsLine(req.words);
    int found = 0;
    std::string failure;
    // The loop ends after eclipseCount hits, after kMaxTries library calls, or when the library
    // finds nothing more.
    for (int tries = 0; found < req.eclipseCount && tries < kMaxTries; ++tries) {
        double tret[10] = {};
        char serr[AS_MAXCH] = {};
        const int type = lunar ? swe_lun_eclipse_when(t, flags, kinds, tret, backward, serr)
                               : swe_sol_eclipse_when_glob(t, flags, kinds, tret, backward, serr);
        if (type <= 0) {
            failure = serr;
            break;
        }
        // The next search starts one day past the greatest eclipse, in the search direction, so
        // the same eclipse is not found again. This happens before the kind filter, so an eclipse
        // that is skipped is moved past as well.
        t = tret[0] + (backward ? -1.0 : 1.0);
        if (lunar ? !wantedLunar(req.eclipseKind, type) : !wantedSolar(req.eclipseKind, type))
            continue;
        reply += lunar ? lunarLines(tret, type, flags) : solarLines(tret, type, flags);
        ++found;
    }
    result.out = std::move(reply);
    const std::string warning = eph.fallbackWarning();
    if (!warning.empty())
        result.err += warning + '\n';
    // Too few hits add a warning carrying the library's error text. That text is empty when the
    // loop ended by its try limit.
    if (found < req.eclipseCount)
        result.err
            += (found == 0 ? "Warnung: Keine Finsternis gefunden. " : "Warnung: Keine weitere Finsternis gefunden. ")
            + failure + '\n';
    return result;
}

}
