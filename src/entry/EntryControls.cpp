/*
 * Turns clicks and selections of the birth-data window's classifying controls into new texts and
 * values without touching the window. The chart-kind functions share kindRows, whose order is the
 * chart kind number. The ephemeris functions pass the choice through EngineRuns::usableEphemeris.
 */
#include "entry/EntryControls.h"

#include "core/TextHelpers.h"
#include "engine/EngineRuns.h"

namespace EntryControls {

namespace {

const QStringList& kindRows()
{
    static const QStringList rows {QStringLiteral("Radix"), QStringLiteral("MC/AC/IC/DC "), QStringLiteral("Aequinox"),
        QStringLiteral("Ingress"), QStringLiteral("Septar")};
    return rows;
}

int digitAt(const QString& art, qsizetype pos)
{
    const QChar c = art.at(pos);
    return c.isDigit() ? c.digitValue() : 0;
}

}

BcResult toggleBC(const QString& date, bool pressed)
{
    BcResult r;
    r.date = date;
    bool minus = date.contains(u'-');
    QStringList parts = date.split(u'.');
    if (pressed) {
        r.flgBC = true;
        // Only a three-part date with no "-" gets one, so "12.03.44" becomes "12.03.-44". Any
        // other date stays as it is, and the button shows pressed only if a "-" was already there.
        if (!minus && parts.size() == 3) {
            parts[2].prepend(u'-');
            r.date = parts.join(u'.');
            minus = true;
        }
    } else {
        r.flgBC = false;
        if (parts.size() == 3 && parts[2].startsWith(u'-')) {
            parts[2].remove(0, 1);
            r.date = parts.join(u'.');
            // This is checked again over the whole date, so a "-" anywhere else keeps the button
            // pressed.
            minus = r.date.contains(u'-');
        }
    }
    r.pressed = minus;
    return r;
}

QString julDate(const QString& date, bool pressed)
{
    if (pressed)
        return StringHelpers::Before(date, QStringLiteral(" jul")) + QStringLiteral(" jul");
    return StringHelpers::Before(date, QStringLiteral("jul"));
}

QString openDate(const QString& field3, bool& flgJul)
{
    QString text = field3;
    if (text.endsWith(QLatin1String("jul"), Qt::CaseInsensitive)
        && !text.endsWith(QLatin1String(" jul"), Qt::CaseInsensitive)) {
        flgJul = true;
        text = StringHelpers::Before(text, QStringLiteral("jul")) + QStringLiteral(" jul");
    }
    if (flgJul)
        return StringHelpers::Before(text, QStringLiteral(" jul")) + QStringLiteral(" jul");
    // Without "jul", everything from the first blank on is dropped, so "12.03.1500 x" gives
    // "12.03.1500".
    return field3.section(u' ', 0, 0);
}

int typRow(const QString& art)
{
    // For "37", typRow gives 3 and quelleRow gives 7. For "5" they give 5 and 8, for any other
    // length 6 and 8, and a non-digit reads as 0.
    if (art.size() == 1 || art.size() == 2)
        return digitAt(art, 0);
    return 6;
}

int quelleRow(const QString& art)
{
    return art.size() == 2 ? digitAt(art, 1) : 8;
}

QStringList chartKindRows(const QString& htitel)
{
    QStringList rows = kindRows();
    if (TextHelpers::leadingNumber(htitel) != 0.0)
        rows.append(htitel);
    return rows;
}

int chartKindOfRow(const QString& row)
{
    QString name = row.trimmed();
    // "10.Septar" becomes "Septar" and so kind 4. A row that matches nothing falls back to 0.
    if (TextHelpers::leadingNumber(name) != 0.0)
        name = name.section(u'.', 1).trimmed();
    static const char16_t* const names[] = {u"Radix", u"MC", u"Aequinox", u"Ingress", u"Septar"};
    for (int i = 0; i < 5; ++i)
        if (TextHelpers::sameText(name, kindRows().at(i).trimmed())
            || TextHelpers::sameText(name, QStringView(names[i])))
            return i;
    return 0;
}

EphChoice chooseEphemeris(int index, const EphemerisFiles& files)
{
    EphChoice c {EngineRuns::usableEphemeris(index, files), QString()};
    // Only a missing DE406 or DE422 gets a message; any other index is passed on without one.
    if ((index == 1 && !files.de406) || (index == 2 && !files.de422)) {
        // The text names the set really used.
        c.message = QStringLiteral("Die Ephemeride DE406/DE422 wurde nicht gefunden.\n")
            + QStringLiteral("Es wird die Ephemeride %1 benützt").arg(EngineRuns::ephemerisName(c.index));
    }
    return c;
}

int effectiveEphemeris(int choice, const EphemerisFiles& files)
{
    return EngineRuns::usableEphemeris(choice, files);
}

bool noSummerTime(const QString& date)
{
    const QString year = date.section(u'.', 2, 2);
    // For "12.03.1900 jul" the year reads "1900 jul", whose number is 1900, so the result is true.
    // A three-character year such as "-44" never qualifies.
    return year.size() >= 4 && TextHelpers::leadingNumber(year) < 1910;
}

}
