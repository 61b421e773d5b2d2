#pragma once
// Whether a control's caption shows whole in its box, and the width it needs
// for that. One measure for placing controls (DesignForm) and for checking
// every window's texts.

class QWidget;

namespace TextFit {

// The smallest width at which `w`'s one-line caption (a label's text, a
// button's, check box's or radio button's caption, a group box's title) is
// drawn whole at its font, frame and style margins included; 0 for a control
// without such a caption (an empty one, a word-wrapped label, a field).
int neededWidth(const QWidget* w);

}
