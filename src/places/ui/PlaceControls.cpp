#include "places/ui/PlaceControls.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace PlaceControls {

int headingWidth(const QTableView* list, int column)
{
    const QHeaderView* header = list->horizontalHeader();
    const QAbstractItemModel* model = list->model();
    if (!model)
        return 0;
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = column;
    opt.orientation = Qt::Horizontal;
    opt.text = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    opt.textAlignment = header->defaultAlignment();
    QFont bold = header->font();
    bold.setBold(true);
    opt.fontMetrics = QFontMetrics(bold);
    if (list->isSortingEnabled() || header->isSortIndicatorShown())
        opt.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

void setColumnWidths(QTableView* list, std::span<const int> widths)
{
    const int columns = list->model() ? list->model()->columnCount() : 0;
    for (int c = 0; c < std::min(int(widths.size()), columns); ++c) {
        const int width = widths[c];
        list->setColumnHidden(c, width == 0);
        if (width > 0)
            list->setColumnWidth(c, std::max(width, headingWidth(list, c)));
    }
}

void capitalsWhileTyping(QLineEdit* field, int most)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field, most](const QString& text) {
        const QString shaped = text.toUpper().left(most);
        if (shaped != text) {
            const int cursor = std::min(field->cursorPosition(), int(shaped.size()));
            field->setText(shaped);
            field->setCursorPosition(cursor);
        }
    });
}

void setFieldText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

}
