/*
 * Page geometry and two print routes for the chart page live here: the PrintGeometry functions
 * derive scales and picture sizes, and ChartPrint either composes the page as pictures for the
 * print settings window (preview, PreviewDrucken, both through picturedraw_canvas and
 * PrintProducers) or draws it straight onto a paged device (printPage). Each route holds
 * flg_horprt set through a FlagGuard while it draws, so the page is drawn as a printed one.
 * picturedraw_canvas sets sizes.scale to the printer scale; skalFaktor is only read.
 */
#include "chart/render/ChartPrint.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QPagedPaintDevice>

#include <algorithm>

using ChartAccess::roundToInt;
using ChartAccess::truncToInt;

namespace PrintGeometry {

double compositionScale(double windowScale, double prtscale)
{
    // Example: printer scale 300/72 = 4.1667; a window scale of 1.5 is capped at 1, giving 4.1667,
    // while 0.8 gives 3.333.
    return std::min(prtscale, std::min(1.0, windowScale) * prtscale);
}

PictureSizes pageSizes(int wantedWidth, double c1w2h, double prtscale)
{
    PictureSizes p;
    // Example: w = 916 is capped to 914; with c1w2h 1.44, H = 914 / 1.44 = 634.7, truncated to
    // 634; at scale 4.1667 the large picture is 3808 × 2642. A c1w2h of 0 or less gives height 0.
    const int W = std::min(914, wantedWidth);
    const int H = c1w2h > 0 ? truncToInt(W / c1w2h) : 0;
    p.small = QSize(W, H);
    p.large = QSize(roundToInt(W * prtscale), roundToInt(H * prtscale));
    return p;
}

QSize windowPictureSize(QSize canvas, double prtscale)
{
    return QSize(roundToInt(canvas.width() * prtscale), roundToInt(canvas.height() * prtscale));
}

}

namespace {

// Sets a flag for its lifetime and puts the previous value back.
class FlagGuard {
public:
    FlagGuard(bool& flag, bool value)
        : m_flag(flag)
        , m_previous(flag)
    {
        // The previous value is restored in the destructor, also when the scope ends through an
        // exception.
        m_flag = value;
    }
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

}

ChartPrint::ChartPrint(ChartState& state, ChartPage& page)
    : m_st(state)
    , m_page(page)
{
}

bool ChartPrint::picturedraw_canvas(PagePictures& pictures, int w, int /*h*/, const QString& kind, double c1w2h)
{
    // Written as !(x > 0) so that NaN is rejected along with zero and negative scales.
    if (!(m_st.sizes.prtscale > 0)) {
        MessageSink::show(QStringLiteral("Die Einstellungen des Druckers konnten nicht gelesen werden. "
                                         "Bitte einen Drucker einrichten und noch einmal drucken."),
            MessageSink::Kind::Error);
        return false;
    }
    m_st.sizes.scale = m_st.sizes.prtscale;
    const double s = PrintGeometry::compositionScale(m_st.sizes.skalFaktor, m_st.sizes.prtscale);
    const PrintGeometry::PictureSizes sizes = PrintGeometry::pageSizes(w, c1w2h, m_st.sizes.scale);
    // Kinds other than "myLBs" draw nothing yet still succeed, leaving a blank pair.
    return PrintProducers::appendPair(pictures, sizes.small, m_st.sizes.scale, [&](Graphics& g) {
        if (kind == QLatin1String("myLBs"))
            m_page.DrawAll(g, s);
        return true;
    });
}

bool ChartPrint::preview(PagePictures& pictures, double c1w2h)
{
    FlagGuard printing(m_st.mode.flg_horprt, true);
    return picturedraw_canvas(pictures, 916, 634, QStringLiteral("myLBs"), c1w2h);
}

bool ChartPrint::PreviewDrucken(
    PagePictures& pictures, QSize canvas, double c1w2h, const std::function<void()>& readPrinterSetup)
{
    FlagGuard printing(m_st.mode.flg_horprt, true);
    // The printer setup is read only when a page dimension is still zero and a reader was given.
    if ((m_st.print.DruckseiteH == 0 || m_st.print.DruckseiteW == 0) && readPrinterSetup)
        readPrinterSetup();

    const qsizetype before = pictures.PictGross.size();
    const bool ok = preview(pictures, c1w2h);
    // Whether a pair was appended is checked instead of ok: a pair whose drawing failed still gets
    // its window picture, but the result is then false.
    if (pictures.PictGross.size() == before)
        return false;

    return PrintProducers::makePageToPrint(pictures, canvas, m_st.sizes.scale) && ok;
}

bool ChartPrint::printPage(QPagedPaintDevice& device, double pagePercent)
{
    FlagGuard printing(m_st.mode.flg_horprt, true);
    const int dpi = device.logicalDpiX();
    // A device that reports no resolution is treated as 72 dpi, giving a printer scale of 1.
    const double prtscale = (dpi > 0 ? dpi : 72) / 72.0;
    double s = PrintGeometry::compositionScale(m_st.sizes.skalFaktor, prtscale);
    if (pagePercent > 0) {
        s *= pagePercent / 100.0;
    } else {
        // The whole 916 × 636 page inside the printable area, never enlarged.
        const double fit = std::min(device.width() / (916.0 * s), device.height() / (636.0 * s));
        s *= std::min(1.0, fit);
    }
    return PageDrawing::run([&] {
        // The painter is made and ended inside the run, so it is done with the device before run
        // returns.
        PainterGraphics g(&device);
        m_page.DrawAll(g, s);
    });
}
