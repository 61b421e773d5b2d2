#pragma once
// What the AC clock changes on the chart window. Made by ChartWindow::install
// as a child of the window registry, so it lives as long as the registry; it
// finds the chart window through the registry: it opens the window when the
// clock needs it, and otherwise touches only an open window.

#include "engine/AcClock.h"

#include <QObject>

class Horoskop;
class WindowRegistry;

class HoroskopClockView : public QObject, public AcClockView {
    Q_OBJECT
public:
    // Becomes the clock's view.
    explicit HoroskopClockView(WindowRegistry& windows);
    ~HoroskopClockView() override;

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

private:
    Horoskop* window() const;

    WindowRegistry& m_windows;
};
