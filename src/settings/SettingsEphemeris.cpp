/*
 * Turns a chosen ephemeris row into the row actually used, with a German message naming both sets
 * when they differ; a usable row comes back unchanged with an empty message.
 */
#include "settings/SettingsEphemeris.h"

#include "engine/EngineCommand.h"

namespace SettingsEphemeris {

Choice choose(int row, const EphemerisFiles& files)
{
    Choice c;
    c.index = EngineRuns::usableEphemeris(row, files);
    if (c.index == row)
        return c;
    const QString used = c.index == EngineCommand::kMoshier
        ? QStringLiteral("Es wird Moshier verwendet.")
        : QStringLiteral("Es wird die %1 verwendet.").arg(EngineRuns::ephemerisName(c.index));
    c.message = QStringLiteral("Die Ephemeride %1 ist nicht installiert. ").arg(EngineRuns::ephemerisName(row)) + used;
    return c;
}

}
