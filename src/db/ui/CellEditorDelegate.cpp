/*
 * Fills an in-place editor from its cell only once: the first fill marks the editor with a widget
 * property, so later data changes never overwrite what the user typed.
 */
#include "db/ui/CellEditorDelegate.h"

#include <QVariant>
#include <QWidget>

namespace Datenbank {

namespace {

constexpr const char* kFilled = "vkEditorFilled";

}

void CellEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (opening(editor))
        QStyledItemDelegate::setEditorData(editor, index);
}

bool CellEditorDelegate::opening(QWidget* editor)
{
    if (!editor || editor->property(kFilled).toBool())
        return false;
    editor->setProperty(kFilled, true);
    return true;
}

}
