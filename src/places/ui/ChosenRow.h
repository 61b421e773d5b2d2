#pragma once
// The row of a list whose values its window holds (the fields, what "Ok"
// hands back): the row the window chose or a click took. It is kept by its ID,
// so a sort or a new listing does not lose it. A click the window refuses puts
// the list's selection back on it: the row shown chosen is always the one the
// window acts on.

#include <QObject>

#include <optional>

class QTableView;

class ChosenRow : public QObject {
public:
    explicit ChosenRow(QTableView* list);

    // The list's row `row` (-1: none) becomes the one chosen; the selection stays as it is.
    void take(int row);
    // Selects the row chosen; none when there is none or it is no longer listed.
    void select() const;
    // After a refused click: selects the row chosen as select() does, the
    // list staying scrolled where the user had it.
    void putBack() const;

private:
    QTableView* m_list;
    std::optional<qint64> m_id;
};
