#include "db/SqlTableModel.h"

#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/TableImport.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Year, month and day of a date text "dd.MM.yyyy", the year possibly negative
// and followed by " jul"; nothing for a text without two points.
std::optional<std::tuple<qint64, qint64, qint64>> dateKey(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    return std::make_tuple(TextHelpers::leadingInt(parts.at(2)), TextHelpers::leadingInt(parts.at(1)),
        TextHelpers::leadingInt(parts.at(0)));
}

// Sort kind of a column by its declared type: a type naming a date
// (Horoskope.GebDatum is "AbbeviatedDate") sorts as dates, the number types
// as SQLite reads them (INT, REAL, FLOA, DOUB, NUMERIC) as numbers.
SqlTableModel::SortKind kindOfType(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")))
        return SqlTableModel::SortKind::Date;
    for (const char* number : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC"}) {
        if (t.contains(QLatin1String(number)))
            return SqlTableModel::SortKind::Number;
    }
    return SqlTableModel::SortKind::Text;
}

}

SqlTableModel::SqlTableModel(QObject* parent, SqlConnection* db)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

SqlConnection& SqlTableModel::connection() const
{
    return m_db ? *m_db : Datenbank::DuvirOV();
}

void SqlTableModel::setTable(const QString& table)
{
    SqlConnection& db = connection();
    const QStringList headings = Module1::FieldNamesToHeaders(db, table);
    // The declared types, in the same column order.
    QList<SortKind> kinds;
    if (const auto stored = headings.isEmpty() ? std::nullopt : DbSchema::tableName(db, table)) {
        SqlStatement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoteIdentifier(*stored)));
        while (st.isValid() && st.next()) // cid, name, type, ...
            kinds << kindOfType(st.text(2));
    }
    beginResetModel();
    m_table = table;
    m_headings = headings;
    m_kinds = kinds;
    if (!m_headings.isEmpty())
        m_columns = int(m_headings.size());
    for (Row& row : m_rows)
        row.editable.clear();
    endResetModel();
}

bool SqlTableModel::select(const QString& query, const QVariantList& params)
{
    QList<Row> rows;
    int fields = 0;
    bool ok = false;
    SqlConnection& db = connection();
    if (db.isOpen()) {
        SqlStatement st = db.prepare(query);
        ok = st.isValid();
        for (int i = 0; ok && i < params.size(); ++i)
            ok = st.bind(i + 1, params.at(i));
        if (ok) {
            fields = st.columnCount();
            while (st.next()) {
                Row row;
                row.cells.reserve(fields);
                for (int j = 0; j < fields; ++j)
                    row.cells << st.text(j);
                rows << row;
            }
            ok = st.lastStep() != SqlStatement::Step::Error;
        }
    }
    beginResetModel();
    m_rows = ok ? std::move(rows) : QList<Row>();
    m_columns = std::max({m_columns, int(m_headings.size()), ok ? fields : 0});
    m_sortColumn = -1;
    endResetModel();
    return ok;
}

void SqlTableModel::setRows(const QList<QStringList>& rows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    int fields = 0;
    for (const QStringList& cells : rows) {
        m_rows.append(Row {cells, {}});
        fields = std::max(fields, int(cells.size()));
    }
    m_columns = std::max({m_columns, int(m_headings.size()), fields});
    m_sortColumn = -1;
    endResetModel();
}

void SqlTableModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int SqlTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QString SqlTableModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    return m_rows.at(row).cells.value(column);
}

qint64 SqlTableModel::id(int row) const
{
    return Datenbank::leadingNumber(text(row, 0));
}

QVariant SqlTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case IdRole:
        return id(index.row());
    default:
        return QVariant();
    }
}

QVariant SqlTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SqlTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (isCellEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SqlTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return false;
    return writeCell(index.row(), index.column(), value.toString());
}

void SqlTableModel::setCellEditable(int row, int column, bool editable)
{
    if (row < 0 || row >= m_rows.size() || column < (m_idEditable ? 0 : 1) || column >= m_columns)
        return;
    QSet<int>& cells = m_rows[row].editable;
    if (cells.contains(column) == editable)
        return;
    if (editable)
        cells.insert(column);
    else
        cells.remove(column);
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {});
}

bool SqlTableModel::isCellEditable(int row, int column) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).editable.contains(column);
}

int SqlTableModel::companionColumn(int column) const
{
    // The hex code column of the group-fate tables, with its glyph column after it.
    if ((TextHelpers::sameText(m_table, u"GS") && column == 2)
        || (TextHelpers::sameText(m_table, u"GSP") && column == 3)) {
        return column + 1 < m_columns ? column + 1 : -1;
    }
    return -1;
}

bool SqlTableModel::writeCell(int row, int column, const QString& value, const std::optional<QString>& companion)
{
    if (row < 0 || row >= m_rows.size() || column < (m_idEditable ? 0 : 1) || column >= m_columns)
        return false;
    const int next = companionColumn(column);
    const QString nextValue = next < 0 ? QString() : companion.value_or(text(row, next));
    if (!Datenbank::UpdateCellValue(connection(), m_table, id(row), m_headings.value(column), value,
            next < 0 ? QString() : m_headings.value(next), nextValue)) {
        return false;
    }
    Row& r = m_rows[row];
    while (r.cells.size() < m_columns)
        r.cells << QString();
    r.cells[column] = value;
    if (next >= 0)
        r.cells[next] = nextValue;
    emit dataChanged(index(row, column), index(row, next < 0 ? column : next), {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void SqlTableModel::setSortKind(int column, SortKind kind)
{
    if (column < 0)
        return;
    while (m_kinds.size() <= column)
        m_kinds << SortKind::Text;
    m_kinds[column] = kind;
}

SqlTableModel::SortKind SqlTableModel::sortKind(int column) const
{
    return m_kinds.value(column, SortKind::Text);
}

int SqlTableModel::compareNumbers(const QString& a, const QString& b)
{
    return threeWay(TextHelpers::leadingNumber(a), TextHelpers::leadingNumber(b));
}

int SqlTableModel::compareDates(const QString& a, const QString& b)
{
    const auto ka = dateKey(a);
    const auto kb = dateKey(b);
    if (ka && kb)
        return threeWay(*ka, *kb);
    if (ka || kb)
        return ka ? 1 : -1;
    return compareNames(a, b);
}

int SqlTableModel::compareNames(const QString& a, const QString& b)
{
    // German rules whatever the machine's locale: umlauts beside their base
    // letters, letter case and accents only breaking ties.
    static const QCollator german = [] {
        QCollator c {QLocale(QLocale::German, QLocale::Germany)};
        c.setNumericMode(false);
        return c;
    }();
    return german.compare(a, b);
}

int SqlTableModel::compare(const QString& a, const QString& b, int column) const
{
    if (m_comparator)
        return m_comparator(a, b, column);
    switch (sortKind(column)) {
    case SortKind::Number:
        return compareNumbers(a, b);
    case SortKind::Date:
        return compareDates(a, b);
    case SortKind::Text:
        break;
    }
    return compareNames(a, b);
}

void SqlTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    QList<int> perm(m_rows.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin(), perm.end(), [&](int x, int y) {
        const int c = m_rowComparator
            ? m_rowComparator(m_rows.at(x).cells, m_rows.at(y).cells, column)
            : compare(m_rows.at(x).cells.value(column), m_rows.at(y).cells.value(column), column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });

    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRowOf(m_rows.size());
    for (int i = 0; i < perm.size(); ++i) {
        sorted << m_rows.at(perm.at(i));
        newRowOf[perm.at(i)] = i;
    }
    m_rows = std::move(sorted);
    m_sortColumn = column;
    m_sortOrder = order;

    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf.at(i.row()), i.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
