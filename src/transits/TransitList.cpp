/*
 * Turns the engine's reply text into the German result list. build() splits the reply into lines,
 * and buildList() writes a header chosen by Context::mode followed by one row per found moment.
 * The header helpers rewrite the reply's English lines in place, and every index shifts by s when
 * no end-date line was sent. Any missing line or field throws Unreadable from at(), and a positive
 * stop check throws Stopped; build() turns both into an empty result. buildTurningEventLoop runs
 * build on another thread and lets a cancel set the flag that the stop check reads.
 */
#include "transits/TransitList.h"

#include "core/Conversions.h"
#include "core/LongWork.h"
#include "core/TextHelpers.h"
#include "engine/EngineReply.h"
#include "transits/TransitSearchCommand.h"

#include <atomic>

namespace TransitList {

namespace {

const QChar EOL = u'\n';
const QChar TAB = u'\t';
const QString kPad = QString(10, u' ');

// A line or field the list needs is missing from the reply.
struct Unreadable {};

// The caller asked to give up.
struct Stopped {};

// Bounds-checked indexing: an index outside 0..size-1 throws Unreadable, so a reply shorter than
// expected ends in an empty result instead of a read past the end.
template<class List>
auto& at(List& list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw Unreadable {};
    return list[i];
}

// First occurrence, letter case ignored; a text that does not occur leaves
// the line as it is.
QString replaceFirst(const QString& line, const QString& find, const QString& by)
{
    const qsizetype p = line.indexOf(find, 0, Qt::CaseInsensitive);
    // An empty find text counts as not found; otherwise indexOf would give 0 and `by` would be put
    // in front of the line.
    if (p < 0 || find.isEmpty())
        return line;
    // For example, the line "Starting Date:  2020" with find "starting date:  " keeps "2020"
    // behind the replacement text.
    return line.left(p) + by + line.mid(p + find.size());
}

QString zodiacOfField(const QString& field)
{
    return zodiacText(TextHelpers::leadingNumber(field));
}

// Header of modes 0, 3 and 4.
QString constellationHeader(QStringList& lines, const Context& c, int s)
{
    // s is 1 when no end-date line was sent, so every line after the start date moves up by one:
    // the planet line is 4 without that shift and 3 with it.
    at(lines, 2) = replaceFirst(at(lines, 2), QStringLiteral("Starting Date:  "), QStringLiteral("            ab Datum :"));
    const QString endLine = s == 0
        ? replaceFirst(at(lines, 3), QStringLiteral("End Date:      "), QStringLiteral("           bis Datum :")) + EOL
        : QString();
    at(lines, 4 - s) = replaceFirst(at(lines, 4 - s), QStringLiteral("Transiting planet:"), QString());
    // lines[4 - s] and lines[2] can be indexed directly here because at() has already checked
    // both.
    return c.listHead + EOL + QStringLiteral("Konstellation von :   ") + lines[4 - s] + QStringLiteral(" zu ")
        + TransitSearchCommand::bodyNameB(c.bodyBRow) + QStringLiteral(" ± Winkel ") + c.angle + QStringLiteral("º") + EOL
        + lines[2] + EOL + endLine + EOL;
}

// Header of mode 1: body over a degree.
QString degreeHeader(QStringList& lines, const Context& c, int s)
{
    at(lines, 0) = c.listHead + EOL + QStringLiteral("Transitüberläufe von : ");
    at(lines, 2) = replaceFirst(at(lines, 2), QStringLiteral("Starting Date:  "), TAB + QStringLiteral("       ab Datum :"));
    if (s == 0)
        at(lines, 3)
            = replaceFirst(at(lines, 3), QStringLiteral("End Date:       "), TAB + QStringLiteral("      bis Datum :"));
    at(lines, 4 - s) = replaceFirst(at(lines, 4 - s), QStringLiteral("Transiting planet:"), QString());

    QString reference = replaceFirst(
        at(lines, 5 - s), QStringLiteral("Reference point:"), QStringLiteral("        auf Transitgrad :"));
    // The two splits differ only in the blank after the colon; field 1 of the first is the text to
    // replace, and field 1 of the second gives the degree whose zodiac text replaces it.
    const QStringList oldParts
        = StringHelpers::After(reference, QStringLiteral("Transitgrad : ")).split(QStringLiteral("  "));
    const QStringList degreeParts
        = StringHelpers::After(reference, QStringLiteral("Transitgrad :")).split(QStringLiteral("  "));
    const QString oldText = at(oldParts, 1);
    const QString newText = zodiacOfField(at(degreeParts, 1)) + QStringLiteral(" (") + c.rdxObj + u')';
    lines[5 - s] = replaceFirst(reference, oldText, newText);

    // With s == 1 the start date is followed by four line feeds, and with s == 0 the end-date line
    // is followed by two.
    lines[0] = lines[0] + lines[4 - s] + EOL + lines[5 - s];
    if (s == 0)
        return lines[0] + EOL + lines[2] + EOL + lines[3] + EOL + EOL;
    return lines[0] + EOL + lines[2] + EOL + EOL + EOL + EOL;
}

// Header of mode 2: stations.
QString stationsHeader(QStringList& lines, const Context& c, int s)
{
    at(lines, 0) = c.listHead + EOL + QStringLiteral("Zeitpunkte von : ");
    at(lines, 2) = replaceFirst(at(lines, 2), QStringLiteral("Starting Date:"), QStringLiteral("             ab Datum :"));
    QString endLine;
    if (s == 0) {
        at(lines, 3)
            = replaceFirst(at(lines, 3), QStringLiteral("End Date:     "), QStringLiteral("            bis Datum :"));
        endLine = lines[3];
    }
    at(lines, 4 - s) = replaceFirst(at(lines, 4 - s), QStringLiteral("Transiting planet:"), QString());
    QString speed = replaceFirst(at(lines, 5 - s), QStringLiteral("Reference point:"), QStringLiteral(" mit Speed = "));
    lines[5 - s] = replaceFirst(
        speed, QStringLiteral("0°/day in longitudinal direction"), QStringLiteral(" 0,0° pro Tag"));
    // No line feeds separate the head, the planet and the speed texts, so they join into one line.
    return lines[0] + lines[4 - s] + lines[5 - s] + EOL + lines[2] + EOL + endLine + EOL + EOL;
}

QString transitRow(const QString& line, int mode)
{
    // In mode 1 field 2 becomes the zodiac text and field 1 follows "am"; other modes join fields
    // 0 and 1, put field 2 after "am" and turn field 3 into the zodiac text.
    const QStringList f = FillTdArray(line);
    if (mode == 1)
        return at(f, 0).trimmed() + QStringLiteral("  auf  ") + zodiacOfField(at(f, 2)) + QStringLiteral("  am  ")
            + at(f, 1) + EOL;
    return at(f, 0).trimmed() + at(f, 1) + QStringLiteral("  am  ") + at(f, 2) + QStringLiteral("  auf  ")
        + zodiacOfField(at(f, 3)) + u' ' + EOL;
}

// With n 10, "5" gets nine blanks; with n 13, "5" becomes only 11 characters long, ten blanks and
// "5".
QString rightAligned(const QString& field, int n)
{
    // At most ten blanks in front: a field far shorter than n stays short.
    return (kPad + field).right(n);
}

QString leftAligned13(const QString& field)
{
    // At most ten blanks behind: a short field stays short of 13.
    return (field + kPad).left(13);
}

// Blank reduction of an eclipse line: TABs become blanks, then runs of three
// and of two blanks one blank each (one pass each).
QString reduceBlanks(QString line)
{
    line.replace(TAB, u' ');
    // Five blanks become three in this pass and two in the next, so a wide gap still yields an
    // empty field when the line is split at single blanks.
    line.replace(QStringLiteral("   "), QStringLiteral(" "));
    line.replace(QStringLiteral("  "), QStringLiteral(" "));
    return line;
}

QStringList fieldsOf(const QString& line, QChar separator)
{
    // An empty line has no field at all.
    return line.isEmpty() ? QStringList() : line.split(separator);
}

QString buildList(QStringList lines, const Context& c, const StopCheck& stopped)
{
    const int mode = c.mode;
    // s counts how many lines the missing end-date line shifts everything up by.
    const int s = c.endDateSent ? 0 : 1;
    QString list;
    switch (mode) {
    case 1:
        list = degreeHeader(lines, c, s);
        break;
    case 2:
        list = stationsHeader(lines, c, s);
        break;
    case 5:
        list = QStringLiteral("Mondfinst.\tDatum\t\tZeit\n");
        break;
    case 6:
        list = QStringLiteral("Sonnenfinst.  Datum\tZeit\t\t g.Länge\t\t    g.Breite\tDauer\n");
        break;
    default:
        list = constellationHeader(lines, c, s);
        break;
    }
    // The last element (behind the reply's final line feed) is never a row.
    bool found = false;
    qsizetype nextCheck = kLinesPerStopCheck;
    // Because of size() - 1 the last element is skipped, and an empty list gives a bound of -1, so
    // the loop does not run.
    for (qsizetype i = 0; i < lines.size() - 1; ++i) {
        if (stopped && i >= nextCheck) {
            if (stopped())
                throw Stopped {};
            nextCheck = i + kLinesPerStopCheck;
        }
        if (mode == 5) {
            // In mode 5 only odd lines are rows; after blank reduction their fields 0, 3 and 4 are
            // used.
            if (i % 2 == 1) {
                const QStringList f = fieldsOf(reduceBlanks(lines[i]), u' ');
                list += QStringLiteral("     ") + rightAligned(at(f, 0), 10) + TAB + at(f, 3) + TAB + at(f, 4) + EOL;
                found = true;
            }
        } else if (mode == 6) {
            if (i % 3 == 1) {
                const QStringList first = fieldsOf(lines[i], TAB);
                list += QStringLiteral("     ") + at(first, 0) + TAB + rightAligned(at(first, 1), 10);
                i += 2;
                const QStringList third = fieldsOf(at(lines, i), TAB);
                list += TAB + leftAligned13(at(third, 1)) + TAB + rightAligned(at(third, 2), 13) + TAB + at(third, 3)
                    + EOL;
                found = true;
            }
        } else if (i >= 7 - s && !lines[i].isEmpty()) {
            list += mode == 2 ? lines[i] + EOL : transitRow(lines[i], mode);
            // A row made only of blanks is still listed, but it does not count as a found moment.
            found = found || !lines[i].trimmed().isEmpty();
        }
    }
    // A search that reached its end (or its count) without a moment says so
    // under its header instead of ending in silence.
    if (!found)
        list += noEventText() + EOL;
    return list + EOL;
}

}

QString listHead(const QString& ephemerisName)
{
    return QStringLiteral("verwendete Ephemeride: ") + ephemerisName;
}

QString noEventText()
{
    return QStringLiteral("Kein Ereignis gefunden.");
}

QString unreadableReplyText()
{
    return QStringLiteral("Die Antwort des Rechenprogramms konnte nicht ausgewertet werden.");
}

QStringList FillTdArray(const QString& line)
{
    QString joined;
    for (const QString& piece : line.trimmed().split(QStringLiteral("  ")))
        if (!piece.trimmed().isEmpty())
            joined += piece + QStringLiteral("  ");
    return joined.split(QStringLiteral("  "));
}

QString zodiacText(double longitude)
{
    // The seconds carry a decimal point whatever the locale.
    QString text = Module1::RealToGradTK(longitude, 3);
    // Only the last comma is changed, the one taken here as the decimal mark of the seconds.
    if (const qsizetype p = text.lastIndexOf(u','); p >= 0)
        text[p] = u'.';
    return text;
}

std::optional<QString> build(const QString& reply, const Context& context)
{
    return build(reply, context, StopCheck());
}

std::optional<QString> build(const QString& reply, const Context& context, const StopCheck& stopped)
{
    try {
        return buildList(EngineReply::splitLines(reply).data, context, stopped);
    } catch (const Unreadable&) {
        return std::nullopt;
    } catch (const Stopped&) {
        return std::nullopt;
    }
}

std::optional<QString> buildTurningEventLoop(const QString& reply, const Context& context, bool* cancelled)
{
    std::optional<QString> list;
    // Set on the window's thread by "Abbruch", read by the list's thread.
    std::atomic<bool> stop {false};
    const bool done = LongWork::runOnThread(
        QStringLiteral("Transite"), QStringLiteral("Die Liste der Transite wird erstellt."),
        [&] { list = build(reply, context, [&stop] { return stop.load(std::memory_order_relaxed); }); },
        [&stop] {
            // Setting the flag makes the worker's next stop check throw Stopped, at most
            // kLinesPerStopCheck lines later.
            stop = true;
            return true;
        });
    if (cancelled)
        *cancelled = !done;
    // The list is returned only when runOnThread reports done; otherwise the result is empty, and
    // *cancelled is true when a pointer was given.
    return done ? list : std::nullopt;
}

}
