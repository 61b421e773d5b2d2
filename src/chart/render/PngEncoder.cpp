#include "chart/render/PngEncoder.h"

#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace PngEncoder {

namespace {

// Rows per strip at least, so small pictures are not cut into pieces that
// compress worse than they gain.
constexpr int kMinStripRows = 64;
// Largest IDAT chunk written.
constexpr qsizetype kChunkBytes = 1 << 20;

void putBigEndian(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void putChunk(QByteArray& out, const char type[4], const char* data, qsizetype size)
{
    putBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(4 + size));
    putBigEndian(out, quint32(crc));
}

// One strip: its rows (filter byte 0, then the samples) as raw deflate data
// ending on a byte boundary (sync flush), or with the final block for the
// last strip, and the Adler-32 of the uncompressed rows. Compressed as RGB, a
// strip stops at the first pixel that is not opaque (`transparent`).
struct Strip {
    int first = 0;
    int end = 0;
    QByteArray deflated;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
    bool transparent = false;
};

void compressStrip(const QImage& img, bool alpha, int level, bool last, Strip& s)
{
    s.adler = adler32(0L, Z_NULL, 0);
    s.ok = false;
    s.transparent = false;
    const int w = img.width();
    const int channels = alpha ? 4 : 3;
    std::vector<Bytef> row(size_t(1 + channels * w));
    z_stream z {};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const uLong raw = uLong(s.end - s.first) * uLong(row.size());
    s.deflated.resize(qsizetype(deflateBound(&z, raw) + 16));
    z.next_out = reinterpret_cast<Bytef*>(s.deflated.data());
    z.avail_out = uInt(s.deflated.size());
    bool ok = true;
    for (int y = s.first; y < s.end && ok; ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        Bytef* d = row.data();
        *d++ = 0; // filter: none
        if (alpha) {
            for (int x = 0; x < w; ++x) {
                const QRgb p = px[x]; // not premultiplied (Format_ARGB32)
                *d++ = Bytef(qRed(p));
                *d++ = Bytef(qGreen(p));
                *d++ = Bytef(qBlue(p));
                *d++ = Bytef(qAlpha(p));
            }
        } else {
            QRgb opaque = 0xFF000000u;
            for (int x = 0; x < w; ++x) {
                opaque &= px[x];
                *d++ = Bytef(qRed(px[x]));
                *d++ = Bytef(qGreen(px[x]));
                *d++ = Bytef(qBlue(px[x]));
            }
            if (opaque != 0xFF000000u && img.hasAlphaChannel()) {
                s.transparent = true;
                break;
            }
        }
        s.adler = adler32(s.adler, row.data(), uInt(row.size()));
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        const int flush = y + 1 < s.end ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        const int r = deflate(&z, flush);
        if (flush == Z_FINISH)
            ok = r == Z_STREAM_END;
        else
            ok = r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    }
    s.length = raw;
    s.deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    s.ok = ok;
}

}

QByteArray encode(const QImage& image, int level, int threads)
{
    if (image.isNull())
        return QByteArray();
    level = std::clamp(level, 0, 9);
    // 32-bit pixels, which QRgb reads directly: every format converts to one
    // of these two, and an opaque pixel reads the same in both.
    const QImage img = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const int h = img.height();

    int n = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    n = std::clamp(n, 1, std::max(1, h / kMinStripRows));
    std::vector<Strip> strips(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        strips[size_t(i)].first = int(qint64(h) * i / n);
        strips[size_t(i)].end = int(qint64(h) * (i + 1) / n);
    }
    auto compressAll = [&](const QImage& pixels, bool alpha) {
        std::vector<std::thread> workers;
        for (int i = 1; i < n; ++i)
            workers.emplace_back(
                compressStrip, std::cref(pixels), alpha, level, i == n - 1, std::ref(strips[size_t(i)]));
        compressStrip(pixels, alpha, level, n == 1, strips[0]);
        for (std::thread& t : workers)
            t.join();
    };
    // RGB first; a picture with a pixel that is not opaque again as RGBA,
    // from its colours as Qt unpremultiplies them.
    compressAll(img, false);
    const bool alpha = std::any_of(strips.begin(), strips.end(), [](const Strip& s) { return s.transparent; });
    if (alpha)
        compressAll(image.convertToFormat(QImage::Format_ARGB32), true);

    // One zlib stream: header, the strips' deflate data, Adler-32 of all rows.
    QByteArray idat;
    qsizetype total = 6;
    for (const Strip& s : strips) {
        if (!s.ok)
            return QByteArray();
        total += s.deflated.size();
    }
    idat.reserve(total);
    const int cmf = 0x78;
    const int flevel = level <= 1 ? 0 : (level < 6 ? 1 : (level == 6 ? 2 : 3));
    const int flg = (flevel << 6) + (31 - ((cmf << 8) + (flevel << 6)) % 31);
    idat.append(char(cmf));
    idat.append(char(flg));
    uLong adler = strips[0].adler;
    idat.append(strips[0].deflated);
    for (size_t i = 1; i < strips.size(); ++i) {
        adler = adler32_combine(adler, strips[i].adler, z_off_t(strips[i].length));
        idat.append(strips[i].deflated);
    }
    putBigEndian(idat, quint32(adler));

    QByteArray png;
    png.reserve(idat.size() + idat.size() / kChunkBytes * 12 + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    putBigEndian(ihdr, quint32(img.width()));
    putBigEndian(ihdr, quint32(h));
    ihdr.append(char(8)); // bits per sample
    ihdr.append(char(alpha ? 6 : 2)); // RGBA or RGB
    ihdr.append(char(0)); // deflate
    ihdr.append(char(0)); // adaptive filtering, each row says its filter
    ihdr.append(char(0)); // not interlaced
    putChunk(png, "IHDR", ihdr.constData(), ihdr.size());
    if (img.dotsPerMeterX() > 0 && img.dotsPerMeterY() > 0) {
        QByteArray phys;
        putBigEndian(phys, quint32(img.dotsPerMeterX()));
        putBigEndian(phys, quint32(img.dotsPerMeterY()));
        phys.append(char(1)); // per metre
        putChunk(png, "pHYs", phys.constData(), phys.size());
    }
    for (qsizetype at = 0; at < idat.size(); at += kChunkBytes)
        putChunk(png, "IDAT", idat.constData() + at, std::min(kChunkBytes, idat.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

}
