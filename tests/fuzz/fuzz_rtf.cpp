// The RTF reader on any bytes, both as the text of an opened text file and as
// the bytes of an RTF file (code pages, double-byte pairs), and the round trip
// read -> write -> read: the writer's output is ASCII and reads back to the
// same runs, so the same plain text.

#include "text/RtfReader.h"
#include "text/RtfWriter.h"
#include "text/TextCodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, qPrintable(a), qPrintable(b));
    std::abort();
}

void roundTrip(const RtfDocument& first)
{
    const QString written = RtfWriter::write(first);
    for (const QChar c : written)
        if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != QLatin1Char('\n')))
            fail("writer output is not plain ASCII", written, QString());
    if (!TextCodec::isRtf(written))
        fail("writer output is not RTF", written, QString());

    const RtfDocument second = RtfReader::read(written);
    if (second.plainText() != first.plainText())
        fail("plain text changed by write and read", first.plainText(), second.plainText());
    if (!(second == first))
        fail("runs changed by write and read", written, RtfWriter::write(second));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextCodec::decodeTextFile(bytes);
    (void)TextCodec::isRtf(text);
    (void)TextCodec::TestRtfEmpty(text);

    roundTrip(RtfReader::read(text));
    roundTrip(RtfReader::read(QByteArrayView(bytes)));
    return 0;
}
