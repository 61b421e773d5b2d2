#include "chart/render/PictureExport.h"

#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PngEncoder.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <sys/mman.h>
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

namespace {

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// The longest start of `text` that takes at most `bytes` bytes of UTF-8 and
// ends between two characters as shown (a letter keeps its accents).
QString leadingBytes(const QString& text, qsizetype bytes)
{
    if (utf8Size(text) <= bytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype used = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype size = utf8Size(QStringView(text).mid(end, finder.position() - end));
        if (used + size > bytes)
            break;
        used += size;
        end = finder.position();
    }
    return text.left(end);
}

}

QString exportFileName(const QString& first, const QString& last, const QString& extension, int maxBytes)
{
    QString a = safeNamePart(first);
    QString b = safeNamePart(last);
    const QString ending = QLatin1Char('.') + extension;
    const qsizetype room = maxBytes - 1 - utf8Size(ending);
    if (room > 0 && utf8Size(a) + utf8Size(b) > room) {
        a = leadingBytes(a, std::max(room / 2, room - utf8Size(b)));
        b = leadingBytes(b, room - utf8Size(a));
    }
    return a + QLatin1Char('_') + b + ending;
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

// The longest file or folder name a message shows, in characters: longer
// ones lose their middle, so that each stays on one line of the box.
constexpr qsizetype kShownNameLength = 60;

QString shownName(const QString& name)
{
    if (name.size() <= kShownNameLength)
        return name;
    qsizetype head = (kShownNameLength - 1) / 2;
    qsizetype tail = kShownNameLength - 1 - head;
    // A surrogate pair stays whole.
    if (name.at(head - 1).isHighSurrogate())
        --head;
    if (name.at(name.size() - tail).isLowSurrogate())
        --tail;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

// Writes the picture file `bytes` (empty: it could not be encoded) as
// WholeFile::write does, so that an older file stays when anything fails. A
// failure is said in German with the file's name and folder, each on a line
// of its own.
bool writeBytes(const QByteArray& bytes, const QString& path, const char* format)
{
    const WholeFile::Result written = bytes.isEmpty()
        ? WholeFile::Result {false, 0, QStringLiteral("Das Bild ließ sich nicht als %1 schreiben.").arg(QLatin1String(format))}
        : WholeFile::write(path, bytes);
    if (written)
        return true;
    const QFileInfo target(path);
    MessageSink::show(QStringLiteral("Das Bild konnte nicht gesichert werden. %1\n\nDatei: „%2“\nOrdner: „%3“")
                          .arg(written.reason, shownName(target.fileName()),
                              shownName(QDir::toNativeSeparators(target.absolutePath()))),
        MessageSink::Kind::Error);
    return false;
}

bool writeImage(const QImage& picture, const QString& path, const char* format, int quality = -1)
{
    // PNG through the program's own encoder (strips compressed side by side):
    // Qt's PNG writer takes several times as long as the drawing at factor 8.
    if (qstrcmp(format, "PNG") == 0)
        return writeBytes(PngEncoder::encode(picture), path, format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format, quality))
        bytes.clear();
    return writeBytes(bytes, path, format);
}

// The longest export file name for `folder`, in bytes: its file system's
// longest name (at most 255) less the temporary file's ending.
int nameLimit(const QString& folder)
{
    const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return most > 0 && most < 255 ? int(most) - (255 - kMaxNameBytes) : kMaxNameBytes;
}

// The path of the export file in `folder` (default: the Desktop), the folder
// made when missing and the replacement of an existing file agreed; empty
// after a message or when the user keeps the old file.
QString exportPath(const QString& first, const QString& last, const QString& folder)
{
    const QString dir = folder.isEmpty() ? PlatformPaths::desktop() : folder;
    if (!ensureFolder(dir))
        return QString();
    const QString name = exportFileName(first, last, QStringLiteral("PNG"), nameLimit(dir));
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path)) {
        const int answer
            = MessageSink::ask(QStringLiteral("Die Datei „%1“ gibt es schon. Soll sie ersetzt werden?").arg(name),
                {QStringLiteral("Abbrechen"), QStringLiteral("Ersetzen")},
                QStringLiteral("Das Bild liegt im Ordner „%1“.").arg(QDir::toNativeSeparators(dir)),
                MessageSink::keep(0));
        if (answer != 1)
            return QString();
    }
    return path;
}

// The memory of the export picture, drawn band by band: the whole picture's
// address range is reserved without memory behind it, and one band's worth of
// memory, in chunks of 2 MB, is moved (the pages, not their content) to the
// rows of the band being drawn. Memory touched for the first time, also at a
// new address, costs more than drawing into it; a chunk moved whole keeps its
// page table and costs nothing. The band's memory is kept for the next export.
class BandMemory {
public:
    BandMemory() = default;
    BandMemory(const BandMemory&) = delete;
    BandMemory& operator=(const BandMemory&) = delete;
    ~BandMemory() { release(); }

    // The address range of a picture of `size`; false when it cannot be had.
    bool prepare(QSize size)
    {
        if (m_base && m_size == size)
            return true;
        release();
        if (size.isEmpty() || size_t(size.height()) > (SIZE_MAX / 4) / stride(size.width()))
            return false;
        const size_t total = (stride(size.width()) * size_t(size.height()) + kChunk - 1) / kChunk * kChunk;
        // One chunk more, so that the picture begins on a chunk.
        void* reserved
            = mmap(nullptr, total + kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED)
            return false;
        m_reserved = static_cast<uchar*>(reserved);
        m_reservedBytes = total + kChunk;
        m_base = m_reserved + (kChunk - reinterpret_cast<uintptr_t>(m_reserved) % kChunk) % kChunk;
        m_size = size;
        return true;
    }

    // The whole picture with the rows first to end - 1 backed by memory and
    // white; null when the memory cannot be moved there. The other rows are
    // only reserved: drawn into, they would take memory of their own.
    QImage band(int first, int end)
    {
        const size_t line = stride(m_size.width());
        const size_t from = line * size_t(first) / kChunk;
        const size_t to = (line * size_t(end) - 1) / kChunk;
        auto needed = [&](size_t chunk) { return chunk >= from && chunk <= to; };
        std::vector<size_t> spare;
        for (size_t chunk : m_chunks)
            if (!needed(chunk))
                spare.push_back(chunk);
        std::vector<size_t> chunks;
        for (size_t chunk = from; chunk <= to; ++chunk) {
            if (std::find(m_chunks.begin(), m_chunks.end(), chunk) == m_chunks.end() && !spare.empty()) {
                // The old place stays reserved, without memory.
                if (mremap(m_base + spare.back() * kChunk, kChunk, kChunk,
                        MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, m_base + chunk * kChunk)
                    == MAP_FAILED) {
                    release();
                    return QImage();
                }
                spare.pop_back();
            }
            chunks.push_back(chunk); // moved there, kept, or new memory once drawn
        }
        chunks.insert(chunks.end(), spare.begin(), spare.end());
        m_chunks = std::move(chunks);
        QImage picture(m_base, m_size.width(), m_size.height(), qsizetype(line), QImage::Format_ARGB32_Premultiplied);
        const QRgb white = qRgb(255, 255, 255);
        for (int y = first; y < end; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            std::fill(row, row + m_size.width(), white);
        }
        return picture;
    }

private:
    // The size of the memory a page table maps on x86-64.
    static constexpr size_t kChunk = 2 << 20;

    static size_t stride(int width) { return size_t(width) * 4; }

    void release()
    {
        if (m_reserved)
            munmap(m_reserved, m_reservedBytes);
        m_reserved = m_base = nullptr;
        m_reservedBytes = 0;
        m_size = QSize();
        m_chunks.clear();
    }

    QSize m_size;
    uchar* m_reserved = nullptr;
    size_t m_reservedBytes = 0;
    uchar* m_base = nullptr; // the picture's first row
    std::vector<size_t> m_chunks; // the chunks with memory
};

// The page drawn whole into a fresh picture and written as PNG: the way for a
// picture whose bands cannot be had.
QByteArray wholePagePng(const ChartPage& page, double s, const PageContent& content, QSize size)
{
    QImage picture = PainterGraphics::newPicture(size.width(), size.height());
    if (picture.isNull())
        return QByteArray();
    {
        PainterGraphics g(&picture);
        page.DrawAll(g, s, content);
    }
    return PngEncoder::encode(picture);
}

}

QString SavePict(const QImage& picture, const QString& first, const QString& last, const QString& folder)
{
    const QString path = exportPath(first, last, folder);
    return !path.isEmpty() && writeImage(picture, path, "PNG") ? path : QString();
}

QByteArray pagePng(const ChartPage& page, double s, QSize size, int bandRows)
{
    if (size.isEmpty())
        return QByteArray();
    const PageContent content = page.content(s);
    if (bandRows <= 0) {
        // Bands of equal height, each at most kBandBytes.
        const qint64 most = std::clamp<qint64>(kBandBytes / (qint64(size.width()) * 4), 1, size.height());
        const qint64 bands = (size.height() + most - 1) / most;
        bandRows = int((size.height() + bands - 1) / bands);
    }
    bandRows = std::min(bandRows, size.height());
    static BandMemory memory;
    if (!memory.prepare(size))
        return wholePagePng(page, s, content, size);
    const QImage plain(1, 1, QImage::Format_ARGB32_Premultiplied); // the resolution of a new picture
    PngEncoder::RgbStream png(size, plain.dotsPerMeterX(), plain.dotsPerMeterY());
    for (int first = 0; first < size.height(); first += bandRows) {
        const int end = std::min(size.height(), first + bandRows);
        QImage picture = memory.band(first, end);
        if (picture.isNull())
            return wholePagePng(page, s, content, size);
        {
            PainterGraphics g(&picture);
            if (bandRows < size.height()) {
                // Only the band's rows are drawn. The clip's bounding rectangle
                // stays the whole picture (a pixel in two opposite corners):
                // Qt's raster engine cuts lines at that rectangle before it
                // rasterizes them, and a line cut at the band's edge would get
                // slightly different antialiasing along all its length.
                QRegion clip(0, first, size.width(), end - first);
                clip += QRect(0, 0, 1, 1);
                clip += QRect(size.width() - 1, size.height() - 1, 1, 1);
                g.painter()->setClipRegion(clip);
            }
            page.DrawAll(g, s, content);
        }
        if (!png.addRows(picture, first, end))
            return wholePagePng(page, s, content, size);
    }
    return png.finish();
}

bool SaveToJpg1(const ChartState& st, const ChartPage& page, QSize canvas, double factor, const QString& folder,
    const std::function<void()>& redraw)
{
    {
        const double s = st.sizes.skalFaktor * factor;
        const QSize size = exportSize(canvas, factor);
        QByteArray png;
        const bool drawn = size.isEmpty() || PageDrawing::run([&] { png = pagePng(page, s, size); });
        if (drawn && png.isEmpty()) {
            MessageSink::show(QStringLiteral("Nicht genug Speicherplatz vorhanden"), MessageSink::Kind::Error);
        } else if (drawn) {
            const QString path
                = exportPath(st.entry.Eing[EingField::VorName], st.entry.Eing[EingField::NachName], folder);
            if (!path.isEmpty())
                writeBytes(png, path, "PNG");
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
