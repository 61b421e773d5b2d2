/*
 * Turns date texts into Julian days and back, in the Julian or the Gregorian calendar.
 * parseDateText cuts a text into day, month and year by character position. julianDay then picks
 * the calendar from the date, the " jul" mark or the mode, and Mjdate1 does the arithmetic.
 * Calc_JD runs this on m1() and keeps Flg_Jul in step, while jdToDate goes the other way. The age
 * helpers work on plain year numbers, not Julian days.
 */
#include "core/Calendar.h"

#include "core/ChartState.h"
#include "core/TextHelpers.h"

#include <cmath>
#include <limits>

namespace Module1 {

std::optional<qint64> Trunc(double x)
{
    // The bound keeps the result inside qint64 and where doubles hold every whole number; floor
    // rather than a cast makes -1.5 give -2.
    if (!std::isfinite(x) || std::fabs(x) > 9e15)
        return std::nullopt;
    return qint64(std::floor(x));
}

// A number that does not fit an int counts as unreadable.
static int intOrZero(qint64 v)
{
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? int(v) : 0;
}

static int readPart(QStringView text, qsizetype from, qsizetype length)
{
    // A part that starts past the text's end reads 0, and so does a number beyond +-1e9, so the
    // int cast cannot overflow.
    if (from >= text.size())
        return 0;
    const double v = std::trunc(TextHelpers::leadingNumber(text.mid(from, std::min(length, text.size() - from))));
    if (v > 1e9 || v < -1e9)
        return 0;
    return int(v);
}

DateFields parseDateText(QStringView text)
{
    DateFields f;
    f.day = readPart(text, 0, 2);
    f.month = readPart(text, 3, 2);
    f.year = readPart(text, 6, 5);
    f.julMark = text.trimmed().endsWith(u"jul", Qt::CaseInsensitive);
    return f;
}

bool isBeforeReform(int day, int month, int year)
{
    const double g = double(year) * 10000.0 + month * 100.0 + day;
    // The 0.1 puts 4.10.1582 (15821004) on the Julian side and 5.10.1582 (15821005) on the
    // Gregorian side.
    return g < 15821004.1;
}

double Mjdate1(int d, int m, int y, bool julian, double h)
{
    // In doubles throughout: every int date gives whole numbers far below 2^53.
    double year = y;
    double month = m;
    // January and February count as months 13 and 14 of the year before, so the leap day falls at
    // the end of the counted year.
    if (m <= 2) {
        month += 12.0;
        year -= 1.0;
    }
    double b = 0.0;
    if (!julian) {
        // For 1.1.2000 at 12 h the year here is 1999, so a = 19 and b = -13, and the sum is
        // 2453082 + 0.5 - 13 - 1524.5 = 2451545.
        const double a = std::floor(year / 100.0);
        b = 2.0 - a + std::floor(a / 4.0);
    }
    const double days = std::floor(365.25 * (year + 4716.0)) + std::floor(30.6001 * (month + 1.0)) + d;
    return days + h / 24.0 + b - 1524.5;
}

std::optional<double> julianDay(QStringView date, double hours, CalendarMode mode, bool* usedJulian)
{
    const DateFields f = parseDateText(date);
    if (f.year == 0)
        return std::nullopt;
    bool julian = isBeforeReform(f.day, f.month, f.year);
    // Gregorian mode only ignores the " jul" mark; dates up to 4.10.1582 still read as Julian
    // through isBeforeReform.
    if (mode == CalendarMode::Julian || (mode == CalendarMode::Auto && f.julMark))
        julian = true;
    if (usedJulian)
        *usedJulian = julian;
    return Mjdate1(f.day, f.month, f.year, julian, hours);
}

std::optional<double> Calc_JD(const QString& date, double hours)
{
    EntryState& e = m1().entry;
    CalendarMode mode = CalendarMode::Auto;
    if (m1().mode.flg_Aeq) {
        e.Flg_Jul = false;
        mode = CalendarMode::Gregorian;
    } else if (e.Flg_Jul) {
        mode = CalendarMode::Julian;
    }
    bool julian = false;
    const auto jd = julianDay(date, hours, mode, &julian);
    // Nothing here clears Flg_Jul except the flg_Aeq branch, so once a reading is Julian the flag
    // stays set for later calls.
    if (jd && julian)
        e.Flg_Jul = true;
    return jd;
}

std::optional<JdDate> jdToDate(double jd)
{
    if (!std::isfinite(jd))
        return std::nullopt;
    return jdToDate(jd, std::floor(jd + 0.5) <= 2299160.0);
}

std::optional<JdDate> jdToDate(double jd, bool julian)
{
    if (!std::isfinite(jd) || std::fabs(jd) > kMaxJulianDay)
        return std::nullopt;
    // Whole numbers in doubles, exact within kMaxJulianDay.
    const double z = std::floor(jd + 0.5);
    const double f = (jd + 0.5) - z;
    double a = z;
    if (!julian) {
        // Trace for JD 2451545.0: z = 2451545, alpha = 15, a = 2451558, b = 2453082, k = 6715, e =
        // 14, which gives day 1.5 (12 h), month 1 and year 2000.
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1.0 + alpha - std::floor(alpha / 4.0);
    }
    const double b = a + 1524.0;
    const double k = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * k);
    const double e = std::floor((b - d) / 30.6001);

    JdDate r;
    r.dayFraction = b - d - std::floor(30.6001 * e) + f;
    r.day = int(std::floor(r.dayFraction)); // 1..31
    r.hour = (r.dayFraction - std::floor(r.dayFraction)) * 24.0;
    // e runs from 4 to 15, and 14 and 15 are January and February, which belong to year k - 4715.
    r.month = int(e < 14.0 ? e - 1.0 : e - 13.0); // 1..12
    r.year = int(r.month > 2 ? k - 4716.0 : k - 4715.0); // within +-3e8 by kMaxJulianDay
    r.julian = julian;
    return r;
}

QString formatDate(int day, int month, int year, bool julMark)
{
    QString s = TextHelpers::formatNumber(day, u"00") + QLatin1Char('.') + TextHelpers::formatNumber(month, u"00")
        + QLatin1Char('.') + TextHelpers::formatNumber(year, u"-0000");
    if (julMark)
        s += QStringLiteral(" jul");
    return s;
}

std::optional<QString> Calc_JD2Date(double jd)
{
    const std::optional<JdDate> date = jdToDate(jd);
    if (!date)
        return std::nullopt;
    const JdDate& d = *date;
    CalendarState& c = m1().cal;
    c.day = d.day;
    c.month = d.month;
    c.year = d.year;
    c.hour = d.hour;
    // No " jul" mark is written, even when the day was converted in the Julian calendar.
    return formatDate(d.day, d.month, d.year);
}

std::optional<QString> DateFromAge(const QString& date, double age)
{
    // Counted from noon of the date: an age of 1 adds 365.25 days.
    const auto jd = Calc_JD(date, 12.0);
    if (!jd || !std::isfinite(age))
        return std::nullopt;
    return Calc_Dat1(*jd + age * 365.25);
}

double AlterAusDatum(const QString& first, const QString& second, const QString& htitel, const QDate& today)
{
    // "10.Septar" gives n = 9, which moves the birth nine years earlier; a missing number, or one
    // below 1, gives 0.
    qint64 n = TextHelpers::leadingInt(htitel) - 1;
    if (n < 0)
        n = 0;
    const SimpleDate birth = StringToDate(first, today);
    // Without a shift, 1.1.1990 to 1.7.2020 gives (2020 + 7/12 + 1/365) - (1990 + 1/12 + 1/365) =
    // 30.5.
    return DateToReal(StringToDate(second, today)) - (DateToReal(birth) - double(n));
}

double AlterAusDatum(const QString& first, const QString& second)
{
    return AlterAusDatum(first, second, m1().entry.Eing[EingField::HTitel], QDate::currentDate());
}

SimpleDate StringToDate(const QString& text, const QDate& today)
{
    if (text.isEmpty())
        return {today.day(), today.month(), today.year()};
    QString t = text;
    t.remove(QLatin1Char(' '));
    // Blanks are removed first, then everything from the first comma on, so a time after the date
    // is dropped; missing parts stay 0.
    t = t.section(QLatin1Char(','), 0, 0);
    const QStringList parts = t.split(QLatin1Char('.'));
    SimpleDate d;
    if (parts.size() > 0)
        d.day = intOrZero(TextHelpers::leadingInt(parts[0]));
    if (parts.size() > 1)
        d.month = intOrZero(TextHelpers::leadingInt(parts[1]));
    if (parts.size() > 2)
        d.year = intOrZero(TextHelpers::leadingInt(parts[2]));
    return d;
}

double DateToReal(const SimpleDate& date)
{
    // Months count as twelfths and days as 365ths, so 31.12 adds about 1.085.
    return date.year + date.month / 12.0 + date.day / 365.0;
}

int DaysOfMonth(int month, int year, bool julian)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        break;
    default:
        return 30; // 4, 6, 9, 11 (and month numbers outside 1..12)
    }
    // Floor-based remainder so that negative (astronomical) years work: -4 is a leap year.
    const auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    bool leap = mod(year, 4) == 0;
    // February up to 1582 lies before the calendar reform and is Julian.
    const bool gregorian = !julian && year > 1582;
    // In the Gregorian calendar 1900 is not a leap year and 1600 is; with `julian`, or for a year
    // up to 1582, both are.
    if (gregorian && mod(year, 100) == 0 && mod(year, 400) != 0)
        leap = false;
    return leap ? 29 : 28;
}

QDate gregorianDayOfJd(double jd)
{
    // Adding 0.5 turns the noon-based Julian day into the day that starts at midnight, so
    // 2451544.5 gives 2451545. QDate::fromJulianDay counts that day in the proleptic Gregorian
    // calendar.
    const std::optional<qint64> day = Trunc(jd + 0.5);
    return day ? QDate::fromJulianDay(*day) : QDate();
}

}
