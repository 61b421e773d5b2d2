#pragma once
// What the AC clock changes on the chart window. It lives for the whole run and
// reaches the window through Horoskop's accessor: making the window when the
// clock needs it, and otherwise touching only an open window's controls.

#include "engine/AcClock.h"

class HoroskopClockView : public AcClockView {
public:
    void ensureChartWindow() override;
    void setAcButtonPressed(bool pressed) override;
    void setAspectButtonEnabled(bool enabled) override;
    void setRRButtonEnabled(bool enabled) override;
    void setRunningPointButtonEnabled(bool enabled) override;
    void enableAllButtons() override;
    void clearMenuCheck() override;
    void closeCommentWindow() override;
    void closeTriggerDialog() override;
    void redraw() override;
};
