/*
 * Maps the list columns of Horoskope to sort orders. compareCells gives ID and HRecNr, the name
 * columns and GebDatum rules of their own. listRule sorts every column into one of four kinds.
 * listComparator tries compareCells first, then compares the cusp, body and Flags columns as
 * numbers and everything else as names.
 */
#include "db/HoroskopSort.h"

#include "core/TextHelpers.h"

namespace HoroskopSort {

namespace {

// List columns of Horoskope (schema order, ID = 0).
constexpr int kID = 0;
constexpr int kHRecNr = 1;
constexpr int kVorName = 2;
constexpr int kNachName = 3;
constexpr int kGebDatum = 4;
constexpr int kOrtName = 6;
constexpr int kFirstCusp = 13; // Hs1
constexpr int kLastBody = 29; // Mk
constexpr int kFlags = 35;

}

// Compares with < rather than by subtracting, so two qint64 values never overflow the int result.
// Example: "999" against "10000" gives -1, while text order would put "10000" first.
int compareWholeNumbers(const QString& a, const QString& b)
{
    const qint64 x = TextHelpers::leadingInt(a);
    const qint64 y = TextHelpers::leadingInt(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

std::optional<int> compareCells(int column, const QString& a, const QString& b)
{
    switch (column) {
    case kID:
    case kHRecNr:
        return compareWholeNumbers(a, b);
    case kVorName:
    case kNachName:
    case kOrtName:
        return SqlTableModel::compareNames(a, b);
    case kGebDatum:
        return SqlTableModel::compareDates(a, b);
    default:
        return std::nullopt;
    }
}

SqlTableModel::SortRule listRule(int column)
{
    using Rule = SqlTableModel::SortRule;
    switch (column) {
    case kID:
    case kHRecNr:
        return Rule::WholeNumbers;
    case kGebDatum:
        return Rule::Dates;
    default:
        break;
    }
    // Cusps and bodies ("123,456789R") and the flag word are numbers.
    if ((column >= kFirstCusp && column <= kLastBody) || column == kFlags)
        return Rule::Numbers;
    // Columns 5, 7 to 12 and 30 to 34 land here.
    return Rule::Names;
}

SqlTableModel::Comparator listComparator()
{
    return [](const QString& a, const QString& b, int column) {
        if (const std::optional<int> c = compareCells(column, a, b))
            return *c;
        // Only columns 13 to 29 and 35 reach this test, because compareCells has already answered
        // for columns 0 to 4 and 6.
        if (listRule(column) == SqlTableModel::SortRule::Numbers)
            return SqlTableModel::compareNumbers(a, b);
        return SqlTableModel::compareNames(a, b);
    };
}

}
