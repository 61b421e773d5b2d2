/*
 * Turns one stored Horoskope row into a StoredChart. decodeRow reads each cell by its column
 * constant and cleans the date and time texts with cutDate and storedTime. It parses cusps and
 * bodies from the start of their texts and hands the raw body texts to motionMarks, so each body
 * keeps its mark next to its number. Nothing is written.
 */
#include "search/HoroskopCodec.h"

#include "core/TextHelpers.h"
#include "text/TextCodec.h"

namespace HoroskopCodec {

namespace {

QString cell(const QStringList& row, int column)
{
    // QStringList::value gives an empty string for a column past the row's end, so short rows
    // decode without a range check.
    return row.value(column);
}

}

QString cutDate(const QString& date)
{
    // A stored date may carry up to three such letters; none of them belongs
    // to the date (" jul" and " greg" end otherwise).
    QString d = date;
    // At most three letters go, in either case: "01.01.1900nV" loses both, while "12.3.1850 jul"
    // stops at once on "l".
    for (int i = 0; i < 3 && !d.isEmpty(); ++i) {
        const QChar last = d.back().toUpper();
        if (last != u'N' && last != u'V')
            break;
        d.chop(1);
    }
    return d;
}

QString storedTime(const QString& time)
{
    QString t = time;
    const qsizetype underscore = t.indexOf(QLatin1Char('_'));
    // Only the first underscore changes: "12_30_15" becomes "12:30_15".
    if (underscore >= 0)
        t[underscore] = QLatin1Char(':');
    return t;
}

std::array<QString, 12> motionMarks(const std::array<QString, 11>& bodyTexts)
{
    std::array<QString, 12> marks;
    const QString& node = bodyTexts[10];
    // The node's text decides for all eleven bodies: "123.4R" or an empty text keeps marks on,
    // "123.45" turns every mark off; a final "0" still counts as marked.
    const bool withMarks = node.isEmpty() || !(node.back() >= u'1' && node.back() <= u'9');
    for (size_t i = 0; withMarks && i < bodyTexts.size(); ++i) {
        const QString& text = bodyTexts[i];
        if (text.endsWith(QLatin1Char('R')))
            marks[i] = QStringLiteral("R");
        else if (text.endsWith(QLatin1Char('D')))
            marks[i] = QStringLiteral("D");
        else if (text.endsWith(QLatin1Char(' ')))
            marks[i] = QStringLiteral(" "); // direct, as the engine marks it
    }
    // Set after the loop, so the opposite node is "R" even in a row written without marks.
    marks[11] = QStringLiteral("R");
    return marks;
}

QString commentPlainText(const QString& stored)
{
    return TextCodec::isRtf(stored) ? TextCodec::rtfPlainText(stored) : stored;
}

StoredChart decodeRow(const QStringList& row)
{
    StoredChart c;
    c.recNr = TextHelpers::leadingInt(cell(row, Column::HRecNr));
    EingRecord& e = c.eing;
    e[EingField::Art] = cell(row, Column::Art);
    e[EingField::VorName] = cell(row, Column::VorName);
    e[EingField::NachName] = cell(row, Column::NachName);
    e[EingField::GebDatum] = cutDate(cell(row, Column::GebDatum));
    e[EingField::GebZeit] = storedTime(cell(row, Column::GebZeit));
    e[EingField::OrtName] = cell(row, Column::OrtName);
    e[EingField::OrtBreite] = cell(row, Column::OrtBreite);
    e[EingField::OrtLaenge] = cell(row, Column::OrtLaenge);
    e[EingField::Land] = cell(row, Column::Land);
    e[EingField::ZZ] = cell(row, Column::ZZ);
    e[EingField::SZ] = cell(row, Column::SZ);
    e[EingField::JulDatum] = cell(row, Column::JulDatum);
    e[EingField::Quelle] = cell(row, Column::Quelle);
    e[EingField::HTitel] = cell(row, Column::HTitel);
    e[EingField::Kommentar] = cell(row, Column::Kommentar);

    // Cusps come from Hs1 onward and bodies from So onward by offset, so those columns must stay
    // contiguous and in order.
    for (size_t i = 0; i < c.cusps.size(); ++i)
        c.cusps[i] = TextHelpers::leadingNumber(cell(row, Column::Hs1 + int(i)));
    std::array<QString, 11> bodyTexts;
    for (size_t i = 0; i < c.bodies.size(); ++i) {
        bodyTexts[i] = cell(row, Column::So + int(i));
        c.bodies[i] = TextHelpers::leadingNumber(bodyTexts[i]);
    }
    c.marks = motionMarks(bodyTexts);
    c.flags = TextHelpers::leadingInt(cell(row, Column::Flags));
    return c;
}

}
