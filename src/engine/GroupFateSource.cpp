#include "engine/GroupFateSource.h"

quint64 GroupFateSource::hexCode(const QString& hex)
{
    // The leading hexadecimal digits, as "&H" + text reads as a number: "1F,2"
    // gives 0x1F, an empty or non-hexadecimal text 0.
    quint64 value = 0;
    for (QChar c : hex) {
        const char16_t u = c.unicode();
        int d = 0;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            break;
        if (value > (quint64(1) << 56)) // enough to know the code is above 0
            break;
        value = value * 16 + quint64(d);
    }
    return value;
}
