#pragma once
// Small pieces the places windows share for their controls.

#include <span>

class QLineEdit;
class QTableView;

namespace PlaceControls {

// The list's column widths in points; a width of 0 hides its column.
void setColumnWidths(QTableView* list, std::span<const int> widths);

// Letters typed into the field become capitals, at most `most` of them; a text
// the program sets stays as it is.
void capitalsWhileTyping(QLineEdit* field, int most);

}
