#pragma once
// The list of the table editor: a table view whose rows the user may drag to
// another place. The new order is the view's only (the sections of its hidden
// row header move); the model, the database and the sort stay as they are,
// and the next listing or sort shows the table's order again.

#include <QList>
#include <QTableView>

class QMimeData;

class DateienListe : public QTableView {
    Q_OBJECT
public:
    explicit DateienListe(QWidget* parent = nullptr);

    // MIME type of a row drag; its data names this list and the model rows.
    static constexpr const char* kRowMime = "application/x-vendrakollo-listrows";

    // The drag of the selected rows; nullptr when none is selected.
    QMimeData* rowDragData() const;
    // Puts the dragged rows at the place of the row under viewportPos, in
    // their order: below it when they came from above, above it when they came
    // from below. False (nothing moves) for data of another list or a point on
    // no row.
    bool dropRowsAt(const QPoint& viewportPos, const QMimeData* data);
    // The model row shown at each place, top to bottom.
    QList<int> visualRows() const;

    void setModel(QAbstractItemModel* model) override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<int> draggedRows(const QMimeData* data) const;
    // Takes a row drag of this list (true); other drags go to the table view.
    bool acceptRowDrag(QDropEvent* event) const;
    void restoreRowOrder();
};
