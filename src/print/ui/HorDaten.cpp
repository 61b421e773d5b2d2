/*
 * Shows the data sheet as a fixed 620 × 500 picture. The first show recomputes the chart in text
 * mode, draws the sheet once into m_picture and puts it on the canvas label. A press on the canvas
 * writes the picture to a file and drags it out as a copy. The file menu's print item opens a
 * print job of kind "hordaten" at page scale 90.
 */
#include "print/ui/HorDaten.h"

#include "app/AppContext.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"
#include "app/ui/Menueleiste.h"
#include "print/DataSheet.h"
#include "print/ui/DataSheetPage.h"

#include <QAction>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QUrl>

HorDaten::HorDaten(AppContext& ctx)
    : AppWindow(WindowSlot::HorDaten, QStringLiteral("HorDaten"))
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("{AppName}: HorDaten"));
    setCentredOnChartWhenNew(true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    showMenuBar(Menueleiste1());
    m_canvas = new QLabel(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setFixedSize(DataSheet::kPageSize);
    m_canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->installEventFilter(this);
    setCentralWidget(m_canvas);
    paintWindowColour(m_canvas);
    // The window takes the canvas's fixed size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void HorDaten::showEvent(QShowEvent* event)
{
    // m_made makes the computation and drawing happen once per window; later shows reuse the same
    // picture.
    if (!m_made) {
        m_made = true;
        calcAllNew();
        m_picture = PainterGraphics::newPicture(DataSheet::kPageSize.width(), DataSheet::kPageSize.height());
        // A null picture is not drawn on, and the canvas then gets an empty pixmap.
        if (!m_picture.isNull()) {
            PainterGraphics g(&m_picture);
            DataSheetPage::draw(g, m1(), 1.0);
        }
        m_canvas->setPixmap(QPixmap::fromImage(m_picture));
    }
    AppWindow::showEvent(event);
}

void HorDaten::calcAllNew()
{
    {
        // Flg_HorText is true only inside this block. The rollback restores its earlier value when
        // the block ends, before chartChanged is emitted.
        const QScopedValueRollback textOnly(m1().mode.Flg_HorText, true);
        AcClock::instance().StopAcUhr();
        Module1::ShellAntwort(true);
        m_ctx.dialogs.pause(5);
    }
    // The chart window shows the new chart as after any other computation.
    emit chartEvents().chartChanged();
}

QString HorDaten::writeDragFile() const
{
    return PictureExport::writeDragFile(m_picture, QStringLiteral("HorDaten.jpg"));
}

bool HorDaten::eventFilter(QObject* watched, QEvent* event)
{
    // Every mouse press on the canvas starts a drag and is consumed; all other events go to
    // AppWindow.
    if (watched == m_canvas && event->type() == QEvent::MouseButtonPress) {
        startDrag();
        return true;
    }
    return AppWindow::eventFilter(watched, event);
}

void HorDaten::startDrag()
{
    const QString file = writeDragFile();
    // When no file was written, no drag starts.
    if (file.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file)});
    // The drag carries both the file's URL and the image itself.
    mime->setImageData(m_picture);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(m_picture));
    // The open-hand cursor lasts while exec() blocks, and it is restored once the drag ends,
    // whatever its outcome.
    QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
    drag->exec(Qt::CopyAction);
    QGuiApplication::restoreOverrideCursor();
}

void HorDaten::PreviewDrucken()
{
    PrintJob job;
    job.kind = QStringLiteral("hordaten");
    job.canvas = DataSheet::kPageSize;
    job.factor = m1().sizes.skalFaktor;
    // The page scale is given as text, as in the print presets.
    job.pageScale = QStringLiteral("90");
    PrintProducers::open(std::move(job));
}

bool HorDaten::menuAction(const QString& itemName)
{
    if (itemName == QLatin1String("AblageDrucken")) {
        PreviewDrucken();
        return true;
    }
    return false;
}

bool HorDaten::handlesMenuAction(const QString& itemName) const
{
    return itemName == QLatin1String("AblageDrucken");
}

void HorDaten::enableMenuItems()
{
    MenuRegistry& menus = MenuRegistry::instance();
    // Seitenformat and Drucken are enabled here before the common enabling of EnableAllMenu1.
    for (const char* name : {"AblageSeitenformat", "AblageDrucken"})
        if (QAction* a = menus.action(QLatin1String(name)))
            a->setEnabled(true);
    EnableAllMenu1(menus);
}
