/*
 * Decides what the two group-fate windows show after a drawing. It works only through
 * GroupFateWindows, so the preview and chart-window tests decide between showing, closing and
 * leaving the windows alone.
 */
#include "triggers/GroupFateTexts.h"

#include "core/ChartState.h"

namespace GroupFateTexts {

bool present(const QString& text)
{
    // A single blank gives size 1 and counts as absent, as does an empty text; "ab" counts.
    return text.size() > 1;
}

void AuslTexte(const QString& firstPointText, const QString& secondPointText, GroupFateWindows& windows)
{
    if (windows.isOpen(WindowSlot::Vorschau)) {
        // With the preview open no text is shown; both windows close only if the chart window is
        // open as well.
        chkGSPInfoOpen(windows);
        return;
    }
    const auto show = [&windows](int slot, const QString& text) {
        if (present(text))
            windows.setText(slot, text);
        else if (windows.isOpen(slot))
            windows.close(slot);
    };
    // The texts are crossed: GSPInfo gets the second point's text, GSPInfo2 the first's.
    show(WindowSlot::GSPInfo, secondPointText);
    show(WindowSlot::GSPInfo2, firstPointText);
}

void chkGSPInfoOpen(GroupFateWindows& windows)
{
    if (!windows.isOpen(WindowSlot::Horoskop))
        return;
    if (windows.isOpen(WindowSlot::GSPInfo))
        windows.close(WindowSlot::GSPInfo);
    if (windows.isOpen(WindowSlot::GSPInfo2))
        windows.close(WindowSlot::GSPInfo2);
}

}
