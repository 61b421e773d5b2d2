/*
 * Ties AppContext to the program's own objects: prefs() forwards to the PreferenceX store, and
 * fillFromProgram points the logic fields at the global chart state, events, chart services and
 * folders.
 */
#include "app/AppContext.h"

#include "app/PreferenceX.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "engine/ChartEngine.h"

NamedStrings& AppContext::prefs()
{
    return PreferenceX::Prefs();
}

void fillFromProgram(AppContext& ctx, const FolderLocations& locations)
{
    ctx.state = &m1();
    ctx.events = &chartEvents();
    ctx.engine = ChartEngine::services().engine;
    ctx.database = ChartEngine::services().db;
    ctx.locations = locations;
}
