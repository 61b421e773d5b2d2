/*
 * Turns each DataSheet table into a TableLayout, all black with the sheet's line height and kind.
 * Labels and values then go to TableRenderer::MyLB at scale s, in the order tables() returns them.
 */
#include "print/ui/DataSheetPage.h"

#include "chart/render/TableRenderer.h"
#include "print/DataSheet.h"

namespace DataSheetPage {

void draw(Graphics& g, const ChartState& st, double s)
{
    for (DataSheet::Table& t : DataSheet::tables(st)) {
        TableLayout layout;
        layout.x = t.x;
        layout.y = t.y;
        layout.leftWidth = t.labelWidth;
        layout.rightWidth = t.valueWidth;
        layout.leftFont = t.labelFont;
        layout.rightFont = t.valueFont;
        layout.leftSize = t.labelSize;
        layout.rightSize = t.valueSize;
        layout.lineHeight = DataSheet::kLineHeight;
        layout.leftColor = Qt::black;
        layout.rightColor = Qt::black;
        layout.kind = DataSheet::kTableKind;
        TableRenderer::MyLB(g, layout, t.labels, t.values, s, st);
    }
}

}
