#pragma once
// PNG files of large pictures, written fast: the rows are split into strips
// that are compressed side by side on the machine's cores (zlib level 1, rows
// without filter), and the strips joined into one zlib stream, so an export at
// eight times the window size takes about as long to write as to draw. The
// file reads back pixel for pixel as the picture: 8-bit RGB when every pixel
// is opaque, else 8-bit RGBA (not premultiplied).

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace PngEncoder {

// Compression level of the export: 1, zlib's fastest that still packs the
// mostly white page to a few megabytes.
constexpr int kExportLevel = 1;

// The PNG file of `image` (any format; a null image gives an empty result).
// `level` 0 (stored) to 9; `threads` 0: one per core.
QByteArray encode(const QImage& image, int level = kExportLevel, int threads = 0);

// An opaque picture written as 8-bit RGB band by band, so the whole picture
// never has to be in memory at once: the rows are added in order from top to
// bottom, each band's rows compressed side by side as encode() does.
class RgbStream {
public:
    // A file of `size` pixels; the resolution is `dotsPerMeterX` × `dotsPerMeterY`
    // (none written when either is 0).
    RgbStream(QSize size, int dotsPerMeterX, int dotsPerMeterY, int level = kExportLevel, int threads = 0);

    // Adds the rows first to end - 1 of `image`, a picture of the file's size
    // whose other rows are not read. Rows must follow on the rows added before.
    // False, and the stream is spoilt, when a pixel is not opaque or
    // compression failed.
    bool addRows(const QImage& image, int first, int end);

    // The whole file once every row has been added, else empty.
    QByteArray finish();

private:
    QSize m_size;
    int m_dpmX;
    int m_dpmY;
    int m_level;
    int m_threads;
    int m_rows = 0;
    bool m_ok = true;
    bool m_alpha = false; // RGBA, for encode()
    bool m_transparent = false;
    QByteArray m_idat;
    unsigned long m_adler = 1;

    friend QByteArray encode(const QImage&, int, int);
};

}
