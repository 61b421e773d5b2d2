#pragma once
// Where the page to print lands on paper. The preview shows the printable area
// at one unit per point; a canvas at (x, y) points with the page scale p
// percent puts the page to print (fW × fH printer pixels) at
// (x × prtscale, y × prtscale), each rounded, fW × p / 100 by fH × p / 100
// large (not rounded: 3816 at 50 % is 1908).

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

namespace PrintPlacement {

// The rectangle of the page to print on the printable area, in printer pixels.
QRectF pageTarget(QPoint canvas, int pageScale, double prtscale, QSize pageToPrint);

// The canvas size of a small page picture at `scale` percent: each side
// divided by 100, times the scale, cut to a whole number.
QSize canvasSize(QSize smallPicture, double scale);

// The sheet sent to the printer: a white picture of the printable area
// (`printable` printer pixels) with the page to print placed on it. A scale of
// 0 or less leaves it white.
QImage printSheet(const QImage& pageToPrint, QSize printable, QPoint canvas, int pageScale, double prtscale);

}

// The double click of the preview canvas: a press less than `periodMs` after
// the press that started the period is a double click; it does not start a new
// period, so a third press within the same period is one too.
class ClickDetector {
public:
    explicit ClickDetector(qint64 periodMs = 500)
        : m_period(periodMs)
    {
    }
    // A press at `msecs` (a monotonic clock); true for a double click.
    bool press(qint64 msecs);
    void reset() { m_running = false; }

private:
    qint64 m_period;
    qint64 m_start = 0;
    bool m_running = false;
};
