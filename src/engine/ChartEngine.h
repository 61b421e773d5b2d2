#pragma once
// The program's engine services on the shared state: which engine runs (the
// real program, or a fake in tests), where the transits engine lives, where
// the group-fate look-ups read and how the chart window is redrawn. The
// application installs them at start-up; unset parts have safe defaults (the
// real engine, no group-fate tables, no redraw).

#include "engine/EngineRuns.h"

#include <functional>

class GroupFateSource;
class SqlConnection;

struct ChartServices {
    EphemerisEngine* engine = nullptr; // nullptr: the real engine program
    // The database the application layer reads for the chart (ProgramDatabase);
    // nullptr: the program's database. The engine itself never opens it.
    SqlConnection* db = nullptr;
    // Group-fate look-ups of the chart computation; nullptr: none (the texts
    // come out as for empty tables).
    GroupFateSource* groupFate = nullptr;
    // Horoskop.Horoskop().ZeigeHoroskop(): makes the chart window when it is
    // missing and redraws the chart page.
    std::function<void()> redraw;
    QString transitsProgram; // empty until a transits engine is installed
    QStringList transitsLeadingArguments;
};

namespace ChartEngine {
void setServices(ChartServices services);
const ChartServices& services();
EphemerisEngine& engine();
GroupFateSource& groupFate();
// Engine prefix, resource and ephemeris folders from the shared state.
EnginePaths paths();
void redraw();
}

namespace Java {
// The engine runs on the shared state: ephIndex, pfad, PfadRsc, PfadEphe.
// `failureReported` as for EngineRuns.
QString CallAndGetSwetestResult1(const QString& arguments, bool* failureReported = nullptr);
QString CallAndGetTransitsResult1(const QString& arguments, bool* failureReported = nullptr);
// Sets the file flags below and returns the ephemeris choice to use:
// ephIndex = Chk_SweEphe(ephIndex).
int Chk_SweEphe(int current);
// Which data sets were found by the last Chk_SweEphe.
const EphemerisFiles& ephemerisFiles();
}
