#pragma once
// Where a text window's text goes on a printed page, in points of the paper.

#include <QPageLayout>
#include <QRectF>

#include <optional>

namespace PageFormat {

// The block the text is set in, relative to the paper's top left corner:
// without a page setup 528 x 744 at (36, 36) whatever the paper; with one,
// 36 in from the printable area's corner, 84 narrower and lower than it.
QRectF textBlock(const std::optional<QPageLayout>& setup);
// Margins that make a page's paintable area the block on paper of `paper` points.
QMarginsF marginsFor(const QSizeF& paper, const QRectF& block);

}
