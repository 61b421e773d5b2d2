#pragma once
// The graph canvas of the ephemeris window: shows the graph picture the
// window drew last and paints the aspect ruler over it, at the ruler canvas's
// place, while the ruler follows the mouse.

#include <QWidget>

class Ephemeride2;

class EphemerisCanvas : public QWidget {
    Q_OBJECT
public:
    EphemerisCanvas(Ephemeride2* window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ephemeride2* m_window;
};
