#pragma once
// Whether a control's caption shows whole in its box, and the width it needs
// for that. One measure for placing controls (DesignForm) and for checking
// every window's texts.

class QHeaderView;
class QWidget;

namespace TextFit {

// The smallest width at which `w`'s one-line caption (a label's text, a
// button's, check box's or radio button's caption, a group box's title) is
// drawn whole at its font, frame and style margins included; 0 for a control
// without such a caption (an empty one, a word-wrapped label, a field).
int neededWidth(const QWidget* w);

// The width column `logical` of `header` needs for its heading at the
// header's font (or the model's font for that heading; bold when the header
// highlights the selected sections, as it then draws them), the header's
// margins and the sort indicator's room included; 0 without a heading.
int headingWidth(const QHeaderView* header, int logical);

// Widens each visible column of `header` whose heading would be cut to the
// width its heading needs; narrower columns stay as they are. Run after the
// columns got their widths (a new table, a stored layout).
void growColumnsToHeadings(QHeaderView* header);

}
