// The AAF reader on any bytes, and the round trip: a file the reader accepts
// is written again by the writer and reads back to the same record. The only
// difference allowed is the Julian day's decimal comma of six-field files,
// which the writer writes as a point. A refusal of a file that begins as an
// AAF file names its line or the file's size; a file read holds a record.

#include "FuzzInput.h"

#include "tables/AafCodec.h"

#include <QByteArray>

#include <cstdint>

using FuzzInput::fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    int records = -1;
    const AafResult<AafRecord> first = Aaf::aafDecode(bytes, &records);
    if (!first) {
        const QString& text = first.error->text;
        if (!text.isEmpty() && !text.startsWith(QLatin1String("Zeile ")) && !text.startsWith(QLatin1String("Die Datei")))
            fail("refusal names no line", text);
        return 0;
    }
    if (records < 1)
        fail("file read without a record", QString::number(records));
    AafRecord expected = first.value;
    expected.JulDatum.replace(u',', u'.');

    const AafResult<QByteArray> written = Aaf::aafEncode(first.value);
    if (!written)
        fail("accepted record cannot be written", written.error->field);
    const AafResult<AafRecord> second = Aaf::aafDecode(written.value);
    if (!second)
        fail("written file is not read back", QString::fromUtf8(written.value));
    if (!(second.value == expected))
        fail("record changed by write and read", QString::fromUtf8(written.value));
    return 0;
}
