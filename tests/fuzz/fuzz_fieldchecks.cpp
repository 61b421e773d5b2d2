// The checks of date, time and coordinate fields on any typing: the first byte
// picks the field (date, time, latitude, longitude), every further byte is a
// key pressed in it (passed through the key filter, inserted at the caret when
// the filter lets it through, then the text-change routine), and the field is
// left at the end. The same bytes are also pasted as a whole text and left.
// The caret a check asks for is bounded to the text, as the field's widget
// layer does (an error may point one place past an empty text).

#include "FuzzInput.h"

#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"

#include <QString>

namespace {

enum class Kind { Date, Time, Latitude, Longitude };

void applyCaret(FieldModel& f)
{
    f.cursor = qBound(0, f.cursor, int(f.text.size()));
}

bool keyDown(Kind kind, FieldModel& f, int key, bool& errFlg)
{
    switch (kind) {
    case Kind::Date:
        return Module1::chkDateKeyDown(f, key, errFlg);
    case Kind::Time:
        return Module1::chkTimeKeyDown(f, key, errFlg);
    case Kind::Latitude:
        return Module1::chkGeoKeyDown(f, key, GeoKind::Latitude, errFlg);
    case Kind::Longitude:
        return Module1::chkGeoKeyDown(f, key, GeoKind::Longitude, errFlg);
    }
    return true;
}

void textChanged(Kind kind, FieldModel& f, bool deleting)
{
    switch (kind) {
    case Kind::Date:
        Module1::Chk_DateInp(f, deleting);
        break;
    case Kind::Time:
        Module1::Chk_TimeInp(f, deleting);
        break;
    case Kind::Latitude:
        Module1::Chk_LatInp(f, deleting);
        break;
    case Kind::Longitude:
        Module1::Chk_LongInp(f, deleting);
        break;
    }
}

void leave(Kind kind, FieldModel& f, bool& errFlg)
{
    switch (kind) {
    case Kind::Date:
        Module1::chkDateLostFocus(f, errFlg);
        (void)Module1::CheckDatum(f.text, errFlg);
        break;
    case Kind::Time:
        Module1::chkTimeLostFocus(f, errFlg);
        break;
    case Kind::Latitude:
        Module1::chkGeoLostFocus(f, GeoKind::Latitude, errFlg);
        break;
    case Kind::Longitude:
        Module1::chkGeoLostFocus(f, GeoKind::Longitude, errFlg);
        break;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    resetChartState();
    MessageSink::Recorder quiet;
    const Kind kind = Kind(data[0] % 4);
    bool errFlg = false;

    // Typed key by key; at most 64 keys, as a person types into a field.
    FieldModel typed;
    for (size_t i = 1; i < size && i <= 64; ++i) {
        const int key = data[i];
        applyCaret(typed);
        if (keyDown(kind, typed, key, errFlg))
            continue;
        applyCaret(typed);
        bool deleting = false;
        if (key == FieldKey::Backspace) {
            if (typed.cursor > 0) {
                typed.text.remove(typed.cursor - 1, 1);
                --typed.cursor;
            }
            deleting = true;
        } else if (key == FieldKey::Delete) {
            typed.text.remove(typed.cursor, 1);
            deleting = true;
        } else if (key == FieldKey::Left) {
            typed.cursor = std::max(0, typed.cursor - 1);
            continue;
        } else if (key == FieldKey::Right) {
            typed.cursor = std::min(int(typed.text.size()), typed.cursor + 1);
            continue;
        } else if (key >= 32) {
            typed.text.insert(typed.cursor, QChar(key));
            ++typed.cursor;
        } else {
            continue;
        }
        textChanged(kind, typed, deleting);
        applyCaret(typed);
    }
    leave(kind, typed, errFlg);
    applyCaret(typed);

    // Pasted as a whole.
    FieldModel pasted;
    pasted.text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    pasted.cursor = int(pasted.text.size());
    textChanged(kind, pasted, false);
    applyCaret(pasted);
    leave(kind, pasted, errFlg);
    applyCaret(pasted);
    return 0;
}
