#pragma once
// Universal time of the entry record and the zone query.
//
// Zone text: a word, one blank and the hours to add to local time to get UT
// ("MEZ -1", "UT 0"); the summer-time hours stand in a field of their own and
// always make the offset more negative (local clocks ahead): offset = zone
// hours - |summer hours|. Zone words: "UT", "UTC", "GMT", "WET", "WEZ" = UT;
// "LMT", "MOZ", "WMT" = local mean time; "LAT", "WOZ" = local true time.
//
// The zone query answers from the system time-zone database (QTimeZone).

#include "core/Calendar.h"

#include <QString>

#include <functional>
#include <optional>

struct UTInput {
    QString date; // field 3, " jul" honoured
    QString time; // field 4
    QString latitude; // field 6
    QString longitude; // field 8
    QString zone; // field 11
    QString summer; // field 12
    bool julianFlag = false; // Flg_Jul: the chart is Julian even without the mark
    bool gregorianOnly = false; // flg_Aeq: equinox moments are Gregorian
};

struct UTResult {
    bool ok = false;
    QString error; // German message when !ok
    QString utTime; // "hh:mm:ss" (field 13)
    QString utDate; // field 7: UT date in the chart's calendar when its day differs, else empty
    QString zone; // field 11 afterwards
    QString summer; // field 12 afterwards
    double offset = 0.0; // hours added to local time (UTzeitkorr)
    double jd = 0.0; // Julian day of the UT moment (field 14)
    bool julian = false; // calendar of the chart date
    JdDate utParts; // the UT moment as a calendar date
};

namespace Module1 {

// Every zone of the world lies within 14 hours of UT; so do its summer hours.
inline constexpr double kMaxZoneHours = 14.0;

// Pure universal-time computation: the UT Julian day is computed once from the
// local date in its own calendar plus the offset, and the UT date and time are
// derived from that day. Zone or summer hours beyond kMaxZoneHours, and a
// moment no date can be written for, give "Eingabefehler! Wertebereich
// überschritten.".
UTResult computeUniversalTime(const UTInput& in);

// The text of field 14 (JulDatum): the Julian day with one to eight decimals
// and the German decimal comma ("2433414,0625"). Every road writes this one
// form, so a stored chart loaded and saved again keeps its text.
QString julianDayText(double jd);

// On the shared state: reads fields 3, 4, 6, 8, 11, 12 (`date` is field 3 as the
// caller passes it), writes fields 7, 11, 12, 14, UTzeitkorr, jdUT, day, month,
// year, hour and Flg_Jul; returns the UT text. Empty (state untouched) when the
// date cannot be read; `error` gets the German message.
std::optional<QString> Calc_UT(const QString& date, QString* error = nullptr);

// UT date text when the UT day differs from the local day, else empty; writes
// field 14 and day/hour. Empty optional when the date cannot be read.
std::optional<QString> Calc_UTDate(const QString& date, const QString& time, double offset);

// UT from fields 4, 11 (second word = zone hours) and 12 (-|summer hours|),
// reduced into [0, 24).
QString make_UTtime();

// Answer of the time-zone database for a wall-clock moment.
struct ZoneAnswer {
    enum class Status { Ok, Nonexistent, UnknownZone, BadInput };
    Status status = Status::BadInput;
    QString abbreviation; // "CEST"
    double offset = 0.0; // hours to add to local time to get UT (-2 for CEST)
};
// `date` in the Julian calendar when `julian` (converted through the Julian
// day to the proleptic Gregorian day first).
ZoneAnswer queryZone(
    const QString& tzName, int day, int month, int year, bool julian, int hour, int minute, int second);

// LMT_bis of a country code ("31.03.1893" or empty); installed by the
// database side (see db/DisplayDatabaseError.h: LaenderLmtBis).
using LmtBisLookup = std::function<QString(const QString& countryCode)>;

struct ZoneTextResult {
    bool ok = false;
    QString text; // "CEST -2,0", "LMT -0,8933", "LAT +0,1234"
    QString error; // German message when !ok
    std::optional<double> utZeitkorr; // set by the local true time branch
};

// The zone text of a zone name at a local date and time. A wall-clock time that
// does not exist falls back to local mean time (1.1.1800 < date <= LMT_bis) or
// local true time (date <= LMT_bis, before 1800); after LMT_bis (or without
// one) it is an error: the time does not exist in that zone.
ZoneTextResult zoneText(const QString& zone, const QString& date, const QString& time, const QString& country,
    const QString& longitude, const QString& latitude, const LmtBisLookup& lmtBis);

// On the shared state with the installed LMT_bis look-up: returns the zone
// text; on an error shows the German message through MessageSink and returns
// an empty text. The local true time branch sets UTzeitkorr.
QString Get_ZZName(const QString& zone, const QString& date, const QString& time, const QString& country,
    const QString& longitude, const QString& latitude);
inline QString Get_TZAbbriviation(const QString& zone, const QString& date, const QString& time, const QString& country,
    const QString& longitude, const QString& latitude)
{
    return Get_ZZName(zone, date, time, country, longitude, latitude);
}
void setLmtBisLookup(LmtBisLookup lookup);

}
