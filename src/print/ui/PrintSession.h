#pragma once
// The print that is open: the job of the printing window (its page pictures,
// its producer, its canvas and scale factor) while the print settings window
// and the preview are open. Closing either window ends the print once: the
// other window is closed (only when it is open; nothing is made anew), the
// page pictures are emptied and the chart window redraws.

#include "chart/render/PrintProducers.h"

#include <QPoint>

class QWidget;
class WindowRegistry;

class PrintSession {
public:
    static PrintSession& instance();

    PrintJob job;

    // A new job. Without page pictures its page is due: the print windows
    // show first and the page is composed after the preview has painted.
    void start(PrintJob newJob);
    // Counts the jobs started; a step waiting for the event loop checks that
    // its job is still the one open.
    quint64 jobNumber() const { return m_jobNumber; }
    bool pageDue() const { return m_pageDue; }
    // Composes the due page at the printer scale (a wait cursor meanwhile).
    // False when that failed and there is no page to show; true when no page
    // was due.
    bool composeDuePage();

    // True for the ephemeris graph (its preset row, its scale factor).
    bool isEphemeris() const { return job.kind == QLatin1String("ephemeride"); }
    // The newest small page picture; null when there is none.
    QImage lastSmallPicture() const;

    // Ends the print when `closingSlot` (WindowSlot::Wraster or Vorschau)
    // closes. Runs once per print, however the two windows close each other.
    void end(WindowRegistry& windows, int closingSlot);
    bool isEnding() const { return m_ending; }

private:
    bool m_ending = false;
    bool m_pageDue = false;
    quint64 m_jobNumber = 0;
};

namespace PrintHelpers {

// Prints the page to print: the printer starts from the stored page setup at
// the orientation of the page values, the print dialog is shown, the page
// values are read from the chosen printer, and the sheet (the printable area
// with the page placed at `canvas` points and `pageScale` percent) is printed.
// `factor` (the printing window's scale factor) becomes scale. Returns false
// when the user cancelled the dialog or the printer could not start.
bool Drucken(QPoint canvas, int pageScale, double factor, const QImage& pageToPrint, QWidget* parent = nullptr);

}
