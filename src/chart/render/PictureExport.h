#pragma once
// Pictures of the chart page as files: the PNG export on the Desktop at one,
// two, four or eight times the size shown on screen, and the JPEG file that a
// picture dragged out of a window is written to in the temporary folder.
//
// The file name comes from the person's names, first name + "_" + last name:
// "/", "\", ":", control and format characters (such as the right-to-left
// override) become "-", so a name can never leave the folder, disguise its
// type or be refused by the file system; empty names give "_.PNG".
// A missing Desktop folder is created; an existing file is replaced only when
// the user agrees; a file that cannot be written is reported and an older file
// of that name stays as it was.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class ChartPage;
struct ChartState;

namespace PictureExport {

// Export factors of the menu "sichern als Bild ...".
constexpr double kFactors[] = {1, 2, 4, 8};

// A name part with "/", "\", ":", control and format characters (Unicode
// categories Cc and Cf, line and paragraph separators) replaced by "-".
QString safeNamePart(const QString& text);
// The longest file name the export writes, in bytes of UTF-8: the longest
// name of the usual Linux file systems (255) less the ending ".XXXXXX" of the
// temporary file each write goes through.
constexpr int kMaxNameBytes = 255 - 7;

// first + "_" + last + "." + extension, each name made safe. A name longer
// than `maxBytes` bytes of UTF-8 is cut at the end of its names, between two
// characters as shown; each name keeps at least half the room (a shorter one
// all of itself), the "_" and the ending stay.
QString exportFileName(const QString& first, const QString& last, const QString& extension = QStringLiteral("PNG"),
    int maxBytes = kMaxNameBytes);

// Size of the export picture: the canvas times the factor, truncated.
QSize exportSize(QSize canvas, double factor);

// Writes `picture` as PNG into `folder` (default: the Desktop) under the
// export name of the entry record's names. Creates the folder when missing.
// An existing file is replaced only after the user agrees. Returns the path
// written, or an empty text when nothing was written (the reason has been
// shown as a German message, or the user kept the old file).
QString SavePict(const QImage& picture, const QString& first, const QString& last, const QString& folder = QString());

// Memory of the rows drawn at a time by pagePng: at factor 8 (a 149 MB
// picture) the page is drawn in five bands of about 30 MB.
constexpr qint64 kBandBytes = 32 << 20;

// The PNG file of the page drawn at scale s into a white picture of `size`.
// The picture is drawn band by band, `bandRows` rows at a time (0: as many as
// fit into kBandBytes, in bands of equal height), each band's rows compressed
// before the next band is drawn, so the memory of one band is all the picture
// needs; the file is pixel for pixel the page drawn whole. Empty when there is
// no memory for it; a ChartRenderError of the drawing reaches the caller.
// The band's memory is the export's own: one export at a time.
QByteArray pagePng(const ChartPage& page, double s, QSize size, int bandRows = 0);

// The menu command: draws the page at skalFaktor × factor into a picture of
// the canvas size × factor (pagePng) and saves it as SavePict does, then
// `redraw` (the chart window's redraw) runs. The chart state is only read.
// Returns true when the command ran to its end (also after a message), as the
// menu counts the command handled.
bool SaveToJpg1(const ChartState& st, const ChartPage& page, QSize canvas, double factor,
    const QString& folder = QString(), const std::function<void()>& redraw = {});

// Writes `picture` as JPEG for a drag out of a window, under the export name
// with ".jpg", into the run's private drag folder (mode 0700, made fresh in
// the temporary folder, default PlatformPaths::temp(); a link is never
// followed). Every window's drag-out goes through here. Returns the path, or
// empty after a message.
QString writeDragPicture(
    const QImage& picture, const QString& first, const QString& last, const QString& tempFolder = QString());
// The same under a file name of the caller's ("HorDaten.jpg"); only its last
// part is used.
QString writeDragFile(const QImage& picture, const QString& fileName, const QString& tempFolder = QString());

}
