// The chart page as a picture file on the Desktop.

#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

namespace {

// File name for the names of the entry record: characters that would leave the
// Desktop folder or are not allowed in file names become "_".
QString pictureFileName(const QString& first, const QString& last)
{
    QString name = first + QLatin1Char('_') + last;
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name + QStringLiteral(".PNG");
}

}

bool Horoskop::SaveToJpg1(double factor)
{
    ChartState& s = m1();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    {
        // The export scale for the picture; the screen scale comes back however
        // the drawing ends.
        ScaleGuard scale(s, s.sizes.skalFaktor * factor);
        const int width = int(m_Canvas1->width() * factor);
        const int height = int(m_Canvas1->height() * factor);
        QImage picture = PainterGraphics::newPicture(width, height);
        if (picture.isNull()) {
            MessageSink::show(QStringLiteral("Nicht genug Speicherplatz vorhanden"), MessageSink::Kind::Error);
        } else {
            ok = PageDrawing::run([&] {
                PainterGraphics g(&picture);
                drawPage(g);
            });
            const QString file
                = QDir(PlatformPaths::desktop())
                      .filePath(pictureFileName(s.entry.Eing[EingField::VorName], s.entry.Eing[EingField::NachName]));
            if (ok && !picture.save(file, "PNG")) {
                MessageSink::show(
                    QStringLiteral("Das Bild konnte nicht gesichert werden: %1").arg(file), MessageSink::Kind::Error);
                ok = false;
            }
        }
    }
    QGuiApplication::restoreOverrideCursor();
    ZeigeHoroskop();
    return ok;
}
