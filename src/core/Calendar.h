#pragma once
// Date texts and Julian days in the Julian and the Gregorian calendar (Meeus,
// Astronomical Algorithms ch. 7), and the small date arithmetic of the trigger
// computation.
//
// Date text: "dd.MM.yyyy" read by character positions (day 1-2, month 4-5, year
// from 7 on, a leading minus allowed); a trailing " jul" marks a Julian date.
// Years are astronomical (year 0 = 1 BC) and year 0 cannot be read.
// Reading a date: Julian up to 4.10.1582, Gregorian from 5.10.1582. Converting
// a Julian day back: Gregorian from JD 2299160.5 (15.10.1582 0h).

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

enum class CalendarMode {
    Auto, // " jul" mark -> Julian, else by date (Julian up to 4.10.1582)
    Julian, // always Julian
    Gregorian, // Gregorian from 5.10.1582, Julian before (equinox charts)
};

struct DateFields {
    int day = 0;
    int month = 0;
    int year = 0;
    bool julMark = false; // the text ends in " jul"
};

struct JdDate {
    int day = 0;
    int month = 0;
    int year = 0;
    double dayFraction = 0.0; // day with its fraction, day + hour / 24
    double hour = 0.0; // hours of the day, [0, 24)
    bool julian = false; // written in the Julian calendar
};

namespace Module1 {

// Largest integer not greater than x (rounds towards minus infinity); empty
// for a number that is not finite or beyond +-9e15 (where doubles stop
// holding every integer).
std::optional<qint64> Trunc(double x);

// The fields of a date text by character positions; unreadable parts are 0.
DateFields parseDateText(QStringView text);
// True when a date of this calendar day is a Julian date by date alone
// (y*10000 + m*100 + d < 15821004.1).
bool isBeforeReform(int day, int month, int year);

// Julian day of a calendar date at `hours` (any value, also < 0 or > 24).
double Mjdate1(int day, int month, int year, bool julian, double hours);

// Julian day of a date text. Empty for year 0 (no such year). `usedJulian`
// tells which calendar the reading chose.
std::optional<double> julianDay(
    QStringView date, double hours, CalendarMode mode = CalendarMode::Auto, bool* usedJulian = nullptr);

// On the shared state: the calendar is Gregorian while flg_Aeq is set (which
// also clears Flg_Jul), Julian for a " jul" mark or while Flg_Jul is set, else
// by date; a Julian reading sets Flg_Jul. Empty for year 0: callers report
// the date as wrong instead of charting 4713 BC.
std::optional<double> Calc_JD(const QString& date, double hours);

// Julian days whose dates can be written: +-1e11 days, some 270 million years.
inline constexpr double kMaxJulianDay = 1e11;

// Calendar date of a Julian day; the calendar follows from the day alone
// (Gregorian from JD 2299160.5). Empty for a day that is not finite or lies
// beyond kMaxJulianDay.
std::optional<JdDate> jdToDate(double jd);
// The same in a chosen calendar (a Julian-calendar chart after 1582).
std::optional<JdDate> jdToDate(double jd, bool julian);
// "dd.MM.yyyy" ("-0000" year pattern) of a Julian day; writes m1().cal.day,
// month, year and hour. Empty (state untouched) where jdToDate is.
std::optional<QString> Calc_JD2Date(double jd);
inline std::optional<QString> Calc_Dat1(double jd)
{
    return Calc_JD2Date(jd);
}
// "dd.MM.yyyy" with the year by "-0000"; " jul" appended when julMark.
QString formatDate(int day, int month, int year, bool julMark = false);

// Date at an age (Julian years of 365.25 days from noon of the date); empty
// when the date cannot be read or the day cannot be written.
std::optional<QString> DateFromAge(const QString& date, double age);

// Age in years between two date texts (DateToReal difference); the birth year
// is lowered by (leading number of Eing field 16) - 1 for Septar charts.
double AlterAusDatum(const QString& first, const QString& second);
double AlterAusDatum(const QString& first, const QString& second, const QString& htitel, const QDate& today);

struct SimpleDate {
    int day = 0;
    int month = 0;
    int year = 0;
};
// Day, month and year of a date text ("12.12.26, 15:53" gives 12, 12, 26);
// an empty text is `today`.
SimpleDate StringToDate(const QString& text, const QDate& today);
// year + month / 12 + day / 365: a year number for differences.
double DateToReal(const SimpleDate& date);

// Days of a month: 31 for 1, 3, 5, 7, 8, 10, 12; 30 for every other number
// but 2 (also 0 and 13, which the field checks reject by themselves).
// February: Gregorian leap rule for years after 1582 unless `julian`, else
// every fourth year (remainder with floor, so -4 is a leap year).
int DaysOfMonth(int month, int year, bool julian = false);

// The proleptic Gregorian calendar day of a Julian day (time-zone look-ups);
// an invalid date where Trunc has no result.
QDate gregorianDayOfJd(double jd);

}
