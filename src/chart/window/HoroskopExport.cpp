// The chart page as a picture file on the Desktop and on the printer.

#include "app/ui/PrintBackend.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/PictureExport.h"
#include "chart/render/PrintProducers.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartState.h"

#include <QGuiApplication>

bool Horoskop::SaveToJpg1(double factor)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PictureExport::SaveToJpg1(m1(), *m_page, m_Canvas1->size(), factor);
    QGuiApplication::restoreOverrideCursor();
    ZeigeHoroskop();
    return ok;
}

bool Horoskop::composePrintPage(PagePictures& pictures)
{
    ChartPrint print(m1(), *m_page);
    const bool ok = print.preview(pictures, C1w2h);
    // The page on screen at the window's own scale again.
    ZeigeHoroskop();
    return ok;
}

void Horoskop::PreviewDrucken()
{
    // The print path (print settings and preview) opens at once and composes
    // the page at printer scale once the preview shows; every preset choice
    // composes it anew, since the frame layout may change while the preview
    // is open.
    PrintJob job;
    job.kind = QStringLiteral("myLBs");
    job.canvas = m_Canvas1->size();
    job.factor = m1().sizes.skalFaktor;
    job.recompose = true; // through the producer of "myLBs"
    PrintProducers::open(std::move(job));
}
