// The transit list reader: any bytes as the transits program's reply, read by
// TransitList::build in each search mode. The first line of the input picks
// the mode (its first digit, 0..6; else from the bytes) and the context; the
// rest is the reply. A list that comes back is the list head and rows, ending
// with the closing empty line; the reader never throws.

#include "FuzzInput.h"

#include "transits/TransitList.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(u'\n');
    const QString head = cut < 0 ? input : input.left(cut);
    const QString reply = cut < 0 ? QString() : input.mid(cut + 1);

    TransitList::Context c;
    c.mode = head.isEmpty() ? 0 : int(head.at(0).unicode() % 7);
    if (!head.isEmpty() && head.at(0).isDigit())
        c.mode = head.at(0).digitValue() % 7;
    c.endDateSent = head.contains(u'E');
    c.bodyBRow = int(head.size() % 16);
    c.angle = head.section(u' ', 1, 1);
    c.rdxObj = head.section(u' ', 2, 2);
    c.listHead = TransitList::listHead(QStringLiteral("DE431"));

    const std::optional<QString> list = TransitList::build(reply, c);
    if (list && !list->endsWith(u'\n'))
        FuzzInput::fail("a list without its closing line feed", list->right(200));

    // The field splitter and the zodiac text of any number the reply holds.
    for (const QString& line : reply.split(u'\n').mid(0, 50)) {
        const QStringList fields = TransitList::FillTdArray(line);
        if (fields.isEmpty() || !fields.last().isEmpty())
            FuzzInput::fail("fields without the closing empty one", line);
        bool ok = false;
        const double x = line.trimmed().toDouble(&ok);
        if (ok)
            TransitList::zodiacText(x);
    }
    return 0;
}
