#include "db/ui/ListBoxes.h"

#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"
#include "db/ui/CellEditorDelegate.h"

#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableView>

#include <optional>

namespace Datenbank {

namespace {

int selectedRow(QTableView* list)
{
    const QItemSelectionModel* selection = list->selectionModel();
    int row = -1;
    for (const QModelIndex& i : selection ? selection->selectedIndexes() : QModelIndexList()) {
        if (row < 0 || i.row() < row)
            row = i.row();
    }
    return row;
}

void selectAndShow(QTableView* list, int row)
{
    list->selectRow(row);
    list->scrollTo(list->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

// Row and column under a point of the viewport; stored as the clicked cell.
std::optional<std::pair<int, int>> cellAt(QTableView* list, const QPoint& pos)
{
    const int row = list->rowAt(pos.y());
    const int column = list->columnAt(pos.x());
    state().row_clicked = row;
    state().column_clicked = column;
    if (row < 0 || column < 0)
        return std::nullopt;
    return std::make_pair(row, column);
}

// Whether the row's cells can be read now; told when not. An editor opens
// only on a row read, with the values stored.
bool rowRead(const SqlTableModel* model, int row)
{
    return model->cellsToActOn(row).has_value();
}

void openEditor(QTableView* list, const QModelIndex& cell)
{
    list->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    list->edit(cell);
}

}

SqlTableModel* listModel(QTableView* list)
{
    if (auto* model = qobject_cast<SqlTableModel*>(list->model()))
        return model;
    auto* model = new SqlTableModel(list);
    list->setModel(model);
    list->setItemDelegate(new CellEditorDelegate(list));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return model;
}

int PopulateListBox1(
    QTableView* list, const QString& table, const QString& query, int sortColumn, const PopulateOptions& options)
{
    SqlTableModel* model = listModel(list);
    // Reading and sorting show one progress window.
    LongWork::Chain chain;
    model->setConnection(options.db);
    // Its columns not read (a write holds the file): the reading tells
    // another program's lock, and waits for the program's own write, after
    // which they are looked up again.
    const bool headed
        = (TextHelpers::sameText(model->table(), table) && !model->headings().isEmpty()) || model->setTable(table);
    // A table that could not be read, or not sorted as asked, is not shown
    // as an empty or an unsorted one.
    const auto unread = [&] {
        if (model->readFailed())
            MessageSink::show(model->readFailure(), MessageSink::Kind::Error);
        return 0;
    };
    // Not read: the rows listed, and the one chosen, stay.
    if (!model->select(query, options.params, sortColumn))
        return unread();
    if (!headed)
        model->setTable(table);
    list->clearSelection();
    const int count = model->rowCount();

    if (sortColumn >= 0 && sortColumn < model->columnCount()) {
        model->sort(sortColumn, Qt::AscendingOrder);
        if (model->readFailed()) {
            model->clearRows();
            return unread();
        }
        const QSignalBlocker blocker(list->horizontalHeader());
        list->horizontalHeader()->setSortIndicator(sortColumn, Qt::AscendingOrder);
        list->horizontalHeader()->setSortIndicatorShown(true);
    }

    if (count == 0 && options.whenEmpty)
        options.whenEmpty();

    if (options.chooseRow) {
        if (const int row = options.chooseRow(); row >= 0 && row < count)
            selectAndShow(list, row);
        return selectedRow(list);
    }
    if (table.compare(QLatin1String("Orte"), Qt::CaseInsensitive) == 0) {
        if (count > 0)
            selectAndShow(list, 0);
        return 0;
    }
    return LocateIDinListe(list, count);
}

bool markSort(QTableView* list)
{
    const SqlTableModel* model = listModel(list);
    // The mark first: it shows the rows' order while the message waits.
    QHeaderView* header = list->horizontalHeader();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(model->sortColumn(), model->sortOrder());
    }
    if (model->readFailed())
        MessageSink::show(model->readFailure(), MessageSink::Kind::Error);
    return !model->cancelled() && !model->readFailed();
}

void sortByHeadings(QTableView* list)
{
    QHeaderView* header = list->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The header has moved its mark to the heading clicked before it says so.
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, list, [list](int column, Qt::SortOrder order) {
        listModel(list)->sort(column, order);
        markSort(list);
    });
}

void FieldNamesToHeaders(SqlConnection& db, QTableView* list, const QString& table)
{
    SqlTableModel* model = listModel(list);
    model->setConnection(&db);
    model->setTable(table);
    list->horizontalHeader()->setVisible(true);
}

int LocateIDinListe(QTableView* list, qint64 id)
{
    const SqlTableModel* model = listModel(list);
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->id(i) == id) {
            selectAndShow(list, i);
            break;
        }
    }
    return selectedRow(list);
}

void EditListe(QTableView* list, int row)
{
    SqlTableModel* model = listModel(list);
    if (row < 0 || row >= model->rowCount()) {
        MessageSink::show(QStringLiteral("Zum Editieren die DatenZeile auswählen..."));
        return;
    }
    if (!rowRead(model, row))
        return;
    for (int c = 1; c < model->columnCount(); ++c)
        model->setCellEditable(row, c, true);
    if (model->columnCount() > 1)
        openEditor(list, model->index(row, 1));
}

bool EditCell(QTableView* list, int row, int column)
{
    SqlTableModel* model = listModel(list);
    const QModelIndex cell = model->index(row, column);
    if (!cell.isValid() || !rowRead(model, row))
        return false;
    model->setCellEditable(row, column, true);
    openEditor(list, cell);
    return true;
}

bool MakeCellEditableAt(QTableView* list, const QPoint& viewportPos)
{
    const auto cell = cellAt(list, viewportPos);
    return cell && EditCell(list, cell->first, cell->second);
}

void MakeCellNotEditableAt(QTableView* list, const QPoint& viewportPos)
{
    const auto cell = cellAt(list, viewportPos);
    if (!cell)
        return;
    listModel(list)->setCellEditable(cell->first, cell->second, false);
}

void MakeCellEditable(QTableView* list, QWidget*)
{
    MakeCellEditableAt(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

void MakeCellNotEditable(QTableView* list, QWidget*)
{
    MakeCellNotEditableAt(list, list->viewport()->mapFromGlobal(QCursor::pos()));
}

// The list's model writes to the table it was filled from, which is `table`.
qint64 UpdateLBCell(int row, int column, QTableView* list, [[maybe_unused]] const QString& table)
{
    SqlTableModel* model = listModel(list);
    const qint64 id = model->id(row);
    const QModelIndex cell = model->index(row, column);
    if (column < 1 || !cell.isValid())
        return id;
    // Moving the current cell away hands an editor open on it to the model
    // (QAbstractItemView commits the editor of the previous current cell);
    // the model writes the text. Without an open editor nothing is written.
    QItemSelectionModel* selection = list->selectionModel();
    if (selection->currentIndex() == cell) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    }
    return id;
}

bool ConfirmDelete(const QString& what)
{
    // "Löschen" is the default button (Return); Escape and closing the box cancel.
    const int answer = MessageSink::ask(QStringLiteral("Wollen Sie ( %1) wirklich löschen?").arg(what),
        {QStringLiteral("Löschen"), QStringLiteral("Abbruch")},
        QStringLiteral("Dies kann nicht zurückgenommen werden."), {0, 1});
    return answer == 0;
}

}
