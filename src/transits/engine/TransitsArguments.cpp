#include "transits/engine/TransitsArguments.h"

#include <QRegularExpression>

namespace TransitsArguments {

namespace {

const QStringList kEclipseKinds {QStringLiteral("total"), QStringLiteral("partial"), QStringLiteral("penumbral"),
    QStringLiteral("annular"), QStringLiteral("anntot"), QStringLiteral("central"), QStringLiteral("noncentral")};

ArgumentsResult failure(const QString& text)
{
    ArgumentsResult r;
    r.error = text;
    return r;
}

// The count of an "-N" or "-n" word: 1 to 999.
std::optional<int> countOf(const QString& word)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    const QString n = word.mid(2);
    if (!digits.match(n).hasMatch() || n.toInt() < 1)
        return std::nullopt;
    return n.toInt();
}

}

int bodyOfCode(const QString& code)
{
    if (code.size() != 1)
        return -1;
    const QChar c = code.at(0);
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c == u'm')
        return 10;
    if (c == u't')
        return 11;
    if (c == u'A')
        return 12;
    if (c == u'B')
        return 13;
    return -1;
}

std::optional<EngineDate> parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(-?\\d{1,6})(jul|greg)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    EngineDate d;
    d.day = m.captured(1).toInt();
    d.month = m.captured(2).toInt();
    d.year = m.captured(3).toInt();
    // A day past the month's end rolls on into the next month.
    if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12)
        return std::nullopt;
    if (m.captured(4) == QLatin1String("jul"))
        d.calendar = EngineDate::Calendar::Julian;
    else if (m.captured(4) == QLatin1String("greg"))
        d.calendar = EngineDate::Calendar::Gregorian;
    return d;
}

std::optional<double> parseTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}(?:\\.\\d+)?))?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const double s = m.captured(3).isEmpty() ? 0.0 : m.captured(3).toDouble();
    if (h > 23 || min > 59 || s >= 60.0)
        return std::nullopt;
    return h + min / 60.0 + s / 3600.0;
}

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d+)?|[.,]\\d+)$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    QString plain = text;
    plain.replace(u',', u'.');
    bool ok = false;
    const double v = plain.toDouble(&ok); // QString::toDouble reads the C form
    if (!ok)
        return std::nullopt;
    return v;
}

ArgumentsResult parse(const QStringList& words)
{
    TransitsRequest req;
    req.words = words;
    QString transitWord; // the first word that only a transit search takes
    QString eclipseWord; // the first word that only an eclipse search takes
    QString kindWord;
    QString countWord;
    QString endWord;
    QString secondBodyWord;
    bool lunar = false;
    bool solar = false;
    auto noteTransit = [&](const QString& w) {
        if (transitWord.isEmpty())
            transitWord = w;
    };
    auto noteEclipse = [&](const QString& w) {
        if (eclipseWord.isEmpty())
            eclipseWord = w;
    };
    // "jul" or "greg" as a word of its own after a date belongs to it.
    auto calendarWord = [&](qsizetype i, EngineDate& d) {
        if (i + 1 >= words.size() || d.calendar != EngineDate::Calendar::Auto)
            return false;
        if (words.at(i + 1) == QLatin1String("jul"))
            d.calendar = EngineDate::Calendar::Julian;
        else if (words.at(i + 1) == QLatin1String("greg"))
            d.calendar = EngineDate::Calendar::Gregorian;
        else
            return false;
        return true;
    };

    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words.at(i);
        if (w == QLatin1String("-loc"))
            continue;
        if (w == QLatin1String("-s")) {
            req.speed = true;
            noteTransit(w);
        } else if (w == QLatin1String("-r")) {
            req.backwards = true;
            noteTransit(w);
        } else if (w == QLatin1String("-head")) {
            req.noHeader = true;
            noteTransit(w);
        } else if (w == QLatin1String("-eswe")) {
            req.method = TransitsRequest::Method::Swiss;
        } else if (w == QLatin1String("-emos")) {
            req.method = TransitsRequest::Method::Moshier;
        } else if (w == QLatin1String("-lunecl")) {
            lunar = true;
            req.kind = TransitsRequest::Kind::LunarEclipses;
        } else if (w == QLatin1String("-solecl")) {
            solar = true;
            req.kind = TransitsRequest::Kind::SolarEclipses;
        } else if (w == QLatin1String("-bwd")) {
            req.eclipseBackwards = true;
            noteEclipse(w);
        } else if (w.size() > 1 && kEclipseKinds.contains(w.mid(1)) && w.at(0) == u'-') {
            if (!kindWord.isEmpty())
                return failure(QStringLiteral("Nur eine Finsternisart ist möglich: %1").arg(w));
            kindWord = w;
            req.eclipseKind = w.mid(1);
            noteEclipse(w);
        } else if (w.startsWith(QLatin1String("-lon"))) {
            const std::optional<double> x = parseNumber(w.mid(4));
            if (!x)
                return failure(QStringLiteral("Ungültige Länge: %1").arg(w));
            req.x = x;
            noteTransit(w);
        } else if (w.startsWith(QLatin1String("-ut"))) {
            const std::optional<double> h = parseTime(w.mid(3));
            if (!h)
                return failure(QStringLiteral("Ungültige Zeit: %1").arg(w));
            req.utHours = *h;
        } else if (w.startsWith(QLatin1String("-edir"))) {
            if (w.size() == 5)
                return failure(QStringLiteral("Es fehlt der Ordner der Ephemeridendateien: %1").arg(w));
            req.folder = w.mid(5);
        } else if (w.startsWith(QLatin1String("-ejpl"))) {
            req.method = TransitsRequest::Method::Jpl;
            req.jplFile = w.mid(5);
        } else if (w.startsWith(QLatin1String("-p")) || w.startsWith(QLatin1String("-P"))) {
            const int body = bodyOfCode(w.mid(2));
            if (body < 0)
                return failure(QStringLiteral("Unbekanntes Objekt: %1").arg(w));
            if (w.at(1) == u'p') {
                req.bodyA = body;
            } else {
                req.bodyB = body;
                secondBodyWord = w;
            }
            noteTransit(w);
        } else if (w.startsWith(QLatin1String("-b")) || w.startsWith(QLatin1String("-B"))) {
            std::optional<EngineDate> d = parseDate(w.mid(2));
            if (!d)
                return failure(QStringLiteral("Ungültiges Datum: %1").arg(w));
            if (calendarWord(i, *d))
                ++i;
            if (w.at(1) == u'b') {
                req.start = d;
            } else {
                req.end = d;
                endWord = w;
                noteTransit(w);
            }
        } else if (w.startsWith(QLatin1String("-N")) || w.startsWith(QLatin1String("-n"))) {
            const std::optional<int> n = countOf(w);
            if (!n)
                return failure(QStringLiteral("Ungültige Anzahl (1 bis 999): %1").arg(w));
            if (w.at(1) == u'N') {
                req.count = *n;
                countWord = w;
                noteTransit(w);
            } else {
                req.eclipseCount = *n;
                noteEclipse(w);
            }
        } else if (w.startsWith(QLatin1String("-f"))) {
            const QString letters = w.mid(2);
            static const QRegularExpression columns(QStringLiteral("^[ndtp]+$"));
            if (!columns.match(letters).hasMatch())
                return failure(QStringLiteral("Ungültige Spalten: %1").arg(w));
            req.columns.clear();
            for (const QChar c : {u'n', u'd', u't', u'p'})
                if (letters.contains(c))
                    req.columns += c;
            req.columnsGiven = true;
            noteTransit(w);
        } else {
            return failure(QStringLiteral("Unbekannte Option: %1").arg(w));
        }
    }

    if (lunar && solar)
        return failure(QStringLiteral("Nur eine Finsternissuche ist möglich: -lunecl oder -solecl"));
    if (!req.start)
        return failure(QStringLiteral("Es fehlt das Startdatum: -b<Datum>"));

    if (req.kind != TransitsRequest::Kind::Transit) {
        if (!transitWord.isEmpty())
            return failure(QStringLiteral("Bei Finsternissen nicht möglich: %1").arg(transitWord));
        static const QStringList solarOnly {QStringLiteral("annular"), QStringLiteral("anntot"),
            QStringLiteral("central"), QStringLiteral("noncentral")};
        if (lunar && solarOnly.contains(req.eclipseKind))
            return failure(QStringLiteral("Keine Art von Mondfinsternissen: %1").arg(kindWord));
        if (solar && req.eclipseKind == QLatin1String("penumbral"))
            return failure(QStringLiteral("Keine Art von Sonnenfinsternissen: %1").arg(kindWord));
        ArgumentsResult r;
        r.request = req;
        return r;
    }

    if (!eclipseWord.isEmpty())
        return failure(QStringLiteral("Nur bei Finsternissen möglich: %1").arg(eclipseWord));
    if (req.bodyA < 0)
        return failure(QStringLiteral("Es fehlt das Objekt: -p<Objekt>"));
    if (!req.x)
        return failure(QStringLiteral("Es fehlt die Länge: -lon<Grad>"));
    if (req.bodyB >= 0 && req.bodyB == req.bodyA)
        return failure(QStringLiteral("Objekt A und Objekt B müssen verschieden sein."));
    if (req.speed && req.bodyB >= 0)
        return failure(
            QStringLiteral("Die Geschwindigkeit wird für ein Objekt allein gesucht: %1").arg(secondBodyWord));
    if (req.count > 0 && req.end)
        return failure(QStringLiteral("Anzahl und Enddatum schließen sich aus: %1").arg(countWord));
    ArgumentsResult r;
    r.request = req;
    return r;
}

}
