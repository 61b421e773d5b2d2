#pragma once
// A click on a heading of a list, where the user makes it: the middle of
// the heading. The header reacts as to the mouse (its sort mark, its
// signals).

#include <QHeaderView>
#include <QTableView>
#include <QTest>

inline void clickHeading(QTableView* list, int column)
{
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}
