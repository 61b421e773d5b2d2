/*
 * Completes the zone text of the birth-data window, which is a word followed by hours. It also
 * derives the summer hours, previews universal time and checks a date against the chosen
 * ephemeris's year range. zoneWord and zoneRest split the text at its first blank. classify sorts
 * the word into universal, local mean, local true or other, and that class decides whether resolve
 * computes the hours from the coordinates. previewUT runs resolve, then the hours range check,
 * then Module1::computeUniversalTime.
 */
#include "entry/EntryZone.h"

#include "core/Calendar.h"
#include "core/Angles.h"
#include "core/Conversions.h"
#include "core/FieldChecks.h"
#include "core/LocalTime.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/ChartEngine.h"

#include <QStringList>

#include <cmath>

namespace EntryZone {

namespace {

bool isOneOf(const QString& word, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* w : words)
        if (TextHelpers::sameText(word, QStringView(w)))
            return true;
    return false;
}

// A number of its own: sign, digits, "." or "," and digits, nothing else.
std::optional<double> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A sign is allowed only as the first character, with at most one "." or "," and at least one
    // digit. "-1" and "+5,5" pass; "1.2.3", "-" and "MEZ" do not.
    int digits = 0;
    int separators = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit())
            ++digits;
        else if (c == u'.' || c == u',')
            ++separators;
        else if (!((c == u'+' || c == u'-') && i == 0))
            return std::nullopt;
    }
    if (digits == 0 || separators > 1)
        return std::nullopt;
    return TextHelpers::leadingNumber(t);
}

}

WordClass classify(const QString& word)
{
    if (isOneOf(word, {u"UT", u"UTC", u"GMT", u"WET", u"WEZ"}))
        return WordClass::Universal;
    if (isOneOf(word, {u"LMT", u"MOZ", u"WMT"}))
        return WordClass::LocalMean;
    if (isOneOf(word, {u"LAT", u"WOZ"}))
        return WordClass::LocalTrue;
    return WordClass::Other;
}

QString zoneWord(const QString& zone)
{
    const qsizetype blank = zone.indexOf(u' ');
    return blank < 0 ? zone : zone.left(blank);
}

QString zoneRest(const QString& zone)
{
    const qsizetype blank = zone.indexOf(u' ');
    if (blank < 0)
        return QString();
    QString rest = zone.mid(blank + 1);
    qsizetype i = 0;
    // All blanks after the first one are skipped, so "MEZ   -1" gives "-1".
    while (i < rest.size() && rest.at(i) == u' ')
        ++i;
    return rest.mid(i);
}

Tidied tidyOnLeave(const QString& zone)
{
    Tidied t;
    QString text = zone;
    // Only a bare universal word matches: "UT" becomes "UT 0" with summer "0", while "UT 0" is
    // classed Other and kept.
    if (classify(text) == WordClass::Universal) {
        text += QStringLiteral(" 0");
        t.summer = QStringLiteral("0");
    }
    // The zone is rebuilt with exactly one blank, so "MEZ" becomes "MEZ " and "MEZ   -1" becomes
    // "MEZ -1".
    t.zone = zoneWord(text) + u' ' + zoneRest(text);
    return t;
}

Completed GDFCheckZeitZone(const QString& zone)
{
    Completed c;
    // Empty text is the only refusal. A text that already holds a blank is returned unchanged.
    if (zone.isEmpty())
        return c;
    c.ok = true;
    c.zone = zone;
    if (zone.contains(u' '))
        return c;
    if (classify(zone) == WordClass::Universal) {
        c.zone = zone + QStringLiteral(" 0");
        c.summer = QStringLiteral("0");
    } else {
        c.zone = zone + u' ';
    }
    return c;
}

std::optional<QString> summerSign(const QString& summer)
{
    const double value = std::fabs(TextHelpers::leadingNumber(summer));
    if (value == 0.0)
        return std::nullopt;
    const QString text = TextHelpers::formatNumber(-value, u"-0.####");
    // Zero, and a text already equal to the negated form, give no change. Otherwise the negated
    // absolute value is returned, so "1" and "-1" both end in the negative form.
    if (text == summer)
        return std::nullopt;
    return text;
}

std::optional<double> zoneHours(const QString& zone)
{
    const QString rest = zoneRest(zone);
    const qsizetype blank = rest.indexOf(u' ');
    // Only the first word after the zone word counts, so "MEZ -1 x" gives -1. A zone without hours
    // gives an empty optional.
    return wholeNumber(blank < 0 ? rest : rest.left(blank));
}

Resolved resolve(const QString& zone, const QString& summer, const QString& date, const QString& time,
    const QString& longitude, const QString& latitude)
{
    Resolved r {zone, summer, false};
    // The word is taken from the trimmed text, but changed compares with the text as given.
    // Leading blanks alone therefore mark a universal zone as changed.
    const QString word = zoneWord(zone.trimmed());
    switch (classify(word)) {
    case WordClass::Universal:
        r.zone = word + QStringLiteral(" 0");
        r.summer = QStringLiteral("0");
        break;
    case WordClass::LocalMean:
        // Local mean hours follow from the longitude alone, and local true hours add deltaE for
        // the date and time. Both force the summer hours to "0".
        r.zone = word + u' ' + Module1::localZoneHours(Module1::moz(longitude));
        r.summer = QStringLiteral("0");
        break;
    case WordClass::LocalTrue:
        r.zone = word + u' '
            + Module1::localZoneHours(Module1::deltaE(date, time, longitude, latitude) + Module1::moz(longitude));
        r.summer = QStringLiteral("0");
        break;
    case WordClass::Other:
        break;
    }
    r.changed = r.zone != zone || r.summer != summer;
    return r;
}

double offsetHours(const QString& zone, const QString& summer)
{
    // Missing zone hours count as 0, and the summer hours are subtracted by their absolute value.
    // "MEZ -1" with summer "-1" or "1" gives -2.
    return zoneHours(zone).value_or(0.0) - std::fabs(TextHelpers::leadingNumber(summer));
}

bool hoursInRange(const QString& zone, const QString& summer)
{
    // Unreadable zone hours count as 0 and so pass this check.
    return std::fabs(zoneHours(zone).value_or(0.0)) <= Module1::kMaxZoneHours
        && std::fabs(TextHelpers::leadingNumber(summer)) <= Module1::kMaxZoneHours;
}

Preview previewUT(const QString& date, const QString& time, const QString& zone, const QString& summer,
    const QString& longitude, const QString& latitude, bool julian)
{
    Preview p;
    p.zone = resolve(zone, summer, date, time, longitude, latitude);
    // Out-of-range hours stop the preview before any time is computed, so it carries no universal
    // time.
    if (!hoursInRange(p.zone.zone, p.zone.summer)) {
        p.zoneError = FieldMessages::range();
        return p;
    }
    // No time, no universal time: "Leeren" empties the time before the zone,
    // which then belongs to the previous chart.
    if (time.trimmed().isEmpty())
        return p;
    // The chart's own computation, so the window shows the second the chart
    // will show and store (local mean time from the exact longitude, not from
    // the zone text's four decimals).
    UTInput in;
    in.date = date;
    in.time = time;
    in.latitude = latitude;
    in.longitude = longitude;
    in.zone = p.zone.zone;
    in.summer = p.zone.summer;
    in.julianFlag = julian;
    const UTResult r = Module1::computeUniversalTime(in);
    if (r.ok) {
        p.offset = r.offset;
        p.utTime = r.utTime;
        p.utDate = r.utDate;
        return p;
    }
    // A date not (yet) readable: the time alone, to the whole second.
    p.offset = offsetHours(p.zone.zone, p.zone.summer);
    // The time is rounded to the whole second and wrapped into one day, and utDate stays unset.
    // "12:00:00" with offset -2 gives 10:00:00.
    const double ut = std::round((Module1::TimeStrToReal(time) + p.offset) * 3600.0) / 3600.0;
    p.utTime = Module1::RealToTime(Java::fmod(ut, 24.0));
    return p;
}

bool chk_jplRange(const QString& date, int ephIndex, const EphemerisFiles& files)
{
    const QStringList parts = date.split(u'.');
    // True means the date lies outside the range. A date without three parts is never flagged
    // here.
    if (parts.size() < 3)
        return false;
    const qint64 year = TextHelpers::leadingInt(parts.at(2));
    // The limits compare the year's absolute size, so -3000 is outside with Moshier just as 3000
    // is. Installed DE431 files instead bound the signed year.
    const qint64 size = std::llabs(year);
    switch (ephIndex) {
    case 0:
    case 2:
        return size >= 3000;
    case 1:
        return size >= 5400;
    case 3:
        if (files.de431FirstYear <= files.de431LastYear)
            return year < files.de431FirstYear || year > files.de431LastYear;
        return size >= 13200;
    default:
        return false;
    }
}

QString rangeMessage(const EphemerisFiles& files)
{
    const QString pm = QChar(177);
    // The DE431 line names the installed years when the files give a valid range, and a fixed
    // maximum otherwise.
    const QString de431 = files.de431FirstYear <= files.de431LastYear
        ? QStringLiteral("Jahr %1 bis %2 mit DE431 (vorhandene Dateien)")
              .arg(files.de431FirstYear)
              .arg(files.de431LastYear)
        : QStringLiteral("Maximal ") + pm + QStringLiteral("13000J mit DE431");
    return QStringLiteral("Das Datum liegt außerhalb der verwendeten Ephemeride.\n") + QStringLiteral("Maximal ") + pm
        + QStringLiteral("3000J mit Moshier\n") + QStringLiteral("Maximal ") + pm + QStringLiteral("5300J mit DE406\n")
        + QStringLiteral("Maximal ") + pm + QStringLiteral("3000J mit DE422\n") + de431;
}

QString rangeMessage()
{
    // Uses the files that Java::ephemerisFiles() reports.
    return rangeMessage(Java::ephemerisFiles());
}

}
