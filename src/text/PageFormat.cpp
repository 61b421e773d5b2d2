/*
 * Computes, in points, where printed text sits on the paper and the page margins that put it
 * there.
 */
#include "text/PageFormat.h"

#include <algorithm>

namespace PageFormat {

QRectF textBlock(const std::optional<QPageLayout>& setup)
{
    // With a setup, the printable rectangle is inset 36 at left and top and 48 at right and
    // bottom; width and height never fall below 1 point.
    if (!setup)
        return QRectF(36, 36, 576 - 48, 792 - 48);
    const QRectF printable = setup->paintRect(QPageLayout::Point);
    const qreal width = std::max<qreal>(printable.width() - 36 - 48, 1);
    const qreal height = std::max<qreal>(printable.height() - 36 - 48, 1);
    return QRectF(printable.left() + 36, printable.top() + 36, width, height);
}

QMarginsF marginsFor(const QSizeF& paper, const QRectF& block)
{
    return QMarginsF(block.left(), block.top(), std::max<qreal>(paper.width() - block.right(), 0),
        std::max<qreal>(paper.height() - block.bottom(), 0));
}

}
