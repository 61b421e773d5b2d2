#include "core/FieldChecks.h"

#include "core/Calendar.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// The parts of a text split at `sep`; an empty text has none.
QStringList splitParts(const QString& text, const QString& sep)
{
    if (text.isEmpty())
        return {};
    return text.split(sep);
}

// Field k (1-based) of a split text: part k - 1, or empty.
QString fieldOf(const QStringList& parts, int k)
{
    return k - 1 < parts.size() ? parts.at(k - 1) : QString();
}

double value(const QString& text)
{
    return TextHelpers::leadingNumber(text);
}

int codeOf(const QString& separator)
{
    return separator.isEmpty() ? FieldKey::None : separator.at(0).unicode();
}

// Days of the month for the lost-focus check. Month numbers outside 1..12 count
// 30 days: a month 0 passes here (the whole-date test asks about it later), a
// month of 13 or more is refused by its range test instead.
int daysOfMonth(int month, int year, bool julian)
{
    if (month < 1 || month > 12)
        return 30;
    return Module1::DaysOfMonth(month, year, julian);
}

enum class DateOrTime { Date, Time };

bool dateTimeKeyDown(FieldModel& field, int key, bool& errFlg, const QString& sep, DateOrTime kind)
{
    const bool isDate = kind == DateOrTime::Date;
    QStringList parts = splitParts(field.text, sep);
    const int n = int(parts.size()) - 1;
    const int sepKey = codeOf(sep);

    if (!Module1::checkkey(key, sepKey))
        return true;

    // The text as it stands before this key: a digit just typed is judged at
    // the next key or when the field is left.
    if (!errFlg) {
        for (int i = 0; i <= n && i <= 2; ++i) {
            if (isDate && i == 2) {
                parts[2] = Module1::completeYear(parts[2]);
                continue;
            }
            parts[i] = Module1::twoDigits(parts[i]);
            const int bound = isDate ? (i == 0 ? 32 : 13) : (i == 0 ? 24 : 60);
            if (!Module1::checkWert(field, parts[i], bound, errFlg)) {
                // A date field still lets a backspace through to correct the part.
                return !(isDate && key == FieldKey::Backspace);
            }
        }
    }

    if (key != sepKey)
        return false;

    // A separator typed right behind one (the text-change routine appends it
    // after two digits) changes nothing: typing "12.05.1950" with its points
    // must not complete the empty part to "00".
    if (n >= 1 && field.text.endsWith(sep)) {
        field.cursor = int(field.text.length());
        return true;
    }

    if (n == 0) {
        field.text = parts[0] + sep;
    } else if (n == 1) {
        field.text = parts[0] + sep + parts[1] + sep;
    } else if (n == 2) {
        field.text = parts[0] + sep + parts[1] + sep + parts[2];
        if (!isDate)
            field.text.truncate(8);
    }
    field.cursor = int(field.text.length());
    return true;
}

struct GeoParams {
    QString letters;
    int degreeWidth;
    int letterPos;
    int completeLength;
    int dotAt1;
    int dotAt2;
    int blankAt;
};

GeoParams geoParams(GeoKind kind)
{
    if (kind == GeoKind::Latitude)
        return {QStringLiteral("nNsS"), 2, 9, 10, 2, 5, 8};
    return {QStringLiteral("oOwW"), 3, 10, 11, 3, 6, 9};
}

QString padDegrees(const QString& part, const GeoParams& g)
{
    return (QStringLiteral("000") + part).right(g.degreeWidth);
}

// Bounds of the coordinate parts (in range below the bound). Latitudes reach
// 90 degrees for polar charts; at 90 minutes and seconds must be 0.
int geoBound(int part, GeoKind kind, double degrees)
{
    if (part == 0)
        return kind == GeoKind::Latitude ? 91 : 180;
    if (kind == GeoKind::Latitude && degrees >= 90)
        return 1;
    return 60;
}

void markError(FieldModel& field, const QString& message, int cursor, bool& errFlg)
{
    field.label = message;
    field.look = FieldLook::Error;
    field.wantsFocus = true;
    field.cursor = cursor;
    errFlg = true;
}

// Appends the separator or the blank due at the typed length of a coordinate.
void geoInput(FieldModel& field, bool deleting, GeoKind kind, const FieldSeparators& sep)
{
    if (deleting)
        return;
    const GeoParams g = geoParams(kind);
    const int length = int(field.text.length());
    if (length == g.dotAt1 || length == g.dotAt2)
        field.text += sep.SepDate;
    else if (length == g.blankAt)
        field.text += QLatin1Char(' ');
    else
        return;
    field.cursor = length + 1;
}

}

namespace Module1 {

bool checkkey(int code, int extra)
{
    if (code == 0)
        return false;
    if (code == FieldKey::Minus || (code >= '0' && code <= '9') || code == extra)
        return true;
    switch (code) {
    case FieldKey::Backspace:
    case FieldKey::Tab:
    case FieldKey::Return:
    case FieldKey::Left:
    case FieldKey::Right:
    case FieldKey::Up:
    case FieldKey::Down:
    case FieldKey::Delete:
        return true;
    default:
        return false;
    }
}

bool checkWert(FieldModel& field, const QString& text, int bound, bool& errFlg)
{
    if (value(text) >= bound) {
        markError(field, FieldMessages::range(), int(field.text.length()), errFlg);
        return false;
    }
    field.label.clear();
    field.look = FieldLook::Normal;
    errFlg = false;
    return true;
}

QString twoDigits(const QString& part)
{
    return (QStringLiteral("00") + part).right(2);
}

QString completeYear(const QString& part)
{
    // A minus sign with one or two digits keeps its sign: "-5" is the year -5,
    // written like the calendar writes negative years.
    static const QRegularExpression shortNegative(QStringLiteral("^-(\\d{1,2})$"));
    const auto match = shortNegative.match(part);
    if (match.hasMatch())
        return QLatin1Char('-') + match.captured(1).rightJustified(4, QLatin1Char('0'));
    QString year = (QStringLiteral("+0000") + part).right(5);
    if (year.startsWith(QLatin1Char('0')))
        year.remove(0, 1);
    return year;
}

bool chkDateKeyDown(FieldModel& field, int key, bool& errFlg, const FieldSeparators& sep)
{
    return dateTimeKeyDown(field, key, errFlg, sep.TZD, DateOrTime::Date);
}

bool chkTimeKeyDown(FieldModel& field, int key, bool& errFlg, const FieldSeparators& sep)
{
    return dateTimeKeyDown(field, key, errFlg, sep.TZZ, DateOrTime::Time);
}

void Chk_DateInp(FieldModel& field, bool deleting, const FieldSeparators& sep)
{
    if (deleting)
        return;
    const int length = int(field.text.length());
    if (length == 2 || length == 5) {
        field.text += sep.SepDate;
        field.cursor = length + 1;
    }
}

void Chk_TimeInp(FieldModel& field, bool deleting)
{
    if (deleting)
        return;
    const int length = int(field.text.length());
    if (length == 2 || length == 5) {
        field.text += QLatin1Char(':');
        field.cursor = length + 1;
    }
}

void chkDateLostFocus(FieldModel& field, bool& errFlg, const FieldSeparators& sep)
{
    const QString t = field.text;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString s = blank < 0 ? t : t.left(blank);
    // The Julian mark is kept; any other text after the blank is dropped.
    const bool julMark
        = blank >= 0 && t.mid(blank + 1).trimmed().compare(QLatin1String("jul"), Qt::CaseInsensitive) == 0;

    const QStringList parts = splitParts(s, sep.TZD);
    const QString day = twoDigits(fieldOf(parts, 1));
    const QString month = twoDigits(fieldOf(parts, 2));
    const QString year = completeYear(fieldOf(parts, 3));

    if (t.length() < 10) {
        field.wantsFocus = true;
        field.cursor = int(t.length());
    }

    const bool inRange = checkWert(field, day, 32, errFlg) && checkWert(field, month, 13, errFlg);

    const int d = int(value(day));
    const int m = int(value(month));
    // A pasted year beyond any calendar ("49e14") is no date.
    const bool yearFits = std::fabs(value(year)) <= 1e9;
    const int y = yearFits ? int(value(year)) : 0;
    const bool julian = julMark || isBeforeReform(d, m, y);

    if (!yearFits || value(day) > daysOfMonth(m, y, julian)) {
        markError(field, FieldMessages::badDate(), 1, errFlg);
    } else if (value(year) == 0) {
        markError(field, FieldMessages::noYearZero(), 1, errFlg);
    } else if (inRange) {
        field.text = day + sep.TZD + month + sep.TZD + year;
        if (julMark)
            field.text += QStringLiteral(" jul");
        field.cursor = int(field.text.length());
        field.look = FieldLook::Normal;
        field.label.clear();
        errFlg = false;
    }
}

void chkTimeLostFocus(FieldModel& field, bool& errFlg, const FieldSeparators& sep)
{
    const QStringList parts = splitParts(field.text, sep.TZZ);
    const QString hours = twoDigits(fieldOf(parts, 1));
    const QString minutes = twoDigits(fieldOf(parts, 2));
    const QString seconds = twoDigits(fieldOf(parts, 3));
    field.text = hours + sep.TZZ + minutes + sep.TZZ + seconds;
    field.cursor = int(field.text.length());
    // Every leave is range-tested, whether or not an error is pending; the
    // first part out of range keeps its message, colour and focus.
    (void)(checkWert(field, hours, 24, errFlg) && checkWert(field, minutes, 60, errFlg)
        && checkWert(field, seconds, 60, errFlg));
}

bool chkGeoKeyDown(FieldModel& field, int key, GeoKind kind, bool& errFlg, const FieldSeparators& sep)
{
    const GeoParams g = geoParams(kind);

    if (!errFlg)
        field.look = FieldLook::Normal;

    if (!errFlg && field.cursor == g.letterPos) {
        const QChar upper = key > 0 ? QChar(key).toUpper() : QChar();
        if (key > 0 && g.letters.contains(upper)) {
            field.text += upper;
            field.cursor = int(field.text.length());
            return true;
        }
        if (key != FieldKey::Backspace) {
            field.look = FieldLook::Error;
            field.label = FieldMessages::letterTyping();
            return true;
        }
    }

    QStringList parts = splitParts(field.text, sep.TZD);
    const int n = int(parts.size()) - 1;

    if (!errFlg && n == 2 && key == FieldKey::Blank) {
        field.text
            = parts[0] + sep.TZD + parts[1] + sep.TZD + (QStringLiteral("0") + parts[2]).right(2) + QLatin1Char(' ');
        field.cursor = int(field.text.length());
        return true;
    }

    const int sepKey = codeOf(sep.TZD);
    if (!checkkey(key, sepKey))
        return true;

    if (!errFlg) {
        double degrees = 0;
        for (int i = 0; i <= n && i <= 2; ++i) {
            parts[i] = i == 0 ? padDegrees(parts[i], g) : twoDigits(parts[i]);
            if (i == 0)
                degrees = value(parts[0]);
            if (!checkWert(field, parts[i], geoBound(i, kind, degrees), errFlg))
                return true;
        }
    }

    if (key != sepKey)
        return false;

    // As in date fields, a separator right behind one changes nothing.
    if (n >= 1 && field.text.endsWith(sep.TZD)) {
        field.cursor = int(field.text.length());
        return true;
    }

    if (n == 0) {
        field.text = parts[0] + sep.TZD;
    } else if (n == 1) {
        field.text = parts[0] + sep.TZD + parts[1] + sep.TZD;
    } else if (n == 2) {
        field.text = parts[0] + sep.TZD + parts[1] + sep.TZD + parts[2];
    }
    field.cursor = int(field.text.length());
    return true;
}

void Chk_LatInp(FieldModel& field, bool deleting, const FieldSeparators& sep)
{
    geoInput(field, deleting, GeoKind::Latitude, sep);
}

void Chk_LongInp(FieldModel& field, bool deleting, const FieldSeparators& sep)
{
    geoInput(field, deleting, GeoKind::Longitude, sep);
}

void chkGeoLostFocus(FieldModel& field, GeoKind kind, bool& errFlg, const FieldSeparators& sep)
{
    const GeoParams g = geoParams(kind);
    const QString letter = field.text.right(1);

    if (!errFlg)
        field.look = FieldLook::Normal;

    const QStringList parts = splitParts(field.text, sep.TZD);
    const QString degrees = padDegrees(fieldOf(parts, 1), g);
    const QString minutes = twoDigits(fieldOf(parts, 2));
    const QString seconds = twoDigits(fieldOf(parts, 3).left(2));

    if (field.text.length() >= g.completeLength) {
        // Complete: kept as it stands (also the stored form with two blanks
        // before the letter), at most 11 characters.
        field.text.truncate(11);
    } else {
        field.text = degrees + sep.TZD + minutes + sep.TZD + seconds + QLatin1Char(' ') + letter;
    }
    field.cursor = int(field.text.length());

    // Pasted or completed texts have not been through the key filter: the
    // parts are tested on every leave, the first out of range keeps its mark.
    const double degreeValue = value(degrees);
    const bool inRange = checkWert(field, degrees, geoBound(0, kind, degreeValue), errFlg)
        && checkWert(field, minutes, geoBound(1, kind, degreeValue), errFlg)
        && checkWert(field, seconds, geoBound(2, kind, degreeValue), errFlg);

    const QString last = field.text.right(1);
    if (inRange && (last.isEmpty() || !g.letters.contains(last))) {
        field.look = FieldLook::Error;
        field.label = FieldMessages::letterLeaving();
        field.wantsFocus = true;
        field.cursor = int(field.text.length());
    }
}

bool CheckDatum(const QString& text, bool& errFlg)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        MessageSink::show(FieldMessages::noDate(), MessageSink::Kind::Warning);
        return false;
    }
    // There is no year 0 (an empty year reads as 0): no chart can be made of it.
    if (value(parts.at(2)) == 0) {
        MessageSink::show(FieldMessages::noYearZero(), MessageSink::Kind::Warning);
        return false;
    }
    if (value(parts.at(0)) == 0 || value(parts.at(1)) == 0) {
        const int answer
            = MessageSink::ask(QStringLiteral("Meinen Sie wirklich dieses Datum :") + text + QStringLiteral(":?"),
                {QStringLiteral("Uuups"), QStringLiteral("Ok")}, QString(), {0, 1});
        if (answer != 1)
            return false;
    }
    // Day and month by position, as the lost-focus check writes them.
    const double day = value(text.mid(0, 2));
    const double month = value(text.mid(3, 2));
    if (day > 31 || day <= 0 || month > 12 || month <= 0)
        return false;
    errFlg = false;
    return true;
}

}
