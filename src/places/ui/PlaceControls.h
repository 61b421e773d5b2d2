#pragma once
// Small pieces the places windows share for their controls.

#include <span>

class QLineEdit;
class QString;
class QTableView;

namespace PlaceControls {

// The list's column widths in points; a width of 0 hides its column. A
// column narrower than its heading (sort arrow included when the list sorts)
// gets the heading's width. Widths past the list's last column are ignored.
void setColumnWidths(QTableView* list, std::span<const int> widths);

// Letters typed into the field become capitals, at most `most` of them; a text
// the program sets stays as it is.
void capitalsWhileTyping(QLineEdit* field, int most);

// The program sets the field's text: the text shows from its start (Qt leaves
// the cursor at the end, which scrolls a long text's beginning out of sight).
void setFieldText(QLineEdit* field, const QString& text);

}
