/*
 * Turns a start and a period into the engine's argument text, reads the engine's text reply into a
 * table of longitudes by body and step, and makes the date texts around the graph. Before a run,
 * startText and universalTime feed arguments; after it, parseReply checks the reply and fills the
 * table, while startJd feeds periodText and dateLabels. Nothing here keeps state between calls.
 */
#include "ephemeris/EphemerisRun.h"

#include "core/Calendar.h"
#include "engine/EngineReply.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <optional>

namespace EphemerisCalc {

int stepCount(double scale)
{
    // Truncated, not rounded: scale 1.5 gives 540 steps, and a scale just under 1 gives 359.
    return int(std::trunc(360.0 * scale));
}

QString startText(const EphemerisStart& start)
{
    return Module1::formatDate(start.day, start.month, start.year);
}

std::optional<double> startJd(const EphemerisStart& start)
{
    return Module1::julianDay(startText(start), start.hours);
}

EphemerisStart startOf(int day, int month, int year, double hours)
{
    return EphemerisStart {day, month, year, hours};
}

QString stepText(int days, int n)
{
    // Seven significant digits in 'g' form: 360 days over 540 steps gives "0.6666667", and 360
    // over 360 gives "1".
    return QString::number(double(days) / double(n), 'g', 7);
}

QString arguments(const QString& startText, const QString& ut, int days, int n)
{
    // Example: start "01.01.2000", 360 days, n = 360 gives " -b01.01.2000 -ut<ut> -n361 -s1 -head
    // -fl " followed by the body letters.
    return QStringLiteral(" -b") + startText + QStringLiteral(" -ut") + ut + QStringLiteral(" -n")
        + QString::number(n + 1) + QStringLiteral(" -s") + stepText(days, n) + QStringLiteral(" -head -fl ")
        + kBodyLetters;
}

std::optional<QString> universalTime(const UTInput& chart, const QString& startText, QString* error)
{
    // Works on a copy of the chart's entry, so only the date differs from the chart and the
    // caller's record stays as it was.
    UTInput in = chart;
    in.date = startText;
    const UTResult r = Module1::computeUniversalTime(in);
    if (!r.ok) {
        // The error text is written only when a pointer is given; on success it is not touched.
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return r.utTime;
}

namespace {

// A number as the engine writes it ("229.3113762", "-0.0012345"), read
// without the locale's machinery, which takes most of the time of a long
// reply; anything else (a sign "+", an exponent too large) is left to
// QLocale. Both round to the nearest double.
std::optional<double> plainNumber(QStringView text)
{
    char digits[64];
    // Texts of 64 or more characters do not fit the buffer with room to spare and go the QLocale
    // way.
    if (text.isEmpty() || text.size() >= qsizetype(sizeof(digits)))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        // Only digits, the point, the minus and e/E pass, so each accepted character is ASCII and
        // narrowing it to char loses nothing; a "+" or a space sends the text to QLocale.
        if (!((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'-' || ch == u'e' || ch == u'E'))
            return std::nullopt;
        digits[i] = char(ch);
    }
    double v = 0;
    const char* end = digits + text.size();
    const auto [at, error] = std::from_chars(digits, end, v);
    // from_chars must use up the whole text; a partial read such as "1-2" and an out-of-range
    // exponent both fall back to QLocale.
    if (error != std::errc() || at != end)
        return std::nullopt;
    return v;
}

}

EphemerisReply parseReply(const QString& reply, int n)
{
    EphemerisReply out;
    if (n < 1) {
        out.message = QStringLiteral("Die Zahl der Zeitschritte ist zu klein.");
        return out;
    }
    if (reply.trimmed().isEmpty()) {
        out.message = QStringLiteral("Das Ephemeridenprogramm hat keine Daten geliefert.");
        return out;
    }
    const ReplyLines lines = EngineReply::splitLines(reply);
    // Any error line fails the whole run, even when the data lines are complete.
    if (!lines.errorLines.isEmpty()) {
        out.message = QStringLiteral("Das Ephemeridenprogramm meldet einen Fehler:\n") + lines.errorLines.join(u'\n');
        return out;
    }
    const QLocale c = QLocale::c();
    QList<double> values;
    values.reserve(kLinesPerStep * (n + 1));
    for (const QString& line : lines.data) {
        const QStringView text = QStringView(line).trimmed();
        std::optional<double> v = plainNumber(text);
        if (!v) {
            bool ok = false;
            v = c.toDouble(text, &ok);
            // Lines that are no number, such as heading text, are skipped rather than failing the
            // run.
            if (!ok)
                continue;
        }
        // Infinite or NaN values are dropped, so they count as missing numbers in the check below.
        if (std::isfinite(*v))
            values.append(*v);
    }
    // Example: n = 360 wants 13 × 361 = 4693 numbers; one more or one fewer fails the run.
    const qsizetype wanted = qsizetype(kLinesPerStep) * (n + 1);
    if (values.size() != wanted) {
        out.message = QStringLiteral("Die Antwort des Ephemeridenprogramms ist unvollständig: %1 von %2 Zahlen.")
                          .arg(values.size())
                          .arg(wanted);
        return out;
    }
    out.table.epls = QList<QList<double>>(kBodies, QList<double>(n + 1, 0.0));
    // The reply is step by step: numbers i × 13 to i × 13 + 10 are the eleven bodies of step i,
    // and the last two of each step are skipped. Step 2, body 3 reads index 29.
    for (int i = 0; i <= n; ++i)
        for (int b = 0; b < kBodies; ++b)
            out.table.epls[b][i] = values.at(qsizetype(i) * kLinesPerStep + b);
    out.ok = true;
    return out;
}

QString dateOfJd(double jd)
{
    const std::optional<JdDate> d = Module1::jdToDate(jd);
    if (!d)
        return QStringLiteral("?");
    return Module1::formatDate(d->day, d->month, d->year);
}

QString periodText(double startJd, int days)
{
    // The end is start + days, the moment of row n.
    return QStringLiteral("Zeitraum: ") + dateOfJd(startJd) + QStringLiteral(" - ") + dateOfJd(startJd + days);
}

QStringList dateLabels(double startJd, int days)
{
    // Seconds, truncated as the labels step through the period.
    const double step = std::trunc(double(days) / 24.0 * 86400.0) / 86400.0;
    QStringList out;
    // Label k sits at start + k × step, so k = 24 is the period's end up to the truncation of the
    // step.
    for (int k = 0; k <= 24; ++k)
        out.append(dateOfJd(startJd + k * step));
    return out;
}

std::optional<EphemerisStart> readStartDate(const QString& text)
{
    const QString t = text.trimmed();
    // Shorter texts are rejected before parsing, so "1.1.2000" fails although it names a date.
    if (t.size() < 10)
        return std::nullopt;
    const DateFields f = Module1::parseDateText(t);
    if (f.year == 0 || f.month < 1 || f.month > 12 || f.day < 1)
        return std::nullopt;
    // The month's length is asked for the calendar the date falls in, so leap days follow that
    // calendar.
    const bool julian = Module1::isBeforeReform(f.day, f.month, f.year);
    if (f.day > Module1::DaysOfMonth(f.month, f.year, julian))
        return std::nullopt;
    // A typed date starts at noon, while the start taken from the clock keeps the clock's hours.
    return EphemerisStart {f.day, f.month, f.year, 12.0};
}

}
