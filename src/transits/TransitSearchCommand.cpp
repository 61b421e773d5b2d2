/*
 * Turns the search window's options into the transits engine's command line, or into a refusal
 * that names the field to mark. build checks the fields in a fixed order and stops at the first
 * failure. Only then does it put together the word groups (bodies, longitude, start, end, count,
 * direction) in the order each mode needs. normalise then turns the blank-separated words into
 * TAB-separated ones. The row helpers map list rows to the engine's body codes and to header
 * names.
 */
#include "transits/TransitSearchCommand.h"

#include "core/Calendar.h"
#include "core/FieldChecks.h"

#include <QRegularExpression>

namespace TransitSearchCommand {

namespace {

// Indexed by body A row. bodyCodeB reads it one row down, so body B rows 0 and 1 both give the
// Sun's "0", and kNames is read the same way.
const char* const kCodes[kBodyRows] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "m", "t", "A"};
const char* const kNames[] = {"Sonne: ", "Mond: ", "Merkur: ", "Venus: ", "Mars: ", "Jupiter: ", "Saturn: ",
    "Uranus: ", "Neptun: ", "Pluto: ", "m. Mondkn.: ", "w. Mondkn.: ", "Lilith: "};

bool isNumber(const QString& text)
{
    // Up to three digits, an optional minus, and a fraction after a point or comma. "200,5" and
    // "-12.25" pass; "1000" and "5." fail.
    static const QRegularExpression number(QStringLiteral("^-?\\d{1,3}([.,]\\d+)?$"));
    return number.match(text).hasMatch();
}

bool isCount(const QString& text)
{
    // An empty count passes and means no count. Otherwise one to three unsigned digits are
    // allowed, so a count stays below 1000.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    return text.isEmpty() || digits.match(text).hasMatch();
}

// ok stays false, so a caller tells a refusal from a result by ok alone.
Command refuse(Field field, const QString& error, bool asMessage = false)
{
    Command c;
    c.field = field;
    c.error = error;
    c.asMessage = asMessage;
    return c;
}

// Day, month and year in digits (the year may be negative), then the
// program's whole-date check with its own messages.
bool dateAccepted(const QString& text)
{
    // The pattern only checks the shape; a date such as 31.2.2021 passes it and is left to
    // CheckDatum. The error flag is not read here.
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.-?\\d{1,5}$"));
    if (!date.match(text).hasMatch())
        return false;
    bool errFlg = false;
    return Module1::CheckDatum(text, errFlg);
}

}

QString wrongDateText()
{
    return QStringLiteral("Fehlerhaftes Datum.");
}

QString wrongNumberText()
{
    return QStringLiteral("Falsche Eingabe!");
}

QString sameBodiesText()
{
    return QStringLiteral("Objekt A und Objekt B müssen verschieden sein.");
}

QString houseAsBodyBText()
{
    return QStringLiteral("Bitte als Objekt B einen Planeten wählen.");
}

QString noStationsText()
{
    return QStringLiteral("Keine Speedberechnung bei Planeten ohne Rückläufigkeiten.");
}

QString bodyCodeA(int row)
{
    // Only rows 0 to 12 give a code. Any other row, negative ones included, gives an empty code,
    // which build refuses.
    return row >= 0 && row < kBodyRows ? QString::fromLatin1(kCodes[row]) : QString();
}

QString bodyCodeB(int row)
{
    // House rows, 14 and up, have no engine code. The clamp maps both row 0 and row 1 to body A
    // row 0.
    if (row < 0 || row >= kFirstHouseRow)
        return QString();
    return bodyCodeA(qMax(row - 1, 0));
}

QString bodyNameB(int row)
{
    // House numbers count from 1: row 16 gives "Hs3: ".
    if (row >= kFirstHouseRow && row < kBodyBRows)
        return QStringLiteral("Hs%1: ").arg(row - kFirstHouseRow + 1);
    const int k = qMax(row - 1, 0);
    // Rows at or past kBodyBRows fall through to here and find no name.
    return k < int(std::size(kNames)) ? QString::fromUtf8(kNames[k]) : QString();
}

QString normalise(const QString& command)
{
    QString out = command;
    // This is a single non-overlapping pass, so each doubled blank in build's words becomes one. "
    // -loc  -p0" becomes " -loc -p0" and then "\t-loc\t-p0".
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    out.replace(u' ', u'\t');
    return out;
}

QString defaultEndDate(const QDate& today)
{
    // Written as the date check reads it: day and month at fixed places.
    const QDate d = today.addYears(1);
    return Module1::formatDate(d.day(), d.month(), d.year());
}

Command build(const Options& o)
{
    // A mode outside 0 to 6 is built as body over body.
    const int mode = o.mode >= BodyOverBody && o.mode <= SolarEclipses ? o.mode : BodyOverBody;
    const bool eclipses = mode == LunarEclipses || mode == SolarEclipses;
    const bool degreeTakesPart = o.degreeEnabled && !o.degree.isEmpty();
    // A count of "0" is treated like an empty field. Text that fails isCount is refused just below
    // before count is used.
    const qint64 count = o.count.isEmpty() ? 0 : o.count.toLongLong();

    // Typed text reaches the command only when it is what its field stands for.
    if (!isCount(o.count))
        return refuse(Field::Count, wrongNumberText());
    // Eclipse searches send no body, degree or angle, so those fields are not checked in modes 5
    // and 6.
    if (!eclipses) {
        if (bodyCodeA(o.bodyA).isEmpty())
            return refuse(Field::BodyA, wrongNumberText());
        // The degree replaces the angle when it takes part, and only the field that is sent is
        // checked.
        if (degreeTakesPart && !isNumber(o.degree))
            return refuse(Field::Degree, wrongNumberText());
        if (!degreeTakesPart && !o.angle.isEmpty() && !isNumber(o.angle))
            return refuse(Field::Angle, wrongNumberText());
    }
    if (o.fromDate.trimmed().isEmpty() || !dateAccepted(o.fromDate))
        return refuse(Field::FromDate, wrongDateText());
    // A count other than 0 bounds the search; the engine takes no end date then.
    const bool endDate = !eclipses && count == 0 && !o.toDate.isEmpty();
    if (endDate && !dateAccepted(o.toDate))
        return refuse(Field::ToDate, wrongDateText());
    // Body A and body B are compared by engine code. Body A row 1 against body B row 2 is refused,
    // because both give "1".
    if (mode == BodyOverBody || mode == NewMoons || mode == FullMoons) {
        if (o.bodyB >= kFirstHouseRow)
            return refuse(Field::BodyB, houseAsBodyBText(), true);
        if (bodyCodeB(o.bodyB).isEmpty())
            return refuse(Field::BodyB, wrongNumberText());
        if (bodyCodeA(o.bodyA) == bodyCodeB(o.bodyB))
            return refuse(Field::BodyB, sameBodiesText(), true);
    }
    // The empty-text test is needed because every string contains an empty text.
    if (mode == Stations && QStringLiteral("SoMoMk").contains(o.bodyAText) && !o.bodyAText.isEmpty())
        return refuse(Field::BodyA, noStationsText(), true);

    Command c;
    c.ok = true;
    c.degreeSent = degreeTakesPart && !eclipses;
    // Every word group starts with blanks, so after normalise each word sits behind a TAB.
    const QString f0 = QStringLiteral("  -loc  -p") + bodyCodeA(o.bodyA);
    const QString f1 = QStringLiteral("  -P") + bodyCodeB(o.bodyB);
    QString f2;
    if (degreeTakesPart) {
        QString degree = o.degree;
        // Only the first point becomes a comma, so "200.5" is sent as "-lon200,5". The angle is
        // sent as typed.
        if (const qsizetype p = degree.indexOf(u'.'); p >= 0)
            degree[p] = u',';
        f2 = QStringLiteral("  -lon") + degree;
    } else if (!o.angle.isEmpty()) {
        f2 = QStringLiteral("  -lon") + o.angle;
    }
    const QString f3 = QStringLiteral("  -b") + o.fromDate + QStringLiteral("  -ut0");
    const QString f4 = endDate ? QStringLiteral(" -B") + o.toDate : QString();
    c.endDateSent = endDate;
    // Only a count other than 0 is sent, and in that case endDate is false, so no -B word goes
    // out.
    const QString f5 = count != 0 ? QStringLiteral("  -N") + o.count : QString();
    QString f7 = o.reverse ? QStringLiteral("  -r") : QString();

    QString cmd;
    switch (mode) {
    case BodyOverDegree:
        cmd = f0 + f2 + f3 + f4 + f5 + f7 + QStringLiteral("  -fndtp");
        break;
    case Stations:
        cmd = f0 + QStringLiteral("  -s  -lon0") + f3 + f4 + f5 + f7 + QStringLiteral("  -fdtp");
        break;
    case LunarEclipses:
    case SolarEclipses:
        // Eclipse searches use -bwd in place of -r, and the count word is lower-cased: count 5 is
        // sent as "  -n5".
        if (o.reverse)
            f7 = QStringLiteral("  -bwd");
        cmd = (mode == LunarEclipses ? QStringLiteral("  -lunecl  -") + o.lunarKind
                                     : QStringLiteral("  -solecl  -") + o.solarKind)
            + f3 + f7 + f5.toLower();
        c.eclipses = true;
        break;
    default:
        // In modes 0, 3 and 4 the longitude follows the dates. Example: body A row 0, body B row
        // 2, angle "0", from "1.1.2020", to "1.1.2021" and no count give -loc -p0 -P1 -b1.1.2020
        // -ut0 -B1.1.2021 -lon0 -fndtp, each word behind a TAB.
        cmd = f0 + f1 + f3 + f4 + f2 + f5 + f7 + QStringLiteral("  -fndtp");
        break;
    }
    c.trcmd = normalise(cmd);
    return c;
}

}
