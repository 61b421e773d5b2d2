#include "tables/AafCodec.h"

#include "core/Calendar.h"
#include "core/Conversions.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "text/TextCodec.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace Aaf {

namespace {

const QString kTagA = QStringLiteral("#A93:");
const QString kTagB = QStringLiteral("#B93:");
const QString kTagCom = QStringLiteral("#COM:");
const QString kTagSrc = QStringLiteral("#SRC:");
const QString kTagZnam = QStringLiteral("#ZNAM:");
const QString kTagRemark = QStringLiteral("#:");

// Line numbers of the file as the writer lays it out (the comment may add lines).
constexpr int kLineA = 1;
constexpr int kLineB = 2;
constexpr int kLineCom = 3;

const QString kFieldDatei = QStringLiteral("Datei");
const QString kFieldKennung = QStringLiteral("Kennung");
const QString kFieldFelder = QStringLiteral("Felder");
const QString kFieldJd = QStringLiteral("Julianisches Datum");
const QString kFieldBreite = QStringLiteral("Breite");
const QString kFieldLaenge = QStringLiteral("Länge");
const QString kFieldZone = QStringLiteral("Zeitzone");
const QString kFieldSz = QStringLiteral("Sommerzeit");
const QString kFieldKommentar = QStringLiteral("Kommentar");
const QString kFieldQuelle = QStringLiteral("Quelle");
const QString kFieldZoneName = QStringLiteral("Zonenname");
const QString kFieldDatum = QStringLiteral("Datum");
const QString kFieldZeit = QStringLiteral("Zeit");

// Field names of the identity line in file order.
const std::array<QString, 7> kIdentityNames = {QStringLiteral("Nachname"), QStringLiteral("Vorname"),
    QStringLiteral("Art"), QStringLiteral("Datum"), QStringLiteral("Zeit"), QStringLiteral("Ort"),
    QStringLiteral("Land")};

std::array<const QString*, 7> identity(const AafRecord& r)
{
    return {&r.NachName, &r.VorName, &r.Art, &r.GebDatum, &r.GebZeit, &r.OrtName, &r.Land};
}
std::array<QString*, 7> identity(AafRecord& r)
{
    return {&r.NachName, &r.VorName, &r.Art, &r.GebDatum, &r.GebZeit, &r.OrtName, &r.Land};
}

// Zones of local time carry no summer hours: the file marks them with "*".
bool isLocalTimeZone(const QString& name)
{
    for (const char* z : {"LMT", "LAT", "UT", "MOZ", "WOZ", "WMT"})
        if (name.compare(QLatin1String(z), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The blank-separated words of a zone text ("MEZ -1").
QStringList zoneWords(const QString& zoneText)
{
    return zoneText.simplified().split(u' ', Qt::SkipEmptyParts);
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// Lines ended by CR, LF or CR LF. The text after the last line end is a last
// line when not empty, or always with keepLast ("a\n" gives "a" and "").
QStringList splitLines(const QString& text, bool keepLast = false)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (keepLast || !current.isEmpty())
        lines << current;
    return lines;
}

bool startsWithTag(const QString& line, const QString& tag)
{
    return line.startsWith(tag, Qt::CaseInsensitive);
}

// "52.31.00 N" (any blanks before the word) -> degrees, minutes, seconds, word.
struct Dms {
    QString deg, min, sec, word;
};
std::optional<Dms> entryCoordinate(const QString& text, const QString& words, double maxDegrees)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,3})\\.(\\d{1,2})\\.(\\d{1,2})\\s+(\\S)\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch() || !words.contains(m.captured(4), Qt::CaseInsensitive))
        return std::nullopt;
    if (m.captured(2).toInt() >= 60 || m.captured(3).toInt() >= 60)
        return std::nullopt;
    if (std::abs(Module1::GeoToReal(text)) > maxDegrees)
        return std::nullopt;
    return Dms {m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
}

// "52n31:00", "52N31", "6e54", "010E56:10", "43n" -> "52.31.00 N": degrees of
// at least two digits, minutes and seconds of two (missing ones are 00).
// letters: the two hemisphere letters of the file (either case), words: the
// entry record's word for each.
std::optional<QString> fileCoordinate(const QString& field, QChar first, QChar second, const QString& firstWord,
    const QString& secondWord, double maxDegrees)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})(\\D)(?:(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = re.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    const QChar letter = m.captured(2).at(0).toLower();
    if (letter != first && letter != second)
        return std::nullopt;
    const int minutes = m.captured(3).toInt();
    const int seconds = m.captured(4).toInt();
    if (minutes >= 60 || seconds >= 60)
        return std::nullopt;
    const auto pad = [](const QString& digits) { return digits.rightJustified(2, u'0'); };
    const QString text = pad(m.captured(1)) + u'.' + pad(m.captured(3)) + u'.' + pad(m.captured(4)) + u' '
        + (letter == first ? firstWord : secondWord);
    if (std::abs(Module1::GeoToReal(text)) > maxDegrees)
        return std::nullopt;
    return text;
}

// Summer hours: the number at the start (point or comma), without sign;
// nullopt above 24 hours.
std::optional<double> summerHours(const QString& text)
{
    const double v = std::abs(TextHelpers::leadingNumber(text));
    if (!std::isfinite(v) || v > 24.0)
        return std::nullopt;
    return v;
}

AafError fault(int line, const QString& field)
{
    return AafError {line, field, QString()};
}

// "Zeile 2: Breite „91n00“ ist ungültig."
AafError badValue(int line, const QString& field, const QString& value)
{
    return AafError {line, field,
        QStringLiteral("Zeile %1: %2 „%3“ ist ungültig.").arg(line).arg(field, value.left(40))};
}

AafError missingLine(int line, const QString& tag)
{
    return AafError {line, kFieldKennung, QStringLiteral("Zeile %1: Die Zeile „%2“ fehlt.").arg(line).arg(tag)};
}

AafError fieldCount(int line, qsizetype found, const QString& wanted)
{
    return AafError {
        line, kFieldFelder, QStringLiteral("Zeile %1: %2 Felder statt %3.").arg(line).arg(found).arg(wanted)};
}

// A date "d.m.y" (year with a minus sign before Christ, " jul" for the Julian
// calendar) that exists in its calendar, as "dd.MM.yyyy".
std::optional<QString> fileDate(const QString& field)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(-?\\d{1,4})( +jul)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(field.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int year = m.captured(3).toInt();
    const bool mark = m.hasCaptured(4);
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return std::nullopt; // there is no year 0
    const bool julian = mark || Module1::isBeforeReform(day, month, year);
    if (day > Module1::DaysOfMonth(month, year, julian))
        return std::nullopt;
    return Module1::formatDate(day, month, year, mark);
}

// A time "h:m[:s]" of one day as "hh:mm:ss".
std::optional<QString> fileTime(const QString& field)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = re.match(field.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.captured(3).toInt();
    if (h > 23 || min > 59 || sec > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(min, 2, 10, QLatin1Char('0'))
        .arg(sec, 2, 10, QLatin1Char('0'));
}

// Field 3 of the identity line: our data-type and source digits as they stand;
// the sex "m" or "f" of other programs (the German "w", weiblich, as "f") as
// the types "männlich" (0) and "weiblich" (1); anything else as the type "*"
// (6). Those take the source a
// chart typed in starts with, "unbekannt" (8). Empty stays empty (shown as
// "*" and "unbekannt" alike).
QString dataType(const QString& field)
{
    static const QRegularExpression ours(QStringLiteral("^\\d\\d$"));
    const QString t = field.trimmed();
    if (t.isEmpty() || ours.match(t).hasMatch())
        return t;
    if (t.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("08");
    if (t.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("18");
    return QStringLiteral("68");
}

// "*" stands for "unknown" in files of other programs.
QString unknownAsEmpty(const QString& field)
{
    return field.trimmed() == u'*' ? QString() : field;
}

// Lines that end a comment: they begin a line of their own in the reader.
bool endsComment(const QString& line)
{
    for (const QString* tag : {&kTagA, &kTagB, &kTagSrc, &kTagZnam, &kTagRemark})
        if (startsWithTag(line, *tag))
            return true;
    return false;
}

}

std::optional<QString> zoneField(const QString& zoneText)
{
    const QStringList words = zoneWords(zoneText);
    if (words.size() < 2)
        return std::nullopt;
    // "-1", "-5,5", and the local-mean-time form of older charts "-,8933".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d+)?|[.,]\\d+)$"));
    if (!number.match(words.at(1)).hasMatch())
        return std::nullopt;
    const double h = TextHelpers::leadingNumber(words.at(1));
    // Whole seconds: four decimals of an hour are 0.36 s apart, so the
    // seconds a file brought come back as they were ("-0,3633" -> 21:48).
    const qint64 total = std::llround(std::abs(h) * 3600.0);
    if (total > qint64(Module1::kMaxZoneHours) * 3600)
        return std::nullopt;
    const qint64 seconds = total % 60;
    QString field = QString::number(total / 3600) + (h < 0 ? QStringLiteral("he") : QStringLiteral("hw"))
        + QStringLiteral("%1").arg(total / 60 % 60, 2, 10, QLatin1Char('0'));
    if (seconds != 0)
        field += QStringLiteral(":%1").arg(seconds, 2, 10, QLatin1Char('0'));
    return field;
}

std::optional<QString> zoneOffset(const QString& field)
{
    // Hours, "h" (left out by some writers), "e" or "w", minutes (60 in files
    // of older versions), ":" and seconds; minutes and seconds may be missing.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})h?([ew])(?:(\\d{1,2})(?::(\\d{1,2}))?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(field.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int minutes = m.captured(3).toInt();
    const int seconds = m.captured(4).toInt();
    if (minutes > 60 || seconds >= 60 || (minutes == 60 && seconds > 0))
        return std::nullopt;
    // To the second: the writer writes the seconds back.
    const qint64 total = qint64(m.captured(1).toInt()) * 3600 + minutes * 60 + seconds;
    if (total > qint64(Module1::kMaxZoneHours) * 3600)
        return std::nullopt;
    double h = double(total) / 3600.0;
    if (total != 0 && m.captured(2).compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
        h = -h; // east of Greenwich: subtract to get universal time
    // At most four decimals, at least two when there is a fraction.
    const double r = std::round(h * 10000.0) / 10000.0;
    if (r == std::trunc(r))
        return TextHelpers::formatNumber(r, u"0");
    return TextHelpers::formatNumber(r, u"0.00##");
}

QString fileName(const AafRecord& record, qint64 horRecNr)
{
    QString name = record.NachName + u'_' + record.VorName + u'_' + QString::number(horRecNr) + QStringLiteral(".AAF");
    name.replace(u'/', u'-');
    return name;
}

AafResult<QByteArray> aafEncode(const AafRecord& r)
{
    AafResult<QByteArray> out;
    const auto ids = identity(r);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i]->contains(u',') || hasLineBreak(*ids[i])) {
            out.error = fault(kLineA, kIdentityNames[i]);
            return out;
        }
    }

    static const QRegularExpression jdForm(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    const QString jd = r.JulDatum.trimmed();
    if (!jdForm.match(jd).hasMatch()) {
        out.error = fault(kLineB, kFieldJd);
        return out;
    }
    const auto lat = entryCoordinate(r.OrtBreite, QStringLiteral("NS"), 90.0);
    if (!lat) {
        out.error = fault(kLineB, kFieldBreite);
        return out;
    }
    const auto lon = entryCoordinate(r.OrtLaenge, QStringLiteral("OEW"), 180.0);
    if (!lon) {
        out.error = fault(kLineB, kFieldLaenge);
        return out;
    }
    const auto zone = zoneField(r.ZZ);
    if (!zone) {
        out.error = fault(kLineB, kFieldZone);
        return out;
    }
    const QString zoneName = zoneWords(r.ZZ).value(0);
    QString last;
    if (isLocalTimeZone(zoneName)) {
        last = QStringLiteral("*");
    } else {
        const auto sz = summerHours(r.SZ);
        if (!sz) {
            out.error = fault(kLineB, kFieldSz);
            return out;
        }
        last = TextHelpers::formatNumber(*sz, u"0.####").replace(u',', u'.');
    }

    const QStringList comment = splitLines(r.Kommentar, true);
    for (qsizetype i = 1; i < comment.size(); ++i) {
        if (endsComment(comment.at(i))) {
            out.error = fault(kLineCom + int(i), kFieldKommentar);
            return out;
        }
    }
    const int srcLine = kLineCom + int(comment.size());
    if (hasLineBreak(r.Quelle)) {
        out.error = fault(srcLine, kFieldQuelle);
        return out;
    }

    QStringList idFields;
    for (const QString* f : ids)
        idFields << *f;
    const QString cr = Module1::CR();
    const QString latField = lat->deg + lat->word.toLower() + lat->min + u':' + lat->sec;
    const QString lonWord = lon->word.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ? QStringLiteral("e")
                                                                                              : lon->word.toLower();
    const QString lonField = lon->deg + lonWord + lon->min + u':' + lon->sec;
    QString text;
    text += kTagA + idFields.join(u',') + cr;
    text += kTagB + QString(jd).replace(u',', u'.') + u',' + latField + u',' + lonField + u',' + *zone + u',' + last
        + cr;
    text += kTagCom + comment.join(cr) + cr;
    text += kTagSrc + r.Quelle + cr;
    text += kTagZnam + zoneName + cr;
    out.value = text.toUtf8();
    if (out.value.size() > kMaxFileBytes) {
        out.value.clear();
        out.error = fault(kLineCom, kFieldKommentar);
    }
    return out;
}

AafResult<AafRecord> aafDecode(const QByteArray& bytes, int* records)
{
    AafResult<AafRecord> out;
    if (records)
        *records = 0;
    const auto refuse = [&out](AafError e) {
        out.error = std::move(e);
        return out;
    };
    if (bytes.size() > kMaxReadBytes) {
        AafError e = fault(0, kFieldDatei);
        e.text = QStringLiteral("Die Datei ist größer als %1 MB.").arg(kMaxReadBytes / (1024 * 1024));
        return refuse(e);
    }
    if (bytes.contains('\0')) {
        AafError e = fault(0, kFieldDatei);
        e.text = QStringLiteral("Die Datei ist keine Textdatei.");
        return refuse(e);
    }
    const QStringList lines = splitLines(TextCodec::decodeTextFile(bytes));
    const auto isRemark = [](const QString& l) { return startsWithTag(l, kTagRemark); };
    const auto isBlank = [](const QString& l) { return l.trimmed().isEmpty(); };

    // Remarks and empty lines may stand before the first record.
    qsizetype first = 0;
    while (first < lines.size() && (isRemark(lines.at(first)) || isBlank(lines.at(first))))
        ++first;
    const QString head = lines.value(first);
    if (!startsWithTag(head, kTagA)) {
        const bool tagged = startsWithTag(head, kTagB) || startsWithTag(head, kTagCom)
            || startsWithTag(head, kTagSrc) || startsWithTag(head, kTagZnam);
        if (tagged)
            return refuse(missingLine(int(first) + 1, kTagA));
        return refuse(fault(int(first) + 1, kFieldKennung));
    }
    if (records) {
        for (qsizetype k = first; k < lines.size(); ++k)
            *records += startsWithTag(lines.at(k), kTagA) ? 1 : 0;
    }

    // The lines of the first record, up to the next identity line. The
    // comment runs from "#COM:" up to the next line of a record tag.
    const int lineA = int(first) + 1;
    qsizetype posIndex = -1, srcIndex = -1, znamIndex = -1;
    QStringList comment;
    bool inComment = false;
    for (qsizetype k = first + 1; k < lines.size(); ++k) {
        const QString& l = lines.at(k);
        if (startsWithTag(l, kTagA))
            break;
        if (isRemark(l))
            continue;
        if (inComment && !endsComment(l)) {
            comment << l;
            continue;
        }
        inComment = false;
        if (startsWithTag(l, kTagB)) {
            if (posIndex >= 0)
                return refuse(AafError {int(k) + 1, kFieldKennung,
                    QStringLiteral("Zeile %1: Die Zeile „%2“ steht doppelt.").arg(k + 1).arg(kTagB)});
            posIndex = k;
        } else if (startsWithTag(l, kTagCom) && comment.isEmpty()) {
            comment << l.mid(kTagCom.size());
            inComment = true;
        } else if (startsWithTag(l, kTagSrc) && srcIndex < 0) {
            srcIndex = k;
        } else if (startsWithTag(l, kTagZnam) && znamIndex < 0) {
            znamIndex = k;
        }
        // Anything else (other tags, stray text) is passed over.
    }
    // A comment that runs to the end of the record loses the empty lines
    // that end it.
    while (inComment && comment.size() > 1 && comment.last().isEmpty())
        comment.removeLast();
    if (posIndex < 0)
        return refuse(missingLine(lineA + 1, kTagB));
    const int lineB = int(posIndex) + 1;
    const auto after = [&lines](qsizetype index, const QString& tag) {
        return index < 0 ? QString() : lines.at(index).mid(tag.size());
    };

    AafRecord r;
    const QStringList id = lines.at(first).mid(kTagA.size()).split(u',');
    if (id.size() != 7)
        return refuse(fieldCount(lineA, id.size(), QStringLiteral("7")));
    const auto ids = identity(r);
    for (size_t k = 0; k < ids.size(); ++k)
        *ids[k] = id.at(qsizetype(k));
    for (QString* f : {&r.NachName, &r.VorName, &r.OrtName})
        *f = unknownAsEmpty(*f);
    r.Art = dataType(r.Art);
    // A code, or a name after "City, " ("Samokov, Bulgaria"); see countryOf().
    r.Land = unknownAsEmpty(r.Land.trimmed());
    const auto date = fileDate(r.GebDatum);
    if (!date)
        return refuse(badValue(lineA, kFieldDatum, r.GebDatum));
    r.GebDatum = *date;
    const auto time = fileTime(r.GebZeit);
    if (!time)
        return refuse(badValue(lineA, kFieldZeit, r.GebZeit));
    r.GebZeit = *time;

    QStringList pos = after(posIndex, kTagB).split(u',');
    for (QString& f : pos)
        f = f.trimmed();
    if (pos.size() != 5 && pos.size() != 6)
        return refuse(fieldCount(lineB, pos.size(), QStringLiteral("5")));
    const qsizetype k = pos.size() == 6 ? 1 : 0;
    bool jdFromDate = false;
    if (k == 1) {
        static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        if (!whole.match(pos.at(0)).hasMatch() || !digits.match(pos.at(1)).hasMatch())
            return refuse(badValue(lineB, kFieldJd, pos.at(0) + u',' + pos.at(1)));
        r.JulDatum = pos.at(0) + u',' + pos.at(1);
    } else if (pos.at(0).isEmpty() || pos.at(0) == u'*') {
        jdFromDate = true; // worked out below, once the zone is known
    } else {
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        if (!number.match(pos.at(0)).hasMatch())
            return refuse(badValue(lineB, kFieldJd, pos.at(0)));
        r.JulDatum = pos.at(0);
    }
    const auto lat = fileCoordinate(pos.at(k + 1), u'n', u's', QStringLiteral("N"), QStringLiteral("S"), 90.0);
    if (!lat)
        return refuse(badValue(lineB, kFieldBreite, pos.at(k + 1)));
    const auto lon = fileCoordinate(pos.at(k + 2), u'e', u'w', QStringLiteral("O"), QStringLiteral("W"), 180.0);
    if (!lon)
        return refuse(badValue(lineB, kFieldLaenge, pos.at(k + 2)));
    const auto offset = zoneOffset(pos.at(k + 3));
    if (!offset)
        return refuse(badValue(lineB, kFieldZone, pos.at(k + 3)));
    // A zone name of several words keeps them joined, so that the zone text
    // stays one word and its hours.
    QString zoneName = zoneWords(after(znamIndex, kTagZnam)).join(u'-');
    if (zoneName.isEmpty())
        zoneName = defaultZoneName();
    const QString& last = pos.at(k + 4);
    double sz = 0.0;
    if (last != u'*') {
        const auto v = summerHours(last);
        if (!v)
            return refuse(badValue(lineB, kFieldSz, last));
        // Local-time zones have no summer hours; the writer marks them "*".
        sz = isLocalTimeZone(zoneName) ? 0.0 : *v;
    }

    r.OrtBreite = *lat;
    r.OrtLaenge = *lon;
    r.ZZ = zoneName + u' ' + *offset;
    r.SZ = TextHelpers::formatNumber(sz, u"0.####");
    r.Kommentar = comment.join(u'\n');
    r.Quelle = after(srcIndex, kTagSrc);
    if (jdFromDate) {
        UTInput in;
        in.date = r.GebDatum;
        in.time = r.GebZeit;
        in.latitude = r.OrtBreite;
        in.longitude = r.OrtLaenge;
        in.zone = r.ZZ;
        in.summer = r.SZ;
        const UTResult ut = Module1::computeUniversalTime(in);
        if (!ut.ok)
            return refuse(badValue(lineB, kFieldJd, pos.at(0)));
        // Six decimals (a tenth of a second), with the writer's decimal point.
        r.JulDatum = TextHelpers::formatNumber(ut.jd, u"0.######").replace(u',', u'.');
    }
    out.value = r;
    return out;
}

}
