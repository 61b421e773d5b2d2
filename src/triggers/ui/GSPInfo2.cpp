/*
 * Builds the "Phänomen" group-fate window, whose text area grows with the window.
 */
#include "triggers/ui/GSPInfo2.h"

#include "core/ChartState.h"

GSPInfo2::GSPInfo2()
    : GroupFateWindow(
        WindowSlot::GSPInfo2, QStringLiteral("GSPInfo2"), QStringLiteral("Phänomen"), "GSP2Text", 258, true, 262)
{
}
