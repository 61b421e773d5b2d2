// The chart page as a picture file on the Desktop and on the printer.

#include "app/ui/App.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/PictureExport.h"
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

void Horoskop::PreviewDrucken()
{
    const HoroskopCompanions& c = companions();
    PagePictures pictures;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ChartPrint print(m1(), *m_page);
    const bool ok = print.PreviewDrucken(pictures, m_Canvas1->size(), C1w2h,
        c.readPrinterSetup ? c.readPrinterSetup : std::function<void()>(&App::PrinterVars));
    QGuiApplication::restoreOverrideCursor();
    if (ok && c.showPrintSettings)
        c.showPrintSettings(pictures);
    ZeigeHoroskop();
}
