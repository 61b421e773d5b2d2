/*
 * Holds the installed chart services and falls back when a part is missing: the engine becomes a
 * process-based ephemeris engine, group fate a source that finds nothing, and redraw does nothing.
 * The Java functions run the engine through EngineRuns with the shared ephemeris index and the
 * paths assembled from m1().paths and the services.
 */
#include "engine/ChartEngine.h"

#include "core/ChartState.h"
#include "engine/GroupFateSource.h"
#include "engine/ProcessEphemerisEngine.h"

namespace {

ChartServices& current()
{
    // One instance for the program; setServices replaces it as a whole, so each call must pass
    // every part wanted.
    static ChartServices s;
    return s;
}

EphemerisFiles& files()
{
    static EphemerisFiles f;
    return f;
}

// Group-fate look-ups while none are installed: every query finds nothing.
class NoGroupFate : public GroupFateSource {
public:
    std::optional<QList<Point>> allPoints() override { return QList<Point>(); }
    QString lookup(double, int) override { return QString(); }
    QString holegs(const QString&, const QString&) override { return QStringLiteral(" "); }
    QString errorText() const override { return QString(); }
};

}

namespace ChartEngine {

void setServices(ChartServices services)
{
    current() = std::move(services);
}

const ChartServices& services()
{
    return current();
}

EphemerisEngine& engine()
{
    // Built on the first fallback use and kept from then on, even after an engine is installed.
    static ProcessEphemerisEngine real;
    return current().engine ? *current().engine : real;
}

GroupFateSource& groupFate()
{
    static NoGroupFate none;
    return current().groupFate ? *current().groupFate : none;
}

EnginePaths paths()
{
    const PathSettings& p = m1().paths;
    EnginePaths e;
    e.pfad = p.pfad;
    e.pfadRsc = p.PfadRsc;
    e.pfadEphe = p.PfadEphe;
    e.transitsProgram = current().transitsProgram;
    e.transitsLeadingArguments = current().transitsLeadingArguments;
    return e;
}

void redraw()
{
    if (current().redraw)
        current().redraw();
}

}

namespace Java {

QString CallAndGetSwetestResult1(const QString& arguments, bool* failureReported)
{
    return EngineRuns::CallAndGetSwetestResult1(
        ChartEngine::engine(), arguments, m1().tables.ephIndex, ChartEngine::paths(), failureReported);
}

QString CallAndGetTransitsResult1(const QString& arguments, bool* failureReported)
{
    return EngineRuns::CallAndGetTransitsResult1(
        ChartEngine::engine(), arguments, m1().tables.ephIndex, ChartEngine::paths(), failureReported);
}

int Chk_SweEphe(int current)
{
    return EngineRuns::Chk_SweEphe(current, m1().paths.PfadEphe, files());
}

const EphemerisFiles& ephemerisFiles()
{
    return files();
}

}
