/*
 * Lets the user reorder the table editor's rows by dragging, in the view alone. A drag carries
 * this list's address and the selected model rows as text; the drop checks that text against this
 * list and the model's row count, then moves sections of the vertical header. The model is never
 * changed. Each reset or layout change of the model puts every header section back at its own
 * place, so the next listing or sort undoes a drag's order. visualRows reads the current order
 * back from the header.
 */
#include "tables/ui/DateienListe.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include <algorithm>

DateienListe::DateienListe(QWidget* parent)
    : QTableView(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDropIndicatorShown(false);
}

void DateienListe::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (!model)
        return;
    // A listing or a sort shows the table's own order again.
    connect(model, &QAbstractItemModel::modelReset, this, &DateienListe::restoreRowOrder);
    connect(model, &QAbstractItemModel::layoutChanged, this, &DateienListe::restoreRowOrder);
}

void DateienListe::restoreRowOrder()
{
    // The header keeps moved sections over a reset of as many rows: each row
    // goes back to its own place.
    QHeaderView* header = verticalHeader();
    if (!header->sectionsMoved())
        return;
    // Rows are restored in order 0, 1, 2 and so on. Once every row before `row` stands at its own
    // place, the section moved up to place `row` comes from further down, so no row already
    // restored is displaced.
    for (int row = 0; row < header->count(); ++row) {
        if (const int place = header->visualIndex(row); place != row)
            header->moveSection(place, row);
    }
}

QMimeData* DateienListe::rowDragData() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty())
        return nullptr;
    std::sort(rows.begin(), rows.end());
    // The first word is this list's address, so data bound for another list or from another
    // program does not match. The sorted rows follow, e.g. "<address> 1 3".
    QByteArray bytes = QByteArray::number(quintptr(this));
    for (const int r : rows)
        bytes += ' ' + QByteArray::number(r);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowMime), bytes);
    return data;
}

QList<int> DateienListe::draggedRows(const QMimeData* data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(kRowMime)) || !model())
        return {};
    const QList<QByteArray> parts = data->data(QString::fromLatin1(kRowMime)).split(' ');
    if (parts.size() < 2 || parts.first() != QByteArray::number(quintptr(this)))
        return {};
    QList<int> rows;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        bool ok = false;
        const int r = parts.at(k).toInt(&ok);
        // One unreadable or out-of-range row refuses the whole drag, for instance when a listing
        // has left fewer rows than were dragged.
        if (!ok || r < 0 || r >= model()->rowCount())
            return {};
        rows << r;
    }
    return rows;
}

bool DateienListe::dropRowsAt(const QPoint& viewportPos, const QMimeData* data)
{
    QList<int> rows = draggedRows(data);
    const int target = rowAt(viewportPos.y());
    // A drop on one of the dragged rows moves nothing.
    if (rows.isEmpty() || target < 0 || rows.contains(target))
        return false;
    QHeaderView* header = verticalHeader();
    const int targetPlace = header->visualIndex(target);
    // Sorting by screen place keeps the order the rows are shown in, which after earlier drags is
    // no longer their model order.
    std::sort(rows.begin(), rows.end(), [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    QList<int> above;
    QList<int> below;
    for (const int r : rows)
        (header->visualIndex(r) < targetPlace ? above : below) << r;
    // Rows from above go below the target in their order, rows from below
    // above it; one moveSection each.
    int after = target;
    // Example: places show rows 0 to 4, and rows 1 and 3 are dropped on row 2. Row 1 (above) moves
    // to row 2's place, giving 0 2 1 3 4. Row 3 (below) then moves to row 2's place, giving 0 3 2
    // 1 4. Each moved row anchors the next, so several rows stay together.
    for (const int r : above) {
        header->moveSection(header->visualIndex(r), header->visualIndex(after));
        after = r;
    }
    int before = target;
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        header->moveSection(header->visualIndex(*it), header->visualIndex(before));
        before = *it;
    }
    return true;
}

QList<int> DateienListe::visualRows() const
{
    QList<int> rows;
    if (!model())
        return rows;
    const int n = model()->rowCount();
    rows.reserve(n);
    for (int place = 0; place < n; ++place)
        rows << verticalHeader()->logicalIndex(place);
    return rows;
}

void DateienListe::startDrag(Qt::DropActions)
{
    QMimeData* data = rowDragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drag's result is not acted on; only dropRowsAt changes anything, and only the header's
    // order.
    drag->exec(Qt::MoveAction);
}

bool DateienListe::acceptRowDrag(QDropEvent* event) const
{
    if (draggedRows(event->mimeData()).isEmpty())
        return false;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

void DateienListe::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptRowDrag(event))
        QTableView::dragEnterEvent(event);
}

void DateienListe::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptRowDrag(event))
        QTableView::dragMoveEvent(event);
}

void DateienListe::dropEvent(QDropEvent* event)
{
    if (acceptRowDrag(event))
        dropRowsAt(event->position().toPoint(), event->mimeData());
    else
        QTableView::dropEvent(event);
}
