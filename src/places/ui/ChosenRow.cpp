#include "places/ui/ChosenRow.h"

#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"

#include <QScrollBar>
#include <QTableView>

ChosenRow::ChosenRow(QTableView* list)
    : QObject(list)
    , m_list(list)
{
}

void ChosenRow::take(int row)
{
    const SqlTableModel* model = Datenbank::listModel(m_list);
    m_id = row >= 0 && row < model->rowCount() ? std::optional(model->id(row)) : std::nullopt;
}

void ChosenRow::select() const
{
    const SqlTableModel* model = Datenbank::listModel(m_list);
    for (int row = 0; m_id && row < model->rowCount(); ++row) {
        if (model->id(row) == *m_id) {
            m_list->selectRow(row);
            return;
        }
    }
    m_list->clearSelection();
}

void ChosenRow::putBack() const
{
    // Selecting scrolls to the row (the view's own scroll to its current row,
    // a kept list position): the bars are set back after it.
    const int top = m_list->verticalScrollBar()->value();
    const int left = m_list->horizontalScrollBar()->value();
    select();
    m_list->verticalScrollBar()->setValue(top);
    m_list->horizontalScrollBar()->setValue(left);
}
