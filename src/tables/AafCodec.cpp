#include "tables/AafCodec.h"

#include "core/Conversions.h"
#include "core/TextHelpers.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace Aaf {

namespace {

const QString kTagA = QStringLiteral("#A93:");
const QString kTagB = QStringLiteral("#B93:");
const QString kTagCom = QStringLiteral("#COM:");
const QString kTagSrc = QStringLiteral("#SRC:");
const QString kTagZnam = QStringLiteral("#ZNAM:");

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

// "52n31:00" -> "52.31.00 N"; letters: the two hemisphere letters of the file,
// words: the entry record's word for each.
std::optional<QString> fileCoordinate(const QString& field, QChar first, QChar second, const QString& firstWord,
    const QString& secondWord, double maxDegrees)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3})(\\D)(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = re.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    const QChar letter = m.captured(2).at(0).toLower();
    if (letter != first && letter != second)
        return std::nullopt;
    if (m.captured(3).toInt() >= 60 || m.captured(4).toInt() >= 60)
        return std::nullopt;
    const QString text = m.captured(1) + u'.' + m.captured(3) + u'.' + m.captured(4) + u' '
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
    return AafError {line, field};
}

}

std::optional<QString> zoneField(const QString& zoneText)
{
    const QStringList words = zoneWords(zoneText);
    if (words.size() < 2)
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (!number.match(words.at(1)).hasMatch())
        return std::nullopt;
    const double h = TextHelpers::leadingNumber(words.at(1));
    const double a = std::abs(h);
    qint64 hours = qint64(std::floor(a));
    qint64 minutes = qint64(std::llround((a - double(hours)) * 60.0));
    if (minutes >= 60) { // 0.9999 h is one hour, not 0 h 60 min
        hours += 1;
        minutes = 0;
    }
    if (hours >= 100)
        return std::nullopt;
    return QString::number(hours) + (h < 0 ? QStringLiteral("he") : QStringLiteral("hw"))
        + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

std::optional<QString> zoneOffset(const QString& field)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})h([ew])(\\d{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    const int minutes = m.captured(3).toInt();
    if (minutes > 60)
        return std::nullopt;
    double h = m.captured(1).toInt() + minutes / 60.0;
    if (m.captured(2).compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
        h = -h; // east of Greenwich: subtract to get universal time
    // At most four decimals, at least two when there is a fraction.
    const double r = std::round(h * 10000.0) / 10000.0;
    if (std::abs(r) >= 100.0) // the writer's hours are below 100
        return std::nullopt;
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
        if (startsWithTag(comment.at(i), kTagSrc)) {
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

AafResult<AafRecord> aafDecode(const QByteArray& bytes)
{
    AafResult<AafRecord> out;
    if (bytes.size() > kMaxFileBytes) {
        out.error = fault(0, kFieldDatei);
        return out;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        out.error = fault(0, kFieldDatei);
        return out;
    }
    const QStringList lines = splitLines(text);
    const auto line = [&](qsizetype i) { return lines.value(i); };
    const auto after = [](const QString& l, const QString& tag) { return l.mid(tag.size()); };

    if (!startsWithTag(line(0), kTagA)) {
        out.error = fault(1, kFieldKennung);
        return out;
    }
    if (!startsWithTag(line(1), kTagB)) {
        out.error = fault(2, kFieldKennung);
        return out;
    }
    if (!startsWithTag(line(2), kTagCom)) {
        out.error = fault(3, kFieldKennung);
        return out;
    }
    // The comment runs up to the first line beginning with "#SRC:".
    QStringList comment {after(line(2), kTagCom)};
    qsizetype i = 3;
    while (i < lines.size() && !startsWithTag(lines.at(i), kTagSrc))
        comment << lines.at(i++);
    if (i >= lines.size()) {
        out.error = fault(int(i) + 1, kFieldKennung);
        return out;
    }
    const qsizetype srcIndex = i;
    if (!startsWithTag(line(srcIndex + 1), kTagZnam)) {
        out.error = fault(int(srcIndex) + 2, kFieldKennung);
        return out;
    }
    for (qsizetype k = srcIndex + 2; k < lines.size(); ++k) {
        if (!lines.at(k).isEmpty()) {
            out.error = fault(int(k) + 1, kFieldFelder);
            return out;
        }
    }

    AafRecord r;
    const QStringList id = after(line(0), kTagA).split(u',');
    if (id.size() != 7) {
        out.error = fault(1, kFieldFelder);
        return out;
    }
    const auto ids = identity(r);
    for (size_t k = 0; k < ids.size(); ++k)
        *ids[k] = id.at(qsizetype(k));

    const QStringList pos = after(line(1), kTagB).split(u',');
    if (pos.size() != 5 && pos.size() != 6) {
        out.error = fault(2, kFieldFelder);
        return out;
    }
    const qsizetype k = pos.size() == 6 ? 1 : 0;
    if (k == 1) {
        static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        if (!whole.match(pos.at(0)).hasMatch() || !digits.match(pos.at(1)).hasMatch()) {
            out.error = fault(2, kFieldJd);
            return out;
        }
        r.JulDatum = pos.at(0) + u',' + pos.at(1);
    } else {
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        if (!number.match(pos.at(0)).hasMatch()) {
            out.error = fault(2, kFieldJd);
            return out;
        }
        r.JulDatum = pos.at(0);
    }
    const auto lat = fileCoordinate(pos.at(k + 1), u'n', u's', QStringLiteral("N"), QStringLiteral("S"), 90.0);
    if (!lat) {
        out.error = fault(2, kFieldBreite);
        return out;
    }
    const auto lon = fileCoordinate(pos.at(k + 2), u'e', u'w', QStringLiteral("O"), QStringLiteral("W"), 180.0);
    if (!lon) {
        out.error = fault(2, kFieldLaenge);
        return out;
    }
    const auto offset = zoneOffset(pos.at(k + 3));
    if (!offset) {
        out.error = fault(2, kFieldZone);
        return out;
    }
    const QString zoneName = after(line(srcIndex + 1), kTagZnam).trimmed();
    if (zoneName.isEmpty() || zoneWords(zoneName).size() != 1) {
        out.error = fault(int(srcIndex) + 2, kFieldZoneName);
        return out;
    }
    const QString& last = pos.at(k + 4);
    double sz = 0.0;
    if (last != u'*') {
        const auto v = summerHours(last);
        if (!v) {
            out.error = fault(2, kFieldSz);
            return out;
        }
        // Local-time zones have no summer hours; the writer marks them "*".
        sz = isLocalTimeZone(zoneName) ? 0.0 : *v;
    }

    r.OrtBreite = *lat;
    r.OrtLaenge = *lon;
    r.ZZ = zoneName + u' ' + *offset;
    r.SZ = TextHelpers::formatNumber(sz, u"0.####");
    r.Kommentar = comment.join(u'\n');
    r.Quelle = after(line(srcIndex), kTagSrc);
    out.value = r;
    return out;
}

}
