#pragma once
// Keeps the selected row of a list at the distance from the top that the last
// clicked row had: after a click the row stays where it was, and a selection
// moved by the keyboard or the program scrolls to that distance (before any
// click to the top).

#include <QObject>

class QModelIndex;
class QTableView;

class KeptListPosition : public QObject {
public:
    explicit KeptListPosition(QTableView* list);

    // The clicked row's distance from the first visible row becomes the one kept.
    void rowClicked(const QModelIndex& cell);
    int lastListPos() const { return m_lastListPos; }

private:
    void selectionChanged();

    QTableView* m_list;
    int m_lastListPos = 0;
};
