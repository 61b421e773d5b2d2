#include "entry/BirthAcceptance.h"

#include "core/BirthEntry.h"
#include "core/Calendar.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/ChartComputation.h"
#include "engine/EngineCommand.h"
#include "entry/EntryControls.h"
#include "entry/EntryZone.h"

#include <QRegularExpression>
#include <QStringList>

namespace BirthAcceptance {

namespace {

Check refuse(Field field, const QString& message, Shown shown)
{
    Check c;
    c.field = field;
    c.message = message;
    c.shown = shown;
    return c;
}

bool digitsOnly(QStringView text, bool allowMinus)
{
    if (allowMinus && text.startsWith(u'-'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

QString padLeft(const QString& part, int width)
{
    return part.size() >= width ? part : QString(width - part.size(), u'0') + part;
}

struct DateOutcome {
    bool ok = false;
    QString canonical;
    Check refusal;
};

DateOutcome checkDate(const QString& typed, bool julianToggle, bool flgAeq)
{
    DateOutcome out;
    const QString core = typed.trimmed().section(u' ', 0, 0);
    const bool julMark = typed.contains(QLatin1String("jul"), Qt::CaseInsensitive);
    const QStringList parts = core.split(u'.');
    QString text = typed;
    if (parts.size() == 3) {
        if (!digitsOnly(parts[0], false) || !digitsOnly(parts[1], false) || !digitsOnly(parts[2], true)) {
            out.refusal = refuse(Field::Datum, FieldMessages::badDate(), Shown::Box);
            return out;
        }
        QString year = parts[2];
        const bool minus = year.startsWith(u'-');
        if (minus)
            year.remove(0, 1);
        text = padLeft(parts[0], 2) + u'.' + padLeft(parts[1], 2) + u'.' + (minus ? QStringLiteral("-") : QString())
            + padLeft(year, 4) + (julMark ? QStringLiteral(" jul") : QString());
    }

    bool errFlg = m1().windows.ErrFlg;
    if (!Module1::CheckDatum(text, errFlg)) {
        const bool silent = parts.size() == 3 && TextHelpers::leadingInt(parts[2]) != 0
            && TextHelpers::leadingInt(parts[0]) != 0 && TextHelpers::leadingInt(parts[1]) != 0;
        out.refusal
            = refuse(Field::Datum, silent ? FieldMessages::badDate() : QString(), silent ? Shown::Box : Shown::Already);
        return out;
    }
    m1().windows.ErrFlg = errFlg;

    const CalendarMode mode
        = flgAeq ? CalendarMode::Gregorian : (julianToggle ? CalendarMode::Julian : CalendarMode::Auto);
    bool usedJulian = false;
    const std::optional<double> jd = Module1::julianDay(text, 0.0, mode, &usedJulian);
    if (!jd) {
        out.refusal = refuse(Field::Datum, FieldMessages::noYearZero(), Shown::Box);
        return out;
    }
    // A day beyond the end of its month in the date's own calendar would roll
    // over into the next month, a month read as 0 ("01 .3.1") into December of
    // the year before.
    const DateFields f = Module1::parseDateText(text);
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > Module1::DaysOfMonth(f.month, f.year, usedJulian)) {
        out.refusal = refuse(Field::Datum, FieldMessages::badDate(), Shown::Box);
        return out;
    }
    const std::optional<JdDate> d = Module1::jdToDate(*jd);
    if (!d) {
        out.refusal = refuse(Field::Datum, FieldMessages::badDate(), Shown::Box);
        return out;
    }
    out.canonical = Module1::formatDate(d->day, d->month, d->year);
    out.ok = true;
    return out;
}

// "hh:mm:ss" of a typed time; empty when a part is not a number or out of range.
QString checkTime(const QString& typed)
{
    const QStringList parts = typed.split(u':');
    if (parts.size() > 3)
        return QString();
    static const int bounds[] = {24, 60, 60};
    QStringList out;
    for (int i = 0; i < 3; ++i) {
        const QString part = i < parts.size() ? parts[i].trimmed() : QString();
        int value = 0;
        if (!part.isEmpty()) {
            bool ok = false;
            value = part.toInt(&ok);
            if (!digitsOnly(part, false) || !ok || value >= bounds[i])
                return QString();
        }
        out.append(padLeft(QString::number(value), 2));
    }
    return out.join(u':');
}

}

QString placeMessage()
{
    return QStringLiteral("Eine Horoskopberechnung ist nur mit Ortsangabe, geo.Länge und geo.Breite möglich!");
}

QString zoneHoursMessage()
{
    return QStringLiteral("Es fehlt die Zeitdifferenz zur UT, z.B. MEZ -1");
}

namespace {

// Degrees, minutes and optional seconds separated by points, then the
// hemisphere letter of the kind; the degrees as many digits as typed.
struct CoordinateParts {
    bool matched = false;
    int degreeDigits = 0;
    qint64 deg = 0;
    int min = 0;
    int sec = 0;
    QString letter;
};

CoordinateParts readCoordinate(const QString& text, bool longitude)
{
    static const QRegularExpression lat(
        QStringLiteral("^\\s*(\\d{1,9})\\.(\\d{1,2})(?:\\.(\\d{1,2}))?\\.?\\s*([NnSs])\\s*$"));
    static const QRegularExpression lon(
        QStringLiteral("^\\s*(\\d{1,9})\\.(\\d{1,2})(?:\\.(\\d{1,2}))?\\.?\\s*([OoWw])\\s*$"));
    const QRegularExpressionMatch m = (longitude ? lon : lat).match(text);
    CoordinateParts p;
    if (!m.hasMatch())
        return p;
    p.matched = true;
    p.degreeDigits = int(m.capturedLength(1));
    p.deg = m.captured(1).toLongLong();
    p.min = m.captured(2).toInt();
    p.sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    p.letter = m.captured(4).toUpper();
    return p;
}

int maxDegrees(bool longitude)
{
    return longitude ? 180 : 90;
}

bool degreesInRange(const CoordinateParts& p, bool longitude)
{
    const int maxDeg = maxDegrees(longitude);
    return p.deg < maxDeg || (p.deg == maxDeg && p.min == 0 && p.sec == 0);
}

// A coordinate written right but lying beyond the pole or the date line
// ("95.00.00 N", "181.00.00 O").
bool beyondRange(const QString& text, bool longitude)
{
    const CoordinateParts p = readCoordinate(text, longitude);
    return p.matched && p.min < 60 && p.sec < 60 && !degreesInRange(p, longitude);
}

}

QString coordinateRangeMessage(bool longitude)
{
    return longitude ? QStringLiteral("geo.Länge muss zwischen 180 W und 180 O liegen.")
                     : QStringLiteral("geo.Breite muss zwischen 90 S und 90 N liegen.");
}

QString canonicalCoordinate(const QString& text, bool longitude)
{
    const CoordinateParts p = readCoordinate(text, longitude);
    if (!p.matched || p.degreeDigits > (longitude ? 3 : 2) || p.min >= 60 || p.sec >= 60
        || !degreesInRange(p, longitude))
        return QString();
    return padLeft(QString::number(p.deg), longitude ? 3 : 2) + u'.' + padLeft(QString::number(p.min), 2) + u'.'
        + padLeft(QString::number(p.sec), 2) + u' ' + p.letter;
}

Check check(const EntryForm& form, const EphemerisFiles& files, bool flgAeq)
{
    if (form.zone.trimmed().isEmpty())
        return refuse(Field::Zone, QString(), Shown::Nothing);

    const DateOutcome date = checkDate(form.datum, form.julian, flgAeq);
    if (!date.ok)
        return date.refusal;

    const QString zeit = checkTime(form.zeit);
    if (zeit.isEmpty())
        return refuse(Field::Zeit, FieldMessages::range(), Shown::Label);

    if (form.ort.trimmed().isEmpty())
        return refuse(Field::Ort, placeMessage(), Shown::Box);
    const QString breite = canonicalCoordinate(form.breite, false);
    if (breite.isEmpty())
        return refuse(Field::Breite, beyondRange(form.breite, false) ? coordinateRangeMessage(false) : placeMessage(),
            Shown::Box);
    const QString laenge = canonicalCoordinate(form.laenge, true);
    if (laenge.isEmpty())
        return refuse(
            Field::Laenge, beyondRange(form.laenge, true) ? coordinateRangeMessage(true) : placeMessage(), Shown::Box);

    const QString typedZone = form.zone.trimmed();
    QString zone;
    QString sommer = EntryZone::summerSign(form.sommer).value_or(form.sommer);
    if (EntryZone::classify(EntryZone::zoneWord(typedZone)) == EntryZone::WordClass::Other) {
        if (!EntryZone::zoneHours(typedZone))
            return refuse(Field::Zone, zoneHoursMessage(), Shown::Label);
        zone = EntryZone::zoneWord(typedZone) + u' ' + EntryZone::zoneRest(typedZone);
    } else {
        const EntryZone::Resolved r = EntryZone::resolve(typedZone, sommer, date.canonical, zeit, laenge, breite);
        zone = r.zone;
        sommer = r.summer;
    }
    if (!EntryZone::hoursInRange(zone, sommer))
        return refuse(Field::Zone, FieldMessages::range(), Shown::Label);

    const int eph = EntryControls::effectiveEphemeris(form.ephChoice, files);
    if (EntryZone::chk_jplRange(date.canonical, eph, files)) {
        Check c = refuse(Field::Ephemeris, EntryZone::rangeMessage(files), Shown::Box);
        c.colour = false;
        return c;
    }

    Check ok;
    ok.ok = true;
    ok.plan = Plan {
        date.canonical, zeit, breite, laenge, zone, sommer, eph, EntryControls::chartKindOfRow(form.chartKindRow)};
    return ok;
}

namespace {

// The comment question; true when the comment stays (also when there is none).
bool keepComment(const QString& comment)
{
    if (comment.isEmpty())
        return true;
    // Closing the box keeps the comment.
    return MessageSink::ask(QStringLiteral("Soll der Kommentar des angezeigten Horoskops übernommen werden?"),
               {QStringLiteral("Nein"), QStringLiteral("Ja")}, QString(), {0, 1})
        != 0;
}

void dropComment(ChartState& s)
{
    s.entry.Eing[EingField::Kommentar].clear();
    s.mode.Flg_Komment = false;
}

}

void Chk_Kommentar()
{
    ChartState& s = m1();
    if (!keepComment(s.entry.Eing[EingField::Kommentar]))
        dropComment(s);
}

bool commit(const EntryForm& form, const Plan& plan, const Hooks& hooks)
{
    // A comment window on the chart shown puts its edits into that chart's
    // comment, and the save dialog offered for it is answered, before
    // anything changes: the question below then asks about that comment. Its
    // "Abbruch" keeps the chart.
    if (!chartEvents().mayLeaveChart())
        return false;
    ChartState& s = m1();
    // No timer writes the chart from here on: the AC clock stops before the
    // question, and the question is asked before the copy goes in, so a
    // timer firing while it waits (a time step) moves only the chart the
    // copy then replaces. A failed computation does not restart the clock.
    if (s.mode.Flg_ACUhr && hooks.stopAcClock)
        hooks.stopAcClock();
    // The comment the chart will hold: the file's with a file's record, else
    // the chart's own.
    const bool keep = keepComment(
        BirthEntry::fromFile(s) ? s.draft.entry.Eing[EingField::Kommentar] : s.entry.Eing[EingField::Kommentar]);

    // What a failed computation puts back.
    const EntryState savedEntry = s.entry;
    const ModeFlags savedMode = s.mode;
    const bool savedAktp = s.trigger.Flg_Aktp;
    const int savedEph = s.tables.ephIndex;

    // What the birth-data window worked on becomes the chart's entry; until
    // now the chart was untouched.
    BirthEntry::commitInto(s);
    EingRecord& e = s.entry.Eing;
    if (form.cleared || s.mode.flg_AAF_Read)
        s.entry.HorRecNr = 0;
    // "Leeren": new data, no comment mode unless a comment is taken over.
    if (form.cleared)
        s.mode.Flg_Komment = false;
    if (!e[EingField::Kommentar].isEmpty())
        s.mode.Flg_Komment = true;

    e[EingField::VorName] = form.vorname;
    e[EingField::NachName] = form.nachname;
    e[EingField::Art] = s.entry.Src_Art + s.entry.Src_Qu;
    e[EingField::ZoneName] = form.tzName;
    e[EingField::GebDatum] = plan.datum;
    e[EingField::GebZeit] = plan.zeit;
    e[EingField::OrtName] = form.ort;
    e[EingField::OrtBreite] = plan.breite;
    e[EingField::OrtLaenge] = plan.laenge;
    e[EingField::Land] = form.land;
    e[EingField::ZZ] = plan.zone;
    e[EingField::SZ] = plan.sommer;
    e[EingField::HTitel] = form.chartKindRow;
    e[EingField::Subtitle2].clear();
    if (!keep)
        dropComment(s);

    s.entry.HsSystem = EngineCommand::HsSysSelect(plan.breite);
    s.trigger.Flg_Aktp = false;
    s.mode.Flg_Trans = false;
    Module1::ClearOldFlagsAndTmpX();
    e[EingField::UTZeit] = Module1::make_UTtime();

    s.tables.ephIndex = plan.ephIndex;
    s.entry.HTypNr = plan.chartKind;
    s.entry.HorArt = plan.chartKind < s.entry.HTyp.size() ? s.entry.HTyp[plan.chartKind] : QStringLiteral("Ra");
    // The before-Christ bit follows the year of the date, whatever the toggle shows.
    s.entry.Flg_BC = Module1::parseDateText(plan.datum).year < 0;
    s.entry.HFlags = Module1::HFlags_Encode();
    e[EingField::Flags] = QString::number(s.entry.HFlags);

    const bool computed = hooks.compute ? hooks.compute() : Module1::ShellAntwort(true);
    if (!computed) {
        s.entry = savedEntry;
        const bool acRuns = s.mode.Flg_ACUhr;
        const int timerFlag = s.mode.Timerflag;
        s.mode = savedMode;
        s.mode.Flg_ACUhr = acRuns;
        s.mode.Timerflag = timerFlag;
        s.trigger.Flg_Aktp = savedAktp;
        s.tables.ephIndex = savedEph;
        return false;
    }
    Module1::EingToTmp();
    // The window's copy is the chart now.
    BirthEntry::finishCommit(s);
    return true;
}

}
