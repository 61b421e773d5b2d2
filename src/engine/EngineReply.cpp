/*
 * Separates the engine's messages from its data lines and reads a chart from the data lines by
 * position. splitLines drops "error:" and warning lines, with the text lines that continue them,
 * and keeps the error texts and the reply from the first warning on. parseChart reads fixed line
 * numbers of what is left, range-checks each value and stops at the first bad line with a German
 * reason. extractErr and warningPosition use the same message detection on their own.
 */
#include "engine/EngineReply.h"

#include "core/Angles.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

#include <optional>

namespace EngineReply {

namespace {

enum class LineKind { Data, Error, Warning };

// "error:" and "warning:" match in any case after leading blanks; "Warnung" matches only as
// written.
LineKind kindOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1String("error:"), Qt::CaseInsensitive))
        return LineKind::Error;
    if (t.startsWith(QLatin1String("warning:"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("Warnung")))
        return LineKind::Warning;
    return LineKind::Data;
}

// A digit, sign or point at the start marks a data line, which ends a message's continuation.
bool startsWithNumber(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
}

std::optional<double> number(const QString& field)
{
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    // Rejects text that is no number, and also infinities and NaN.
    if (!ok || !qIsFinite(v))
        return std::nullopt;
    return v;
}

}

ReplyLines splitLines(const QString& reply)
{
    ReplyLines out;
    QString text = reply;
    text.remove(u'\r');
    const QStringList lines = text.split(u'\n');
    bool inMessage = false;
    for (const QString& line : lines) {
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Error) {
            const QString t = line.trimmed();
            out.errorLines.append(t.mid(6).trimmed());
            inMessage = true;
            continue;
        }
        if (kind == LineKind::Warning) {
            inMessage = true;
            continue;
        }
        // A text line right after a message continues it ("using Moshier eph.;").
        if (inMessage && !line.trimmed().isEmpty() && !startsWithNumber(line))
            continue;
        // Empty lines and lines starting with a number end a message and stay as data, so they
        // count in the line numbers parseChart uses.
        inMessage = false;
        out.data.append(line);
    }
    const qsizetype w = warningPosition(reply);
    // This is taken from the untouched reply, so it may include carriage returns and data lines
    // after the warning.
    if (w >= 0)
        out.warningText = reply.mid(w);
    return out;
}

qsizetype warningPosition(const QString& output)
{
    const qsizetype a = output.indexOf(QLatin1String("Warnung"));
    const qsizetype b = output.indexOf(QLatin1String("warning:"), 0, Qt::CaseInsensitive);
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return std::min(a, b);
}

QString motionMark(double speed, double retrograd, double stationaer)
{
    // With the defaults, -0.001 gives "R", while -0.0004 and 0.0003 both give "D", since -0.0004
    // itself is not below the bound; 0.0005 gives " ".
    if (speed < retrograd)
        return QStringLiteral("R");
    if (speed <= stationaer)
        return QStringLiteral("D");
    return QStringLiteral(" ");
}

QString extractErr(const QString& reply)
{
    return splitLines(reply).errorLines.join(u'\n');
}

ParsedReply parseChart(const QString& reply, double retrograd, double stationaer)
{
    ParsedReply out;
    const ReplyLines lines = splitLines(reply);
    out.errorText = lines.errorLines.join(u'\n');
    for (const QString& e : lines.errorLines)
        if (e.contains(QLatin1String("Porphyry calculated instead"), Qt::CaseInsensitive))
            out.porphyryFallback = true;

    // Returns a copy of out, so the values read before the failure come back with ok false.
    auto fail = [&out](const QString& why) {
        out.ok = false;
        out.failureText = why;
        return out;
    };
    // Takes the field at index in the comma-split data line; an absent line, an absent field or a
    // non-number gives nullopt.
    auto field = [&lines](int line, int index) -> std::optional<double> {
        if (line >= lines.data.size())
            return std::nullopt;
        const QStringList f = lines.data.at(line).split(u',');
        if (index >= f.size())
            return std::nullopt;
        return number(f.at(index));
    };
    // An absent or blank line counts as missing; otherwise its first 200 characters are quoted.
    auto missing = [&lines](int line) {
        if (line >= lines.data.size() || lines.data.at(line).trimmed().isEmpty())
            return QStringLiteral("Die Antwort des Ephemeridenprogramms ist unvollständig: die Datenzeile %1 fehlt.")
                .arg(line);
        return QStringLiteral("Die Zeile %1 der Antwort des Ephemeridenprogramms enthält keine gültige Zahl: \"%2\"")
            .arg(line)
            .arg(lines.data.at(line).trimmed().left(200));
    };

    ChartValues& v = out.values;
    v.pl.fill(0.0, 12);
    v.hs.fill(0.0, 18);
    v.plr.fill(QStringLiteral(" "), 12);
    for (int i = 0; i <= 10; ++i) {
        const auto lon = field(i, 0);
        const auto speed = field(i, 1);
        if (!lon || !speed)
            return fail(missing(i));
        if (*lon < 0.0 || *lon > 360.0)
            return fail(missing(i));
        v.pl[i] = *lon;
        v.plr[i] = motionMark(*speed, retrograd, stationaer);
        // A body never stands still at 0 degrees: zeros mean the engine could not
        // compute this moment (date outside its data).
        if (i <= 9 && *lon == 0.0 && *speed == 0.0)
            return fail(QStringLiteral("Das Ephemeridenprogramm hat für diesen Zeitpunkt keine Positionen berechnet."));
    }
    // The opposite node is the mean node plus 180 degrees and is always marked retrograde.
    v.pl[11] = Java::fmod360(v.pl[10] + 180.0);
    v.plr[11] = QStringLiteral("R");
    // The true node has no place in pl; a reply without it gives the mean node.
    const auto trueNode = field(11, 0);
    v.trueNode = trueNode && *trueNode >= 0.0 && *trueNode <= 360.0 ? *trueNode : v.pl[10];

    // Lilith is a longitude, nutation and obliquity are angles: no engine
    // writes them outside a circle. Delta T (seconds) only has to be a number.
    const double lowest[4] = {0.0, -360.0, 0.0, -std::numeric_limits<double>::max()};
    const double highest[4] = {360.0, 360.0, 360.0, std::numeric_limits<double>::max()};
    double single[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto x = field(13 + i, 0);
        if (!x || *x < lowest[i] || *x > highest[i])
            return fail(missing(13 + i));
        single[i] = *x;
    }
    v.lilith = single[0];
    v.nutation = single[1];
    v.eklyptic = single[2];
    v.deltaT = single[3];

    for (int i = 0; i < 12; ++i) {
        const auto cusp = field(17 + i, 0);
        if (!cusp || *cusp < 0.0 || *cusp > 360.0)
            return fail(missing(17 + i));
        v.hs[i] = *cusp;
    }
    v.hs[12] = v.hs[0];
    // Twelve equal cusps, such as all zeros, make the reply unusable.
    if (std::all_of(v.hs.begin(), v.hs.begin() + 12, [&v](double c) { return c == v.hs[0]; }))
        return fail(QStringLiteral("Die Antwort des Ephemeridenprogramms ist unbrauchbar: alle Häuserspitzen sind gleich."));
    const auto armc = field(31, 0);
    if (!armc || *armc < 0.0 || *armc > 360.0)
        return fail(missing(31));
    v.ramc = *armc;
    // At 15 degrees per hour, an ARMC of 180 gives 12 hours.
    v.sternzeit = v.ramc / 15.0;
    out.ok = true;
    return out;
}

}
