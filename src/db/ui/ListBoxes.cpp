#include "db/ui/ListBoxes.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/TableImport.h"

#include <QCursor>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace Datenbank {

namespace {

// The stored value of a cell, restored when a write fails.
constexpr int kStoredRole = Qt::UserRole + 1;

QTableWidgetItem* plainItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(kStoredRole, text);
    return item;
}

int selectedRow(QTableWidget* list)
{
    const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void selectAndShow(QTableWidget* list, int row)
{
    list->selectRow(row);
    if (QTableWidgetItem* item = list->item(row, 0))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

QTableWidgetItem* itemAt(QTableWidget* list, int row, int column)
{
    QTableWidgetItem* item = list->item(row, column);
    if (!item) {
        item = plainItem(QString());
        list->setItem(row, column, item);
    }
    return item;
}

void setEditable(QTableWidgetItem* item, bool editable)
{
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

// Row and column under a point of the viewport; stored as the clicked cell.
std::optional<std::pair<int, int>> cellAt(QTableWidget* list, const QPoint& pos)
{
    const int row = list->rowAt(pos.y());
    const int column = list->columnAt(pos.x());
    state().row_clicked = row;
    state().column_clicked = column;
    if (row < 0 || column < 0)
        return std::nullopt;
    return std::make_pair(row, column);
}

QString heading(QTableWidget* list, int column)
{
    const QTableWidgetItem* h = list->horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

}

int PopulateListBox1(
    QTableWidget* list, const QString& table, const QString& query, int sortColumn, const PopulateOptions& options)
{
    SqlConnection& db = options.db ? *options.db : DuvirOV();
    const QSignalBlocker blocker(list);
    list->setSortingEnabled(false);
    list->clearSelection();
    list->setRowCount(0);

    SqlStatement st = db.prepare(query);
    for (int i = 0; st.isValid() && i < options.params.size(); ++i)
        st.bind(i + 1, options.params.at(i));
    if (!st.isValid())
        return 0;
    const int fields = st.columnCount();
    if (list->columnCount() < fields)
        list->setColumnCount(fields);
    int count = 0;
    while (st.next()) {
        list->insertRow(count);
        for (int j = 0; j < fields; ++j)
            list->setItem(count, j, plainItem(st.text(j)));
        ++count;
    }
    if (st.lastStep() == SqlStatement::Step::Error) {
        list->setRowCount(0);
        return 0;
    }

    if (sortColumn >= 0 && sortColumn < list->columnCount()) {
        list->sortItems(sortColumn, Qt::AscendingOrder);
        list->horizontalHeader()->setSortIndicator(sortColumn, Qt::AscendingOrder);
        list->horizontalHeader()->setSortIndicatorShown(true);
    }

    if (count == 0 && options.whenEmpty)
        options.whenEmpty();

    int result = 0;
    if (table.compare(QLatin1String("Orte"), Qt::CaseInsensitive) == 0) {
        if (options.ortName)
            result = LocateOrtinListe(list, options.ortName->trimmed());
        else if (count > 0)
            selectAndShow(list, 0);
    } else {
        result = LocateIDinListe(list, count);
    }
    return result;
}

void FieldNamesToHeaders(SqlConnection& db, QTableWidget* list, const QString& table)
{
    const QStringList columns = DbSchema::columnNames(db, table);
    list->setColumnCount(int(columns.size()));
    list->setHorizontalHeaderLabels(columns);
    list->horizontalHeader()->setVisible(true);
}

int LocateIDinListe(QTableWidget* list, qint64 id)
{
    for (int i = 0; i < list->rowCount(); ++i) {
        const QTableWidgetItem* item = list->item(i, 0);
        if (item && leadingNumber(item->text()) == id) {
            selectAndShow(list, i);
            break;
        }
    }
    return selectedRow(list);
}

int LocateOrtinListe(QTableWidget* list, const QString& name)
{
    for (int i = 0; i < list->rowCount(); ++i) {
        const QTableWidgetItem* item = list->item(i, 1);
        const QString text = item ? item->text() : QString();
        if (text.startsWith(name, Qt::CaseInsensitive)) {
            selectAndShow(list, i);
            break;
        }
    }
    return selectedRow(list);
}

void EditListe(QTableWidget* list, int row)
{
    if (row < 0 || row >= list->rowCount()) {
        MessageSink::show(QStringLiteral("Zum Editieren die DatenZeile auswählen..."));
        return;
    }
    for (int c = 1; c < list->columnCount(); ++c)
        setEditable(itemAt(list, row, c), true);
    if (list->columnCount() > 1)
        list->editItem(list->item(row, 1));
}

void MakeCellEditableAt(QTableWidget* list, const QPoint& viewportPos)
{
    const auto cell = cellAt(list, viewportPos);
    if (!cell)
        return;
    QTableWidgetItem* item = itemAt(list, cell->first, cell->second);
    setEditable(item, true);
    list->editItem(item);
}

void MakeCellNotEditableAt(QTableWidget* list, const QPoint& viewportPos)
{
    const auto cell = cellAt(list, viewportPos);
    if (!cell)
        return;
    setEditable(itemAt(list, cell->first, cell->second), false);
}

void MakeCellEditable(QTableWidget* list, QWidget*)
{
    MakeCellEditableAt(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

void MakeCellNotEditable(QTableWidget* list, QWidget*)
{
    MakeCellNotEditableAt(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

qint64 UpdateLBCell(int row, int column, QTableWidget* list, const QString& table)
{
    const QTableWidgetItem* idItem = list->item(row, 0);
    QTableWidgetItem* cell = list->item(row, column);
    const qint64 id = idItem ? leadingNumber(idItem->text()) : 0;
    if (!cell || column < 1)
        return id;

    // The code column of GS (2) and GSP (3) is written with its glyph column.
    const bool withGlyphs = (table.compare(QLatin1String("GS"), Qt::CaseInsensitive) == 0 && column == 2)
        || (table.compare(QLatin1String("GSP"), Qt::CaseInsensitive) == 0 && column == 3);
    QTableWidgetItem* glyphCell = withGlyphs ? itemAt(list, row, column + 1) : nullptr;

    const bool ok = UpdateCellValue(DuvirOV(), table, id, heading(list, column), cell->text(),
        glyphCell ? heading(list, column + 1) : QString(), glyphCell ? glyphCell->text() : QString());
    const QSignalBlocker blocker(list);
    for (QTableWidgetItem* item : {cell, glyphCell}) {
        if (!item)
            continue;
        if (ok)
            item->setData(kStoredRole, item->text());
        else
            item->setText(item->data(kStoredRole).toString());
    }
    return id;
}

bool ConfirmDelete(const QString& what)
{
    const int answer = MessageSink::ask(QStringLiteral("Wollen Sie ( %1) wirklich löschen?").arg(what),
        {QStringLiteral("Löschen"), QStringLiteral("Abbruch")},
        QStringLiteral("Dies kann nicht zurückgenommen werden."));
    return answer == 0;
}

}
