#pragma once
// PNG files of large pictures, written fast: the rows are split into strips
// that are compressed side by side on the machine's cores (zlib level 1, rows
// without filter), and the strips joined into one zlib stream, so an export at
// eight times the window size takes about as long to write as to draw. The
// file reads back pixel for pixel as the picture: 8-bit RGB when every pixel
// is opaque, else 8-bit RGBA (not premultiplied).

#include <QByteArray>
#include <QImage>

namespace PngEncoder {

// Compression level of the export: 1, zlib's fastest that still packs the
// mostly white page to a few megabytes.
constexpr int kExportLevel = 1;

// The PNG file of `image` (any format; a null image gives an empty result).
// `level` 0 (stored) to 9; `threads` 0: one per core.
QByteArray encode(const QImage& image, int level = kExportLevel, int threads = 0);

}
