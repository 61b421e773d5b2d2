#pragma once
// Which group-fate window shows which text. The chart drawing fills the texts
// of the two moving trigger points (aktuell 8: the first point, aktuell 9: the
// second); the window "Aphrodite" (GSPInfo, slot 15) shows the second point's
// text and "Phänomen" (GSPInfo2, slot 14) the first's. The windows are reached
// through GroupFateWindows, so the decision runs without widgets.

#include <QString>

// The windows as the decision sees them, by registry slot.
class GroupFateWindows {
public:
    virtual ~GroupFateWindows() = default;
    virtual bool isOpen(int slot) const = 0;
    // Puts `text` into the window's text area, opening the window when it is closed.
    virtual void setText(int slot, const QString& text) = 0;
    virtual void close(int slot) = 0;
};

namespace GroupFateTexts {

// A text counts when it is longer than one character (a missing group-fate
// point gives a single blank).
bool present(const QString& text);

// After a screen drawing with the age point: both windows closed while the
// print preview (slot 7) is open; else each window shows its text, or closes
// when there is none.
void AuslTexte(const QString& firstPointText, const QString& secondPointText, GroupFateWindows& windows);

// Closes both windows while the chart window (slot 1) is open; does nothing
// otherwise.
void chkGSPInfoOpen(GroupFateWindows& windows);

}
