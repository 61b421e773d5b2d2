/*
 * Helpers that size and hide list columns and shape line-edit text, each acting directly on the Qt
 * control it is given.
 */
#include "places/ui/PlaceControls.h"

#include "app/ui/TextFit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace PlaceControls {

void setColumnWidths(QTableView* list, std::span<const int> widths)
{
    // Without a model no column exists, so nothing is sized or hidden.
    const int columns = list->model() ? list->model()->columnCount() : 0;
    for (int c = 0; c < std::min(int(widths.size()), columns); ++c) {
        const int width = widths[c];
        list->setColumnHidden(c, width == 0);
        if (width > 0)
            list->setColumnWidth(c, std::max(width, TextFit::headingWidth(list->horizontalHeader(), c)));
    }
}

void capitalsWhileTyping(QLineEdit* field, int most)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field, most](const QString& text) {
        const QString shaped = text.toUpper().left(most);
        if (shaped != text) {
            // The shaped text can be shorter than the typed one: with most 3, typing "abcd" gives
            // "ABC", and a cursor at 4 is clamped to 3.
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
