// Pictures, printing and the menu commands of the ephemeris window. Every
// picture and page is drawn at its own scale, passed to the drawing: the
// window's scale and flags stay as they are, also when drawing or writing
// fails.

#include "ephemeris/ui/Ephemeride2.h"

#include "app/AppContext.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartState.h"
#include "ephemeris/ui/EphemerisCanvas.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>

#include <cmath>

QImage Ephemeride2::highResolutionPicture() const
{
    // The picture's pixel size is the picture page's size times this scale, rounded.
    const double s = EphemerisGraph::kPictScale;
    QImage pic = PainterGraphics::newPicture(
        int(std::round(EphemerisGraph::kPictWidth * s)), int(std::round(EphemerisGraph::kPictHeight * s)));
    PainterGraphics g(&pic);
    DrawCanvas1(g, s, true); // with the placed ruler
    return pic;
}

QString Ephemeride2::BtnPict_Action()
{
    // The wait cursor is restored on both paths, before any exception is passed on and before the
    // file is written.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImage pic;
    try {
        pic = highResolutionPicture();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const EingRecord& e = m1().entry.Eing;
    // The file name is built from the entry's first and last name; the path SavePict returns is
    // handed back.
    return PictureExport::SavePict(pic, e[EingField::VorName], e[EingField::NachName], m_services.pictureFolder);
}

QImage Ephemeride2::screenPicture(double factor) const
{
    // The window's own scale times factor: a 600 × 400 canvas at factor 2 gives a 1200 × 800
    // picture drawn at twice skalfaktor_e. Each side is at least 1 pixel, and the ruler is left
    // out.
    const double s = m1().sizes.skalfaktor_e * factor;
    QImage pic = PainterGraphics::newPicture(
        std::max(1, int(m_Canvas1->width() * factor)), std::max(1, int(m_Canvas1->height() * factor)));
    PainterGraphics g(&pic);
    DrawCanvas1(g, s, false);
    return pic;
}

QImage Ephemeride2::dragPicture() const
{
    return screenPicture(1.0);
}

bool Ephemeride2::producePage(PagePictures& pictures, double prtscale) const
{
    // The lambda always reports success; the pair is drawn at the 840 × 555 page size at prtscale,
    // with the ruler.
    return PrintProducers::appendPair(pictures, QSize(EphemerisGraph::kPageWidth, EphemerisGraph::kPageHeight),
        prtscale, [this, prtscale](Graphics& g) {
            DrawCanvas1(g, prtscale, true);
            return true;
        });
}

bool Ephemeride2::BtnPrint_Action()
{
    // Without an opener it returns before Flg_Ephem is touched.
    if (!PrintProducers::hasOpener())
        return false;
    PrintJob job;
    job.kind = QString::fromLatin1(kPrintKind);
    job.canvas = m_Canvas1->size();
    job.factor = m1().sizes.skalfaktor_e;
    // Set before open so the print settings find the ephemeris mode when they start.
    m1().mode.Flg_Ephem = true; // the print settings clear it when they close
    const bool opened = PrintProducers::open(std::move(job));
    // The graph on screen at the window's own scale again.
    redrawGraph();
    return opened;
}

bool Ephemeride2::saveScreenPicture(double factor)
{
    const EingRecord& e = m1().entry.Eing;
    // At factor 1 the last drawn picture is reused; other factors draw anew. True is returned
    // whatever SavePict does, so the menu command counts as handled.
    PictureExport::SavePict(factor == 1.0 && !m_pic.isNull() ? m_pic : screenPicture(factor), e[EingField::VorName],
        e[EingField::NachName], m_services.pictureFolder);
    return true;
}

void Ephemeride2::startDrag()
{
    const EingRecord& e = m1().entry.Eing;
    // The picture file must exist first; the drag carries its path, and an empty path means no
    // drag.
    const QString path = PictureExport::writeDragPicture(
        dragPicture(), e[EingField::VorName], e[EingField::NachName] + QStringLiteral("_Eph"));
    if (path.isEmpty())
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    // The drop target receives the file URL and the on-screen picture, with a preview at most 240
    // pixels wide.
    mime->setImageData(m_pic);
    drag->setMimeData(mime);
    if (!m_pic.isNull())
        drag->setPixmap(QPixmap::fromImage(m_pic.scaledToWidth(std::min(240, m_pic.width()))));
    // Blocks until the drop ends or is cancelled.
    drag->exec(Qt::CopyAction);
}

// --- menus --------------------------------------------------------------

bool Ephemeride2::handlesMenuAction(const QString& itemName) const
{
    static const QStringList items = {QStringLiteral("AblageDrucken"), QStringLiteral("AblageSichernAlsBild"),
        QStringLiteral("alsBild1fach"), QStringLiteral("alsBild2fach"), QStringLiteral("alsBild4fach"),
        QStringLiteral("alsBild8fach"), QStringLiteral("ExtrasInfoFenster")};
    // Matched without regard to case, as menuAction compares lowercased names.
    return items.contains(itemName, Qt::CaseInsensitive);
}

bool Ephemeride2::menuAction(const QString& itemName)
{
    const QString name = itemName.toLower();
    if (name == QLatin1String("ablagedrucken")) {
        // Handled even when no print path exists and nothing opened.
        BtnPrint_Action();
        return true;
    }
    if (name == QLatin1String("ablagesichernalsbild") || name == QLatin1String("alsbild1fach"))
        return saveScreenPicture(1);
    if (name == QLatin1String("alsbild2fach"))
        return saveScreenPicture(2);
    if (name == QLatin1String("alsbild4fach"))
        return saveScreenPicture(4);
    if (name == QLatin1String("alsbild8fach"))
        return saveScreenPicture(8);
    if (name == QLatin1String("extrasinfofenster")) {
        ExtrasInfoFenster();
        return true;
    }
    return false;
}

void Ephemeride2::enableMenuItems()
{
    MenuBarModel& bar = Menueleiste1();
    // Saving to a file is turned off here; the picture items are on, printing needs an opener, and
    // the info item needs the Info slot to be registered.
    if (QAction* a = bar.action(QStringLiteral("AblageSichernInDatei")))
        a->setEnabled(false);
    for (const char* name : {"AblageSichernAlsBild", "alsBild1fach", "alsBild2fach", "alsBild4fach", "alsBild8fach"})
        if (QAction* a = bar.action(QLatin1String(name)))
            a->setEnabled(true);
    if (QAction* a = bar.action(QStringLiteral("AblageDrucken")))
        a->setEnabled(PrintProducers::hasOpener());
    if (QAction* a = bar.action(QStringLiteral("ExtrasInfoFenster")))
        a->setEnabled(m_ctx.windows && m_ctx.windows->isRegistered(WindowSlot::Info));
}

void Ephemeride2::ExtrasInfoFenster()
{
    if (!m_ctx.windows)
        return;
    // Toggles by this window's own flag, not by whether the browser is open.
    if (m_flgInfo) {
        m_flgInfo = false;
        // The flag is cleared before the close, so the next call opens the window again.
        m_ctx.windows->close(WindowSlot::Info);
        return;
    }
    if (!m_ctx.windows->isRegistered(WindowSlot::Info))
        return;
    // When the Info slot is unregistered the flag stays false.
    m_flgInfo = true;
    if (AppWindow* info = m_ctx.windows->open(WindowSlot::Info))
        info->move(x() + frameGeometry().width() + 2, y());
}
