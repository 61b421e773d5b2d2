/*
 * Places the page to print on the printable area. pageTarget works out its rectangle, and
 * printSheet paints a white sheet and draws the page into that rectangle. canvasSize scales a
 * small picture by a percentage. ClickDetector tells double presses from single ones by their
 * times.
 */
#include "print/PrintPlacement.h"

#include <QPainter>

#include <cmath>

namespace PrintPlacement {

QRectF pageTarget(QPoint canvas, int pageScale, double prtscale, QSize pageToPrint)
{
    const double left = std::round(canvas.x() * prtscale);
    const double top = std::round(canvas.y() * prtscale);
    return QRectF(left, top, pageToPrint.width() / 100.0 * pageScale, pageToPrint.height() / 100.0 * pageScale);
}

QSize canvasSize(QSize smallPicture, double scale)
{
    const auto side = [scale](int v) {
        const double s = std::trunc(v / 100.0 * scale);
        // A side that is not finite or whose size reaches 1e7 becomes 0, so int() gets only values
        // in range.
        return std::isfinite(s) && std::abs(s) < 1e7 ? int(s) : 0;
    };
    return QSize(side(smallPicture.width()), side(smallPicture.height()));
}

QImage printSheet(const QImage& pageToPrint, QSize printable, QPoint canvas, int pageScale, double prtscale)
{
    // An empty printable area, or a sheet that cannot be allocated, gives a null image.
    if (printable.isEmpty())
        return QImage();
    QImage sheet(printable, QImage::Format_RGB32);
    if (sheet.isNull())
        return sheet;
    sheet.fill(Qt::white);
    if (pageScale > 0 && !pageToPrint.isNull()) {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pageTarget(canvas, pageScale, prtscale, pageToPrint.size()), pageToPrint,
            QRectF(pageToPrint.rect()));
    }
    return sheet;
}

}

bool ClickDetector::press(qint64 msecs)
{
    // Within the period a press is a double click and m_start stays put. With 500, presses at 0,
    // 300 and 450 make 300 and 450 double clicks, while a press at 600 starts a new period.
    if (m_running && msecs - m_start < m_period)
        return true;
    m_running = true;
    m_start = msecs;
    return false;
}
