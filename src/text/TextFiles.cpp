/*
 * Turns file paths into bytes, text or RTF runs for the text windows, and writes files back
 * through WholeFile. readBytes refuses a file by its stated size, then reads it in 1 MiB blocks,
 * looking at the cancel flag before each block and at the limit again after each. readText and
 * decodeContent hand the bytes to TextCodec or the RTF reader. refusal and megabytes build the
 * German size message that sizeRefusal and readBytes share.
 */
#include "text/TextFiles.h"

#include "text/RtfReader.h"
#include "text/TextCodec.h"

#include "core/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

// A file within the limit gives no more text than the RTF reader keeps.
static_assert(TextFiles::kMaxFileSize <= RtfReader::kMaxText);

namespace TextFiles {

namespace {

// Tenths of a megabyte as German text with one decimal and a decimal comma, so 161 gives "16,1
// MB".
QString megabytes(double tenths)
{
    return QLocale(QLocale::German).toString(tenths / 10, 'f', 1) + QStringLiteral(" MB");
}

// Example: a file one byte over 16 MiB is 160.00001 tenths, rounded up to 161, "16,1 MB", against
// the limit's 160 tenths, "16,0 MB".
QString refusal(const QFileInfo& info, qint64 size, qint64 limit)
{
    // The size rounded up and the limit down: a file just over the limit is
    // never said to be as large as the limit.
    constexpr double tenth = 1024.0 * 1024.0 / 10;
    return QStringLiteral("Die Datei „%1“ ist %2 groß. Das Textfenster öffnet Dateien bis %3.")
        .arg(info.fileName(), megabytes(std::ceil(double(size) / tenth)), megabytes(std::floor(double(limit) / tenth)));
}

}

QString sizeRefusal(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= limit)
        return QString();
    return refusal(info, info.size(), limit);
}

std::optional<QByteArray> readBytes(
    const QString& path, QString* error, qint64 limit, const std::atomic<bool>* cancel, std::atomic<qint64>* bytesRead)
{
    // Every failure returns through here; a cancel leaves the reason empty.
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // The stated size only decides the early refusal and the reservation; the loop below reads
    // until a block comes back empty rather than counting up to this size.
    const qint64 size = file.size();
    if (size > limit)
        return fail(refusal(QFileInfo(path), size, limit));
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    constexpr qint64 kBlock = 1 << 20;
    while (true) {
        if (cancel && cancel->load())
            return fail(QString());
        const QByteArray block = file.read(kBlock);
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        if (block.isEmpty())
            break;
        bytes += block;
        // The file grew while it was read.
        if (bytes.size() > limit)
            return fail(refusal(QFileInfo(path), bytes.size(), limit));
        if (bytesRead)
            bytesRead->store(bytes.size());
    }
    return bytes;
}

std::optional<QString> readText(const QString& path, QString* error, qint64 limit)
{
    std::optional<QByteArray> bytes = readBytes(path, error, limit);
    if (!bytes)
        return std::nullopt;
    return TextCodec::decodeTextFile(*bytes);
}

Content decodeContent(const QByteArray& bytes, bool rtfType)
{
    Content content;
    // Only bytes that themselves start with "{\rtf" take this path; a BOM, UTF-16 or leading
    // blanks send the file through decoding first, and the RTF reader then gets the decoded text.
    if (rtfType && QByteArrayView(bytes).first(std::min<qsizetype>(5, bytes.size())).compare("{\\rtf", Qt::CaseInsensitive) == 0) {
        content.styled = true;
        content.rtf = RtfReader::read(QByteArrayView(bytes));
        return content;
    }
    QString text = TextCodec::decodeTextFile(bytes);
    // styled needs "{\rtf" at the very first character, while the test below allows leading
    // blanks, so a text with leading blanks is read as runs without being marked styled.
    content.styled = beginsWithRtf(text);
    if (rtfType && TextCodec::isRtf(text))
        content.rtf = RtfReader::read(text);
    else
        content.plain = std::move(text);
    return content;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    const WholeFile::Result written = WholeFile::write(path, bytes);
    if (!written && error)
        *error = written.reason;
    return written.ok;
}

bool beginsWithRtf(const QString& text)
{
    // Only the first five characters decide; a text shorter than five never matches.
    return text.left(256).left(5).compare(QLatin1String("{\\rtf"), Qt::CaseInsensitive) == 0;
}

QString rtfName(const QString& name)
{
    // A name without a dot keeps all of it: "Mars" gives "Mars.rtf".
    return name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".rtf");
}

bool namesRtf(const QString& name)
{
    // "Mars.rtf.txt" gives true and "Mars.txt.rtf" false, since only the second part counts.
    return name.section(QLatin1Char('.'), 1, 1).compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

}
