#include "engine/ChartEngine.h"

#include "core/ChartState.h"
#include "db/Datenbank.h"
#include "engine/ProcessEphemerisEngine.h"

namespace {

ChartServices& current()
{
    static ChartServices s;
    return s;
}

EphemerisFiles& files()
{
    static EphemerisFiles f;
    return f;
}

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
    static ProcessEphemerisEngine real;
    return current().engine ? *current().engine : real;
}

SqlConnection& database()
{
    return current().db ? *current().db : Datenbank::DuvirOV();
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

QString CallAndGetSwetestResult1(const QString& arguments)
{
    return EngineRuns::CallAndGetSwetestResult1(
        ChartEngine::engine(), arguments, m1().tables.ephIndex, ChartEngine::paths());
}

QString CallAndGetTransitsResult1(const QString& arguments)
{
    return EngineRuns::CallAndGetTransitsResult1(
        ChartEngine::engine(), arguments, m1().tables.ephIndex, ChartEngine::paths());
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
