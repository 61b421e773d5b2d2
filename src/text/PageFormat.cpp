#include "text/PageFormat.h"

#include <QPageSize>
#include <QStringList>

#include <algorithm>

namespace PageFormat {

namespace {
QString number(qreal v)
{
    return QString::number(v, 'g', 10);
}
}

QString toString(const QPageLayout& layout)
{
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QStringLiteral("Papier=%1x%2;Lage=%3;Raender=%4,%5,%6,%7")
        .arg(number(paper.width()), number(paper.height()))
        .arg(layout.orientation() == QPageLayout::Landscape ? 1 : 0)
        .arg(number(m.left()), number(m.top()), number(m.right()), number(m.bottom()));
}

std::optional<QPageLayout> fromString(const QString& text)
{
    QString paper, orientation, margins;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0);
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("Papier"))
            paper = value;
        else if (key == QLatin1String("Lage"))
            orientation = value;
        else if (key == QLatin1String("Raender"))
            margins = value;
    }
    const QStringList wh = paper.split(QLatin1Char('x'));
    const QStringList m = margins.split(QLatin1Char(','));
    if (wh.size() != 2 || m.size() != 4)
        return std::nullopt;
    bool ok = true;
    const auto read = [&ok](const QString& s) {
        bool good = false;
        const double v = s.toDouble(&good);
        ok = ok && good && v >= 0;
        return v;
    };
    const QSizeF size(read(wh.at(0)), read(wh.at(1)));
    const QMarginsF margin(read(m.at(0)), read(m.at(1)), read(m.at(2)), read(m.at(3)));
    if (!ok || size.isEmpty())
        return std::nullopt;
    const QPageSize pageSize(size, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const auto lage = orientation == QLatin1String("1") ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageLayout layout(pageSize, lage, QMarginsF(), QPageLayout::Point);
    layout.setMode(QPageLayout::StandardMode);
    // Margins a paper cannot hold are dropped rather than refused.
    if (!layout.setMargins(margin))
        return QPageLayout(pageSize, lage, QMarginsF(), QPageLayout::Point);
    return layout;
}

QRectF textBlock(const std::optional<QPageLayout>& setup)
{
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
