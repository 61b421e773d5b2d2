/*
 * Picks the chart database anew at each call, and keeps one group-fate source whose address
 * install() copies into the chart services, leaving their other fields unchanged.
 */
#include "app/ProgramDatabase.h"

#include "app/SqlGroupFateSource.h"
#include "db/Datenbank.h"
#include "engine/ChartEngine.h"

namespace ProgramDatabase {

SqlConnection& current()
{
    SqlConnection* db = ChartEngine::services().db;
    return db ? *db : Datenbank::DuvirOV();
}

GroupFateSource& groupFate()
{
    static SqlGroupFateSource source;
    return source;
}

void install()
{
    ChartServices services = ChartEngine::services();
    services.groupFate = &groupFate();
    ChartEngine::setServices(std::move(services));
}

}
