/*
 * Remembers how far below the top visible row the last click landed. When the selection changes
 * with no mouse button held, it scrolls so the selected row sits that far down.
 */
#include "places/ui/KeptListPosition.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

KeptListPosition::KeptListPosition(QTableView* list)
    : QObject(list)
    , m_list(list)
{
    // Per-item scrolling makes the scroll bar value a row number, which selectionChanged sets
    // directly.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &KeptListPosition::selectionChanged);
}

void KeptListPosition::rowClicked(const QModelIndex& cell)
{
    if (cell.isValid())
        m_lastListPos = cell.row() - std::max(0, m_list->rowAt(0));
}

void KeptListPosition::selectionChanged()
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // A row being clicked stays under the mouse (the click is done on its release).
    if (rows.isEmpty() || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    m_list->verticalScrollBar()->setValue(std::max(0, rows.first().row() - m_lastListPos));
}
