// The zone-table look-ups: any bytes as the birth data's zone text and
// country (lines 1-2), a table row (lines 3-7) and the birth moment and place
// (lines 8-11), and a zone name of the zone query (line 12). The zone word
// and country code are what the query binds, the row clicked gives the
// fields the window shows, the zone handed back is one line.

#include "FuzzInput.h"

#include "core/MessageSink.h"
#include "core/UniversalTime.h"
#include "places/ZoneTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // An unknown zone name is told to the user; here it goes nowhere.
    MessageSink::setShowHandler([](const QString&, MessageSink::Kind) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList l = FuzzInput::lines(data, size, 12);

    const QString word = ZoneTable::zoneWord(l.at(0));
    if (word.contains(u' ') || word != word.toUpper())
        FuzzInput::fail("a zone word with a blank or lower-case letter", word);
    const QString country = ZoneTable::countryCode(l.at(1));
    if (country != country.toUpper() || country.endsWith(u' ') || country.size() > 3 * 3)
        FuzzInput::fail("a country code of more than three letters", country);
    const QVariantList params = ZoneTable::likeParams(word);
    if (params.isEmpty())
        FuzzInput::fail("a look-up without its bound word", word);
    ZoneTable::notFoundMessage(word, country);

    const ZoneTable::ZoneRow row {l.at(2), l.at(3), l.at(4), l.at(5), l.at(6)};
    const ZoneTable::RowKind kind = ZoneTable::rowKind(row.zeitZone);
    const ZoneTable::Picked picked = ZoneTable::pickRow(row, {l.at(7), l.at(8)}, l.at(9), l.at(10));
    if (kind == ZoneTable::RowKind::Other) {
        if (picked.fields.zzStd != row.zzStd || picked.utZeit)
            FuzzInput::fail("a plain row changed when picked", row.zeitZone);
    } else {
        if (picked.fields.szStd != QLatin1String("0"))
            FuzzInput::fail("a local-time row with summer hours", row.zeitZone);
        if (kind == ZoneTable::RowKind::LocalMean && (!picked.utZeit || picked.utZeit->size() < 8))
            FuzzInput::fail("a local mean time row without its time", l.at(8));
    }
    const QString back = ZoneTable::handBackText(picked.fields);
    if (kind != ZoneTable::RowKind::Other && back.contains(u'\n') && !row.zeitZone.contains(u'\n'))
        FuzzInput::fail("a zone handed back over two lines", back);

    // The zone query on a zone name of the tz database (or anything else).
    Module1::Get_TZAbbriviation(l.at(11), l.at(7), l.at(8), l.at(1), l.at(9), l.at(10));
    return 0;
}
