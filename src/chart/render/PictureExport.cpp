#include "chart/render/PictureExport.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PngEncoder.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <unistd.h>

using ChartAccess::truncToInt;

namespace PictureExport {

QString safeNamePart(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // By code point, so format characters beyond the first plane (tags) are
    // seen; a lone surrogate counts as a control character.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const QChar::Category category = QChar::category(c);
        const bool unsafe = c == U'/' || c == U'\\' || c == U':' || category == QChar::Other_Control
            || category == QChar::Other_Format || category == QChar::Other_Surrogate || c == 0x2028 || c == 0x2029;
        if (unsafe)
            out += QLatin1Char('-');
        else
            out += text.mid(i, length);
        i += length;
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
    // PNG through the program's own encoder (strips compressed side by side):
    // Qt's PNG writer takes several times as long as the drawing at factor 8.
    const bool png = qstrcmp(format, "PNG") == 0;
    const QByteArray encoded = png ? PngEncoder::encode(picture) : QByteArray();
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (png ? (encoded.isEmpty() || file.write(encoded) != encoded.size()) : !picture.save(&file, format, quality))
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

namespace {

// A white picture of `size` for the export: the one of the last export when
// it had this size, else a new one (null when there is no memory for it). The
// picture is kept for the next export: drawing into memory touched once costs
// nothing extra, while a fresh picture (149 MB at factor 8) is paid for page
// by page, which takes longer than drawing and writing it.
QImage& exportPicture(QSize size)
{
    static QImage kept;
    if (!kept.isNull() && kept.size() == size) {
        kept.fill(Qt::white);
        return kept;
    }
    kept = QImage();
    if (!size.isEmpty())
        kept = PainterGraphics::newPicture(size.width(), size.height());
    return kept;
}

}

bool SaveToJpg1(const ChartState& st, const ChartPage& page, QSize canvas, double factor, const QString& folder,
    const std::function<void()>& redraw)
{
    {
        const double s = st.sizes.skalFaktor * factor;
        const QSize size = exportSize(canvas, factor);
        QImage& picture = exportPicture(size);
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

namespace {

// Private to the user: a folder of their own, not a link, reachable by nobody else.
bool isPrivateFolder(const QString& path)
{
    const QFileInfo fi(path);
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return fi.isDir() && !fi.isSymLink() && fi.ownerId() == uint(::geteuid()) && !(fi.permissions() & others);
}

// The drag folder of this run in `base`: made fresh on the first drag with a
// name nobody can foresee and mode 0700, so no other user can place a link or
// read the picture; removed when the program ends.
QString dragFolder(const QString& base)
{
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& dir = folders[base];
    if (!dir || !dir->isValid() || !isPrivateFolder(dir->path()))
        dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("Vendrakollo-Bilder-XXXXXX")));
    if (dir->isValid() && isPrivateFolder(dir->path()))
        return dir->path();
    MessageSink::show(QStringLiteral("Im Ordner „%1“ konnte kein eigener Ordner für das gezogene Bild angelegt "
                                     "werden. Das Bild wurde nicht übergeben.")
                          .arg(QDir::toNativeSeparators(base)),
        MessageSink::Kind::Error);
    dir.reset();
    return QString();
}

}

QString writeDragPicture(const QImage& picture, const QString& first, const QString& last, const QString& tempFolder)
{
    return writeDragFile(picture, exportFileName(first, last, QStringLiteral("jpg")), tempFolder);
}

QString writeDragFile(const QImage& picture, const QString& fileName, const QString& tempFolder)
{
    const QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty())
        return QString();
    const QString base = tempFolder.isEmpty() ? PlatformPaths::temp() : tempFolder;
    const QString dir = dragFolder(base);
    if (dir.isEmpty())
        return QString();
    // The program's own drag file: replaced on each drag (through a new file
    // that is renamed over it, so a link in its place is never followed).
    const QString path = QDir(dir).filePath(name);
    return writeImage(picture, path, "JPEG") ? path : QString();
}

}
