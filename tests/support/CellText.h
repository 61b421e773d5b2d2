#pragma once
// The text of a list's cell as its model hands it to a paint or an editor
// (empty for a row that could not be read, while it waits to be read again).

#include <QAbstractItemModel>
#include <QString>

inline QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::EditRole).toString();
}

inline QString cellText(const QAbstractItemModel* model, int row, int column)
{
    return cellText(*model, row, column);
}
