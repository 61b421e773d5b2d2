#pragma once
// The ephemeris popup of the settings window: a chosen row is brought in line
// with the installed data sets (EngineRuns::usableEphemeris, the rule that
// start-up and the birth-data window use too), with a message when the chosen
// set is not installed.

#include "engine/EngineRuns.h"

#include <QString>

namespace SettingsEphemeris {

struct Choice {
    int index = 0; // the row to show and the ephemeris choice to use
    QString message; // empty unless the chosen set is not installed
};

// "Die Ephemeride DE406 ist nicht installiert. Es wird die DE431 verwendet.",
// naming the chosen set and the set used instead.
Choice choose(int row, const EphemerisFiles& files);

}
