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

// The width the heading of `column` needs to show whole, with the sort arrow
// when the list can be sorted or shows one. Measured as Qt sizes a section to
// its contents, in bold: a list that selects whole rows highlights every
// heading while a row is selected, and a highlighted heading is drawn bold.
int headingWidth(const QTableView* list, int column);

// Letters typed into the field become capitals, at most `most` of them; a text
// the program sets stays as it is.
void capitalsWhileTyping(QLineEdit* field, int most);

// The program sets the field's text: the text shows from its start (Qt leaves
// the cursor at the end, which scrolls a long text's beginning out of sight).
void setFieldText(QLineEdit* field, const QString& text);

}
