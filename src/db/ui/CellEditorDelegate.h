#pragma once
// The in-place editor of a cell of a list over a database table. The view
// hands every change of a cell's data to an editor open on it, whatever
// changed it (a page of rows read again once another program let go of the
// file, rows read again after a save elsewhere); so an editor takes the
// cell's value once, as it opens, and what the user types in it is never
// replaced afterwards.

#include <QStyledItemDelegate>

namespace Datenbank {

class CellEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // True the first time it is asked for this editor (the view fills it as
    // it opens), false ever after: a delegate of its own fills the editor
    // only while this says true.
    static bool opening(QWidget* editor);
};

}
