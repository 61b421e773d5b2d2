#pragma once
// Print kinds and their producers. A printing window registers, in its own
// install, a producer for its print kind: a function that appends one pair of
// page pictures (large at printer scale, small at design size) holding its
// page. The print path runs the job's producer when it opens and again when
// the user chooses another preset, and prints the page to print made from the
// large picture that call appended.
//
// The print path itself (the print settings and preview windows) comes later
// in the build; it puts its opener here, so a printing window starts a print
// with PrintProducers::open(job) without knowing those windows.

#include "chart/render/ChartPrint.h"

#include <QSize>
#include <QString>

#include <functional>

class Graphics;

namespace PrintProducers {

// Appends one pair of page pictures at printer scale `prtscale` (printer
// pixels per point); false after an error, which has been shown as a message.
using Producer = std::function<bool(PagePictures& pictures, double prtscale)>;

// Registers (or replaces) the producer of a print kind; an empty producer
// removes it.
void add(const QString& kind, Producer producer);
void remove(const QString& kind);
// The producer of a kind; empty when none is registered.
Producer find(const QString& kind);

// The common steps of a producer: appends a white pair, the small one of
// `small` design units (points), the large one `small` times `prtscale` in
// whole pixels, calls `draw` on the large one and reduces it into the small
// one. The pair is appended even when `draw` throws or reports false (the
// error is caught and shown as the page drawing does); returns false then, or
// when a picture could not be made (nothing appended, message shown).
bool appendPair(PagePictures& pictures, QSize small, double prtscale, const std::function<bool(Graphics& g)>& draw);

// The page to print: a white picture of `canvas` points times `scale` (whole
// pixels) with the LAST large picture drawn at its own size one point in from
// the top left corner. False without a large picture or on a failed picture.
bool makePageToPrint(PagePictures& pictures, QSize canvas, double scale);

}

// One print of a printing window: what the print path needs to compose the
// page again and to print it.
struct PrintJob {
    QString kind; // print kind ("myLBs", "ephemeride", "hordaten", ...)
    QSize canvas; // the printing window's page canvas in points
    double factor = 1.0; // the printing window's scale factor, handed to the print
    // The job's own producer; empty: the registered producer of `kind`.
    PrintProducers::Producer producer;
    // Composed again on every preset choice (the chart page: its frame layout
    // may have changed meanwhile).
    bool recompose = false;
    // A page scale in percent applied to the canvas after the start preset,
    // with "Drucken" enabled and the preset left as it is (the data sheet
    // prints at "90"); empty: the preset's own scale.
    QString pageScale;
    PagePictures pictures;

    // Runs the job's producer at `prtscale`, then makes the page to print from
    // the large picture just appended. False when there is no producer or it
    // appended nothing or failed (the pictures keep what was appended).
    bool compose(double prtscale);
    PrintProducers::Producer activeProducer() const;
};

namespace PrintProducers {

// The print path: opens the print settings for `job` (a job without pictures
// has them composed once the print preview shows). Put here by the print windows' install; without it
// open() returns false and a printing window leaves its print command disabled.
using Opener = std::function<bool(PrintJob job)>;
void setOpener(Opener opener);
bool hasOpener();
bool open(PrintJob job);

}
