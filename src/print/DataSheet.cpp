/*
 * Builds the four tables of the data sheet from the chart state: chart data, place data, eleven
 * bodies plus Lilith, and twelve house cusps. Each table carries its position, column widths and
 * fonts. deltaTText formats Delta T for the place table.
 */
#include "print/DataSheet.h"

#include "core/ChartState.h"
#include "core/Conversions.h"

using Module1::RealToGradTK;

namespace DataSheet {

// Prints five decimals, sets the sign aside, then pads with zeros until three digits stand before
// the point. So 1.5 gives "001.50000 sec" and -63.2 gives "-063.20000 sec", while four or more
// whole digits stay as they are.
QString deltaTText(double seconds)
{
    QString text = QString::number(seconds, 'f', 5);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && point < 3)
        text.prepend(QString(3 - point, QLatin1Char('0')));
    return (negative ? QStringLiteral("-") : QString()) + text + QStringLiteral(" sec");
}

std::array<Table, 4> tables(const ChartState& st)
{
    const EingRecord& e = st.entry.Eing;
    const ChartResults& c = st.chart;
    const QString system = QStringLiteral("System");
    const QString mono = st.tables.MonoSpFont;
    std::array<Table, 4> t;

    // The fields in order are x, y, label width, value width, label font, value font, label size
    // and value size, then labels and values paired by index.
    t[0] = {12, 14, 150, 200, system, system, 14, 14,
        {QStringLiteral("Horoskop-Eigner: "), QStringLiteral("bürgerliches Datum: "),
            QStringLiteral(" julianisches Datum: "), QStringLiteral("bürgerliche Zeit: "), QStringLiteral("Weltzeit: "),
            QStringLiteral("Sternzeit: "), QStringLiteral("Ephemeride: ")},
        {e[EingField::VorName] + QLatin1Char(' ') + e[EingField::NachName], e[EingField::GebDatum],
            e[EingField::JulDatum], e[EingField::GebZeit], e[EingField::UTZeit], RealToGradTK(c.sternzeit, 4),
            st.tables.ephName.value(st.tables.ephIndex)}};

    t[1] = {350, 14, 100, 200, system, system, 14, 13,
        {QStringLiteral("Ort: "), QStringLiteral("geogr. Länge: "), QStringLiteral("geogr. Breite: "),
            QStringLiteral("RAMC: "), QStringLiteral("Eklyptikschiefe: "), QStringLiteral("DeltaT: ")},
        {e[EingField::OrtName], e[EingField::OrtLaenge], e[EingField::OrtBreite], RealToGradTK(c.ramc, 3),
            RealToGradTK(c.eklyptic, 5), deltaTText(c.deltaT)}};

    // Bodies and houses take their values in st.tables.MonoSpFont, while their labels use
    // "System".
    Table bodies {62, 170, 100, 200, system, mono, 14, 13, {}, {}};
    static const char* const names[] = {"Sonne: ", "Mond: ", "Merkur: ", "Venus: ", "Mars: ", "Jupiter: ", "Saturn: ",
        "Uranus: ", "Neptun: ", "Pluto: ", "m. Mondkn.: "};
    // i runs from 0 to 10 over the eleven names. From Mond on (i > 0), c.plr[i] is appended after
    // a blank; the Sonne value gets nothing appended.
    for (int i = 0; i <= 10; ++i) {
        bodies.labels << QString::fromUtf8(names[i]);
        QString value = RealToGradTK(c.pl[size_t(i)], 3);
        if (i > 0)
            value += QLatin1Char(' ') + c.plr[size_t(i)];
        bodies.values << value;
    }
    bodies.labels << QStringLiteral("Lilith: ");
    bodies.values << RealToGradTK(c.lilith, 3);
    t[2] = bodies;

    Table houses {300, 170, 150, 200, system, mono, 14, 13, {}, {}};
    for (int n = 1; n <= 12; ++n) {
        // arg(n, 2) pads n to width 2 with a blank, giving " 1.Haus: " through "12.Haus: ".
        houses.labels << QStringLiteral("%1.Haus: ").arg(n, 2);
        // Cusp n is read from Hs[n - 1].
        houses.values << RealToGradTK(c.Hs[size_t(n - 1)], 0);
    }
    t[3] = houses;
    return t;
}

}
