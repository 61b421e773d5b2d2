// The engine's reply through the chart computation (FakeEphemerisEngine): any
// bytes as the reply of a chart run, optionally for a new transit moment (the
// input starting with "T\n"). A used reply gives longitudes on the circle and
// cusps that are not all equal; a refused one leaves the chart as it was.

#include "FuzzInput.h"

#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"

#include <QByteArray>
#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// Accepts a value only when it is finite and lies between 0 and 360 inclusive, so 360.0 passes
// while -0.1 and NaN fail.
bool onCircle(double x)
{
    return std::isfinite(x) && x >= 0.0 && x <= 360.0;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    // A reply starting with "T\n" asks for a transit moment, and those two marker bytes are cut
    // off so the engine sees only the rest.
    const bool transit = reply.startsWith("T\n");
    if (transit)
        reply.remove(0, 2);

    // The chart state is reset and given fixed birth data, so every input starts from the same
    // chart and the before/after comparison below means the same thing each time.
    resetChartState();
    ChartState& s = m1();
    applyStartupValues(s, QDate(2020, 1, 1));
    s.tables.ephIndex = 3;
    EingRecord& e = s.entry.Eing;
    e[EingField::GebDatum] = QStringLiteral("01.01.2000");
    e[EingField::GebZeit] = QStringLiteral("12:00:00");
    e[EingField::OrtBreite] = QStringLiteral("52.30.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.00 O");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    // For a transit run, the entry is copied with EingToTmpT and the three transit flags are set
    // before ShellAntwort is called.
    if (transit) {
        Module1::EingToTmpT();
        s.mode.Flg_Trans = true;
        s.mode.flg_TrNeu = true;
        s.mode.flg_ShowActTr = true;
    }

    // The fuzz bytes become the fake engine's only queued output, and that engine is installed as
    // the service for this one run.
    FakeEphemerisEngine engine;
    engine.enqueueOutput(reply);
    ChartServices services;
    services.engine = &engine;
    ChartEngine::setServices(services);
    MessageSink::Recorder quiet;

    const ChartResults before = s.chart;
    const bool ok = Module1::ShellAntwort(true, transit ? Module1::ChartRun::TransitMoment : Module1::ChartRun::Radix);
    // The services are cleared right after the run, because the engine is a local that is
    // destroyed when the function returns.
    ChartEngine::setServices(ChartServices());

    const ChartResults& c = s.chart;
    if (!ok) {
        // A refusal must leave planets, cusps, transit longitudes and RAMC exactly as they were in
        // the snapshot.
        if (c.pl != before.pl || c.Hs != before.Hs || c.trpl != before.trpl || c.ramc != before.ramc)
            FuzzInput::fail("a refused reply changed the chart", QString::fromUtf8(reply.left(2000)));
        return 0;
    }
    if (transit) {
        if (!std::all_of(c.trpl.begin(), c.trpl.end(), onCircle))
            FuzzInput::fail("transit longitude off the circle", QString::fromUtf8(reply.left(2000)));
        if (c.pl != before.pl || c.Hs != before.Hs)
            FuzzInput::fail("a transit moment changed the radix", QString::fromUtf8(reply.left(2000)));
        return 0;
    }
    // Only the first 13 cusp entries are held to the circle.
    if (!std::all_of(c.pl.begin(), c.pl.end(), onCircle) || !std::all_of(c.Hs.begin(), c.Hs.begin() + 13, onCircle)
        || !onCircle(c.ramc) || !onCircle(c.lilith) || !std::isfinite(c.eklyptic) || !std::isfinite(c.nutation)
        || !std::isfinite(c.deltaT))
        FuzzInput::fail("a used reply holds a value off the circle", QString::fromUtf8(reply.left(2000)));
    // Twelve cusps all equal to the first one count as a broken house result.
    if (std::all_of(c.Hs.begin(), c.Hs.begin() + 12, [&c](double x) { return x == c.Hs[0]; }))
        FuzzInput::fail("a used reply has twelve equal cusps", QString::fromUtf8(reply.left(2000)));
    if (s.entry.HsSystem != QLatin1String("Placidus") && s.entry.HsSystem != QLatin1String("Porphyrius"))
        FuzzInput::fail("house-system name", s.entry.HsSystem);
    for (double w : c.hswidth)
        if (!std::isfinite(w))
            FuzzInput::fail("house width not finite", QString::fromUtf8(reply.left(2000)));
    return 0;
}
