#include "places/ui/PlaceControls.h"

#include <QLineEdit>
#include <QTableView>

namespace PlaceControls {

void setColumnWidths(QTableView* list, std::span<const int> widths)
{
    for (int c = 0; c < int(widths.size()); ++c) {
        const int width = widths[c];
        list->setColumnHidden(c, width == 0);
        if (width > 0)
            list->setColumnWidth(c, width);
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

}
