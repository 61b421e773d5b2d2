/*
 * Keeps one table of producers keyed by print kind and one opener, both function-local statics
 * made on first use, and the steps producers share. add, remove and find edit and read the table;
 * setOpener, hasOpener and open pass a job to the opener. PrintJob::compose ties them together: it
 * runs the job's own producer, or the registered one, checks that it appended a large picture,
 * then has makePageToPrint place the last large picture on the page to print.
 */
#include "chart/render/PrintProducers.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "core/MessageSink.h"

#include <QHash>
#include <QPainter>

namespace {

QHash<QString, PrintProducers::Producer>& producers()
{
    static QHash<QString, PrintProducers::Producer> table;
    return table;
}

PrintProducers::Opener& opener()
{
    static PrintProducers::Opener o;
    return o;
}

void showNoMemory()
{
    MessageSink::show(QStringLiteral("Nicht genug Speicherplatz vorhanden"), MessageSink::Kind::Error);
}

}

namespace PrintProducers {

void add(const QString& kind, Producer producer)
{
    // An empty function is never stored, so a kind has either a callable producer or no entry.
    if (producer)
        producers().insert(kind, std::move(producer));
    else
        producers().remove(kind);
}

void remove(const QString& kind)
{
    producers().remove(kind);
}

Producer find(const QString& kind)
{
    // QHash::value gives a default-constructed, empty Producer for an unknown kind, which callers
    // test as false.
    return producers().value(kind);
}

bool appendPair(PagePictures& pictures, QSize small, double prtscale, const std::function<bool(Graphics& g)>& draw)
{
    // Each side is rounded on its own, e.g. 595 × 842 at 4.1667 gives 2479 × 3508; a prtscale of
    // zero or less makes an empty large size, reported like a failed picture.
    const QSize large(ChartAccess::roundToInt(small.width() * prtscale), ChartAccess::roundToInt(small.height() * prtscale));
    if (small.isEmpty() || large.isEmpty()) {
        showNoMemory();
        return false;
    }
    QImage big = PainterGraphics::newPicture(large.width(), large.height());
    QImage little = PainterGraphics::newPicture(small.width(), small.height());
    if (big.isNull() || little.isNull()) {
        showNoMemory();
        return false;
    }
    // Starts true so that a missing draw counts as success.
    bool drawn = true;
    const bool ran = PageDrawing::run([&] {
        PainterGraphics g(&big);
        drawn = !draw || draw(g);
    });
    {
        // The painter lives in its own scope so it has ended before `little` is appended; the
        // reduction runs whatever `run` or `draw` returned.
        QPainter p(&little);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, little.width(), little.height()), big);
    }
    pictures.PictGross.append(big);
    pictures.PictKlein.append(little);
    return ran && drawn;
}

bool makePageToPrint(PagePictures& pictures, QSize canvas, double scale)
{
    if (pictures.PictGross.isEmpty())
        return false;
    const QSize size = PrintGeometry::windowPictureSize(canvas, scale);
    QImage page = size.isEmpty() ? QImage() : PainterGraphics::newPicture(size.width(), size.height());
    if (page.isNull()) {
        // An earlier page is cleared so it cannot be printed after this failure.
        pictures.fensterpicture = QImage();
        showNoMemory();
        return false;
    }
    // One point at page scale, rounded to whole pixels: scale 4.1667 gives an inset of 4.
    const double inset = ChartAccess::roundToInt(1 * scale);
    QPainter p(&page);
    p.drawImage(QPointF(inset, inset), pictures.PictGross.last());
    p.end();
    pictures.fensterpicture = page;
    return true;
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

bool hasOpener()
{
    return bool(opener());
}

bool open(PrintJob job)
{
    if (!opener())
        return false;
    return opener()(std::move(job));
}

}

PrintProducers::Producer PrintJob::activeProducer() const
{
    // The job's own producer wins over the registered one.
    return producer ? producer : PrintProducers::find(kind);
}

bool PrintJob::compose(double prtscale)
{
    const PrintProducers::Producer p = activeProducer();
    if (!p)
        return false;
    const qsizetype before = pictures.PictGross.size();
    const bool ok = p(pictures, prtscale);
    // Counting catches a producer that reports success but appended nothing; no page is made then.
    if (pictures.PictGross.size() == before)
        return false;
    // The page is made even when the producer returned false, as long as it appended a picture.
    return PrintProducers::makePageToPrint(pictures, canvas, prtscale) && ok;
}
