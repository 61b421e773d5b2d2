/*
 * Folds place names to ASCII and builds the place list's comparator from that fold. asciiFold
 * decomposes with NFKD, drops combining marks and maps the letters of specialLetters; compare
 * orders the folded texts case-insensitively and breaks ties with the case-sensitive original
 * text, so only identical texts compare 0. listComparator chooses a rule by column.
 */
#include "places/PlaceNameOrder.h"

#include <QHash>

namespace PlaceNameOrder {

namespace {

// Letters without a decomposition into an ASCII base and a mark.
const QHash<QChar, QString>& specialLetters()
{
    // Built once, on first use; its keys are letters that NFKD leaves whole, with no mark to
    // strip.
    static const QHash<QChar, QString> letters {
        {QChar(0x00DF), QStringLiteral("ss")}, // ß
        {QChar(0x1E9E), QStringLiteral("SS")}, // ẞ
        {QChar(0x00C6), QStringLiteral("AE")}, // Æ
        {QChar(0x00E6), QStringLiteral("ae")}, // æ
        {QChar(0x0152), QStringLiteral("OE")}, // Œ
        {QChar(0x0153), QStringLiteral("oe")}, // œ
        {QChar(0x00D8), QStringLiteral("O")}, // Ø
        {QChar(0x00F8), QStringLiteral("o")}, // ø
        {QChar(0x0141), QStringLiteral("L")}, // Ł
        {QChar(0x0142), QStringLiteral("l")}, // ł
        {QChar(0x0110), QStringLiteral("D")}, // Đ
        {QChar(0x0111), QStringLiteral("d")}, // đ
        {QChar(0x00D0), QStringLiteral("D")}, // Ð
        {QChar(0x00F0), QStringLiteral("d")}, // ð
        {QChar(0x00DE), QStringLiteral("TH")}, // Þ
        {QChar(0x00FE), QStringLiteral("th")}, // þ
        {QChar(0x0131), QStringLiteral("i")}, // ı
        {QChar(0x0127), QStringLiteral("h")}, // ħ
        {QChar(0x0126), QStringLiteral("H")}, // Ħ
    };
    return letters;
}

int sign(int v)
{
    // Gives -1, 0 or 1, whatever magnitude QString::compare returns.
    return (v > 0) - (v < 0);
}

}

QString asciiFold(const QString& name)
{
    // NFKD splits "é" into "e" plus a combining accent, and compatibility forms such as ligatures
    // into their letters.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining
            || c.category() == QChar::Mark_Enclosing)
            continue;
        // Looked up after the marks are gone, so "ß" becomes "ss" and "Ø" becomes "O".
        const auto special = specialLetters().constFind(c);
        if (special != specialLetters().constEnd())
            out += *special;
        else
            out += c;
    }
    return out;
}

int compare(const QString& a, const QString& b)
{
    // "Ärzen" folds to "Arzen" and sorts between "Aachen" and "Zürich"; "ARZEN" and "Arzen" fold
    // alike and are ordered by their case-sensitive text.
    const int folded = QString::compare(asciiFold(a), asciiFold(b), Qt::CaseInsensitive);
    if (folded != 0)
        return sign(folded);
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

SqlTableModel::Comparator listComparator(const SqlTableModel* model)
{
    // The model pointer is captured, so the model must outlive the comparator; with a null model,
    // other columns are compared as text.
    return [model](const QString& a, const QString& b, int column) {
        if (column == 0)
            return SqlTableModel::compareNumbers(a, b);
        if (column == 1)
            return compare(a, b);
        switch (model ? model->sortKind(column) : SqlTableModel::SortKind::Text) {
        case SqlTableModel::SortKind::Number:
            return SqlTableModel::compareNumbers(a, b);
        case SqlTableModel::SortKind::Date:
            return SqlTableModel::compareDates(a, b);
        case SqlTableModel::SortKind::Text:
            break;
        }
        return SqlTableModel::compareNames(a, b);
    };
}

}
