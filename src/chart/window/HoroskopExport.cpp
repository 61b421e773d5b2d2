// The chart page as a picture file on the Desktop and on the printer.

#include "app/ui/App.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartPage.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/PictureExport.h"
#include "chart/window/ChartCompanions.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartState.h"

#include <QGuiApplication>
#include <QPointer>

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
    // The print settings window reads the printer's page and shows the
    // pictures; without it the default printer's page is used.
    const QPointer<AppWindow> window = m_windows.open(WindowSlot::Vorschau);
    auto* settings = dynamic_cast<PrintSettingsWindow*>(window.data());
    PagePictures pictures;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ChartPrint print(m1(), *m_page);
    const bool ok = print.PreviewDrucken(pictures, m_Canvas1->size(), C1w2h,
        settings ? std::function<void()>([settings] { settings->readPrinterSetup(); })
                 : std::function<void()>(&App::PrinterVars));
    QGuiApplication::restoreOverrideCursor();
    if (ok && settings && window)
        settings->showPictures(pictures);
    ZeigeHoroskop();
}
