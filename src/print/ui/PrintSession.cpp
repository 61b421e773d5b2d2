/*
 * Keeps the single open print job and its lifecycle. start installs a job and marks its page due
 * when it has no large pictures. composeDuePage produces that page once. end closes the other
 * print window, drops the job and triggers a redraw of the chart window. Drucken runs the print
 * dialog and paints the placed sheet.
 */
#include "print/ui/PrintSession.h"

#include "app/ui/AppWindow.h"
#include "app/ui/PrintBackend.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "print/PrintPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

PrintSession& PrintSession::instance()
{
    // Function-local static: created on the first call and shared by the preview, the settings
    // window and the installer.
    static PrintSession session;
    return session;
}

QImage PrintSession::lastSmallPicture() const
{
    return job.pictures.PictKlein.isEmpty() ? QImage() : job.pictures.PictKlein.last();
}

void PrintSession::start(PrintJob newJob)
{
    job = std::move(newJob);
    // A job that arrives with large pictures is shown as it is; only an empty one needs composing.
    m_pageDue = job.pictures.PictGross.isEmpty();
    // A queued step keeps the number it saw; a later start makes the two differ, so a stale step
    // does nothing.
    ++m_jobNumber;
}

bool PrintSession::composeDuePage()
{
    if (!m_pageDue)
        return true;
    ChartState& st = m1();
    st.sizes.scale = st.sizes.prtscale;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool composed = job.compose(st.sizes.prtscale);
    QGuiApplication::restoreOverrideCursor();
    // Cleared even after a failure, so a failed compose is not retried by the next caller.
    m_pageDue = false;
    // A failed compose still counts when small pictures are already there; the preview then shows
    // the newest of them.
    return composed || !job.pictures.PictKlein.isEmpty();
}

void PrintSession::end(WindowRegistry& windows, int closingSlot)
{
    // Closing the other window runs its closeEvent, which calls end again; the flag turns that
    // inner call into a no-op.
    if (m_ending)
        return;
    m_ending = true;
    const int other = closingSlot == WindowSlot::Wraster ? WindowSlot::Vorschau : WindowSlot::Wraster;
    if (AppWindow* w = windows.find(other); w && w->isOpen())
        w->close();
    // A default PrintJob replaces the old one, which empties its page pictures.
    job = PrintJob();
    m_pageDue = false;
    m_ending = false;
    // The chart window draws its page for the screen again.
    emit chartEvents().displayChanged();
}

namespace PrintHelpers {

bool Drucken(QPoint canvas, int pageScale, double factor, const QImage& pageToPrint, QWidget* parent)
{
    ChartState& st = m1();
    st.sizes.scale = factor;
    const std::unique_ptr<QPrinter> printer = PrintSetup::CurrentPrinterSetup(false);
    printer->setPageOrientation(st.print.prtLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!PrintBackend::current().printDialog(*printer, parent))
        return false;
    // The printer, paper and orientation the user chose in the dialog.
    PrintSetup::readPageValues(*printer, st);
    const QImage sheet = PrintPlacement::printSheet(pageToPrint, QSize(st.print.DruckseiteW, st.print.DruckseiteH),
        canvas, pageScale, st.sizes.prtscale);
    PrintToFile file(*printer);
    QPainter painter;
    // A null sheet and a printer that refuses to start give the same error message.
    if (sheet.isNull() || !painter.begin(printer.get())) {
        MessageSink::show(QStringLiteral("Der Drucker konnte nicht gestartet werden."), MessageSink::Kind::Error);
        return false;
    }
    painter.drawImage(QPointF(0, 0), sheet);
    painter.end();
    return file.finish();
}

}
