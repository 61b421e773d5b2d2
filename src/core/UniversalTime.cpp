/*
 * Turns a chart's local date, time, zone and summer-time fields into Universal Time and a Julian
 * day, and turns a named time zone at a local moment into the zone text a chart stores.
 * computeUniversalTime() is the core that touches no shared state; Calc_UT() and Calc_UTDate()
 * feed it from the chart state returned by m1() and write the results back there. queryZone() asks
 * Qt's time-zone database for the offset at a wall-clock reading, and zoneText() maps that answer
 * to a chart text, falling back to local mean or apparent time before a country's standard time.
 * Get_ZZName() uses the lookup installed through setLmtBisLookup() and reports failures through
 * MessageSink.
 */
#include "core/UniversalTime.h"

#include "core/Angles.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/FieldChecks.h"
#include "core/LocalTime.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace Module1 {

using TextHelpers::formatNumber;
using TextHelpers::leadingNumber;
using TextHelpers::sameText;

namespace {

// Case-insensitive, so "utc" matches "UTC".
bool isWordOf(QStringView w, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* x : words)
        if (sameText(w, QStringView(x)))
            return true;
    return false;
}

QStringList words(const QString& text)
{
    // Runs of blanks yield no empty words: "MEZ  -1" gives "MEZ" and "-1".
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The Julian day rounded to whole seconds, so that splitting it into date and
// time never shows "24:00:00".
double roundToSecond(double jd)
{
    // The +0.5 measures seconds from civil midnight, so a moment 0.4 s before midnight rounds to
    // 00:00:00 of the next day instead of appearing as 24:00:00.
    return std::round((jd + 0.5) * 86400.0) / 86400.0 - 0.5;
}

bool isZoneHours(double hours)
{
    // The sign is ignored and the bound is inclusive.
    return std::fabs(hours) <= kMaxZoneHours;
}

LmtBisLookup& installedLookup()
{
    static LmtBisLookup lookup;
    return lookup;
}

const QString kBadDate = QStringLiteral("Fehlerhaftes Datum: ein Jahr 0 gibt es nicht.");

}

UTResult computeUniversalTime(const UTInput& in)
{
    UTResult r;
    const DateFields date = parseDateText(in.date);
    if (date.year == 0) {
        r.error = kBadDate;
        return r;
    }
    // In this mode only the reform date chooses the calendar; a Julian mark in the date and the
    // Julian flag are ignored.
    if (in.gregorianOnly)
        r.julian = isBeforeReform(date.day, date.month, date.year);
    else
        r.julian = date.julMark || in.julianFlag || isBeforeReform(date.day, date.month, date.year);

    const QStringList zoneWords = words(in.zone);
    const QString w = zoneWords.value(0);
    r.zone = in.zone;
    r.summer = in.summer;
    const double localHours = TimeStrToReal(in.time);

    // Any number after these words is discarded; the zone is rewritten as the word plus " 0", with
    // no summer time.
    if (isWordOf(w, {u"UT", u"UTC", u"GMT", u"WET", u"WEZ"})) {
        r.zone = w + QStringLiteral(" 0");
        r.summer = QStringLiteral("0");
        r.offset = 0.0;
    } else if (isWordOf(w, {u"LMT", u"MOZ", u"WMT", u"LAT", u"WOZ"})) {
        r.summer = QStringLiteral("0");
        r.offset = moz(in.longitude);
        if (isWordOf(w, {u"LAT", u"WOZ"})) {
            // Equation of time at the local moment read as UT, as the engine run does.
            const double jdLocal = Mjdate1(date.day, date.month, date.year, r.julian, localHours);
            if (const auto e = equationOfTimeHours(jdLocal))
                r.offset += -*e;
        }
        // Within 12 hours for every longitude of the globe.
        if (!isZoneHours(r.offset)) {
            r.error = FieldMessages::range();
            return r;
        }
        r.zone = w + QLatin1Char(' ') + localZoneHours(r.offset);
    } else {
        // The zone number is the second word, so "MEZ -1" gives -1 and a missing word gives 0. The
        // summer field loses its sign and is subtracted: 14:00 with zone -1 and summer 1 gives an
        // offset of -2, which is 12:00 UT.
        const double zoneHours = leadingNumber(zoneWords.value(1));
        const double summerHours = std::fabs(leadingNumber(in.summer));
        if (!isZoneHours(zoneHours) || !isZoneHours(summerHours)) {
            r.error = FieldMessages::range();
            return r;
        }
        r.offset = zoneHours - summerHours;
    }
    // The hours go in unwrapped (00:30 with an offset of -2 is -1.5), and the UT date is read back
    // from the Julian day rather than from the local date.
    r.jd = Mjdate1(date.day, date.month, date.year, r.julian, localHours + r.offset);
    const std::optional<JdDate> ut = jdToDate(roundToSecond(r.jd), r.julian);
    // The local date at 0 h supplies the calendar day to compare with.
    const std::optional<JdDate> localDay = jdToDate(Mjdate1(date.day, date.month, date.year, r.julian, 0.0), r.julian);
    if (!ut || !localDay) {
        r.error = FieldMessages::range();
        return r;
    }
    r.utParts = *ut;
    r.utTime = RealToTime(r.utParts.hour);

    const JdDate& local = *localDay;
    // utDate stays empty when UT falls on the local day; only a changed day is written.
    if (local.day != r.utParts.day || local.month != r.utParts.month || local.year != r.utParts.year) {
        // Written in the chart's calendar; a Julian date after the reform keeps
        // its mark so that it is read back in the same calendar.
        const bool mark = r.julian && (date.julMark || !isBeforeReform(r.utParts.day, r.utParts.month, r.utParts.year));
        r.utDate = formatDate(r.utParts.day, r.utParts.month, r.utParts.year, mark);
    }
    r.ok = true;
    return r;
}

QString julianDayText(double jd)
{
    // At least one decimal and up to eight, with the German comma: 2451545.0 gives "2451545,0".
    return formatNumber(jd, u"########.0#######");
}

std::optional<QString> Calc_UT(const QString& date, QString* error)
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    UTInput in;
    in.date = date;
    in.time = e[EingField::GebZeit];
    in.latitude = e[EingField::OrtBreite];
    in.longitude = e[EingField::OrtLaenge];
    in.zone = e[EingField::ZZ];
    in.summer = e[EingField::SZ];
    in.gregorianOnly = s.mode.flg_Aeq;
    in.julianFlag = s.entry.Flg_Jul && !s.mode.flg_Aeq;
    const UTResult r = computeUniversalTime(in);
    // On failure nothing in the chart state has been changed yet.
    if (!r.ok) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    // The zone and summer fields are written back as computed, for example "UT 0" and "0" for a
    // Universal Time word.
    e[EingField::ZZ] = r.zone;
    e[EingField::SZ] = r.summer;
    e[EingField::UTDatum] = r.utDate;
    e[EingField::JulDatum] = julianDayText(r.jd);
    s.cal.UTzeitkorr = r.offset;
    s.cal.jdUT = r.jd;
    s.cal.day = r.utParts.day;
    s.cal.month = r.utParts.month;
    s.cal.year = r.utParts.year;
    s.cal.hour = r.utParts.hour;
    s.entry.Flg_Jul = r.julian && !s.mode.flg_Aeq;
    return r.utTime;
}

std::optional<QString> Calc_UTDate(const QString& date, const QString& time, double offset)
{
    // The Julian day at 0 h checks the date and supplies the local day that the UT day is compared
    // against.
    const auto jd0 = Calc_JD(date, 0.0);
    if (!jd0)
        return std::nullopt;
    // The calendar comes from the stored flag, not from a mark in the date.
    const bool julian = m1().entry.Flg_Jul;
    const auto jd = Calc_JD(date, TimeStrToReal(time) + offset);
    if (!jd)
        return std::nullopt;
    const std::optional<JdDate> localDay = jdToDate(*jd0, julian);
    const std::optional<JdDate> utMoment = jdToDate(roundToSecond(*jd), julian);
    if (!localDay || !utMoment)
        return std::nullopt;
    const JdDate& local = *localDay;
    const JdDate& ut = *utMoment;
    ChartState& s = m1();
    s.entry.Eing[EingField::JulDatum] = julianDayText(*jd);
    s.cal.jdUT = *jd;
    s.cal.day = ut.day;
    s.cal.month = ut.month;
    s.cal.year = ut.year;
    s.cal.hour = ut.hour;
    // The same-day case returns empty, as utDate does in computeUniversalTime().
    if (local.day == ut.day && local.month == ut.month && local.year == ut.year)
        return QString();
    const bool mark = julian && !isBeforeReform(ut.day, ut.month, ut.year);
    return formatDate(ut.day, ut.month, ut.year, mark);
}

QString make_UTtime()
{
    const EingRecord& e = m1().entry.Eing;
    const QStringList zone = e[EingField::ZZ].split(QLatin1Char(' '));
    // The zone number comes from the second word, with its sign; a zone without a number adds
    // nothing.
    const double zoneHours = zone.size() >= 2 ? leadingNumber(zone[1]) : 0.0;
    // Summer time always puts local clocks ahead: it counts as -|SZ|.
    double u = TimeStrToReal(e[EingField::GebZeit]) + zoneHours - std::fabs(leadingNumber(e[EingField::SZ]));
    // Rounded to whole seconds before the result is reduced with 24: 23:30 with zone -1 and no
    // summer time gives 22.5 hours.
    u = std::round(u * 3600.0) / 3600.0;
    return RealToTime(Java::fmod(u, 24.0));
}

ZoneAnswer queryZone(const QString& tzName, int day, int month, int year, bool julian, int hour, int minute, int second)
{
    ZoneAnswer a;
    const QTimeZone tz(tzName.trimmed().toUtf8());
    // An empty or blank name is rejected before the database is asked.
    if (tzName.trimmed().isEmpty() || !tz.isValid()) {
        a.status = ZoneAnswer::Status::UnknownZone;
        return a;
    }
    // The day limit follows the chosen calendar, and year 0 is refused.
    if (month < 1 || month > 12 || day < 1 || day > DaysOfMonth(month, year, julian) || year == 0) {
        a.status = ZoneAnswer::Status::BadInput;
        return a;
    }
    // QTime refuses readings such as hour 24 or minute 60.
    const QTime time(hour, minute, second);
    if (!time.isValid()) {
        a.status = ZoneAnswer::Status::BadInput;
        return a;
    }
    // The calendar day as proleptic Gregorian through the Julian day.
    const QDate date = julian ? gregorianDayOfJd(Mjdate1(day, month, year, true, 12.0)) : QDate(year, month, day);
    if (!date.isValid()) {
        a.status = ZoneAnswer::Status::BadInput;
        return a;
    }

    // The wall-clock reading as if it were UTC; a zone offset o maps it to the
    // instant wall - o, which is a true reading when the zone has offset o there.
    const QDateTime wall(date, time, QTimeZone::utc());
    int best = 0;
    bool found = false;
    // The offsets valid a day before, on and a day after the reading are tried, and each is kept
    // only when the zone really has it at the instant it gives. In a spring-forward gap none fits,
    // so the result is Nonexistent. On a fall-back night two fit, and the larger one wins.
    for (int shiftDays : {-1, 0, 1}) {
        const int o = tz.offsetFromUtc(wall.addDays(shiftDays));
        const QDateTime instant = wall.addSecs(-o);
        if (tz.offsetFromUtc(instant) != o)
            continue;
        // For a repeated hour the earlier instant (the larger offset) is taken.
        if (!found || o > best)
            best = o;
        found = true;
    }
    if (!found) {
        a.status = ZoneAnswer::Status::Nonexistent;
        return a;
    }
    a.status = ZoneAnswer::Status::Ok;
    // The abbreviation is the one in force at the chosen instant.
    a.abbreviation = tz.abbreviation(wall.addSecs(-best));
    // The sign is negated and the value turned into hours: +3600 s gives -1.0.
    a.offset = -best / 3600.0;
    return a;
}

ZoneTextResult zoneText(const QString& zone, const QString& date, const QString& time, const QString& country,
    const QString& longitude, const QString& latitude, const LmtBisLookup& lmtBis)
{
    ZoneTextResult r;
    const DateFields d = parseDateText(date);
    // Only the date's mark or the reform date chooses the calendar here; the chart's flag is not
    // consulted.
    const bool julian = d.julMark || isBeforeReform(d.day, d.month, d.year);
    const QStringList t = time.split(QLatin1Char(':'));
    // A missing time part reads as 0, so "14:30" is asked as 14:30:00.
    const auto timePart = [&](int i) { return int(TextHelpers::leadingInt(t.value(i))); };
    const ZoneAnswer a = queryZone(zone, d.day, d.month, d.year, julian, timePart(0), timePart(1), timePart(2));

    switch (a.status) {
    case ZoneAnswer::Status::UnknownZone:
        r.error = QStringLiteral("Die Zeitzone \"%1\" ist nicht bekannt.").arg(zone);
        return r;
    case ZoneAnswer::Status::BadInput:
        r.error = QStringLiteral("Fehlerhaftes Datum oder fehlerhafte Uhrzeit: %1 %2").arg(date, time);
        return r;
    case ZoneAnswer::Status::Ok:
        r.ok = true;
        // Before standard time the database keeps the local mean time of its
        // zone's main city (Berlin's for all of Germany); the chart takes the
        // mean time of the place itself, and so does the text offered here.
        if (sameText(a.abbreviation, u"LMT"))
            r.text = QStringLiteral("LMT ") + localZoneHours(moz(longitude));
        else
            r.text = a.abbreviation + QLatin1Char(' ') + formatNumber(a.offset, u"+0.0##");
        return r;
    case ZoneAnswer::Status::Nonexistent:
        break;
    }

    // The wall-clock time does not exist. Up to the country's end of local
    // mean time this is the change from local time to zone time.
    const QString bis = lmtBis ? lmtBis(country).trimmed() : QString();
    const auto j = julianDay(date, 0.0);
    const auto jLmt = bis.isEmpty() ? std::nullopt : julianDay(bis, 0.0);
    if (j && jLmt && *j <= *jLmt) {
        const double j1800 = *julianDay(u"01.01.1800", 3.23556);
        const double m = moz(longitude);
        r.ok = true;
        // After a fixed 1800 bound the place's mean time is used; at or before it, the apparent
        // time (mean time corrected by deltaE), and that correction is returned in utZeitkorr.
        if (*j > j1800) {
            r.text = QStringLiteral("LMT ") + localZoneHours(m);
        } else {
            const double korr = deltaE(date, time, longitude, latitude) + m;
            r.utZeitkorr = korr;
            r.text = QStringLiteral("LAT ") + localZoneHours(korr);
        }
        return r;
    }
    // Any other gap is an ordinary clock change and is reported as an error.
    r.error = QStringLiteral("Die Uhrzeit %1 am %2 gibt es in der Zeitzone %3 nicht "
                             "(die Uhren wurden an diesem Tag vorgestellt).")
                  .arg(time, date, zone);
    return r;
}

void setLmtBisLookup(LmtBisLookup lookup)
{
    installedLookup() = std::move(lookup);
}

QString Get_ZZName(const QString& zone, const QString& date, const QString& time, const QString& country,
    const QString& longitude, const QString& latitude)
{
    const ZoneTextResult r = zoneText(zone, date, time, country, longitude, latitude, installedLookup());
    // On an error the warning is shown and an empty text is returned, and the chart state is left
    // untouched.
    if (!r.ok) {
        MessageSink::show(r.error, MessageSink::Kind::Warning);
        return QString();
    }
    // Only the apparent-time fallback sets utZeitkorr, so it alone changes the stored correction.
    if (r.utZeitkorr)
        m1().cal.UTzeitkorr = *r.utZeitkorr;
    return r.text;
}

}
