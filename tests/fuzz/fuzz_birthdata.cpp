// The acceptance of the birth-data form on any texts: lines 0-6 are the zone,
// date, time, place, latitude, longitude and summer hours, line 7 the
// ephemeris digit and line 8 "jul" for the Julian toggle. The universal-time
// preview sees the same texts (an empty time gives no universal time). An
// accepted form has zone hours within 14 hours and a date and time the
// universal-time computation takes as they are.

#include "FuzzInput.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/UniversalTime.h"
#include "engine/EngineRuns.h"
#include "entry/BirthAcceptance.h"
#include "entry/EntryZone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    resetChartState();
    MessageSink::Recorder quiet;
    const QStringList l = FuzzInput::lines(data, size, 9);
    EntryForm f;
    f.vorname = QStringLiteral("Erika");
    f.zone = l[0];
    f.datum = l[1];
    f.zeit = l[2];
    f.ort = l[3];
    f.breite = l[4];
    f.laenge = l[5];
    f.sommer = l[6];
    f.ephChoice = l[7].isEmpty() ? 3 : l[7].at(0).unicode() % 4;
    f.julian = l[8].startsWith(QLatin1String("jul"));
    f.chartKindRow = QStringLiteral("Radix");

    EphemerisFiles files {false, false, true};
    files.de431FirstYear = -5400;
    files.de431LastYear = 5399;

    const EntryZone::Preview p = EntryZone::previewUT(f.datum, f.zeit, f.zone, f.sommer, f.laenge, f.breite, f.julian);
    // A time and a zone error never come together; with a time and no zone
    // error there is a universal time; without a time, none.
    const bool noTime = f.zeit.trimmed().isEmpty();
    if (!p.zoneError.isEmpty() && !p.utTime.isEmpty())
        FuzzInput::fail("preview gives a time and a zone error together", f.zone);
    if (p.zoneError.isEmpty() && p.utTime.isEmpty() != noTime)
        FuzzInput::fail(noTime ? "preview gives a universal time without a time" : "preview gives neither time nor error",
            f.zone + u' ' + f.zeit);

    const BirthAcceptance::Check c = BirthAcceptance::check(f, files);
    if (!c.ok) {
        if (c.field == BirthAcceptance::Field::None)
            FuzzInput::fail("refusal without a field", f.datum);
        return 0;
    }
    if (!EntryZone::hoursInRange(c.plan.zone, c.plan.sommer))
        FuzzInput::fail("accepted zone hours beyond 14 hours", c.plan.zone + u' ' + c.plan.sommer);

    UTInput in;
    in.date = c.plan.datum;
    in.time = c.plan.zeit;
    in.latitude = c.plan.breite;
    in.longitude = c.plan.laenge;
    in.zone = c.plan.zone;
    in.summer = c.plan.sommer;
    in.julianFlag = f.julian;
    const UTResult r = Module1::computeUniversalTime(in);
    if (!r.ok)
        FuzzInput::fail("accepted form without universal time", r.error + u'\n' + c.plan.datum + u' ' + c.plan.zeit
                + u' ' + c.plan.zone + u' ' + c.plan.sommer + u' ' + c.plan.laenge);
    return 0;
}
