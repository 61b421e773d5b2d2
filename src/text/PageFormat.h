#pragma once
// The page setup of a text window as a text (kept by the window only), and
// where the window's text goes on a printed page, in points of the paper.

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <optional>

namespace PageFormat {

// "Papier=<w>x<h>;Lage=<0 hoch|1 quer>;Raender=<l>,<t>,<r>,<b>", sizes in points.
QString toString(const QPageLayout& layout);
// The layout of such a text; nothing for an empty or unreadable one.
std::optional<QPageLayout> fromString(const QString& text);

// The block the text is set in, relative to the paper's top left corner:
// without a page setup 528 x 744 at (36, 36) whatever the paper; with one,
// 36 in from the printable area's corner, 84 narrower and lower than it.
QRectF textBlock(const std::optional<QPageLayout>& setup);
// Margins that make a page's paintable area the block on paper of `paper` points.
QMarginsF marginsFor(const QSizeF& paper, const QRectF& block);

}
