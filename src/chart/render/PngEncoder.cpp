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

// Compresses the rows first to end - 1 of `img` in strips side by side and
// appends them to `idat`, the Adler-32 of all rows so far in `adler`; the
// strip that ends the picture closes the deflate stream. False when a strip
// failed, or `transparent` when a row held a pixel that is not opaque.
bool compressRows(const QImage& img, bool alpha, int level, int threads, int first, int end, QByteArray& idat,
    uLong& adler, bool& transparent)
{
    const int rows = end - first;
    int n = threads > 0 ? threads : std::max(1, QThread::idealThreadCount());
    n = std::clamp(n, 1, std::max(1, rows / kMinStripRows));
    std::vector<Strip> strips(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        strips[size_t(i)].first = first + int(qint64(rows) * i / n);
        strips[size_t(i)].end = first + int(qint64(rows) * (i + 1) / n);
    }
    const bool closes = end == img.height();
    std::vector<std::thread> workers;
    for (int i = 1; i < n; ++i)
        workers.emplace_back(
            compressStrip, std::cref(img), alpha, level, closes && i == n - 1, std::ref(strips[size_t(i)]));
    compressStrip(img, alpha, level, closes && n == 1, strips[0]);
    for (std::thread& t : workers)
        t.join();
    transparent = std::any_of(strips.begin(), strips.end(), [](const Strip& s) { return s.transparent; });
    qsizetype total = idat.size() + 4;
    for (const Strip& s : strips) {
        if (!s.ok)
            return false;
        total += s.deflated.size();
    }
    idat.reserve(total);
    for (const Strip& s : strips) {
        adler = adler32_combine(adler, s.adler, z_off_t(s.length));
        idat.append(s.deflated);
    }
    return true;
}

// 32-bit pixels, which QRgb reads directly: every format converts to one of
// these two, and an opaque pixel reads the same in both.
QImage thirtyTwoBit(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

}

RgbStream::RgbStream(QSize size, int dotsPerMeterX, int dotsPerMeterY, int level, int threads)
    : m_size(size)
    , m_dpmX(dotsPerMeterX)
    , m_dpmY(dotsPerMeterY)
    , m_level(std::clamp(level, 0, 9))
    , m_threads(threads)
{
    // The zlib header; the strips' deflate data follows.
    const int cmf = 0x78;
    const int flevel = m_level <= 1 ? 0 : (m_level < 6 ? 1 : (m_level == 6 ? 2 : 3));
    const int flg = (flevel << 6) + (31 - ((cmf << 8) + (flevel << 6)) % 31);
    m_idat.append(char(cmf));
    m_idat.append(char(flg));
    m_adler = adler32(0L, Z_NULL, 0);
}

bool RgbStream::addRows(const QImage& image, int first, int end)
{
    if (!m_ok || image.size() != m_size || first != m_rows || end <= first || end > m_size.height())
        return m_ok = false;
    const QImage img = m_alpha ? image.convertToFormat(QImage::Format_ARGB32) : thirtyTwoBit(image);
    bool transparent = false;
    m_ok = compressRows(img, m_alpha, m_level, m_threads, first, end, m_idat, m_adler, transparent) && !transparent;
    m_transparent = transparent;
    m_rows = end;
    return m_ok;
}

QByteArray RgbStream::finish()
{
    if (!m_ok || m_size.isEmpty() || m_rows != m_size.height())
        return QByteArray();
    QByteArray idat = std::move(m_idat);
    m_ok = false;
    putBigEndian(idat, quint32(m_adler));

    QByteArray png;
    png.reserve(idat.size() + idat.size() / kChunkBytes * 12 + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    putBigEndian(ihdr, quint32(m_size.width()));
    putBigEndian(ihdr, quint32(m_size.height()));
    ihdr.append(char(8)); // bits per sample
    ihdr.append(char(m_alpha ? 6 : 2)); // RGBA or RGB
    ihdr.append(char(0)); // deflate
    ihdr.append(char(0)); // adaptive filtering, each row says its filter
    ihdr.append(char(0)); // not interlaced
    putChunk(png, "IHDR", ihdr.constData(), ihdr.size());
    if (m_dpmX > 0 && m_dpmY > 0) {
        QByteArray phys;
        putBigEndian(phys, quint32(m_dpmX));
        putBigEndian(phys, quint32(m_dpmY));
        phys.append(char(1)); // per metre
        putChunk(png, "pHYs", phys.constData(), phys.size());
    }
    for (qsizetype at = 0; at < idat.size(); at += kChunkBytes)
        putChunk(png, "IDAT", idat.constData() + at, std::min(kChunkBytes, idat.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

QByteArray encode(const QImage& image, int level, int threads)
{
    if (image.isNull())
        return QByteArray();
    const QImage img = thirtyTwoBit(image);
    const int h = img.height();
    // RGB first; a picture with a pixel that is not opaque again as RGBA,
    // from its colours as Qt unpremultiplies them.
    RgbStream rgb(img.size(), img.dotsPerMeterX(), img.dotsPerMeterY(), level, threads);
    if (rgb.addRows(img, 0, h))
        return rgb.finish();
    if (!rgb.m_transparent)
        return QByteArray();
    RgbStream rgba(img.size(), img.dotsPerMeterX(), img.dotsPerMeterY(), level, threads);
    rgba.m_alpha = true;
    return rgba.addRows(image, 0, h) ? rgba.finish() : QByteArray();
}

}
