#pragma once
// The chart window's "AC-Uhr" button and the running point "LP" as plain
// logic: what a click does to the clock and the rhythm-grid flag, and the text
// of the running point's age.
//
// Starting the clock with the button keeps the rhythm-grid flag, stopping it
// with the button puts the kept value back. Only a value that was kept is put
// back: a clock started elsewhere (start-up, menu) and stopped with the button
// leaves the user's flag alone.

#include "core/ChartState.h"

#include <QString>

class AcClockControl {
public:
    // A click on "AC-Uhr" while the clock stands still: the flag is kept; the
    // caller then starts the clock (AcClock::RunACUhr).
    void starting(DisplayOptions& display);
    // A click while the clock runs, after the caller has stopped it
    // (AcClock::StopAcUhr): a kept flag is put back; the caller then enables
    // "AL".
    void stopped(DisplayOptions& display);
    bool hasBackup() const { return m_backedUp; }
    void reset() { m_backedUp = false; }

    // The one control of the run (the clock outlives the chart window).
    static AcClockControl& instance();

private:
    bool m_backedUp = false;
};

namespace RunningPoint {
// The age in years as the running point's field shows it: one decimal, German
// comma ("45,3").
QString ageText(double years);
}
