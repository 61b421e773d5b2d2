#include "chart/render/PictureExport.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using ChartAccess::truncToInt;

namespace PictureExport {

QString safeNamePart(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const bool unsafe = ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':')
            || ch.category() == QChar::Other_Control || ch == QChar(0x2028) || ch == QChar(0x2029);
        out += unsafe ? QLatin1Char('-') : ch;
    }
    return out;
}

QString exportFileName(const QString& first, const QString& last, const QString& extension)
{
    return safeNamePart(first) + QLatin1Char('_') + safeNamePart(last) + QLatin1Char('.') + extension;
}

QSize exportSize(QSize canvas, double factor)
{
    return QSize(truncToInt(canvas.width() * factor), truncToInt(canvas.height() * factor));
}

namespace {

// Creates `folder` when it is missing; false after a message.
bool ensureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    MessageSink::show(
        QStringLiteral("Der Ordner „%1“ fehlt und konnte nicht angelegt werden. Das Bild wurde nicht gesichert.")
            .arg(QDir::toNativeSeparators(folder)),
        MessageSink::Kind::Error);
    return false;
}

// Writes through a temporary file that replaces the target only once it
// is complete, so a failed write leaves an older file intact.
bool writeImage(const QImage& picture, const QString& path, const char* format, int quality = -1)
{
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (!picture.save(&file, format, quality))
        why = QStringLiteral("Das Bild ließ sich nicht als %1 schreiben.").arg(QLatin1String(format));
    else if (!file.commit())
        why = file.errorString();
    else
        return true;
    file.cancelWriting();
    MessageSink::show(
        QStringLiteral("Das Bild konnte nicht als „%1“ gesichert werden: %2").arg(QDir::toNativeSeparators(path), why),
        MessageSink::Kind::Error);
    return false;
}

}

QString SavePict(const QImage& picture, const QString& first, const QString& last, const QString& folder)
{
    const QString dir = folder.isEmpty() ? PlatformPaths::desktop() : folder;
    if (!ensureFolder(dir))
        return QString();
    const QString name = exportFileName(first, last);
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path)) {
        const int answer
            = MessageSink::ask(QStringLiteral("Die Datei „%1“ gibt es schon. Soll sie ersetzt werden?").arg(name),
                {QStringLiteral("Abbrechen"), QStringLiteral("Ersetzen")},
                QStringLiteral("Das Bild liegt im Ordner „%1“.").arg(QDir::toNativeSeparators(dir)));
        if (answer != 1)
            return QString();
    }
    return writeImage(picture, path, "PNG") ? path : QString();
}

bool SaveToJpg1(ChartState& st, ChartPage& page, QSize canvas, double factor, const QString& folder,
    const std::function<void()>& redraw)
{
    {
        const double s = st.sizes.skalFaktor * factor;
        ScaleGuard guard(st, s);
        const QSize size = exportSize(canvas, factor);
        QImage picture;
        if (!size.isEmpty())
            picture = PainterGraphics::newPicture(size.width(), size.height());
        if (picture.isNull() || size.isEmpty()) {
            MessageSink::show(QStringLiteral("Nicht genug Speicherplatz vorhanden"), MessageSink::Kind::Error);
        } else {
            const bool drawn = PageDrawing::run([&] {
                PainterGraphics g(&picture);
                page.DrawAll(g, s);
            });
            if (drawn)
                SavePict(picture, st.entry.Eing[EingField::VorName], st.entry.Eing[EingField::NachName], folder);
        }
    }
    if (redraw)
        redraw();
    return true;
}

QString writeDragPicture(const QImage& picture, const QString& first, const QString& last, const QString& tempFolder)
{
    const QString base = tempFolder.isEmpty() ? PlatformPaths::temp() : tempFolder;
    const QString dir = QDir(base).filePath(QStringLiteral("Vendrakollo-Bilder"));
    if (!ensureFolder(dir))
        return QString();
    // The program's own drag file: replaced on each drag.
    const QString path = QDir(dir).filePath(exportFileName(first, last, QStringLiteral("jpg")));
    return writeImage(picture, path, "JPEG") ? path : QString();
}

}
