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

#include <functional>

class AcClockControl {
public:
    struct Actions {
        std::function<void()> run; // start the clock (AcClock::RunACUhr)
        std::function<void()> stop; // stop it (AcClock::StopAcUhr)
        std::function<void()> enableAspectButton; // "AL"
    };

    // A click on "AC-Uhr" while the clock runs (`running`) or stands still.
    void click(DisplayOptions& display, bool running, const Actions& actions);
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
