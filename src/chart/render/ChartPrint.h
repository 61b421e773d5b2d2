#pragma once
// Printing the chart page. The print command composes the page as a pair of
// page pictures (one at printer scale, one reduced to design size for the
// preview) and a window picture, which the print settings window of the print
// path shows and prints; printPage() draws the page straight onto a printer or
// PDF page. The page is drawn at the print scale given to it; the window's
// page scale skalFaktor is never changed.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class ChartPage;
struct ChartState;

// The pictures of one print job; the print path empties them when its windows
// close.
struct PagePictures {
    QList<QImage> PictGross; // Pages at printer scale
    QList<QImage> PictKlein; // The same pages at design size
    QImage fensterpicture; // Window picture: the canvas at printer scale holding PictGross(0)
};

namespace PrintGeometry {

// Scale of a composition: the window scale, at most 1, times the printer scale
// (printer dots per inch / 72).
double compositionScale(double windowScale, double prtscale);

struct PictureSizes {
    QSize small; // Design units: min(914, w) wide, that width / C1w2h high (truncated)
    QSize large; // The small size times the print scale, rounded
};
PictureSizes pageSizes(int wantedWidth, double c1w2h, double prtscale);

// The window picture: the canvas size times the print scale, rounded.
QSize windowPictureSize(QSize canvas, double prtscale);

}

class ChartPrint {
public:
    ChartPrint(ChartState& state, ChartPage& page);

    // Appends one pair of page pictures of `w` design units width (at most
    // 914; `h` is not used) and draws print kind `kind` into the large one
    // ("myLBs": the chart page; other kinds belong to other windows and draw
    // nothing here), then reduces it into the small one. Sets `scale` to the
    // printer scale prtscale. Returns false when the printer scale is not
    // known (no printer setup read), a picture could not be made or the
    // drawing ended with an error; each is shown as a message.
    bool picturedraw_canvas(PagePictures& pictures, int w, int h, const QString& kind, double c1w2h);
    // The chart page as one pair of page pictures (the producer of "myLBs"),
    // drawn as a printed page (footer left out).
    bool preview(PagePictures& pictures, double c1w2h);

    // The print command up to the print settings window: reads the printer
    // setup when the page size is not known (readPrinterSetup fills
    // DruckseiteW/H and prtscale), composes the page with the footer left out,
    // and makes the window picture with the large picture just appended one
    // design unit in from the top left. The chart window shows the wait cursor around it and
    // opens the print settings window afterwards.
    bool PreviewDrucken(
        PagePictures& pictures, QSize canvas, double c1w2h, const std::function<void()>& readPrinterSetup);

    // Draws the chart page onto one page of a printer or PDF writer, at the
    // window scale (at most 1) times the device's dots per inch / 72 times
    // pagePercent / 100; pagePercent <= 0 fits the page into the printable
    // area. The footer is left out as for every printed page. Returns false
    // after an error, which has been shown as a message.
    bool printPage(QPagedPaintDevice& device, double pagePercent = 0);

private:
    ChartState& m_st;
    ChartPage& m_page;
};
