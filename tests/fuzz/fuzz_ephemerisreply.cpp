// The ephemeris graph's reply reader: any bytes as the engine's reply to a run
// of n steps (the first line of the input: n, else 1), then the date labels
// and period text of a start day and period read from the same line. A reply
// taken gives 11 bodies of n + 1 finite longitudes; one refused says why; the
// labels are always 25 "dd.MM.yyyy" texts or "?".

#include "FuzzInput.h"

#include "ephemeris/EphemerisRun.h"

#include <QString>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(u'\n');
    const QStringList head = (cut < 0 ? QString() : input.left(cut)).split(u' ');
    const QString reply = cut < 0 ? input : input.mid(cut + 1);

    bool ok = false;
    int n = head.value(0).toInt(&ok);
    if (!ok)
        n = 1;
    n = std::clamp(n, -1, 2000);
    const EphemerisReply r = EphemerisCalc::parseReply(reply, n);
    if (r.ok) {
        if (!r.message.isEmpty() || r.table.epls.size() != EphemerisCalc::kBodies || r.table.lastStep() != n)
            FuzzInput::fail("a taken reply of the wrong shape", reply.left(2000));
        for (const QList<double>& body : r.table.epls)
            for (double v : body)
                if (!std::isfinite(v))
                    FuzzInput::fail("a taken reply with a value that is no number", reply.left(2000));
    } else if (r.message.isEmpty()) {
        FuzzInput::fail("a refused reply without a word", reply.left(2000));
    }

    // Date labels over any start day and period the line names.
    const double jd = head.value(1).toDouble();
    const int days = std::clamp(head.value(2).toInt(), -100000, 100000);
    if (std::isfinite(jd)) {
        const QStringList labels = EphemerisCalc::dateLabels(jd, days);
        if (labels.size() != 25)
            FuzzInput::fail("not 25 date labels", head.join(u' '));
        for (const QString& label : labels)
            if (label != QLatin1String("?") && label.count(u'.') != 2)
                FuzzInput::fail("a date label that is no date", label);
        EphemerisCalc::periodText(jd, days);
    }
    EphemerisCalc::readStartDate(head.value(3));
    return 0;
}
